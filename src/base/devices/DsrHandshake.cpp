/*
 * Reads the printer's DSR line from the driver and sends a run's bytes in DSR-gated chunks that
 * all share one deadline. writeWithHandshake reaches the port only through PrinterLine, so a
 * stand-alone line can take the place of SerialPrinterLine. When a line cannot report DSR, the
 * chunks go out anyway and the result records it.
 */
#include "devices/DsrHandshake.h"

#include "devices/DeviceTexts.h"
#include "devices/SerialIo.h"

#include <QDeadlineTimer>
#include <QSerialPort>
#include <QThread>

#ifdef Q_OS_UNIX
#include <sys/ioctl.h>
#include <termios.h>
#endif

#include <utility>

namespace devices {

namespace {

// How often DSR is read while the printer is busy.
constexpr unsigned long dsrStepMs = 10;

} // namespace

SerialPrinterLine::SerialPrinterLine(QSerialPort& port, std::stop_token stop)
    : m_port(port)
    , m_stop(std::move(stop)) {}

// Read from the driver and not through QSerialPort::pinoutSignals(), which counts a port
// without modem lines as an error of the port.
std::optional<bool> SerialPrinterLine::dataSetReady() {
#ifdef Q_OS_UNIX
    // TIOCMGET fills a bit mask of the modem lines. A failing ioctl gives nullopt, so the
    // handshake writes without waiting.
    int lines = 0;
    if (::ioctl(static_cast<int>(m_port.handle()), TIOCMGET, &lines) != 0)
        return std::nullopt;
    return (lines & TIOCM_DSR) != 0;
#else
    // Off Unix, DSR is never known, so every chunk goes out without waiting and linesUnknown is
    // set.
    return std::nullopt;
#endif
}

std::optional<QString> SerialPrinterLine::write(const QByteArray& bytes,
                                                std::chrono::milliseconds bound) {
    // Passes the lane's stop token, so a requested stop also ends a write in progress.
    return writeAndWait(m_port, bytes, bound, m_stop);
}

HandshakeWrite writeWithHandshake(PrinterLine& line, const QByteArray& bytes,
                                  std::chrono::milliseconds bound, const std::stop_token& stop) {
    HandshakeWrite result;
    // One deadline covers the whole run, so time spent waiting for DSR leaves less for the writes
    // that follow.
    const QDeadlineTimer deadline(bound);
    // For 600 bytes the chunks start at 0, 256 and 512 and hold 256, 256 and 88 bytes, since mid()
    // stops at the end.
    for (qsizetype at = 0; at < bytes.size(); at += handshakeChunk) {
        for (;;) {
            const std::optional<bool> ready = line.dataSetReady();
            if (!ready)
                result.linesUnknown = true;
            // Unknown lines count as ready. Only a known low DSR keeps the loop polling.
            if (!ready || *ready)
                break;
            // Stop and deadline are checked only while DSR is low. A write in progress is ended by
            // its own bound and stop token.
            if (stop.stop_requested()) {
                result.failure = texts::writeInterrupted.toString();
                return result;
            }
            if (deadline.hasExpired()) {
                result.failure = texts::printerNotReady.toString();
                return result;
            }
            QThread::msleep(dsrStepMs);
        }
        // The chunk gets only what is left of the shared deadline.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline.remainingTimeAsDuration());
        result.failure = line.write(bytes.mid(at, handshakeChunk), left);
        if (result.failure)
            return result;
    }
    // Empty bytes skip the loop and give no failure, with linesUnknown still false.
    return result;
}

} // namespace devices
