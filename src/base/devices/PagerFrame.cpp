/*
 * Pure helpers that turn a number into a transmitter frame and a configured rate into a known baud
 * rate.
 */
#include "devices/PagerFrame.h"

#include <QString>

#include <array>

namespace devices {

std::optional<QByteArray> pagerFrame(QStringView number, PagerCommand command) {
    bool ok = false;
    // A text outside qint32's range also fails, so it gives nullopt.
    const qint32 value = number.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    // Widening before qAbs keeps the lowest qint32 from overflowing. For example, "12" becomes
    // "0012" and then "#0012\x03".
    QByteArray digits = QByteArray::number(qAbs(static_cast<qint64>(value)));
    digits = digits.rightJustified(4, '0');
    if (value < 0)
        digits.prepend('-');
    return (command == PagerCommand::Call ? QByteArrayLiteral("#") : QByteArrayLiteral("$")) +
           digits + '\x03';
}

qint32 pagerRate(QStringView text) {
    static constexpr std::array<qint32, 15> known{110,   300,   600,    1200,   2400,
                                                  4800,  9600,  14400,  19200,  38400,
                                                  56000, 57600, 115200, 128000, 256000};
    bool ok = false;
    const qint32 rate = text.toInt(&ok, 10);
    // Any text that fails to parse matches no candidate and falls through to 9600.
    for (const qint32 candidate : known) {
        if (ok && rate == candidate)
            return rate;
    }
    return 9600;
}

} // namespace devices
