/*
 * Reads the business date with openDateSql from the first row's sal_ymd field, trimmed, and builds
 * its dashed label. The date counts as opened only when it is non-empty. A DbError is sent to the
 * message sink as a warning and resets the whole result to its defaults.
 */
#include "app/BusinessDate.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "platform/MessageSink.h"

namespace app {

// Splits the first eight characters as year, month and day; an empty date gives "--".
QString dateLabelText(QStringView businessDate) {
    return businessDate.mid(0, 4) + u'-' + businessDate.mid(4, 2) + u'-' + businessDate.mid(6, 2);
}

OpenDateResult OpenDate(db::Connection& connection, platform::MessageSink& messages) {
    OpenDateResult result;
    try {
        const db::ResultSet rows = db::firstRead(connection, openDateSql.toString());
        if (!rows.isEmpty())
            result.businessDate = rows.field(0, u"sal_ymd").trimmed();
        result.dateLabel = dateLabelText(result.businessDate);
        result.opened = !result.businessDate.isEmpty();
    } catch (const db::DbError& error) {
        messages.warning(u"[ERROR] OpenDate " + error.message());
        result = OpenDateResult{};
    }
    return result;
}

} // namespace app
