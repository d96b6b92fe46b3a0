#include "board/OrderRefresh.h"

#include "board/MinutesTaken.h"
#include "board/OrderAge.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/PosTime.h"
#include "db/Sql.h"
#include "db/Transaction.h"

#include <QStringList>

#include <utility>

namespace board {

namespace {

// A field as stored (the connection has removed CHAR padding): keys are used as they are.
QString text(const db::ResultSet& rows, qsizetype row, QStringView field) {
    return rows.field(row, field).toString();
}

PanelOrder panelOrder(const RefreshRequest& request, const db::ResultSet& list, qsizetype row,
                      const QString& salYmd, const QString& salSeq, db::ResultSet lines) {
    PanelOrder order;
    const bool tableName = request.mode == BoardMode::Postpaid || request.useTableTag ||
                           (request.mode == BoardMode::CompletedView && request.postpaidStore);
    order.billText = text(list, row, tableName ? u"tbl_nm" : u"bill_no");
    order.lines = std::move(lines);
    if (request.mode == BoardMode::CompletedView)
        order.minutesTaken = orderMinutesTaken(order.lines);
    else
        order.waitingSince = earliestWaiting(order.lines);

    // The prepaid board takes the number from the first line, the others from the last.
    const bool waitNo = request.useWaitNo || request.useTableTag;
    if (!order.lines.isEmpty()) {
        const qsizetype numberRow =
            request.mode == BoardMode::Prepaid ? 0 : order.lines.rowCount() - 1;
        order.orderNo = text(order.lines, numberRow, waitNo ? u"wait_no" : u"Order_No");
    }
    if (request.mode != BoardMode::CompletedView)
        order.orderKey = orders::SaleKey{.salYmd = salYmd, .salSeq = salSeq};
    return order;
}

// The combined lines statement puts the sale's key and the server's clock before the columns
// of a sale's own lines statement.
constexpr int waitingLineHeadColumns = 2;

QStringList lineColumns(const db::ResultSet& waitingLines) {
    return waitingLines.columns().mid(waitingLineHeadColumns);
}

// The completed view: each sale of the page checked and read on its own.
void readCompletedOrders(db::Connection& connection, const RefreshRequest& request,
                         const db::ResultSet& list, RefreshResult& result) {
    for (qsizetype row = 0; row < list.rowCount(); ++row) {
        if (result.orders.size() >= request.orderPanelCount)
            break;
        const QString salYmd = text(list, row, u"Sal_Ymd");
        const QString salSeq = text(list, row, u"Sal_Seq");
        const db::ResultSet check =
            connection.query(statements::orderCheck(request.mode, request.station, salYmd, salSeq));
        if (check.field(0, u"cnt").toInteger().value_or(0) <= 0)
            continue;
        // The minutes each line took are counted here from the stored times, so that one bad
        // time leaves only its own line without them.
        result.orders.append(panelOrder(request, list, row, salYmd, salSeq,
                                        withMinutesTaken(connection.query(statements::orderLines(
                                            request.mode, request.station, salYmd, salSeq)))));
    }
}

// The waiting boards: the lines of every listed sale in one statement. A prepaid sale without
// lines for the station is skipped (its check would count none); on the postpaid board the list
// keeps only sales with such lines, so each is shown, with its lines sent to the kitchen.
void readWaitingOrders(db::Connection& connection, const RefreshRequest& request,
                       const db::ResultSet& list, RefreshResult& result) {
    if (list.isEmpty())
        return;
    QStringList salSeqs;
    for (qsizetype row = 0; row < list.rowCount(); ++row)
        salSeqs.append(text(list, row, u"Sal_Seq"));
    // Every sale of a list is of the business day the list asked for.
    const QString salYmd = text(list, 0, u"Sal_Ymd");
    const db::ResultSet all =
        connection.query(statements::waitingLines(request.mode, request.station, salYmd, salSeqs));
    if (!all.isEmpty())
        result.serverTime = db::parsePosTime(all.field(0, db::sql::serverNowColumn).toString());
    const QHash<QString, db::ResultSet> lines = linesBySale(all);
    // A sale without lines shows an empty grid with the statement's columns, as before.
    const QStringList columns = lineColumns(all);
    for (qsizetype row = 0; row < list.rowCount(); ++row) {
        if (result.orders.size() >= request.orderPanelCount)
            break;
        const QString& salSeq = salSeqs[row];
        // A sale paid with two receipts is listed twice: both rows show its lines.
        const auto found = lines.constFind(salSeq);
        db::ResultSet saleLines = found != lines.cend() ? *found : db::ResultSet(columns, {});
        if (request.mode == BoardMode::Prepaid && saleLines.isEmpty())
            continue;
        result.orders.append(panelOrder(request, list, row, text(list, row, u"Sal_Ymd"), salSeq,
                                        std::move(saleLines)));
    }
}

} // namespace

QHash<QString, db::ResultSet> linesBySale(const db::ResultSet& waitingLines) {
    const QStringList columns = lineColumns(waitingLines);
    if (columns.isEmpty())
        return {};
    QHash<QString, QList<QList<db::Value>>> rows;
    for (qsizetype row = 0; row < waitingLines.rowCount(); ++row) {
        QList<db::Value> values;
        for (int column = waitingLineHeadColumns; column < waitingLines.columns().size(); ++column)
            values.append(waitingLines.value(row, column));
        rows[waitingLines.value(row, 0).toString()].append(std::move(values));
    }
    QHash<QString, db::ResultSet> sales;
    for (auto it = rows.begin(); it != rows.end(); ++it)
        sales.insert(it.key(), db::ResultSet(columns, std::move(it.value())));
    return sales;
}

PageWindow pageWindow(int currentPage, int panelsPerPage) {
    return {(currentPage - 1) * panelsPerPage + 1, currentPage * panelsPerPage};
}

RefreshResult readOrders(db::Connection& connection, const RefreshRequest& request) {
    RefreshResult result;
    try {
        const db::ResultSet list = db::firstRead(
            connection, statements::orderList(request.mode, request.businessDate, request.station,
                                              request.useTableTag, request.window.firstRow,
                                              request.window.lastRow, request.completedList));
        if (request.mode == BoardMode::CompletedView) {
            readCompletedOrders(connection, request, list, result);
        } else {
            // The orders' ages count on the server's clock, read with their lines; a board
            // without lines to read asks for the clock alone (the recall list still expires).
            readWaitingOrders(connection, request, list, result);
            if (!result.serverTime)
                result.serverTime = db::parsePosTime(connection.query(db::sql::serverNow())
                                                         .field(0, db::sql::serverNowColumn)
                                                         .toString());
        }
        if (request.countNewOrders) {
            const db::ResultSet count =
                db::firstRead(connection, statements::newOrderCount(request.businessDate));
            // sum() over no rows is NULL: no sale waits.
            result.newOrderCount = count.field(0, u"Cnt").toInteger().value_or(0);
        }
    } catch (const db::DbError& error) {
        result.error = error.message();
        result.errorKind = error.kind();
    }
    return result;
}

bool newOrdersArrived(qint64 rememberedCount, qint64 newCount) {
    return rememberedCount != -1 && newCount > rememberedCount;
}

} // namespace board
