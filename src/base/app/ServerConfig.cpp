/*
 * Reads and writes the keys of Config.Ini's SERVER section through a TIniInfo passed in by the
 * caller. The reads and clearServerName first point the TIniInfo at Config.Ini with useConfigIni,
 * while writeServerConfig sets the folder and file name itself. Either way, the TIniInfo is left
 * pointing at that file after the call.
 */
#include "app/ServerConfig.h"

#include "platform/StationName.h"
#include "platform/U_IniInfo.h"

namespace app {

namespace {

const QString serverSection = QStringLiteral("SERVER");
const QString serverNameKey = QStringLiteral("SERVERNAME");
const QString orderTypeKey = QStringLiteral("ORDERTYPE");
const QString stationNameKey = QStringLiteral("STATION_NAME");

} // namespace

ServerConfig readServerConfig(TIniInfo& ini) {
    ini.useConfigIni();
    ServerConfig config;
    config.serverName = ini.ReadString(serverSection, serverNameKey, QString());
    config.store = board::storeKindFromOrderType(
        ini.ReadString(serverSection, orderTypeKey, QStringLiteral("0")));
    return config;
}

QString readStationName(TIniInfo& ini) {
    ini.useConfigIni();
    const QString name = ini.ReadString(serverSection, stationNameKey, QString()).trimmed();
    // A name of only blanks counts as empty, so the computer's name is used.
    return name.isEmpty() ? platform::computerName() : name;
}

void writeServerConfig(TIniInfo& ini, const QString& serverName, board::StoreKind store) {
    // The dialog has always spelled the file "Config.ini"; INI file names ignore letter case.
    ini.setFilePath(ini.homeFolder());
    ini.setFileName(QStringLiteral("Config.ini"));
    ini.WriteString(serverSection, serverNameKey, serverName);
    ini.WriteString(serverSection, orderTypeKey, board::orderTypeText(store).toString());
}

void clearServerName(TIniInfo& ini) {
    ini.useConfigIni();
    ini.WriteString(serverSection, serverNameKey, QString());
}

} // namespace app
