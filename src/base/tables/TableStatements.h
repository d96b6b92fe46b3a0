#pragma once

#include <QString>

// The table board's statements, as pure builders: values enter through db::sql::quoted.
namespace tables::statements {

// The store's tables in number order.
QString tableList();
// The open tags of the day with the whole minutes since each was registered (server's clock).
QString occupancy(const QString& businessDate);
// The kitchen items of one tag's order, without cancelled lines and the station's exclusions.
QString tagItems(const QString& salYmd, const QString& salSeq, const QString& waitNo,
                 const QString& station);
// The day's guests with a tag but no table, oldest first.
QString waitingGuests(const QString& businessDate);
// Closes every open tag of the table for the day.
QString vacateTable(const QString& businessDate, const QString& tblNo);
// Closes the open tag of a waiting number.
QString vacateWaiting(const QString& businessDate, const QString& waitNo);
// Every item of the table's open tags for this station, each line before its set components.
QString tableOrders(const QString& businessDate, const QString& tblNo, const QString& station);

} // namespace tables::statements
