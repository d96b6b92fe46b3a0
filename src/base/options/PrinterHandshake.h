#pragma once

#include <QString>

class TIniInfo;

// The printer's DTR/DSR handshake, kept per computer in Option.ini ([KITCHEN_PRINT] DTR_DSR):
// "1" on, "0" off. Both leave the INI component on Config.Ini again, also when they fail.
namespace options {

[[nodiscard]] QString readPrinterHandshake(TIniInfo& ini);
void writePrinterHandshake(TIniInfo& ini, bool on);

} // namespace options
