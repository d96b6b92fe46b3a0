#pragma once

#include <QString>

namespace platform {

enum class MessageIcon { Information, Warning, Error };

// Every message of the program to the cook goes through this seam, so that tests can read the
// exact texts and answer the questions without a screen.
//
// A box (show, askOkCancel) waits for the cook. A notice does not: it is shown beside the work,
// which goes on behind it, and it goes away when the program withdraws it (the trouble it told
// of is over) or the cook closes it. There is one notice at a time; a new one replaces it.
class MessageSink {
public:
    virtual ~MessageSink() = default;

    // A box with one OK button.
    virtual void show(MessageIcon icon, const QString& text) = 0;
    // A box with OK and Cancel; true when OK was chosen.
    virtual bool askOkCancel(MessageIcon icon, const QString& text) = 0;

    // Shows the notice, or replaces the one shown; returns at once.
    virtual void showNotice(MessageIcon icon, const QString& text) = 0;
    // Takes the notice away, when one is shown.
    virtual void withdrawNotice() = 0;
    [[nodiscard]] virtual bool noticeShown() const = 0;

    void information(const QString& text) { show(MessageIcon::Information, text); }
    void warning(const QString& text) { show(MessageIcon::Warning, text); }
    void error(const QString& text) { show(MessageIcon::Error, text); }
};

} // namespace platform
