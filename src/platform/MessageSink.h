#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace platform {

// Runs a modal dialog or box with its own event loop, raised over the other windows of the
// program and holding the keyboard focus, also on a screen without a window manager.
int execInFront(QDialog& dialog);

enum class MessageIcon { Information, Warning, Error };

// Every modal message box of the program goes through this seam, so that tests can read the
// exact texts and answer the questions without a screen.
class MessageSink {
public:
    virtual ~MessageSink() = default;

    // A box with one OK button.
    virtual void show(MessageIcon icon, const QString& text) = 0;
    // A box with OK and Cancel; true when OK was chosen.
    virtual bool askOkCancel(MessageIcon icon, const QString& text) = 0;

    void information(const QString& text) { show(MessageIcon::Information, text); }
    void warning(const QString& text) { show(MessageIcon::Warning, text); }
    void error(const QString& text) { show(MessageIcon::Error, text); }
};

// The real boxes, modal over the given window.
class QtMessageSink final : public MessageSink {
public:
    explicit QtMessageSink(QWidget* parent = nullptr);

    void show(MessageIcon icon, const QString& text) override;
    bool askOkCancel(MessageIcon icon, const QString& text) override;

    void setParent(QWidget* parent) { m_parent = parent; }

private:
    QWidget* m_parent;
};

} // namespace platform
