#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The statements of the table setup and the renaming dialog, as pure builders: values enter
// through db::sql::quoted.
namespace tables::statements {

// Empties the store's table list.
QString deleteAllTables();
// One table of a new list, named by its number with at least three digits ("001"); the database
// numbers it.
QString insertTable(int number);
// The statements that recreate the list with count tables "001".."nnn", in the order they run.
QStringList recreateTables(int count);

// Renames a table and marks it changed for the kiosk.
QString renameTable(const QString& tblNo, const QString& name);
struct TableRename {
    QString tblNo;
    QString name; // as typed; only blanks means no change
};
// One rename per row whose new name is not only blanks; the name is stored as typed.
QStringList renameTables(const QList<TableRename>& rows);

// Deletes one table of the list.
QString deleteTable(const QString& tblNo);

} // namespace tables::statements
