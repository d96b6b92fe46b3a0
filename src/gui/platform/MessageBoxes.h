#pragma once

#include "platform/MessageSink.h"

#include <QPointer>

class QDialog;
class QMessageBox;
class QWidget;

namespace platform {

// Runs a modal dialog or box with its own event loop, raised over the other windows of the
// program and holding the keyboard focus, also on a screen without a window manager.
int execInFront(QDialog& dialog);

// The real boxes, modal over the given window. A box told or asked and the notice have no loop
// of their own: the program's loop runs on while they are up.
class QtMessageSink final : public MessageSink {
public:
    explicit QtMessageSink(QWidget* parent = nullptr);
    ~QtMessageSink() override;
    Q_DISABLE_COPY_MOVE(QtMessageSink)

    void show(MessageIcon icon, const QString& text) override;
    bool askOkCancel(MessageIcon icon, const QString& text) override;
    void tell(MessageIcon icon, const QString& text) override;
    void ask(MessageIcon icon, const QString& text, std::function<void(bool)> answered) override;
    void showNotice(MessageIcon icon, const QString& text) override;
    void withdrawNotice() override;
    [[nodiscard]] bool noticeShown() const override;

    void setParent(QWidget* parent) { m_parent = parent; }

private:
    QWidget* m_parent;
    QPointer<QMessageBox> m_notice;
};

} // namespace platform
