/*
 * Builds statement pieces as plain text; each builder only joins strings and never touches a
 * connection.
 */
#include "db/Sql.h"

namespace db::sql {

QString quoted(QStringView value) {
    QString text = value.toString();
    // Doubling the quotes keeps the value one literal: O'Neil becomes 'O''Neil'.
    text.replace(u'\'', QStringLiteral("''"));
    return u'\'' + text + u'\'';
}

QString stationNameForWrite(QStringView stationName) {
    // A name shorter than 30 characters comes back whole.
    return stationName.left(30).toString();
}

QString delimited(QStringView name) {
    QString text = name.toString();
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

QString stationFilter(QStringView prodCdColumn, QStringView stationName) {
    // The leading and trailing blanks let the piece follow a Where clause directly.
    return u" And " + prodCdColumn +
           u" not in (Select prod_cd from SS_Brontix_Device Where KPc_Name = " +
           quoted(stationName) + u") ";
}

QString serverNow() {
    return u" select " + serverTimestamp + u" " + serverNowColumn + u" from rdb$database ";
}

QString rowsWindow(int firstRow, int lastRow) {
    return u" rows " + QString::number(firstRow) + u" to " + QString::number(lastRow) + u' ';
}

} // namespace db::sql
