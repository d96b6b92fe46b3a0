#include "posindex/StartupCheck.h"

#include "db/DbError.h"
#include "db/Worker.h"
#include "posindex/IndexCheck.h"

#include <QStringList>
#include <QtGlobal>

namespace posindex {

namespace {

// One check per run of the program; read by the options window on the window thread, where
// the answer is delivered too.
std::optional<qsizetype>& remembered() {
    static std::optional<qsizetype> count;
    return count;
}

} // namespace

StartupFinding findMissingAtStart(db::Connection& connection) {
    StartupFinding finding;
    try {
        finding.missing = missingIndexes(connection);
    } catch (const db::DbError& error) {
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
    return QStringLiteral("recommended POS indexes missing (%1): %2; the installer adds them "
                          "with plenvo-pos-indexes apply")
        .arg(finding.missing.size())
        .arg(keys.join(u"; "));
}

QString optionsWindowLine(std::optional<qsizetype> missing) {
    return missing ? u"권장 색인 없음: " + QString::number(*missing) : QString();
}

void checkAtStart(db::Worker& worker) {
    worker.post([](db::Connection& connection) { return findMissingAtStart(connection); },
                [](std::optional<StartupFinding> answer) {
                    if (!answer || answer->error)
                        return;
                    remembered() = answer->missing.size();
                    const QString line = warningLine(*answer);
                    if (!line.isEmpty())
                        qWarning("%s", qPrintable(line));
                });
}

std::optional<qsizetype> missingAtStart() {
    return remembered();
}

} // namespace posindex
