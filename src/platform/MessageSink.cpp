#include "platform/MessageSink.h"

#include <QApplication>
#include <QMessageBox>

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

int runBox(QWidget* parent, MessageIcon icon, const QString& text,
           QMessageBox::StandardButtons buttons) {
    QMessageBox box(boxIcon(icon), QApplication::applicationDisplayName(), text, buttons, parent);
    return box.exec();
}

} // namespace

QtMessageSink::QtMessageSink(QWidget* parent)
    : m_parent(parent) {}

void QtMessageSink::show(MessageIcon icon, const QString& text) {
    runBox(m_parent, icon, text, QMessageBox::Ok);
}

bool QtMessageSink::askOkCancel(MessageIcon icon, const QString& text) {
    return runBox(m_parent, icon, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

} // namespace platform
