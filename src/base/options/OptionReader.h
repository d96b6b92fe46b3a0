#pragma once

#include "options/KitchenOptions.h"

#include <QString>

#include <optional>

namespace db {
class Connection;
class ResultSet;
} // namespace db

namespace options {

// The option of the given number among the station's stored rows, or nullopt when it is off.
// Op_Idx may be kept as CHAR and come back padded.
[[nodiscard]] std::optional<TKitchenOpt> storedOption(const db::ResultSet& rows, int idx);

struct KitchenOptionsRead {
    KitchenOptions options;
    std::optional<QString> error; // the database's message when the read failed
};

// Reads the station's options: an option is on exactly when its row exists. Commits whatever
// transaction is open first, so that it sees what other stations committed.
[[nodiscard]] KitchenOptionsRead readKitchenOptions(db::Connection& connection,
                                                    const QString& stationName);

} // namespace options
