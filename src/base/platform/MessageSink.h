#pragma once

#include <QString>

#include <functional>

namespace platform {

enum class MessageIcon { Information, Warning, Error };

// Every message of the program to the cook goes through this seam, so that tests can read the
// exact texts and answer the questions without a screen.
//
// A box (show, askOkCancel) waits for the cook: for start-up and the windows of its own that a
// step opens. Once the board is on the screen nothing waits for a box: what an action has to
// say is told (tell) and what it asks is answered later (ask), while the refresh goes on behind
// the box. A notice does not wait either: it is shown beside the work, and it goes away when
// the program withdraws it (the trouble it told of is over) or the cook closes it. There is one
// notice at a time; a new one replaces it.
class MessageSink {
public:
    virtual ~MessageSink() = default;

    // A box with one OK button.
    virtual void show(MessageIcon icon, const QString& text) = 0;
    // A box with OK and Cancel; true when OK was chosen.
    virtual bool askOkCancel(MessageIcon icon, const QString& text) = 0;

    // A box with one OK button that returns at once; the cook closes it when he likes. The
    // base shows a box that waits, for sinks that have no other.
    virtual void tell(MessageIcon icon, const QString& text) { show(icon, text); }
    // A question with OK and Cancel that returns at once: answered(true) runs when OK is
    // chosen, answered(false) for Cancel or Escape. A box that goes with its window (the
    // program ends) answers nothing.
    virtual void ask(MessageIcon icon, const QString& text, std::function<void(bool)> answered) {
        answered(askOkCancel(icon, text));
    }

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
