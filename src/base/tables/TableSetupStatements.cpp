/*
 * Builds the setup and renaming statements for TI_Table_Kiosk as strings, quoting every value
 * through db::sql::quoted; nothing here touches the database.
 */
#include "tables/TableSetupStatements.h"

#include "db/Sql.h"

namespace tables::statements {

using db::sql::quoted;

QString deleteAllTables() {
    return QStringLiteral(" Delete From TI_Table_Kiosk ");
}

QString insertTable(int number) {
    // Page_No is always 1, and the name is the number padded to three digits: 7 gives '007', and
    // 1000 gives '1000'.
    return QStringLiteral(" Insert Into TI_Table_Kiosk  (Page_No, Tbl_Nm)  Values(  1, ") +
           quoted(QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'))) + QStringLiteral(" ") +
           QStringLiteral(" ) ");
}

QStringList recreateTables(int count) {
    // The delete comes first, so the inserts rebuild the list from empty; a count of 0 gives the
    // delete alone.
    QStringList all{deleteAllTables()};
    for (int i = 1; i <= count; ++i)
        all.append(insertTable(i));
    return all;
}

QString renameTable(const QString& tblNo, const QString& name) {
    return QStringLiteral(" Update TI_Table_Kiosk Set  Tbl_Nm = ") + quoted(name) +
           QStringLiteral(", ") + QStringLiteral(" Send_Yn = 'N' ") +
           QStringLiteral(" Where Tbl_No = ") + quoted(tblNo) + QStringLiteral(" ");
}

QStringList renameTables(const QList<TableRename>& rows) {
    QStringList all;
    for (const TableRename& row : rows) {
        // A name that is blank after trimming gives no statement, so a list holding only blank
        // names gives an empty list.
        if (!row.name.trimmed().isEmpty())
            all.append(renameTable(row.tblNo, row.name));
    }
    return all;
}

QString deleteTable(const QString& tblNo) {
    return QStringLiteral(" DELETE FROM TI_Table_Kiosk  Where Tbl_No = ") + quoted(tblNo) +
           QStringLiteral(" ");
}

} // namespace tables::statements
