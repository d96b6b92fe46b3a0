#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The statements of the board's refresh, joined from their fixed pieces. Pure functions: the
// tests compare them with the pieces and run them on the POS schema.
//
// The board and every other station run these once a second against the POS server, all day:
// their cost follows the orders waiting and the page shown, not the size of the day, as far as
// the POS's keys allow. The waiting lists and the new-order count start from the sale headers
// of the day in the state asked for and find the station's lines of each sale through the line
// table's key; the completed list reads the kitchen history from the latest completion back to
// the end of its page, through the recommended index by completion time; a table tag's name is
// read for the rows of the page only. The waiting boards read the lines of all the sales of a page
// in one statement, a branch for each sale that names its key; the completed view's check and
// line statements read one sale each. A read that names a sale names it by its key's values
// (sal_ymd and sal_seq equal to values), never by a list: whatever other indexes the POS has and
// whatever their statistics, its plan stays on the sale's key.
// tests/board/StatementEquivalenceTest.cpp runs each list beside the board's original text on
// seeded days and compares the rows.
namespace board {

// What the panels show: the completed orders, or the waiting orders of a postpaid or a prepaid
// store.
enum class BoardMode { CompletedView, Postpaid, Prepaid };

namespace statements {

// Keeps the sales (alias a, or the alias given) that have at least one line of a product that
// this station shows: a lookup of the sale's own lines by their key.
QString stationSaleFilter(QStringView station, QStringView sale = u"a");
// The column tbl_nm of the order list: the kiosk's table tag when the store uses them, else
// the table master's name.
QString tableNamePiece(BoardMode mode, bool useTableTag);

// The completed view's list, two texts of the same rows: read from the day's latest completion
// backwards, which needs the recommended descending indexes by completion time (without them it
// reads the day's history three times), or one sort of the day's finished sales, which costs
// the same with or without them.
enum class CompletedList { SortingTheDay, FromLatestCompletion };

// The page of sales that the panels show, rows firstRow..lastRow of the ordered list. Sales
// that tie on the list's time follow each other by sal_seq.
QString orderList(BoardMode mode, QStringView businessDate, QStringView station, bool useTableTag,
                  int firstRow, int lastRow,
                  CompletedList completed = CompletedList::FromLatestCompletion);
// How many of the sale's lines concern this station (column cnt); 0 skips the sale.
QString orderCheck(BoardMode mode, QStringView station, QStringView salYmd, QStringView salSeq);
// The lines of one sale as its panel shows them.
QString orderLines(BoardMode mode, QStringView station, QStringView salYmd, QStringView salSeq);
// The lines of several sales of the day in one statement, for the waiting boards (prepaid and
// postpaid): for each sale the rows of orderLines in their order, with the sale's key in front
// (column line_sal_seq) and the server's clock after it (db::sql::serverNowColumn, the same in
// every row), the sales one after the other, a sale named twice once. A prepaid sale without rows
// is one that orderCheck skips; on the postpaid board every listed sale has lines for the station,
// since the list keeps only those. Empty for the completed view and for no sales.
QString waitingLines(BoardMode mode, QStringView station, QStringView salYmd,
                     const QStringList& salSeqs);
inline constexpr QStringView lineSaleColumn = u"line_sal_seq";
// The number of paid sales waiting for the kitchen, all stations (column cnt).
QString newOrderCount(QStringView businessDate);

} // namespace statements
} // namespace board
