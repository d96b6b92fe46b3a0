#pragma once

#include "db/ResultSet.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace board {

// Column numbers of an order panel's grid.
enum GridColumnIndex : int {
    MenuColumn,
    QtyColumn,
    TimeColumn,
    StateColumn,
    MessageColumn,
    ProdCdColumn,
    TblSalSeqColumn,
    GridColumnCount
};

// One column of an order panel's grid: the statement's column it shows (none when empty) and
// its title. Widths and visibility belong to the view.
struct GridColumn {
    QString field;
    QString title;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// The lines of the order that a panel shows. Fed once a second with what the database
// returned; unchanged lines leave the model alone, so the grid neither blinks nor loses its
// scroll position or current row.
class OrderLinesModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OrderLinesModel(QList<GridColumn> columns, QObject* parent = nullptr);
    Q_DISABLE_COPY_MOVE(OrderLinesModel)

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

    // New lines from the database; only what differs is announced to the view.
    void setLines(const db::ResultSet& lines);
    // The grid goes blank (the panel's query is closed).
    void clear();
    // Binds the columns anew (another view of the board); the rows are kept.
    void setColumns(QList<GridColumn> columns);

    [[nodiscard]] const QList<GridColumn>& columns() const { return m_columns; }
    // The text of a field of a line, by the statement's column name; empty when absent.
    [[nodiscard]] QString fieldText(int row, QStringView field) const;

private:
    using Row = QStringList;
    [[nodiscard]] QList<Row> project(const db::ResultSet& lines) const;

    QList<GridColumn> m_columns;
    db::ResultSet m_lines;
    QList<Row> m_rows; // the shown texts, one entry per column
};

} // namespace board
