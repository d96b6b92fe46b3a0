#include "devices/SerialIo.h"

#include "devices/DeviceTexts.h"

#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <termios.h>
#endif

namespace devices {

namespace {

constexpr std::chrono::milliseconds pollStep{10};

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

void pauseLive(std::chrono::milliseconds pause) {
    QEventLoop loop;
    QTimer::singleShot(pause, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

std::optional<QString> writeAndWait(QSerialPort& port, const QByteArray& bytes,
                                    std::chrono::milliseconds bound) {
    if (!port.isOpen())
        return port.errorString();
    port.clearError();

    enum class Outcome { Pending, Written, Failed, TimedOut };
    Outcome outcome = Outcome::Pending;
    QString failure;
    QEventLoop loop;
    const auto finish = [&](Outcome result) {
        if (outcome == Outcome::Pending) {
            outcome = result;
            loop.quit();
        }
    };
    const auto check = [&] {
        if (port.error() != QSerialPort::NoError) {
            failure = port.errorString();
            finish(Outcome::Failed);
            return;
        }
        if (port.bytesToWrite() > 0)
            return;
        const int queued = driverQueue(port);
        if (queued < 0) {
            failure = port.errorString();
            finish(Outcome::Failed);
        } else if (queued == 0) {
            finish(Outcome::Written);
        }
    };

    if (port.write(bytes) != bytes.size())
        return port.errorString();

    QTimer poll;
    poll.setInterval(pollStep);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    QObject::connect(&port, &QSerialPort::bytesWritten, &loop, check);
    QObject::connect(&port, &QSerialPort::errorOccurred, &loop, check);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { finish(Outcome::TimedOut); });
    poll.start();
    deadline.start(bound);
    check();
    if (outcome == Outcome::Pending)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Disconnect before the loop goes away: the port outlives this call.
    QObject::disconnect(&port, nullptr, &loop, nullptr);

    switch (outcome) {
    case Outcome::Written:
        return std::nullopt;
    case Outcome::Failed:
        break;
    case Outcome::TimedOut:
        failure = texts::writeTimedOut.toString();
        break;
    case Outcome::Pending: // the program is ending: every event loop was told to leave
        failure = texts::writeInterrupted.toString();
        break;
    }
    port.clear(QSerialPort::Output);
    return failure.isEmpty() ? port.errorString() : failure;
}

void ignoreInput(QSerialPort& port) {
    QObject::connect(&port, &QSerialPort::readyRead, &port, [&port] { port.readAll(); });
}

} // namespace devices
