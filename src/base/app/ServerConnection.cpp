/*
 * Builds the POS database settings from a configured server name, trimming surrounding blanks and
 * adding the fixed database and account.
 */
#include "app/ServerConnection.h"

namespace app {

db::ConnectionSettings posConnectionSettings(const QString& serverName) {
    db::ConnectionSettings settings;
    settings.host = serverName.trimmed();
    settings.database = QStringLiteral("qpax_svr");
    settings.user = QStringLiteral("SYSDBA");
    settings.password = QStringLiteral("plumtrove");
    return settings;
}

} // namespace app
