/*
 * Holds the fixed list of recommended indexes and the text helpers around it, none of which
 * touches a database. A caller runs existingIndexesQuery, passes its rows to foldIndexRows, and
 * gives the folded indexes to findServingIndex to decide whether a recommendation is covered. The
 * create, drop and set-statistics statements are built as text only. isOurs guards dropStatement,
 * so only a name with ourPrefix ever yields a drop statement.
 */
#include "posindex/RecommendedIndexes.h"

#include "db/Sql.h"

namespace posindex {

const QList<RecommendedIndex>& recommendedIndexes() {
    // A function-local static built on the first call; every caller gets a reference to the same
    // list. Entries that end in true are descending, so only a descending index can serve them.
    static const QList<RecommendedIndex> all = {
        {QStringLiteral("PLENVO_IX_ORDER_H_STATE"),
         QStringLiteral("OS_ORDER_H"),
         {QStringLiteral("SAL_YMD"), QStringLiteral("BUFF_SW"), QStringLiteral("PAY_SW")},
         QStringLiteral("the waiting orders and the new-order count read the waiting headers")},
        {QStringLiteral("PLENVO_IX_TABLE_TAG_OPEN"),
         QStringLiteral("OS_TABLE_TAG"),
         {QStringLiteral("SAL_YMD"), QStringLiteral("VACANCY")},
         QStringLiteral("the table board reads the open tags")},
        {QStringLiteral("PLENVO_IX_TABLE_TAG_SALE"),
         QStringLiteral("OS_TABLE_TAG"),
         {QStringLiteral("SAL_YMD"), QStringLiteral("SAL_SEQ")},
         QStringLiteral("a sale's table tags are found by sale")},
        {QStringLiteral("PLENVO_IX_KITCHEN_HIST_SALE"),
         QStringLiteral("OS_ORDER_KITCHEN_HISTORY"),
         {QStringLiteral("SAL_YMD"), QStringLiteral("SAL_SEQ")},
         QStringLiteral("the completed view reads a sale's kitchen history by sale")},
        {QStringLiteral("PLENVO_IX_KITCHEN_HIST_DONE"),
         QStringLiteral("OS_ORDER_KITCHEN_HISTORY"),
         {QStringLiteral("SAL_YMD"), QStringLiteral("K_REG_DT")},
         QStringLiteral("the completed view reads the latest completions first"),
         true},
        {QStringLiteral("PLENVO_IX_KITCHEN_HIST_LAST"),
         QStringLiteral("OS_ORDER_KITCHEN_HISTORY"),
         {QStringLiteral("SAL_YMD"), QStringLiteral("SAL_SEQ"), QStringLiteral("K_REG_DT")},
         QStringLiteral("a sale's latest completion is read from the sale's own rows, where the "
                        "index by completion time alone would walk the day's"),
         true},
        {QStringLiteral("PLENVO_IX_ORDER_OPEN_LINES"),
         QStringLiteral("OS_ORDER"),
         {QStringLiteral("SAL_YMD"), QStringLiteral("BILL_NO")},
         QStringLiteral("the order totals read the untouched lines of the day")},
    };
    return all;
}

QString existingIndexesQuery() {
    // The left join keeps an index without segments as one row with a null column. The system_flag
    // filter leaves out the system indexes. The order by keeps each index's rows together and in
    // key position order, which foldIndexRows needs.
    return QStringLiteral(
        "select i.rdb$index_name name, i.rdb$relation_name tbl, s.rdb$field_name col, "
        "coalesce(i.rdb$index_inactive, 0) inactive, "
        "case when i.rdb$expression_blr is null then 0 else 1 end expr, "
        "coalesce(i.rdb$statistics, 0) stat, "
        "case when i.rdb$index_type = 1 then 1 else 0 end desc_key "
        "from rdb$indices i left join rdb$index_segments s on s.rdb$index_name = i.rdb$index_name "
        "where coalesce(i.rdb$system_flag, 0) = 0 "
        "order by i.rdb$index_name, s.rdb$field_position");
}

QList<ExistingIndex> foldIndexRows(const QList<ExistingIndexRow>& rows) {
    QList<ExistingIndex> indexes;
    for (const ExistingIndexRow& row : rows) {
        // A new index starts whenever the name differs from the previous row, and its flags and
        // statistic come from that first row only. If the rows were not grouped by name, one index
        // would split into several entries.
        if (indexes.isEmpty() || indexes.last().name != row.name) {
            ExistingIndex index;
            index.name = row.name;
            index.table = row.table;
            index.active = !row.inactive;
            index.expression = row.expression;
            index.selectivity = row.selectivity;
            index.descending = row.descending;
            indexes.append(index);
        }
        // A null column, as in an expression index, comes through empty and adds nothing, so that
        // index ends with no columns.
        if (!row.column.isEmpty())
            indexes.last().columns.append(row.column);
    }
    return indexes;
}

std::optional<ExistingIndex> findServingIndex(const RecommendedIndex& wanted,
                                              const QList<ExistingIndex>& existing) {
    for (const ExistingIndex& index : existing) {
        // The size test also keeps the index into index.columns in range below. Example: an
        // ascending index on (SAL_YMD, SAL_SEQ, K_REG_DT) serves the ascending (SAL_YMD, SAL_SEQ)
        // recommendation, but it does not serve the descending one with the same three columns,
        // because the directions differ.
        if (!index.active || index.expression || index.descending != wanted.descending ||
            index.table.compare(wanted.table, Qt::CaseInsensitive) != 0 ||
            index.columns.size() < wanted.columns.size())
            continue;
        bool leads = true;
        for (qsizetype i = 0; i < wanted.columns.size() && leads; ++i)
            leads = index.columns[i].compare(wanted.columns[i], Qt::CaseInsensitive) == 0;
        // The first match in the list wins. With the rows ordered by name, that is the qualifying
        // index whose name sorts first.
        if (leads)
            return index;
    }
    return std::nullopt;
}

QString keyText(const RecommendedIndex& index) {
    return index.table + u" (" + index.columns.join(u", ") + u")" +
           (index.descending ? QStringView(u" descending") : QStringView());
}

QString createStatement(const RecommendedIndex& index) {
    // Example: the descending kitchen-history entry gives "create descending index
    // PLENVO_IX_KITCHEN_HIST_DONE on OS_ORDER_KITCHEN_HISTORY (SAL_YMD, K_REG_DT)". Unlike the
    // drop statement, the name and columns go in unquoted.
    return QStringLiteral("create ") +
           (index.descending ? QStringView(u"descending ") : QStringView()) + u"index " +
           index.name + u" on " + index.table + u" (" + index.columns.join(u", ") + u")";
}

bool isOurs(QStringView indexName) {
    // The comparison ignores case. The size test rejects a name that is only the prefix itself.
    return indexName.startsWith(ourPrefix, Qt::CaseInsensitive) &&
           indexName.size() > ourPrefix.size();
}

QString dropStatement(QStringView indexName) {
    if (!isOurs(indexName))
        return {};
    return u"drop index " + db::sql::delimited(indexName);
}

QString setStatisticsStatement(QStringView indexName) {
    // No prefix test here: a site's own index that serves a recommendation can have its statistics
    // set too.
    return u"set statistics index " + db::sql::delimited(indexName);
}

} // namespace posindex
