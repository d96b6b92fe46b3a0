#pragma once

#include "board/OrderStatements.h"
#include "db/DbError.h"
#include "db/ResultSet.h"
#include "orders/SaleKey.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace board {

// The rows of the ordered order list that one page shows (1-based, inclusive).
struct PageWindow {
    int firstRow = 1;
    int lastRow = 6;
};

// Page p of a board with k order panels: rows (p - 1) * k + 1 to p * k.
PageWindow pageWindow(int currentPage, int panelsPerPage);

// Everything one refresh reads besides the database.
struct RefreshRequest {
    BoardMode mode = BoardMode::Prepaid;
    QString businessDate;
    QString station;
    bool postpaidStore = false; // OrderType "1"
    PageWindow window;
    int orderPanelCount = 6;
    bool useWaitNo = false;
    bool useTableTag = false;
    bool countNewOrders = false; // AlertNewOrder in a prepaid store
    // The completed view's list: from the latest completion only where the start-up check found
    // its indexes.
    statements::CompletedList completedList = statements::CompletedList::SortingTheDay;
};

// One order as its panel shows it.
struct PanelOrder {
    QString billText;                        // EdBillNo: receipt number or table name
    QString orderNo;                         // EdOrderNo: order number or waiting number
    std::optional<orders::SaleKey> orderKey; // none in the completed view
    db::ResultSet lines;
    // The earliest order time of the lines not done yet (the age counts from it); in the
    // completed view, the minutes from ordering to completion instead.
    std::optional<QDateTime> waitingSince;
    std::optional<qint64> minutesTaken;
};

// What one refresh found. The orders fill panels 1, 2, ... in turn. When the refresh failed,
// error holds the database's message and the orders read before the failure are kept: the
// panels they belong to show them, the others keep what they showed.
struct RefreshResult {
    QList<PanelOrder> orders;
    std::optional<qint64> newOrderCount; // taken only when asked for and reached
    std::optional<QDateTime> serverTime; // the server's clock, read with the waiting orders
    std::optional<QString> error;
    db::FailureKind errorKind = db::FailureKind::Refused; // what kind of failure error is
};

// The rows of statements::waitingLines split by sale (the key column line_sal_seq), each sale's
// rows as statements::orderLines returns them, without the key and the clock.
QHash<QString, db::ResultSet> linesBySale(const db::ResultSet& waitingLines);

// Reads the page of orders and, when asked, the new-order count. The waiting boards ask in at
// most three statements: the list, the lines of all its sales, the count. The completed view,
// which is read when entered or paged, checks and reads each sale of its page on its own. Commits
// whatever transaction is open before its first query, so that it sees everything committed so far.
RefreshResult readOrders(db::Connection& connection, const RefreshRequest& request);

// Whether a refresh's new-order count calls for the alert: never on the first count
// (remembered -1), once when the count grew.
bool newOrdersArrived(qint64 rememberedCount, qint64 newCount);

} // namespace board
