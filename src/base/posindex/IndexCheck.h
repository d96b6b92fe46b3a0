#pragma once

#include "posindex/RecommendedIndexes.h"

#include <QList>

#include <optional>

namespace db {
class Connection;
}

// Which of the recommended indexes a POS database has. Reads the system tables only.
namespace posindex {

struct IndexFinding {
    RecommendedIndex wanted;
    std::optional<ExistingIndex> serving; // the index that serves it; none: missing
};

// Every user index of the database. Throws db::DbError.
QList<ExistingIndex> readExistingIndexes(db::Connection& connection);
// One finding per recommended index, in the list's order. Throws db::DbError.
QList<IndexFinding> checkIndexes(db::Connection& connection);
// The recommended indexes that nothing serves. Throws db::DbError.
QList<RecommendedIndex> missingIndexes(db::Connection& connection);
// Their names, for a log line: "A, B".
QString missingNames(const QList<RecommendedIndex>& missing);

} // namespace posindex
