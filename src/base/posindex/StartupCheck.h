#pragma once

#include "posindex/RecommendedIndexes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
class Worker;
} // namespace db

// The board's look at the recommended indexes when it starts: read-only, reported in one line
// of its log output and in the options window for the installer, never in a box for the cook.
namespace posindex {

struct StartupFinding {
    QList<RecommendedIndex> missing;
    // The indexes that serve a recommendation but whose statistics were never computed (or
    // computed on an empty table): the server may pass them over and read the whole day.
    QStringList withoutStatistics;
    // The POS's index that serves the day's lines by mark (SAL_YMD, BILL_NO), by its own name:
    // the totals name it in their plan. None when nothing serves it.
    std::optional<QString> untouchedLinesIndex;
    std::optional<QString> error;
};

// The job: which recommended indexes nothing serves; a failure is returned, not thrown.
StartupFinding findMissingAtStart(db::Connection& connection);
// The warning line for the log, or empty when nothing is missing.
QString warningLine(const StartupFinding& finding);
// The second warning line, for the indexes without statistics, or empty.
QString statisticsLine(const StartupFinding& finding);
// The options window's line: "권장 색인 없음: n", empty while no check has answered.
QString optionsWindowLine(std::optional<qsizetype> missing);

// Whether the finding has the recommended descending indexes (by completion time) serving: the
// completed list that reads from the latest completion backwards needs them, and costs more than
// the list that sorts the day's finished sales without them. False for a failed check.
bool servesLatestCompletionFirst(const StartupFinding& finding);

// Runs the check on the board's connection without waiting for it; its answer writes the
// warning line (qWarning) and is kept for missingAtStart() and latestCompletionFirstAtStart().
void checkAtStart(db::Worker& worker);
// The count that the start-up check found; none before its answer or when it failed.
std::optional<qsizetype> missingAtStart();
// What servesLatestCompletionFirst() said of the start-up check's answer; false before its answer
// or when it failed.
bool latestCompletionFirstAtStart();
// The start-up check's untouchedLinesIndex; none before its answer or when it failed.
std::optional<QString> untouchedLinesIndexAtStart();

} // namespace posindex
