#pragma once

#include "db/Connection.h"

#include <QString>

namespace app {

// The POS database as every kitchen station reaches it: the server named in Config.Ini
// ([SERVER] SERVERNAME, "host" or "host/port"), the database "qpax_svr", the fixed account.
db::ConnectionSettings posConnectionSettings(const QString& serverName);

} // namespace app
