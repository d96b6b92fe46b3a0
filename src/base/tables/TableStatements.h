#pragma once

#include <QString>

// The table board's statements, as pure builders: values enter through db::sql::quoted.
namespace tables::statements {

// The store's tables in number order.
QString tableList();
// The open tags of the day with their registration time as stored (REG_DT) and the server's
// clock (NOW_DT): the board counts the minutes, so that one bad REG_DT fails its own tile only.
QString occupancy(const QString& businessDate);
// The kitchen items of one tag's order, without cancelled lines and the station's exclusions.
QString tagItems(const QString& salYmd, const QString& salSeq, const QString& waitNo,
                 const QString& station);
// The day's guests with a tag but no table, oldest first.
QString waitingGuests(const QString& businessDate);
// Closes every open tag of the table for the day.
QString vacateTable(const QString& businessDate, const QString& tblNo);
// Closes the open tag of a waiting number while the guest still waits (no table): a guest
// seated since keeps the tag, and no row changes.
QString vacateWaiting(const QString& businessDate, const QString& waitNo);
// The number of the table's open tags of the day (CNT).
QString openTags(const QString& businessDate, const QString& tblNo);
// Every item of the table's open tags for this station, each line before its set components.
QString tableOrders(const QString& businessDate, const QString& tblNo, const QString& station);

} // namespace tables::statements
