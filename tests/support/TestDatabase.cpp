/*
 * Gives tests the test server's address, the POS connection settings built from it, and a connect
 * step that then empties every POS table.
 */
#include "TestDatabase.h"

#include "app/ServerConnection.h"
#include "PosSeeder.h"

namespace testdb {

QString serverName() {
    // An unset or empty variable falls back to the default address.
    const QString configured = qEnvironmentVariable("PLENVO_TEST_SERVER");
    return configured.isEmpty() ? QStringLiteral("127.0.0.1/3057") : configured;
}

db::ConnectionSettings settings() {
    return app::posConnectionSettings(serverName());
}

void emptyAllTables(db::Connection& connection) {
    seed::emptyPosTables(connection);
}

void connectEmpty(db::Connection& connection) {
    connection.connect(settings());
    emptyAllTables(connection);
}

} // namespace testdb
