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

TableRefreshResult readTableBoard(db::Connection& connection, const TableRefreshRequest& request) {
    TableRefreshResult result;
    try {
        const db::ResultSet tags =
            db::firstRead(connection, statements::occupancy(request.businessDate));
        for (const QString& key : request.tableNumbers) {
            TileText text(request.lineChars, request.lineLimit);
            bool occupied = false;
            for (qsizetype r = 0; r < tags.rowCount() && text.wantsMore(); ++r) {
                if (tags.field(r, u"TBL_NO").toString() != key)
                    continue;
                occupied = true;
                const std::optional<qint64> minutes = db::wholeMinutesBetween(
                    tags.field(r, u"REG_DT").toString(), tags.field(r, u"NOW_DT").toString());
                QList<TableItem> items;
                try {
                    const db::ResultSet lines = connection.query(statements::tagItems(
                        tags.field(r, u"SAL_YMD").toString(), tags.field(r, u"SAL_SEQ").toString(),
                        tags.field(r, u"WAIT_NO").toString(), request.station));
                    for (qsizetype i = 0; i < lines.rowCount(); ++i)
                        items.append({lines.field(i, u"KIC_SEND_NM").toString(),
                                      lines.field(i, u"QTY").toString()});
                } catch (const db::DbError&) {
                    // A failing items statement leaves the tile with what it has.
                }
                text.addTag(minutes, items);
            }
            TableState state;
            state.occupied = occupied;
            if (occupied) {
                state.minutes = text.minutes();
                state.text = text.text();
                ++result.usedCount;
            }
            result.tables.append(state);
        }
        if (tags.rowCount() - result.usedCount >= 1) {
            const db::ResultSet waiting =
                connection.query(statements::waitingGuests(request.businessDate));
            for (qsizetype r = 0; r < waiting.rowCount() && r < waitingSlots; ++r)
                result.waiting.append(waiting.field(r, u"Wait_No").toString());
        }
    } catch (const db::DbError& failure) {
        result.error = failure.message();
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

} // namespace tables
