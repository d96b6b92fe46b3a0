/*
 * Turns the pager's two Config.Ini keys into a PagerConfig, clearing both when either is missing.
 */
#include "devices/PagerConfig.h"

#include "devices/PagerFrame.h"
#include "platform/U_IniInfo.h"

namespace devices {

namespace {

const QString section = QStringLiteral("Call Transmitter");
const QString portKey = QStringLiteral("PORT_NO");
const QString rateKey = QStringLiteral("PORT_RATE");

} // namespace

PagerConfig readPagerConfig(TIniInfo& ini) {
    ini.useConfigIni();
    const QString port = ini.ReadString(section, portKey, QString());
    const QString rate = ini.ReadString(section, rateKey, QString());
    PagerConfig config;
    // A port of blanks counts as unset, but the rate is not trimmed. The returned config keeps its
    // defaults.
    if (port.trimmed().isEmpty() || rate.isEmpty()) {
        ini.WriteString(section, portKey, QString());
        ini.WriteString(section, rateKey, QString());
        return config;
    }
    config.configured = true;
    config.portName = port;
    // A rate the transmitter does not know becomes 9600.
    config.rate = pagerRate(rate);
    return config;
}

} // namespace devices
