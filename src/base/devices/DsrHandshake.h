#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <stop_token>

class QSerialPort;

// The printer's DTR/DSR handshake. Linux has no DTR/DSR flow control (the driver knows RTS/CTS
// only), and many receipt printers say they are busy on DSR alone, so a run does it itself: it
// writes in short chunks, each once the printer holds DSR high and each drained before DSR is
// read again, so that the printer's buffer never holds more than a chunk beyond its word.
namespace devices {

// The port as the handshake sees it: the seam that lets the waiting be tried without modem
// lines (a pseudo-terminal has none).
class PrinterLine {
public:
    PrinterLine() = default;
    virtual ~PrinterLine() = default;
    PrinterLine(const PrinterLine&) = delete;
    PrinterLine& operator=(const PrinterLine&) = delete;
    PrinterLine(PrinterLine&&) = delete;
    PrinterLine& operator=(PrinterLine&&) = delete;

    // DSR as the port reports it; nullopt when the port cannot report its lines.
    [[nodiscard]] virtual std::optional<bool> dataSetReady() = 0;
    // Writes the bytes and waits until the device has taken them (writeAndWait).
    [[nodiscard]] virtual std::optional<QString> write(const QByteArray& bytes,
                                                       std::chrono::milliseconds bound) = 0;
};

// A serial port as a PrinterLine: DSR read from the driver, writes through writeAndWait.
class SerialPrinterLine final : public PrinterLine {
public:
    SerialPrinterLine(QSerialPort& port, std::stop_token stop);
    [[nodiscard]] std::optional<bool> dataSetReady() override;
    [[nodiscard]] std::optional<QString> write(const QByteArray& bytes,
                                               std::chrono::milliseconds bound) override;

private:
    QSerialPort& m_port;
    std::stop_token m_stop;
};

inline constexpr qsizetype handshakeChunk = 256;

struct HandshakeWrite {
    // nullopt when every byte was taken; otherwise texts::printerNotReady (DSR stayed low until
    // the bound), texts::writeInterrupted (a stop was requested) or the failure of a write.
    std::optional<QString> failure;
    // The line could not report DSR: the bytes went out without waiting for it.
    bool linesUnknown = false;
};

// Writes the bytes in chunks of at most handshakeChunk, each once DSR is high, all within the
// bound (the waits for DSR count towards it).
[[nodiscard]] HandshakeWrite writeWithHandshake(PrinterLine& line, const QByteArray& bytes,
                                                std::chrono::milliseconds bound,
                                                const std::stop_token& stop);

} // namespace devices
