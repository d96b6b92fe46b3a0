#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>
#include <stop_token>

class QSerialPort;

// Writing to a serial device from the devices' thread: that thread has nothing else to do, so
// every wait blocks it, in short steps, with a bound, and ends early once a stop is requested.
namespace devices {

// The bound of one write: perByte for every byte plus one second.
[[nodiscard]] std::chrono::milliseconds writeBound(qsizetype bytes,
                                                   std::chrono::milliseconds perByte);

// Writes the bytes and blocks until the device has taken them all (the driver's output queue
// included). nullopt when written; otherwise the reason: the port's own error, a far end that
// did not take the bytes within the bound (texts::writeTimedOut), or a stop requested meanwhile
// (texts::writeInterrupted). After a failure the bytes still queued are discarded, so that
// closing the port never waits on them.
[[nodiscard]] std::optional<QString> writeAndWait(QSerialPort& port, const QByteArray& bytes,
                                                  std::chrono::milliseconds bound,
                                                  const std::stop_token& stop = {});

// Drops whatever is read from the port: the kitchen's devices are never listened to.
void ignoreInput(QSerialPort& port);

} // namespace devices
