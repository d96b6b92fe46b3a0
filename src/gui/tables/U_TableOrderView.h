#pragma once

#include "db/ResultSet.h"

#include <QDialog>
#include <QString>

class QLabel;
class QMenu;
class QTableWidget;

// What the guests at one table ordered today for this station: every open tag's lines, each
// line before its set components. Created once by the table board and shown again for each
// table with the rows the board read for it; a double-click anywhere in the list, its header
// included, closes it. Its context menu is the board's (renaming the tables).
class TfmTableOrderView final : public QDialog {
    Q_OBJECT
public:
    explicit TfmTableOrderView(QMenu* boardMenu, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TfmTableOrderView)

    // Fills the list with the rows read for the table (PROD_NM, QTY).
    void showOrders(const QString& table, const db::ResultSet& rows);
    [[nodiscard]] const QString& table() const { return m_table; }
    [[nodiscard]] QTableWidget* grid() const { return DBAdvGrid1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* m_boardMenu;
    QString m_table;
    QLabel* Image1;
    QTableWidget* DBAdvGrid1;
};
