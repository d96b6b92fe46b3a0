/*
 * Runs the index check once, without waiting, on the worker's connection and keeps the answer in
 * function-local statics that the window thread reads later. findMissingAtStart turns the findings
 * into missing recommendations, served indexes without statistics, and the name of the index that
 * serves the day's lines. checkAtStart posts that job, stores its results in the answer callback
 * and writes up to two warning lines. Until an answer arrives, or after a failed one, the
 * accessors return none or false.
 */
#include "posindex/StartupCheck.h"

#include "db/DbError.h"
#include "db/Worker.h"
#include "posindex/IndexCheck.h"

#include <QStringList>
#include <QtGlobal>

#include <algorithm>

namespace posindex {

namespace {

// One check per run of the program; read by the options window on the window thread, where
// the answer is delivered too.
std::optional<qsizetype>& remembered() {
    // Stays none until a successful answer sets it to the missing count.
    static std::optional<qsizetype> count;
    return count;
}

// True only when the last answer exists, had no error and no descending recommendation was
// missing.
bool& latestFirst() {
    static bool serves = false;
    return serves;
}

std::optional<QString>& untouchedLines() {
    static std::optional<QString> index;
    return index;
}

// The recommendation on the day's lines by mark, whose serving index the totals name.
bool servesUntouchedLines(const RecommendedIndex& wanted) {
    // Matched by table and exact column list, not by name, with the upper-case spelling the
    // recommended list uses.
    return wanted.table == u"OS_ORDER" &&
           wanted.columns == QStringList{QStringLiteral("SAL_YMD"), QStringLiteral("BILL_NO")};
}

} // namespace

StartupFinding findMissingAtStart(db::Connection& connection) {
    StartupFinding finding;
    try {
        for (const IndexFinding& found : checkIndexes(connection)) {
            // A selectivity of 0 means the statistics were never computed, so the served index is
            // listed to have them set.
            if (!found.serving)
                finding.missing.append(found.wanted);
            else if (found.serving->selectivity <= 0)
                finding.withoutStatistics.append(found.serving->name);
            // The stored name is the serving index's own, which may be a site's index rather than
            // one with ourPrefix.
            if (found.serving && servesUntouchedLines(found.wanted))
                finding.untouchedLinesIndex = found.serving->name;
        }
    } catch (const db::DbError& error) {
        // The error can only come from reading the indexes, before the loop runs, so a failed
        // finding has empty lists and no untouched-lines index.
        finding.error = error.message();
    }
    return finding;
}

QString warningLine(const StartupFinding& finding) {
    if (finding.missing.isEmpty())
        return {};
    QStringList keys;
    for (const RecommendedIndex& index : finding.missing)
        keys.append(keyText(index));
    // The keys are joined with "; " because each keyText already holds commas. Example: two
    // missing gives "(2): OS_TABLE_TAG (SAL_YMD, VACANCY); OS_ORDER (SAL_YMD, BILL_NO)".
    return QStringLiteral("recommended POS indexes missing (%1): %2; the installer adds them "
                          "with plenvo-pos-indexes apply")
        .arg(finding.missing.size())
        .arg(keys.join(u"; "));
}

QString statisticsLine(const StartupFinding& finding) {
    if (finding.withoutStatistics.isEmpty())
        return {};
    return QStringLiteral("recommended POS indexes without statistics (%1): %2; the server may "
                          "pass them over until the installer runs the SET STATISTICS "
                          "statements that plenvo-pos-indexes check prints")
        .arg(finding.withoutStatistics.size())
        .arg(finding.withoutStatistics.join(u", "));
}

QString optionsWindowLine(std::optional<qsizetype> missing) {
    return missing ? u"권장 색인 없음: " + QString::number(*missing) : QString();
}

bool servesLatestCompletionFirst(const StartupFinding& finding) {
    // A missing ascending recommendation does not matter here. With KITCHEN_HIST_DONE served but
    // KITCHEN_HIST_LAST missing, the result is false.
    return !finding.error &&
           std::none_of(finding.missing.cbegin(), finding.missing.cend(),
                        [](const RecommendedIndex& index) { return index.descending; });
}

void checkAtStart(db::Worker& worker) {
    worker.post([](db::Connection& connection) { return findMissingAtStart(connection); },
                [](std::optional<StartupFinding> answer) {
                    // An empty answer is treated like a failed check, so both flags are cleared
                    // before the early return below.
                    latestFirst() = answer && servesLatestCompletionFirst(*answer);
                    untouchedLines() =
                        answer && !answer->error ? answer->untouchedLinesIndex : std::nullopt;
                    // On failure remembered() is left as it was, so the options window shows no
                    // line.
                    if (!answer || answer->error)
                        return;
                    remembered() = answer->missing.size();
                    // Each line is empty when it has nothing to report, so zero, one or two
                    // warnings are written.
                    for (const QString& line : {warningLine(*answer), statisticsLine(*answer)})
                        if (!line.isEmpty())
                            qWarning("%s", qPrintable(line));
                });
}

std::optional<qsizetype> missingAtStart() {
    return remembered();
}

bool latestCompletionFirstAtStart() {
    return latestFirst();
}

std::optional<QString> untouchedLinesIndexAtStart() {
    return untouchedLines();
}

} // namespace posindex
