#include "tables/TableSetupData.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

namespace tables {

std::optional<QString> writeTableList(db::Connection& connection, const QStringList& statements) {
    try {
        db::inWriteTransaction(connection, [&] {
            for (const QString& sql : statements)
                connection.execute(sql);
        });
    } catch (const db::DbError& failure) {
        return failure.message();
    }
    return std::nullopt;
}

} // namespace tables
