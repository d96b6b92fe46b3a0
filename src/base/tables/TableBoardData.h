#pragma once

#include "db/ResultSet.h"
#include "tables/TableRules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
}

// The table board's reads and writes, as pieces of work on the connection that return their
// failure as the database's message.
namespace tables {

struct TableRow {
    QString tblNo;
    QString tblNm;
};
struct TableListRead {
    QList<TableRow> tables;
    std::optional<QString> error;
};
[[nodiscard]] TableListRead readTableList(db::Connection& connection);

// Everything one refresh reads besides the database.
struct TableRefreshRequest {
    QString businessDate;
    QString station;
    // Each tile's own table number, in tile order. A table deleted from the middle of the list
    // leaves a gap in the numbers: the tiles after it still show their own tables.
    QStringList tableNumbers;
    int lineChars = 12;
    int lineLimit = 6;
};
struct TableState {
    bool occupied = false;
    // Since the table's first tag was registered; nullopt when its REG_DT is not a time.
    std::optional<qint64> minutes;
    QString text;
};
struct TableRefreshResult {
    // One per table number of the request, in the same order.
    QList<TableState> tables;
    int usedCount = 0;
    // At most eight numbers, oldest first; the waiting count shown is their number.
    QStringList waiting;
    std::optional<QString> error;
};

// One open tag of a table as read: its registration time as stored and its kitchen items.
struct TagRead {
    QString regDt;
    QList<TableItem> items;
};
// What one refresh reads. The minutes are counted afterwards (composeBoard), against the
// server's clock read in the same statement or a clock of the caller's.
struct TableBoardRead {
    // One per table number of the request, in the same order: the tags read, oldest first
    // (empty: the table is vacant).
    QList<QList<TagRead>> tables;
    // The server's time when the tags were read.
    QString serverNow;
    QStringList waiting;
    std::optional<QString> error;
};
// One refresh: the open tags, each occupied table's items tag by tag, the waiting guests.
// Commits whatever transaction is open first, so that it sees what the kiosk wrote.
[[nodiscard]] TableBoardRead readTableBoard(db::Connection& connection,
                                            const TableRefreshRequest& request);
// The tiles' texts and minutes at the time now ("yyyy-MM-dd hh:mm:ss").
[[nodiscard]] TableRefreshResult composeBoard(const TableBoardRead& read, int lineChars,
                                              int lineLimit, QStringView now);

struct TableTagWrite {
    std::optional<QString> error;
    // The tags the statement changed; 0 when its conditions found none (a waiting guest who
    // was seated in the meantime, a table vacated by another station).
    qint64 rowsChanged = 0;
};
// Runs one writing statement in a transaction of its own: committed, or rolled back and the
// failure returned.
[[nodiscard]] TableTagWrite writeTableTag(db::Connection& connection, const QString& sql);

struct TableOrdersRead {
    db::ResultSet rows;
    std::optional<QString> error;
};
[[nodiscard]] TableOrdersRead readTableOrders(db::Connection& connection,
                                              const QString& businessDate, const QString& tblNo,
                                              const QString& station);

struct OpenTagsRead {
    qint64 count = 0;
    std::optional<QString> error;
};
// The table's open tags of the day: what deleting the table would leave without a table.
[[nodiscard]] OpenTagsRead countOpenTags(db::Connection& connection, const QString& businessDate,
                                         const QString& tblNo);

} // namespace tables
