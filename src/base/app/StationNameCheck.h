#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace db {
class Connection;
class Worker;
} // namespace db

// The station's name is its key in the POS's tables. Windows computer names are upper case and
// the POS wrote its rows with them, so a Linux PC named "kds-1" finds nothing where the rows say
// "KDS-1". At start the board looks for that and tells the installer (the log, the options
// window), never the cook: the name to set is Config.Ini [SERVER] STATION_NAME.
namespace app {

// A table that holds rows of the station's name in another letter case, and none of this exact
// name.
struct OtherSpelling {
    QString table;
    QStringList spellings; // as stored, blanks trimmed
    friend bool operator==(const OtherSpelling&, const OtherSpelling&) = default;
};

struct StationNameFinding {
    QList<OtherSpelling> tables;
    std::optional<QString> error;
};

namespace statements {
// The distinct names of `column` in `table` that equal the station's name but for letter case,
// the exact name included (column "spelling").
[[nodiscard]] QString stationSpellings(QStringView table, QStringView column,
                                       QStringView stationName);
} // namespace statements

// The job: the options (SS_Option_Kitchen, by the name as it is written) and the exclusions
// (SS_Brontix_Device, by the whole name) read under other spellings; a failure is returned.
[[nodiscard]] StationNameFinding findOtherSpellings(db::Connection& connection,
                                                    const QString& stationName);
// The log's line, or empty when nothing was found.
[[nodiscard]] QString stationWarningLine(const QString& stationName,
                                         const StationNameFinding& finding);
// The options window's line, or empty when nothing was found.
[[nodiscard]] QString stationOptionsWindowLine(const QString& stationName,
                                               const StationNameFinding& finding);

// Runs the check on the board's connection without waiting for it; its answer writes the log's
// line (qWarning) and hands the options window's line to `found` (only when there is one).
void checkStationNameAtStart(db::Worker& worker, const QString& stationName,
                             std::function<void(const QString& optionsWindowLine)> found);

} // namespace app
