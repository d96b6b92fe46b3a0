#pragma once

#include "board/OrderStatements.h"
#include "board/StoreKind.h"

#include <QString>
#include <QStringView>

// The board's order lists, new-order count and order totals in their original text, joined from
// the pieces that the POS's kitchen queries have always used. The board runs faster equivalents
// (board::statements, orders::statements); the equivalence test runs both and compares the rows.
namespace reference {

// Keeps the sales that have at least one line of a product that this station shows, through
// the sale numbers of all of the day's lines.
QString orderFilter(QStringView businessDate, QStringView station);

QString orderList(board::BoardMode mode, QStringView businessDate, QStringView station,
                  bool useTableTag, int firstRow, int lastRow);
QString newOrderCount(QStringView businessDate);
// The totals of open items of the day for panel 6.
QString orderTotals(QStringView businessDate, board::StoreKind store, QStringView station);

} // namespace reference
