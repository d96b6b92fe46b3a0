#include "board/OrderRefresh.h"

#include "board/MinutesTaken.h"
#include "board/OrderAge.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/PosTime.h"
#include "db/Transaction.h"

namespace board {

namespace {

// A field as stored (the connection has removed CHAR padding): keys are used as they are.
QString text(const db::ResultSet& rows, qsizetype row, QStringView field) {
    return rows.field(row, field).toString();
}

PanelOrder readOrder(db::Connection& connection, const RefreshRequest& request,
                     const db::ResultSet& list, qsizetype row, const QString& salYmd,
                     const QString& salSeq) {
    PanelOrder order;
    const bool tableName = request.mode == BoardMode::Postpaid || request.useTableTag ||
                           (request.mode == BoardMode::CompletedView && request.postpaidStore);
    order.billText = text(list, row, tableName ? u"tbl_nm" : u"bill_no");
    order.lines =
        connection.query(statements::orderLines(request.mode, request.station, salYmd, salSeq));
    if (request.mode == BoardMode::CompletedView) {
        order.lines = withMinutesTaken(order.lines);
        order.minutesTaken = orderMinutesTaken(order.lines);
    } else {
        order.waitingSince = earliestWaiting(order.lines);
    }

    // The prepaid board takes the number from the first line, the others from the last.
    const bool waitNo = request.useWaitNo || request.useTableTag;
    if (!order.lines.isEmpty()) {
        const qsizetype numberRow =
            request.mode == BoardMode::Prepaid ? 0 : order.lines.rowCount() - 1;
        order.orderNo = text(order.lines, numberRow, waitNo ? u"wait_no" : u"Order_No");
    }
    if (request.mode != BoardMode::CompletedView)
        order.orderKey = salYmd + u',' + salSeq;
    return order;
}

} // namespace

PageWindow pageWindow(int currentPage, int panelsPerPage) {
    return {(currentPage - 1) * panelsPerPage + 1, currentPage * panelsPerPage};
}

RefreshResult readOrders(db::Connection& connection, const RefreshRequest& request) {
    RefreshResult result;
    try {
        const db::ResultSet list = db::firstRead(
            connection, statements::orderList(request.mode, request.businessDate, request.station,
                                              request.useTableTag, request.window.firstRow,
                                              request.window.lastRow));
        if (request.mode != BoardMode::CompletedView) {
            const db::ResultSet clock = connection.query(statements::serverClock());
            result.serverTime = db::parsePosTime(clock.field(0, u"now_dt").toString());
        }
        for (qsizetype row = 0; row < list.rowCount(); ++row) {
            if (result.orders.size() >= request.orderPanelCount)
                break;
            const QString salYmd = text(list, row, u"Sal_Ymd");
            const QString salSeq = text(list, row, u"Sal_Seq");
            const db::ResultSet check = connection.query(
                statements::orderCheck(request.mode, request.station, salYmd, salSeq));
            if (check.field(0, u"cnt").toInteger().value_or(0) <= 0)
                continue;
            result.orders.append(readOrder(connection, request, list, row, salYmd, salSeq));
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
