#include "platform/MessageBoxes.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// A box over its window that returns at once: window-modal, so that the board behind it takes
// no touch meanwhile, but its timers and answers go on; it deletes itself when it closes.
QMessageBox* openBox(QWidget* parent, MessageIcon icon, const QString& text,
                     QMessageBox::StandardButtons buttons);

int runBox(QWidget* parent, MessageIcon icon, const QString& text,
           QMessageBox::StandardButtons buttons) {
    QMessageBox box(boxIcon(icon), QApplication::applicationDisplayName(), text, buttons, parent);
    return execInFront(box);
}

// Qt centres a dialog over its parent (or the screen) allowing for a window frame, which a kiosk
// screen without a window manager has not, and then keeps it inside the screen only. A dialog
// as large as the board, over a board that does not fill the screen (a larger screen, the board
// grown to it), would then sit partly beside the board; kept inside the window it belongs to
// (its parent's, or the program's active window) it covers the board exactly, as it does on a
// screen of the board's own size.
class InsideOwnerWindow final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Show || !dialog)
            return false;
        const QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window()
                                                      : QApplication::activeWindow();
        if (!owner || owner == dialog)
            return false;
        const QRect area = owner->geometry();
        const QRect placed = dialog->geometry();
        const auto inside = [](int at, int length, int from, int areaLength) {
            return length > areaLength ? at : std::clamp(at, from, from + areaLength - length);
        };
        const QPoint corner(inside(placed.x(), placed.width(), area.x(), area.width()),
                            inside(placed.y(), placed.height(), area.y(), area.height()));
        if (corner != placed.topLeft())
            dialog->move(corner);
        return false;
    }
};

QMessageBox* openBox(QWidget* parent, MessageIcon icon, const QString& text,
                     QMessageBox::StandardButtons buttons) {
    auto* box = new QMessageBox(boxIcon(icon), QApplication::applicationDisplayName(), text,
                                buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box->installEventFilter(new InsideOwnerWindow(box));
    box->show();
    box->raise();
    box->activateWindow();
    return box;
}

} // namespace

int execInFront(QDialog& dialog) {
    // Placed before it is mapped: the Show event comes after Qt's placing, before the window
    // system sees the window.
    InsideOwnerWindow placing(&dialog);
    dialog.installEventFilter(&placing);
    // Once its loop runs the window is shown; without a window manager nobody else stacks it
    // or gives it the keyboard.
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.raise();
        dialog.activateWindow();
    });
    return dialog.exec();
}

QtMessageSink::QtMessageSink(QWidget* parent)
    : m_parent(parent) {}

QtMessageSink::~QtMessageSink() {
    withdrawNotice();
}

void QtMessageSink::show(MessageIcon icon, const QString& text) {
    runBox(m_parent, icon, text, QMessageBox::Ok);
}

bool QtMessageSink::askOkCancel(MessageIcon icon, const QString& text) {
    return runBox(m_parent, icon, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

void QtMessageSink::tell(MessageIcon icon, const QString& text) {
    openBox(m_parent, icon, text, QMessageBox::Ok);
}

void QtMessageSink::ask(MessageIcon icon, const QString& text, std::function<void(bool)> answered) {
    QMessageBox* box = openBox(m_parent, icon, text, QMessageBox::Ok | QMessageBox::Cancel);
    // finished comes once, also when the box is closed without a button (Escape: Cancel).
    QObject::connect(box, &QDialog::finished, box, [box, answered = std::move(answered)](int) {
        answered(box->clickedButton() == box->button(QMessageBox::Ok));
    });
}

void QtMessageSink::showNotice(MessageIcon icon, const QString& text) {
    if (!m_notice) {
        m_notice = new QMessageBox(boxIcon(icon), QApplication::applicationDisplayName(), text,
                                   QMessageBox::Ok, m_parent);
        // Window-modal would stop the touches on the board behind it: the board goes on.
        m_notice->setWindowModality(Qt::NonModal);
        m_notice->setAttribute(Qt::WA_DeleteOnClose);
        auto* placing = new InsideOwnerWindow(m_notice);
        m_notice->installEventFilter(placing);
    } else {
        m_notice->setIcon(boxIcon(icon));
        m_notice->setText(text);
    }
    m_notice->show();
    m_notice->raise();
}

void QtMessageSink::withdrawNotice() {
    if (m_notice)
        m_notice->close();
}

bool QtMessageSink::noticeShown() const {
    return m_notice && m_notice->isVisible();
}

} // namespace platform
