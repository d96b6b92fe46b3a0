#include "orders/OrderActions.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

namespace orders {

std::optional<QString> runItemAction(db::Connection& connection, const ItemAction& action) {
    try {
        db::inWriteTransaction(connection, [&] {
            connection.execute(statements::markLines(action.code, action.salYmd, action.salSeq,
                                                     action.lineFilter));
            if (action.code == statements::ItemCode::Delete)
                connection.execute(statements::closeOrder(action.salYmd, action.salSeq));
        });
    } catch (const db::DbError& error) {
        return error.message();
    }
    return std::nullopt;
}

CompletionResult completeOrder(db::Connection& connection, const Completion& completion) {
    CompletionResult result;
    try {
        db::inWriteTransaction(connection, [&] {
            // A failed statement leaves the transaction usable: the marking goes on without the
            // history, as the POS has always done.
            try {
                connection.execute(
                    statements::stampLineHistory(completion.salYmd, completion.salSeq));
                connection.execute(statements::insertLineHistory(
                    completion.salYmd, completion.salSeq, completion.station));
                connection.execute(statements::mergeSetHistory(completion.salYmd, completion.salSeq,
                                                               completion.station));
            } catch (const db::DbError& error) {
                if (error.connectionLost())
                    throw;
                result.historyError = error.message();
            }
            connection.execute(statements::completeLines(completion.salYmd, completion.salSeq));
            connection.execute(statements::closeOrder(completion.salYmd, completion.salSeq));
        });
    } catch (const db::DbError& error) {
        result.error = error.message();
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
