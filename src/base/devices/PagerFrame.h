#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

// What the pager transmitter understands: one frame per call, ASCII, nothing before or after.
// Pure functions.
namespace devices {

enum class PagerCommand { Call, Cancel };

// "#" (call) or "$" (cancel), the number in decimal padded with zeros to at least four digits
// (a negative number keeps its minus sign in front: -5 gives "-0005"), then ETX. nullopt when
// the text is not a whole decimal number.
[[nodiscard]] std::optional<QByteArray> pagerFrame(QStringView number, PagerCommand command);

// The rate of the pager port from Config.Ini's PORT_RATE: one of the rates the transmitter
// knows, or 9600 for anything else (a text that is not a number included).
[[nodiscard]] qint32 pagerRate(QStringView text);

} // namespace devices
