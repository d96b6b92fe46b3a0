#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
}

// The table setup's rules and its writes, as pieces of work on the connection that return their
// failure as the database's message.
namespace tables {

// The count field takes 1..500, but a list holds at most this many tables.
inline constexpr int maxTableCount = 156;
inline constexpr int maxTableCountInput = 500;
[[nodiscard]] constexpr bool tableCountAccepted(int count) {
    return count >= 1 && count <= maxTableCount;
}

struct TableListWrite {
    std::optional<QString> error;
    qint64 rowsChanged = 0; // over all the statements
};
// Runs the statements in order in one transaction: all committed, or all rolled back and the
// failure returned.
[[nodiscard]] TableListWrite writeTableList(db::Connection& connection,
                                            const QStringList& statements);

} // namespace tables
