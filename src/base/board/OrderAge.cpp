/*
 * Parses the age thresholds, maps minutes to a band, and measures ages on the server's clock.
 * Thresholds are read once. On each refresh, earliestWaiting supplies the start time and serverNow
 * supplies the current time; ageMinutes of the two then feeds ageBand and ageText.
 */
#include "board/OrderAge.h"

#include "db/PosTime.h"
#include "platform/U_IniInfo.h"

#include <algorithm>

namespace board {

namespace {

// The cap that ageText shows as "999+".
constexpr qint64 largestShown = 999;

} // namespace

std::optional<AgeThresholds> parseAgeThresholds(QStringView text) {
    const QStringView trimmed = text.trimmed();
    // Ages switched off: the minutes are zero-filled, and ageBand ignores them while on is false.
    if (trimmed.isEmpty() || trimmed == u"0")
        return AgeThresholds{.minutes = {}, .on = false};
    const QList<QStringView> parts = trimmed.split(u',');
    if (parts.size() != 3)
        return std::nullopt;
    AgeThresholds thresholds;
    int before = 0;
    // Each value must be a whole number above the previous one, starting above 0 and at most 9999.
    // "10,10,30" and "5,20,10000" both fail.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool whole = false;
        const int minutes = parts.at(i).trimmed().toInt(&whole);
        if (!whole || minutes <= before || minutes > 9999)
            return std::nullopt;
        thresholds.minutes.at(static_cast<std::size_t>(i)) = minutes;
        before = minutes;
    }
    return thresholds;
}

AgeThresholdsRead readAgeThresholds(TIniInfo& ini) {
    // Switches the ini to Config.Ini before reading, so this call must come first.
    ini.useConfigIni();
    const QString text = ini.ReadString(QStringLiteral("BOARD"), QStringLiteral("ORDER_AGE"),
                                        ageThresholdsDefault.toString());
    if (const std::optional<AgeThresholds> parsed = parseAgeThresholds(text))
        return {.thresholds = *parsed, .badText = std::nullopt};
    // AgeThresholds{} is 10,20,30 with ages on.
    return {.thresholds = AgeThresholds{}, .badText = text};
}

AgeBand ageBand(qint64 minutes, const AgeThresholds& thresholds) {
    if (!thresholds.on)
        return AgeBand::Design;
    // The checks run from the highest threshold down. With 10,20,30, 25 minutes is not ≥30 but is
    // ≥20, so it is Orange; 9 minutes is Design.
    if (minutes >= thresholds.minutes[2])
        return AgeBand::Red;
    if (minutes >= thresholds.minutes[1])
        return AgeBand::Orange;
    if (minutes >= thresholds.minutes[0])
        return AgeBand::Yellow;
    return AgeBand::Design;
}

std::optional<QDateTime> earliestWaiting(const db::ResultSet& lines) {
    const std::optional<int> time = lines.columnIndex(u"upd_dt1");
    const std::optional<int> check = lines.columnIndex(u"check_type");
    if (!time)
        return std::nullopt;
    std::optional<QDateTime> earliest;
    for (qsizetype row = 0; row < lines.rowCount(); ++row) {
        // Lines with a check_type are done and skipped. Without that column, every line counts as
        // waiting.
        if (check && !lines.value(row, *check).toString().trimmed().isEmpty())
            continue;
        // Times that do not parse are skipped rather than failing the search.
        const std::optional<QDateTime> at = db::parsePosTime(lines.value(row, *time).toString());
        if (at && (!earliest || *at < *earliest))
            earliest = at;
    }
    return earliest;
}

qint64 ageMinutes(const QDateTime& since, const QDateTime& now) {
    // The division truncates, so 119 s gives 1 minute. A start after now gives a negative value,
    // which becomes 0.
    return std::max<qint64>(0, since.secsTo(now) / 60);
}

std::optional<qint64> orderMinutesTaken(const db::ResultSet& lines) {
    const std::optional<int> ordered = lines.columnIndex(u"upd_dt1");
    const std::optional<int> completed = lines.columnIndex(u"k_reg_dt1");
    if (!ordered || !completed)
        return std::nullopt;
    std::optional<QDateTime> first;
    std::optional<QDateTime> last;
    // First and last are found independently across the rows, so a line without a completion still
    // supplies its order time.
    for (qsizetype row = 0; row < lines.rowCount(); ++row) {
        const std::optional<QDateTime> at = db::parsePosTime(lines.value(row, *ordered).toString());
        const std::optional<QDateTime> done =
            db::parsePosTime(lines.value(row, *completed).toString());
        if (at && (!first || *at < *first))
            first = at;
        if (done && (!last || *done > *last))
            last = done;
    }
    if (!first || !last)
        return std::nullopt;
    return ageMinutes(*first, *last);
}

QString ageText(qint64 minutes) {
    // 1000 gives "999+"; a negative value shows as 0 followed by 분.
    if (minutes > largestShown)
        return QStringLiteral("999+");
    return QString::number(std::max<qint64>(0, minutes)) + u"분";
}

QDateTime serverNow(const QDateTime& serverAtRefresh, const QDateTime& localAtRefresh,
                    const QDateTime& localNow) {
    // A server time of 12:00:00 at the refresh, with 90 s passed locally since, gives 12:01:30.
    // Any offset of the local clock cancels out.
    return serverAtRefresh.addMSecs(localAtRefresh.msecsTo(localNow));
}

} // namespace board
