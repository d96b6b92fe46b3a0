/*
 * Reads the database's user indexes with one query, folds the rows, which come one per column,
 * into whole indexes, and matches each recommended index against them. checkIndexes runs
 * readExistingIndexes and then looks up a serving index for each recommendation. missingIndexes
 * keeps only the recommendations that nothing serves, and missingNames joins their names for a log
 * line.
 */
#include "posindex/IndexCheck.h"

#include "db/Connection.h"
#include "db/Transaction.h"

#include <QStringList>

namespace posindex {

QList<ExistingIndex> readExistingIndexes(db::Connection& connection) {
    // Names are trimmed so they compare as plain text with the recommended names. A null flag or
    // statistic reads as 0, so a row counts as active, not an expression and ascending unless its
    // fields say otherwise.
    const db::ResultSet rows = db::firstRead(connection, existingIndexesQuery());
    QList<ExistingIndexRow> folded;
    for (qsizetype row = 0; row < rows.rowCount(); ++row) {
        folded.append({.name = rows.field(row, u"name").toString().trimmed(),
                       .table = rows.field(row, u"tbl").toString().trimmed(),
                       .column = rows.field(row, u"col").toString().trimmed(),
                       .inactive = rows.field(row, u"inactive").toInteger().value_or(0) != 0,
                       .expression = rows.field(row, u"expr").toInteger().value_or(0) != 0,
                       .selectivity = rows.field(row, u"stat").toNumeric().value_or(0),
                       .descending = rows.field(row, u"desc_key").toInteger().value_or(0) != 0});
    }
    // foldIndexRows depends on the query's order by index name and then position; the rows are not
    // sorted here.
    return foldIndexRows(folded);
}

QList<IndexFinding> checkIndexes(db::Connection& connection) {
    const QList<ExistingIndex> existing = readExistingIndexes(connection);
    QList<IndexFinding> findings;
    // Each recommendation gets its own finding, even when one existing index serves several of
    // them.
    for (const RecommendedIndex& wanted : recommendedIndexes())
        findings.append({wanted, findServingIndex(wanted, existing)});
    return findings;
}

QList<RecommendedIndex> missingIndexes(db::Connection& connection) {
    QList<RecommendedIndex> missing;
    for (const IndexFinding& finding : checkIndexes(connection)) {
        if (!finding.serving)
            missing.append(finding.wanted);
    }
    return missing;
}

QString missingNames(const QList<RecommendedIndex>& missing) {
    QStringList names;
    for (const RecommendedIndex& index : missing)
        names.append(index.name);
    return names.join(u", ");
}

} // namespace posindex
