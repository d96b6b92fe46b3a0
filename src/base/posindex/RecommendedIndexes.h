#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The indexes that keep the board's reads of the POS database flat over the business day, and
// the statements that find, create and drop them. Pure: the installer's tool, the board's
// start-up check and the statements benchmark share them.
//
// A POS database carries the primary keys; with them alone the board reads parts of the day
// once a second. The indexes below are ours to advise and an installer's to add: nothing here
// runs by itself. An index of another name counts when its columns match, so that a site that
// already has one is not given a copy.
namespace posindex {

struct RecommendedIndex {
    QString name;            // ours, with ourPrefix
    QString table;           // upper case, as the system tables spell it
    QStringList columns;     // upper case, in key order
    QString purpose;         // what it keeps flat, for the installer
    bool descending = false; // read from the greatest key down: created descending
};

// Every index that we create carries this prefix, and we drop no other.
inline constexpr QStringView ourPrefix = u"PLENVO_IX_";

const QList<RecommendedIndex>& recommendedIndexes();

// An index as the database describes it.
struct ExistingIndex {
    QString name;
    QString table;
    QStringList columns;
    bool active = true;
    bool expression = false;
    double selectivity = 0;  // RDB$STATISTICS: 1 / distinct keys; 0 when never computed
    bool descending = false; // RDB$INDEX_TYPE 1
};

// The user indexes of the database, one row per column in key order (columns name, tbl, col,
// inactive, expr, stat, desc_key), ordered by index and position.
QString existingIndexesQuery();
// Folds the rows of existingIndexesQuery() into indexes.
struct ExistingIndexRow {
    QString name;
    QString table;
    QString column;
    bool inactive = false;
    bool expression = false;
    double selectivity = 0;
    bool descending = false;
};
QList<ExistingIndex> foldIndexRows(const QList<ExistingIndexRow>& rows);

// The active index that serves the recommendation: same table, same direction, and the
// recommended columns leading its own in the same order (a longer key serves the lookups of its
// first columns). An expression index or an inactive one does not count, nor an ascending one
// for a descending recommendation: the server reads an index in its own direction only.
std::optional<ExistingIndex> findServingIndex(const RecommendedIndex& wanted,
                                              const QList<ExistingIndex>& existing);

// "OS_ORDER_H (SAL_YMD, BUFF_SW, PAY_SW)", with " descending" after a descending key.
QString keyText(const RecommendedIndex& index);
QString createStatement(const RecommendedIndex& index);
// Only for a name with ourPrefix; empty otherwise, so that a caller can never drop another's.
QString dropStatement(QStringView indexName);
QString setStatisticsStatement(QStringView indexName);
// Whether the name is one of ours.
bool isOurs(QStringView indexName);

} // namespace posindex
