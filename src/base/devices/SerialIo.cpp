#include "devices/SerialIo.h"

#include "devices/DeviceTexts.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <termios.h>
#endif

namespace devices {

namespace {

// The step of every wait: how soon a stop request or the bound is noticed.
constexpr int stepMs = 10;

// Bytes the driver still holds for the device; -1 when the device is gone.
int driverQueue(const QSerialPort& port) {
#ifdef Q_OS_UNIX
    int pending = 0;
    if (::ioctl(static_cast<int>(port.handle()), TIOCOUTQ, &pending) != 0)
        return -1;
    return pending;
#else
    Q_UNUSED(port);
    return 0;
#endif
}

} // namespace

std::chrono::milliseconds writeBound(qsizetype bytes, std::chrono::milliseconds perByte) {
    return perByte * bytes + std::chrono::milliseconds{1000};
}

std::optional<QString> writeAndWait(QSerialPort& port, const QByteArray& bytes,
                                    std::chrono::milliseconds bound, const std::stop_token& stop) {
    if (!port.isOpen())
        return port.errorString();
    port.clearError();
    if (port.write(bytes) != bytes.size())
        return port.errorString();

    const QDeadlineTimer deadline(bound);
    QString failure;
    for (;;) {
        if (port.error() != QSerialPort::NoError) {
            failure = port.errorString();
            break;
        }
        if (stop.stop_requested()) {
            failure = texts::writeInterrupted.toString();
            break;
        }
        if (deadline.hasExpired()) {
            failure = texts::writeTimedOut.toString();
            break;
        }
        if (port.bytesToWrite() > 0) {
            // Hands the port's buffer to the driver as fast as it takes it; a step that ran out
            // is no failure of the device.
            if (!port.waitForBytesWritten(stepMs)) {
                if (port.error() == QSerialPort::TimeoutError)
                    port.clearError();
                else if (port.error() == QSerialPort::NoError)
                    QThread::msleep(stepMs);
            }
            continue;
        }
        const int queued = driverQueue(port);
        if (queued == 0)
            return std::nullopt;
        if (queued < 0) {
            failure = port.errorString();
            break;
        }
        QThread::msleep(stepMs);
    }
    port.clear(QSerialPort::Output);
    return failure;
}

void ignoreInput(QSerialPort& port) {
    QObject::connect(&port, &QSerialPort::readyRead, &port, [&port] { port.readAll(); });
}

} // namespace devices
