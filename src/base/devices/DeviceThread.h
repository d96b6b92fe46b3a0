#pragma once

#include "devices/PagerFrame.h"
#include "devices/TicketPrinter.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The kitchen's serial devices away from the window's thread. The printer and the pager each
// live on a thread of their own, so that a long print run (a hundred tickets take most of a
// minute) holds up neither the window nor a pager call.
namespace devices {

class PagerPort;

// What the board shows of the printer.
struct PrinterState {
    enum class Kind {
        Idle,     // no run waiting or running, and the last run did not fail
        Printing, // runs handed over and not finished yet
        Failed,   // no run waiting or running, and the last run failed (its printer not found
                  // included)
    };
    Kind kind = Kind::Idle;
    // The tickets of the runs handed over and not finished yet.
    int ticketsPending = 0;
    // When the last failed run ended and its error; kept until a later run ends without one,
    // so that the board can show it while the next runs print (invalid and empty otherwise).
    QDateTime failedAt;
    QString failure;

    friend bool operator==(const PrinterState&, const PrinterState&) = default;
};

// Lives on the thread that makes it (the window's). Jobs of one device run one after the other
// in the order given; their answers come back on this object's thread through queued calls,
// after printerState() has taken the run's end into account. No answer comes after this object
// is destroyed. A `done` may be empty.
class DeviceThread final : public QObject {
    Q_OBJECT
public:
    // How long the destructor waits for the threads: a write stuck in a device is abandoned.
    static constexpr int stopBoundMs = 1500;

    explicit DeviceThread(QObject* parent = nullptr);
    // Stops every wait in the devices (a write is cut short and its port closed), drops the jobs
    // not started and ends the threads; a thread that does not end within stopBoundMs is left to
    // end on its own.
    ~DeviceThread() override;
    Q_DISABLE_COPY_MOVE(DeviceThread)

    // Opens the pager transmitter's port once for the whole run (PagerPort::open).
    void openPager(QString devicePath, qint32 rate, std::function<void(bool opened)> done);
    // Sends one call or cancel (PagerPort::call) after the pager's jobs handed over before it,
    // never behind a print run; false when it did not reach the transmitter.
    void callPager(QString number, PagerCommand command, std::function<void(bool sent)> done);

    // One print run of the tickets to the device (TicketPrinter::run), after the runs handed
    // over before it; done gets the text of the error box, or nullopt (also for a run that
    // never found its printer: only printerState() shows that one).
    void print(QList<QByteArray> tickets, PrinterSettings settings, QString devicePath,
               std::function<void(std::optional<QString> error)> done);
    [[nodiscard]] const PrinterState& printerState() const { return m_printerState; }

Q_SIGNALS:
    void printerStateChanged();

private:
    template <typename Device> class Lane;

    void runEnded(int tickets, const std::optional<QString>& error);

    std::unique_ptr<Lane<TicketPrinter>> m_printer;
    std::unique_ptr<Lane<PagerPort>> m_pager;
    PrinterState m_printerState;
    int m_runsPending = 0;
};

} // namespace devices
