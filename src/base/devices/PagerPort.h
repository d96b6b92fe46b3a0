#pragma once

#include "devices/PagerFrame.h"

#include <QSerialPort>
#include <QString>
#include <QStringView>

#include <stop_token>

// The pager transmitter on its serial port. The port is opened once at start and stays open for
// the whole run; nothing that the transmitter sends back is read. It lives on the devices' thread
// (DeviceThread): its writes block the thread they run on.
namespace devices {

class PagerPort final {
public:
    // A stop requested on `stop` ends a write at its next step.
    explicit PagerPort(std::stop_token stop = {});
    Q_DISABLE_COPY_MOVE(PagerPort)

    // Opens the device at the rate: 8 data bits, no parity, one stop bit, no flow control, DTR
    // and RTS off. False when it cannot be opened.
    [[nodiscard]] bool open(const QString& devicePath, qint32 rate);
    [[nodiscard]] bool isOpen() const { return ComPortBellSend.isOpen(); }

    // Sends one frame for the number and waits until it is written (100 ms per byte plus one
    // second at most). False when the number is not a whole number, the port is not open, or the
    // write failed, timed out or was stopped.
    [[nodiscard]] bool call(QStringView number, PagerCommand command);

    // The port component, ComPortBellSend.
    [[nodiscard]] const QSerialPort& port() const { return ComPortBellSend; }

private:
    std::stop_token m_stop;
    QSerialPort ComPortBellSend;
};

} // namespace devices
