#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// Turns a request from the system to end the program (SIGTERM at shut-down, SIGINT, SIGHUP)
// into a signal on the event loop, so that the board closes as the close mark would: timers
// stopped, database disconnected. Must be made before the database client is first used: the
// client installs handlers of its own that only pass such a request on to the handlers that
// were there before; without one the program would lose its connection and stay on screen.
class TerminationRequest final : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequest(QObject* parent = nullptr);
    ~TerminationRequest() override;
    Q_DISABLE_COPY_MOVE(TerminationRequest)

    // Ends the process at once with the exit code: no event loop is left, no code after the
    // current step runs. For a request that arrives while a dialog, a box or a start-up step
    // waits: whoever waits for them would otherwise go on.
    [[noreturn]] static void endProcess(int exitCode);

Q_SIGNALS:
    void requested();

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace platform
