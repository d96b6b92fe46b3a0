#pragma once

#include "db/Connection.h"

#include <QString>

// The private Firebird server that scripts/fbserver.sh starts; PLENVO_TEST_SERVER overrides
// its address ("127.0.0.1/3057" by default).
namespace testdb {

QString serverName();
db::ConnectionSettings settings();

// A connection to the test database with every POS table emptied, for a test that writes the
// rows it needs.
void connectEmpty(db::Connection& connection);
void emptyAllTables(db::Connection& connection);

} // namespace testdb
