#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

class QSerialPort;

// Writing to a serial device from the window's thread without freezing it: the waits run a
// local event loop that paints and fires timers but holds back the cook's input, and every
// write has a bound.
namespace devices {

// The bound of one write: perByte for every byte plus one second.
[[nodiscard]] std::chrono::milliseconds writeBound(qsizetype bytes,
                                                   std::chrono::milliseconds perByte);

// Waits the given time with the window live (painting, timers), without the cook's input.
void pauseLive(std::chrono::milliseconds pause);

// Writes the bytes and waits, with the window live, until the device has taken them all (the
// driver's output queue included). nullopt when written; otherwise the reason: the port's own
// error, a far end that did not take the bytes within the bound (texts::writeTimedOut), or
// the program ending meanwhile. After a failure the bytes still queued are discarded, so that
// closing the port never waits on them.
[[nodiscard]] std::optional<QString> writeAndWait(QSerialPort& port, const QByteArray& bytes,
                                                  std::chrono::milliseconds bound);

// Drops whatever is read from the port: the kitchen's devices are never listened to.
void ignoreInput(QSerialPort& port);

} // namespace devices
