/*
 * Maps MessageIcon to Qt box icons and shows every message box through execInFront. execInFront
 * raises and activates a dialog as soon as its modal loop starts.
 */
#include "platform/MessageSink.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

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
    // Reached only for a value outside the three enumerators.
    return QMessageBox::NoIcon;
}

int runBox(QWidget* parent, MessageIcon icon, const QString& text,
           QMessageBox::StandardButtons buttons) {
    QMessageBox box(boxIcon(icon), QApplication::applicationDisplayName(), text, buttons, parent);
    return execInFront(box);
}

} // namespace

int execInFront(QDialog& dialog) {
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

void QtMessageSink::show(MessageIcon icon, const QString& text) {
    runBox(m_parent, icon, text, QMessageBox::Ok);
}

bool QtMessageSink::askOkCancel(MessageIcon icon, const QString& text) {
    // Cancel, or closing the box any other way, gives false.
    return runBox(m_parent, icon, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

} // namespace platform
