/*
 * Looks for rows in the POS tables that carry the station's name in another letter case, and
 * reports them. checkStationNameAtStart posts findOtherSpellings to the worker, which runs one
 * case-insensitive query per table. When the answer has findings, it logs stationWarningLine and
 * passes stationOptionsWindowLine to the callback. A database error clears any findings and is
 * kept in the error field, so nothing is reported.
 */
#include "app/StationNameCheck.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/Worker.h"

#include <QtGlobal>

#include <utility>

namespace app {

namespace statements {

// Grouping by the column returns each distinct stored spelling once; only the station name is
// quoted, and the table and column go in as given.
QString stationSpellings(QStringView table, QStringView column, QStringView stationName) {
    return u" select " + column + u" spelling from " + table + u" where upper(" + column +
           u") = upper(" + db::sql::quoted(stationName) + u") group by " + column + u' ';
}

} // namespace statements

namespace {

struct Keyed {
    QStringView table;
    QStringView column;
    QString name; // as the board's statements use it on this table
};

} // namespace

StationNameFinding findOtherSpellings(db::Connection& connection, const QString& stationName) {
    StationNameFinding finding;
    // The options table is searched by the name as stationNameForWrite writes it, the device table
    // by the name as given, and rows are compared with that same form.
    const Keyed keyed[] = {
        {u"SS_Option_Kitchen", u"Op_Kpc_Name", db::sql::stationNameForWrite(stationName)},
        {u"SS_Brontix_Device", u"KPc_Name", stationName},
    };
    try {
        for (const Keyed& key : keyed) {
            const db::ResultSet rows = db::firstRead(
                connection, statements::stationSpellings(key.table, key.column, key.name));
            QStringList others;
            bool exact = false;
            for (qsizetype r = 0; r < rows.rowCount(); ++r) {
                const QString name = rows.field(r, u"spelling").toString().trimmed();
                // The comparison is made after trimming, so a stored value padded with blanks
                // still counts as the exact name.
                if (name == key.name)
                    exact = true;
                else
                    others.append(name);
            }
            // A table is reported only when the exact name is absent: rows "KDS-1" and "kds-1" for
            // the name "kds-1" report nothing.
            if (!exact && !others.isEmpty())
                finding.tables.append({key.table.toString(), others});
        }
    } catch (const db::DbError& error) {
        finding.tables.clear();
        finding.error = error.message();
    }
    return finding;
}

QString stationWarningLine(const QString& stationName, const StationNameFinding& finding) {
    if (finding.tables.isEmpty())
        return {};
    QStringList where;
    for (const OtherSpelling& table : finding.tables)
        where.append(table.table + u": \"" + table.spellings.join(u"\", \"") + u'"');
    return QStringLiteral("station name \"%1\" has no rows where the POS has rows for it in "
                          "another letter case (%2); set Config.Ini [SERVER] STATION_NAME to the "
                          "name the POS uses")
        .arg(stationName, where.join(u"; "));
}

QString stationOptionsWindowLine(const QString& stationName, const StationNameFinding& finding) {
    if (finding.tables.isEmpty())
        return {};
    QStringList spellings;
    // A spelling found in both tables is listed once, in the order it was first seen.
    for (const OtherSpelling& table : finding.tables)
        for (const QString& spelling : table.spellings)
            if (!spellings.contains(spelling))
                spellings.append(spelling);
    return QStringLiteral("PC 이름 %1의 설정 없음, %2의 설정 있음: Config.Ini [SERVER] "
                          "STATION_NAME")
        .arg(stationName, spellings.join(u", "));
}

void checkStationNameAtStart(db::Worker& worker, const QString& stationName,
                             std::function<void(const QString& optionsWindowLine)> found) {
    worker.post(
        [stationName](db::Connection& connection) {
            return findOtherSpellings(connection, stationName);
        },
        [stationName, found = std::move(found)](std::optional<StationNameFinding> answer) {
            // An absent answer, a failed read or an empty finding ends quietly.
            if (!answer || answer->error || answer->tables.isEmpty())
                return;
            qWarning("%s", qPrintable(stationWarningLine(stationName, *answer)));
            if (found)
                found(stationOptionsWindowLine(stationName, *answer));
        });
}

} // namespace app
