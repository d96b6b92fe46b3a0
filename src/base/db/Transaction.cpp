/*
 * Wraps statements in the transaction steps each piece of work needs, reconnecting first in every
 * entry point.
 */
#include "db/Transaction.h"

#include "db/Connection.h"
#include "db/DbError.h"

namespace db {

ResultSet firstRead(Connection& connection, const QString& sql) {
    connection.reconnectIfLost();
    connection.beginReading();
    return connection.query(sql);
}

ResultSet monitoringRead(Connection& connection, const QString& sql) {
    connection.reconnectIfLost();
    connection.commit();
    return connection.query(sql);
}

void inWriteTransaction(Connection& connection, const std::function<void()>& work) {
    connection.reconnectIfLost();
    connection.beginWriting();
    try {
        work();
        connection.commit();
    } catch (...) {
        // A failing rollback is swallowed so that the rethrow below carries the work's own
        // exception.
        try {
            connection.rollback();
        } catch (const DbError&) {
            // The original failure is the one worth reporting.
        }
        throw;
    }
}

qint64 executeWrite(Connection& connection, const QString& sql) {
    qint64 rows = 0;
    // rows is set by the work inside the transaction and returned only once the commit has
    // succeeded.
    inWriteTransaction(connection, [&] { rows = connection.execute(sql); });
    return rows;
}

} // namespace db
