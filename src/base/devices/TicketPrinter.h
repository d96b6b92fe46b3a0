#pragma once

#include <QByteArray>
#include <QList>
#include <QSerialPort>
#include <QString>
#include <QStringView>

#include <optional>
#include <stop_token>

// The kitchen's receipt printer on a serial port and the print run that sends the queued
// tickets to it.
namespace devices {

// The printer's settings as the station keeps them: the port number (option 104's IntValue:
// "COM" + number; 0 is none chosen and never opens), the rate text (option 104's StrValue) and
// Option.ini's DTR_DSR ("0" no handshake, anything else the hardware handshake).
struct PrinterSettings {
    int portNumber = 0;
    QString rate;
    QString handshake;
};

// One of the printer's rates, 9600, 19200, 38400, 57600 or 115200; nullopt for any other text.
[[nodiscard]] std::optional<qint32> printerRate(QStringView text);

// The printer's port name, "COM" + number.
[[nodiscard]] QString printerPortName(int portNumber);

// Whether the device can be opened exclusively for reading and writing right now; it is closed
// again at once.
[[nodiscard]] bool printerPortExists(const QString& devicePath);

// How a print run ended.
struct PrintRunEnd {
    // What failed, for the printer's state; nullopt when every ticket was written (or the run
    // was stopped because the program ends).
    std::optional<QString> failure;
    // Whether the failure is told in a box. A printer that is not there at all does not
    // interrupt the cook: its tickets are dropped, and the printer's state and the log say so.
    bool boxed = false;

    // The text of the box, or nullopt for none.
    [[nodiscard]] std::optional<QString> box() const { return boxed ? failure : std::nullopt; }
    friend bool operator==(const PrintRunEnd&, const PrintRunEnd&) = default;
};

// Lives on the devices' thread (DeviceThread): its waits block the thread it runs on.
class TicketPrinter final {
public:
    static constexpr int probes = 201; // 10 ms apart: about two seconds

    // A stop requested on `stop` ends the probing and the writes of a run at their next step.
    explicit TicketPrinter(std::stop_token stop = {});
    Q_DISABLE_COPY_MOVE(TicketPrinter)

    // One print run to the device (the path of the port "COM" + settings.portNumber, resolved by
    // the caller): closes the port, probes the device until it can be opened, opens it with the
    // settings and writes every ticket followed by the cut. Its end, boxed: a rate that is not
    // one of the five (the port is not touched), an open that failed, a write that failed,
    // timed out (5 ms per byte plus one second, the waits for DSR included) or was stopped.
    // Not boxed, with one log line: a device that never could be opened (nothing is printed).
    // With the handshake on, DTR and RTS are raised, the driver's flow control is off and the
    // tickets go out through writeWithHandshake; a port that cannot report its lines prints
    // without waiting, and the log says so once.
    [[nodiscard]] PrintRunEnd run(const QList<QByteArray>& tickets, const PrinterSettings& settings,
                                  const QString& devicePath);

    // The port component, KitchenOrder.
    [[nodiscard]] const QSerialPort& port() const { return KitchenOrder; }

private:
    [[nodiscard]] std::optional<QString> send(const QByteArray& bytes, bool handshake,
                                              const QString& where);
    void closePort();

    std::stop_token m_stop;
    QSerialPort KitchenOrder;
    bool m_saidLinesUnknown = false;
};

} // namespace devices
