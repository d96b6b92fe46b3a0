#include "orders/OrderActions.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"

namespace orders {

namespace {

// Inside an action's transaction: whether the sale's header is no longer there, which tells an
// action that changed nothing apart from one on a sale another station completed or deleted.
bool saleGone(db::Connection& connection, const QString& salYmd, const QString& salSeq) {
    return connection.query(statements::saleHeader(salYmd, salSeq)).isEmpty();
}

} // namespace

ItemActionResult runItemAction(db::Connection& connection, const ItemAction& action) {
    ItemActionResult result;
    try {
        db::inWriteTransaction(connection, [&] {
            result = {};
            if (action.code == statements::ItemCode::Delete) {
                // The header first: it decides whether the order still waits, and holds it
                // against a completion on another station until this commits.
                result.rowsChanged =
                    connection.execute(statements::closeOrder(action.salYmd, action.salSeq));
            }
            if (action.code != statements::ItemCode::Delete || result.rowsChanged > 0)
                result.rowsChanged += connection.execute(statements::markLines(
                    action.code, action.salYmd, action.salSeq, action.lineFilter));
            if (result.rowsChanged == 0)
                result.orderGone = saleGone(connection, action.salYmd, action.salSeq);
        });
    } catch (const db::DbError& error) {
        result.error = error.message();
        result.rowsChanged = 0;
        result.orderGone = false;
    }
    return result;
}

CompletionResult completeOrder(db::Connection& connection, const Completion& completion) {
    CompletionResult result;
    const QString& salYmd = completion.salYmd;
    const QString& salSeq = completion.salSeq;
    try {
        db::inWriteTransaction(connection, [&] {
            result = {};
            // One time for every row the completion writes or stamps: the recall names the rows
            // by it.
            const QString at = connection.query(db::sql::serverNow())
                                   .field(0, db::sql::serverNowColumn)
                                   .toString();
            const QString atPiece = db::sql::quoted(at);
            const SaleSnapshot before = readSale(connection, salYmd, salSeq);
            // The header first: an order that no longer waits is left as it is.
            result.rowsChanged = connection.execute(statements::closeOrder(salYmd, salSeq));
            if (result.rowsChanged == 0) {
                result.orderGone = !before.buffSw;
                return;
            }
            // A failed statement leaves the transaction usable: the marking goes on without the
            // history, as the POS has always done.
            try {
                connection.execute(statements::stampLineHistory(salYmd, salSeq, atPiece));
                connection.execute(
                    statements::insertLineHistory(salYmd, salSeq, completion.station, atPiece));
                connection.execute(statements::stampSetHistory(salYmd, salSeq, atPiece));
                connection.execute(
                    statements::insertSetHistory(salYmd, salSeq, completion.station, atPiece));
            } catch (const db::DbError& error) {
                if (error.connectionLost())
                    throw;
                result.historyError = error.message();
            }
            result.rowsChanged += connection.execute(statements::completeLines(salYmd, salSeq));
            // The journal is on disk before the completion commits: a restart right after it
            // can still take it back.
            result.journal =
                journalOf(before, readSale(connection, salYmd, salSeq),
                          db::sql::stationNameForWrite(completion.station), salYmd, salSeq, at);
            if (completion.journal)
                result.journalWritten = completion.journal->append(*result.journal);
        });
    } catch (const db::DbError& error) {
        result.error = error.message();
        result.rowsChanged = 0;
        result.journal.reset();
    }
    return result;
}

TotalsRead readOrderTotals(db::Connection& connection, const QString& businessDate,
                           board::StoreKind store, const QString& station,
                           const std::optional<QString>& planIndex) {
    TotalsRead read;
    try {
        read.lines = db::firstRead(
            connection, statements::orderTotals(businessDate, store, station, planIndex));
    } catch (const db::DbError& error) {
        read.error = error.message();
    }
    return read;
}

} // namespace orders
