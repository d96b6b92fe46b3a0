#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

// The POS keeps its times as text, "yyyy-MM-dd HH:mm:ss", and a column may hold anything (its
// default is the empty text). Statements read such a column as it is, with the server's clock
// beside it (db::sql::serverTimestamp), and the board works the times out here: a cast in the
// statement would fail the whole read for one bad row.
namespace db {

// The time of a text of exactly that form with a real date and time of day; nullopt for
// anything else ("", "2024-02-30 10:00:00", "2024-01-01 1:00:00", trailing text).
[[nodiscard]] std::optional<QDateTime> parsePosTime(QStringView text);

// Whole minutes from one POS time to another, cut toward zero as the server's integer division
// does; nullopt when either is not a POS time.
[[nodiscard]] std::optional<qint64> wholeMinutesBetween(QStringView from, QStringView to);

} // namespace db
