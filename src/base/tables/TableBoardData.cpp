/*
 * Runs the table board's reads and writes on a connection and turns their rows into plain
 * structures. Each function catches db::DbError and returns its message in error rather than
 * throwing. readTableBoard reads the day's open tags and, for each requested table, the items of
 * as many tags as its tile can show. composeBoard then turns that read into tile states without
 * the database, counting minutes against the caller's now and replaying the same line rules so
 * that the text stops where the read stopped.
 */
#include "tables/TableBoardData.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/PosTime.h"
#include "db/Transaction.h"
#include "tables/TableStatements.h"

namespace tables {

TableListRead readTableList(db::Connection& connection) {
    TableListRead read;
    try {
        const db::ResultSet rows = db::firstRead(connection, statements::tableList());
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            read.tables.append(
                {rows.field(r, u"Tbl_No").toString(), rows.field(r, u"Tbl_Nm").toString()});
    } catch (const db::DbError& failure) {
        read.error = failure.message();
    }
    return read;
}

TableBoardRead readTableBoard(db::Connection& connection, const TableRefreshRequest& request) {
    TableBoardRead read;
    try {
        const db::ResultSet tags =
            db::firstRead(connection, statements::occupancy(request.businessDate));
        // The server's time is taken from the first tag row only; with no open tags serverNow
        // stays empty.
        if (tags.rowCount() > 0)
            read.serverNow = tags.field(0, u"NOW_DT").toString();
        qsizetype occupied = 0;
        // One entry per requested number, even for a table without tags, so read.tables lines up
        // with the tiles by index.
        for (const QString& key : request.tableNumbers) {
            // The line count decides how many tags are read; the minutes do not matter to it.
            TileText lines(request.lineChars, request.lineLimit);
            QList<TagRead> tableTags;
            // Reading stops once the tile's lines are full. For example, with lineLimit 6, a first
            // tag of 4 items and a second of 3 are both read (4 < 6 before the second), and a
            // third is skipped because the count is then 7.
            for (qsizetype r = 0; r < tags.rowCount() && lines.wantsMore(); ++r) {
                if (tags.field(r, u"TBL_NO").toString() != key)
                    continue;
                TagRead tag{.regDt = tags.field(r, u"REG_DT").toString(), .items = {}};
                try {
                    // Each matching tag costs one items query, and the tag rows are scanned from
                    // the start for every table number.
                    const db::ResultSet items = connection.query(statements::tagItems(
                        tags.field(r, u"SAL_YMD").toString(), tags.field(r, u"SAL_SEQ").toString(),
                        tags.field(r, u"WAIT_NO").toString(), request.station));
                    for (qsizetype i = 0; i < items.rowCount(); ++i)
                        tag.items.append({items.field(i, u"KIC_SEND_NM").toString(),
                                          items.field(i, u"QTY").toString()});
                } catch (const db::DbError&) {
                    // A failing items statement leaves the tile with what it has.
                }
                // The minutes are not known here; nullopt only feeds the line count, and
                // composeBoard replays these tags with real minutes.
                lines.addTag(std::nullopt, tag.items);
                tableTags.append(std::move(tag));
            }
            if (!tableTags.isEmpty())
                ++occupied;
            read.tables.append(std::move(tableTags));
        }
        // The waiting query is skipped only when there are no more tag rows than occupied tables,
        // as with 3 tags at 3 tables. 3 tags at 2 tables still runs it, and the query itself picks
        // the tags without a table.
        if (tags.rowCount() - occupied >= 1) {
            const db::ResultSet waiting =
                connection.query(statements::waitingGuests(request.businessDate));
            // At most waitingSlots (8) numbers are kept, in the query's reg_dt order.
            for (qsizetype r = 0; r < waiting.rowCount() && r < waitingSlots; ++r)
                read.waiting.append(waiting.field(r, u"Wait_No").toString());
        }
    } catch (const db::DbError& failure) {
        read.error = failure.message();
    }
    return read;
}

TableRefreshResult composeBoard(const TableBoardRead& read, int lineChars, int lineLimit,
                                QStringView now) {
    TableRefreshResult result;
    result.waiting = read.waiting;
    result.error = read.error;
    for (const QList<TagRead>& tags : read.tables) {
        TableState state;
        if (!tags.isEmpty()) {
            TileText text(lineChars, lineLimit);
            for (const TagRead& tag : tags)
                text.addTag(db::wholeMinutesBetween(tag.regDt, now), tag.items);
            state.occupied = true;
            state.minutes = text.minutes();
            state.text = text.text();
            // usedCount counts every table with at least one tag read, whether its minutes are
            // known or not.
            ++result.usedCount;
        }
        result.tables.append(std::move(state));
    }
    return result;
}

TableTagWrite writeTableTag(db::Connection& connection, const QString& sql) {
    TableTagWrite write;
    try {
        write.rowsChanged = db::executeWrite(connection, sql);
    } catch (const db::DbError& failure) {
        write.error = failure.message();
    }
    return write;
}

TableOrdersRead readTableOrders(db::Connection& connection, const QString& businessDate,
                                const QString& tblNo, const QString& station) {
    TableOrdersRead read;
    try {
        read.rows =
            db::firstRead(connection, statements::tableOrders(businessDate, tblNo, station));
    } catch (const db::DbError& failure) {
        read.error = failure.message();
    }
    return read;
}

OpenTagsRead countOpenTags(db::Connection& connection, const QString& businessDate,
                           const QString& tblNo) {
    OpenTagsRead read;
    try {
        const db::ResultSet rows =
            db::firstRead(connection, statements::openTags(businessDate, tblNo));
        // Count(*) always returns one row, so row 0 is read; a CNT that is not an integer counts
        // as 0.
        read.count = rows.field(0, u"CNT").toInteger().value_or(0);
    } catch (const db::DbError& failure) {
        read.error = failure.message();
    }
    return read;
}

} // namespace tables
