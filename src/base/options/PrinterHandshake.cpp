/*
 * Reads and writes the DTR_DSR key of Option.ini's KITCHEN_PRINT section. Each call holds an
 * IniFileSwitch on Option.ini for the length of the call.
 */
#include "options/PrinterHandshake.h"

#include "platform/U_IniInfo.h"

namespace options {

namespace {

const QString optionIni = QStringLiteral("Option.ini");
const QString section = QStringLiteral("KITCHEN_PRINT");
const QString key = QStringLiteral("DTR_DSR");

} // namespace

QString readPrinterHandshake(TIniInfo& ini) {
    const IniFileSwitch option(ini, optionIni);
    // A missing key reads as "0", handshake off.
    return ini.ReadString(section, key, QStringLiteral("0"));
}

void writePrinterHandshake(TIniInfo& ini, bool on) {
    const IniFileSwitch option(ini, optionIni);
    ini.WriteString(section, key, on ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace options
