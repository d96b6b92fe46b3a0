/*
 * Runs a list of setup statements together inside one db::inWriteTransaction and reports the total
 * rows changed or the database's message.
 */
#include "tables/TableSetupData.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

namespace tables {

TableListWrite writeTableList(db::Connection& connection, const QStringList& statements) {
    TableListWrite write;
    try {
        qint64 rows = 0;
        db::inWriteTransaction(connection, [&] {
            for (const QString& sql : statements)
                rows += connection.execute(sql);
        });
        // rows reaches write only after the transaction returns, so a failure leaves rowsChanged
        // at 0.
        write.rowsChanged = rows;
    } catch (const db::DbError& failure) {
        write.error = failure.message();
    }
    return write;
}

} // namespace tables
