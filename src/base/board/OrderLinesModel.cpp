/*
 * Keeps both the raw ResultSet (m_lines) and its projection into shown texts (m_rows), with one
 * string per GridColumn. setLines diffs the new projection against the old one so the view sees
 * only real changes. setColumns reprojects the kept lines under a reset. fieldText reads the raw
 * lines, so it can reach fields that no column shows.
 */
#include "board/OrderLinesModel.h"

namespace board {

OrderLinesModel::OrderLinesModel(QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns)) {}

// A flat table: any valid parent has no children.
int OrderLinesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int OrderLinesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant OrderLinesModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes that are out of range or belong to another model before m_rows is touched.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_rows.at(index.row()).at(index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(m_columns.at(index.column()).alignment);
    default:
        return {};
    }
}

QVariant OrderLinesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns.at(section).title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QString OrderLinesModel::fieldText(int row, QStringView field) const {
    // Reads the raw lines, not m_rows, so hidden fields such as codes are available.
    const std::optional<int> column = m_lines.columnIndex(field);
    if (!column || row < 0 || row >= m_lines.rowCount())
        return {};
    return m_lines.value(row, *column).toString();
}

QList<OrderLinesModel::Row> OrderLinesModel::project(const db::ResultSet& lines) const {
    QList<Row> rows;
    rows.reserve(lines.rowCount());
    // Each column's source is resolved once per projection. A field missing from the statement
    // yields empty cells in that column.
    QList<std::optional<int>> sources;
    for (const GridColumn& column : m_columns)
        sources.append(column.field.isEmpty() ? std::nullopt : lines.columnIndex(column.field));
    for (qsizetype line = 0; line < lines.rowCount(); ++line) {
        Row row;
        row.reserve(sources.size());
        for (const std::optional<int>& source : sources)
            row.append(source ? lines.value(line, *source).toString() : QString());
        rows.append(row);
    }
    return rows;
}

void OrderLinesModel::setLines(const db::ResultSet& lines) {
    m_lines = lines;
    QList<Row> rows = project(lines);
    // An equal projection sends no signal at all, even when unshown fields changed; m_lines has
    // already been updated above.
    if (rows == m_rows)
        return;
    const int shared = static_cast<int>(std::min(rows.size(), m_rows.size()));
    // Lines that stay announce only their changed cells; lines that come or go are inserted or
    // removed at the end, so the rows above keep their place.
    int firstChanged = -1;
    int lastChanged = -1;
    for (int row = 0; row < shared; ++row) {
        if (rows.at(row) != m_rows.at(row)) {
            if (firstChanged < 0)
                firstChanged = row;
            lastChanged = row;
        }
    }
    // Removal happens before the shared rows are updated. Going from 5 rows to 3, rows 3–4 are
    // removed, then changes among rows 0–2 are announced.
    if (rows.size() < m_rows.size()) {
        beginRemoveRows({}, shared, static_cast<int>(m_rows.size()) - 1);
        m_rows.resize(shared);
        endRemoveRows();
    }
    for (int row = 0; row < shared; ++row)
        m_rows[row] = rows.at(row);
    // A single range from the first to the last changed row, which also covers any unchanged rows
    // between them.
    if (firstChanged >= 0)
        Q_EMIT dataChanged(index(firstChanged, 0), index(lastChanged, columnCount() - 1));
    // Going from 2 rows to 4 inserts rows 2–3. The whole list is swapped in, but the shared part
    // already equals it.
    if (rows.size() > m_rows.size()) {
        beginInsertRows({}, shared, static_cast<int>(rows.size()) - 1);
        m_rows = std::move(rows);
        endInsertRows();
    }
}

void OrderLinesModel::clear() {
    // The lines are dropped even when no rows are shown, so a later setColumns projects nothing.
    m_lines = {};
    if (m_rows.isEmpty())
        return;
    beginRemoveRows({}, 0, static_cast<int>(m_rows.size()) - 1);
    m_rows.clear();
    endRemoveRows();
}

void OrderLinesModel::setColumns(QList<GridColumn> columns) {
    // A reset because the number of columns may change.
    beginResetModel();
    m_columns = std::move(columns);
    m_rows = project(m_lines);
    endResetModel();
}

} // namespace board
