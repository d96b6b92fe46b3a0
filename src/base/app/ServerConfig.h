#pragma once

#include "board/StoreKind.h"

#include <QString>

class TIniInfo;

// Config.Ini's [SERVER] section: where the POS database is and what kind of store this is.
// Every read and write of those keys goes through here.
namespace app {

struct ServerConfig {
    QString serverName; // "host" or "host/port"; empty when none is stored
    board::StoreKind store = board::StoreKind::Prepaid;
};

// Reads both keys from Config.Ini; a missing key is written with its default (empty, "0").
[[nodiscard]] ServerConfig readServerConfig(TIniInfo& ini);
// The station's name, its key in the POS's tables: STATION_NAME, blanks trimmed, or the
// computer's name when that is empty (the default, written when the key is missing). An
// installer sets it where the POS wrote the station's rows under another spelling of the
// computer's name (Windows computer names are upper case).
[[nodiscard]] QString readStationName(TIniInfo& ini);
// The settings dialog's save: the server and the kind of store.
void writeServerConfig(TIniInfo& ini, const QString& serverName, board::StoreKind store);
// After a failed start: the next start asks for the server again.
void clearServerName(TIniInfo& ini);

} // namespace app
