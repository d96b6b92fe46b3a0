#pragma once

#include "options/KitchenOptions.h"

namespace db {
class Connection;
}

namespace options {

// Reads the station's options into the table: an option is on exactly when its row exists.
// Commits whatever transaction is open first, so that it sees what other stations committed.
// A failure throws DbError and leaves the table as it was.
void readKitchenOptions(db::Connection& connection, const QString& stationName,
                        KitchenOptions& into);

} // namespace options
