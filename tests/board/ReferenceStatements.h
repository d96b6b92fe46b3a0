#pragma once

#include "board/OrderStatements.h"

#include <QString>
#include <QStringView>

// The board's order lists and new-order count in their original text, joined from the pieces
// that the POS's kitchen queries have always used. The board runs faster equivalents
// (board::statements); the equivalence test runs both and compares the rows.
namespace reference {

// Keeps the sales that have at least one line of a product that this station shows, through
// the sale numbers of all of the day's lines.
QString orderFilter(QStringView businessDate, QStringView station);

QString orderList(board::BoardMode mode, QStringView businessDate, QStringView station,
                  bool useTableTag, int firstRow, int lastRow);
QString newOrderCount(QStringView businessDate);

} // namespace reference
