#include "orders/OrderActions.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

namespace orders {

ItemActionResult runItemAction(db::Connection& connection, const ItemAction& action) {
    ItemActionResult result;
    try {
        db::inWriteTransaction(connection, [&] {
            result.rowsChanged = 0;
            if (action.code == statements::ItemCode::Delete) {
                // The header first: it decides whether the order still waits, and holds it
                // against a completion on another station until this commits.
                result.rowsChanged =
                    connection.execute(statements::closeOrder(action.salYmd, action.salSeq));
                if (result.rowsChanged == 0)
                    return;
            }
            result.rowsChanged += connection.execute(statements::markLines(
                action.code, action.salYmd, action.salSeq, action.lineFilter));
        });
    } catch (const db::DbError& error) {
        result.error = error.message();
        result.rowsChanged = 0;
    }
    return result;
}

CompletionResult completeOrder(db::Connection& connection, const Completion& completion) {
    CompletionResult result;
    try {
        db::inWriteTransaction(connection, [&] {
            result = {};
            // The header first: an order that no longer waits is left as it is.
            result.rowsChanged =
                connection.execute(statements::closeOrder(completion.salYmd, completion.salSeq));
            if (result.rowsChanged == 0)
                return;
            // A failed statement leaves the transaction usable: the marking goes on without the
            // history, as the POS has always done.
            try {
                connection.execute(
                    statements::stampLineHistory(completion.salYmd, completion.salSeq));
                connection.execute(statements::insertLineHistory(
                    completion.salYmd, completion.salSeq, completion.station));
                connection.execute(
                    statements::stampSetHistory(completion.salYmd, completion.salSeq));
                connection.execute(statements::insertSetHistory(
                    completion.salYmd, completion.salSeq, completion.station));
            } catch (const db::DbError& error) {
                if (error.connectionLost())
                    throw;
                result.historyError = error.message();
            }
            result.rowsChanged +=
                connection.execute(statements::completeLines(completion.salYmd, completion.salSeq));
        });
    } catch (const db::DbError& error) {
        result.error = error.message();
        result.rowsChanged = 0;
    }
    return result;
}

TotalsRead readOrderTotals(db::Connection& connection, const QString& businessDate,
                           board::StoreKind store, const QString& station) {
    TotalsRead read;
    try {
        read.lines =
            db::firstRead(connection, statements::orderTotals(businessDate, store, station));
    } catch (const db::DbError& error) {
        read.error = error.message();
    }
    return read;
}

} // namespace orders
