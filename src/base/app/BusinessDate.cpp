/*
 * Reads the business date from the POS and turns it into the text of the date label. OpenDate
 * returns either the date and its label, or, when the query throws, only the database's message
 * with the date empty and the label nullopt.
 */
#include "app/BusinessDate.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

namespace app {

QString dateLabelText(QStringView businessDate) {
    return businessDate.mid(0, 4) + u'-' + businessDate.mid(4, 2) + u'-' + businessDate.mid(6, 2);
}

OpenDateResult OpenDate(db::Connection& connection) {
    OpenDateResult result;
    try {
        const db::ResultSet rows = db::firstRead(connection, openDateSql.toString());
        if (!rows.isEmpty())
            result.businessDate = rows.field(0, u"sal_ymd").toString();
        result.dateLabel = dateLabelText(result.businessDate);
        result.opened = !result.businessDate.isEmpty();
    } catch (const db::DbError& error) {
        // The result is reset first, so no part of a half-built result is returned with the error.
        result = OpenDateResult{};
        result.error = error.message();
    }
    return result;
}

} // namespace app
