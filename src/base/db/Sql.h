#pragma once

#include <QString>
#include <QStringView>

// The pieces that every statement of the program is built from. Statements are plain text,
// joined from fixed pieces and values; these builders are pure so that a test can compare a
// statement with its pieces and run it.
namespace db::sql {

// The only way a value enters a statement: enclosed in single quotes, inner quotes doubled.
// Numbers such as sal_seq are quoted too.
QString quoted(QStringView value);
// A name as the system tables store it (an index, a table), as a delimited identifier: whatever
// it holds, it stays one name.
[[nodiscard]] QString delimited(QStringView name);

// The station's name as it is written into KPC_Name and Op_Kpc_Name: its first 30 characters.
// Where the name is compared (SS_Brontix_Device.KPc_Name) it is used whole.
QString stationNameForWrite(QStringView stationName);

// The time stamp "yyyy-mm-dd hh:nn:ss" taken from the server's clock.
inline constexpr QStringView serverTimestamp =
    u"substring(cast(current_timestamp as varchar(32)) from 1 for 19)";
// The name of the column that carries serverTimestamp where a statement reads it.
inline constexpr QStringView serverNowColumn = u"now_dt";
// The server's clock now, as a statement of its own (one row, column serverNowColumn).
QString serverNow();

// Leaves out the products that SS_Brontix_Device lists for this station:
// " And " + column + " not in (Select prod_cd from SS_Brontix_Device Where KPc_Name = "
// + quoted station + ") ". column is the line table's product code with the query's alias,
// for example "lst.Prod_Cd", "a.Prod_Cd", "OO.Prod_Cd" or plain "Prod_Cd".
QString stationFilter(QStringView prodCdColumn, QStringView stationName);

// The window of a page in an ordered list (1-based, inclusive): " rows 7 to 12 ".
QString rowsWindow(int firstRow, int lastRow);

} // namespace db::sql
