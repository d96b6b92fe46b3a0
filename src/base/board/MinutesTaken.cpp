/*
 * Returns a copy of the lines with one more column, time_dt, appended after the existing columns.
 * Rows keep their order and their cells.
 */
#include "board/MinutesTaken.h"

#include "db/PosTime.h"

namespace board {

db::ResultSet withMinutesTaken(const db::ResultSet& lines) {
    const std::optional<int> ordered = lines.columnIndex(u"upd_dt1");
    const std::optional<int> completed = lines.columnIndex(u"k_reg_dt1");
    QList<QList<db::Value>> rows;
    rows.reserve(lines.rowCount());
    for (qsizetype r = 0; r < lines.rowCount(); ++r) {
        QList<db::Value> row;
        for (int c = 0; c < lines.columns().size(); ++c)
            row.append(lines.value(r, c));
        std::optional<qint64> minutes;
        // When either column is missing, every row gets an empty time_dt. A row whose time does
        // not parse also gets an empty cell, so the page still shows.
        if (ordered && completed)
            minutes = db::wholeMinutesBetween(lines.value(r, *ordered).toString(),
                                              lines.value(r, *completed).toString());
        row.append(db::Value(minutes ? QString::number(*minutes) + u"분" : QString()));
        rows.append(row);
    }
    return db::ResultSet(lines.columns() + QStringList{QStringLiteral("time_dt")}, std::move(rows));
}

} // namespace board
