/*
 * Reads and writes the four elapsed-time bands in Option.ini and holds the program-wide copy that
 * the board paints with. Each function keeps an IniFileSwitch for its whole body, so every
 * ReadString and WriteString in it goes to Option.ini. Loaded values pass through strictInteger
 * and a per-key range before they fill a TimeBand's fields.
 */
#include "tables/TimeBandsConfig.h"

#include "platform/U_IniInfo.h"

#include <utility>

namespace tables {

namespace {

const QString section = QStringLiteral("BRON_TIX");
const QString optionIni = QStringLiteral("Option.ini");

// A decimal integer with an optional sign and nothing else.
std::optional<qint64> strictInteger(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // isEmpty must be tested before front and back, which need a character; the blank tests refuse
    // values such as " 5" or "5 ".
    if (!ok || text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return value;
}

} // namespace

TimeBandsRead LoadTimeBands(TIniInfo& ini, const TimeBands& before) {
    IniFileSwitch file(ini, optionIni);
    // Starts from before with no band counted, so a stop at band n leaves bandsRead at n - 1 and
    // bands n to 4 as before held them.
    TimeBandsRead read{before, 0, std::nullopt};
    for (int n = 1; n <= 4; ++n) {
        TimeBand band;
        const QString keys[3] = {QStringLiteral("Color0%1").arg(n),
                                 QStringLiteral("Color1%1").arg(n),
                                 QStringLiteral("Time0%1").arg(n)};
        const qint64 defaults[3] = {65535, 0, 0};
        // Colours are 24-bit RGB; minutes what the band dialog edits.
        const qint64 lowest[3] = {0, 0, -maxBandMinutes};
        const qint64 highest[3] = {0xFFFFFF, 0xFFFFFF, maxBandMinutes};
        for (int k = 0; k < 3; ++k) {
            const QString text = ini.ReadString(section, keys[k], QString::number(defaults[k]));
            std::optional<qint64> value = strictInteger(text);
            if (!value) {
                // This replaces any out-of-range message an earlier key left, and the band being
                // built is dropped.
                read.error = QStringLiteral("'%1' is not a valid integer value").arg(text);
                return read;
            }
            if (*value < lowest[k] || *value > highest[k]) {
                // Out of range: reported, and the key's design value is used.
                if (!read.error)
                    read.error = QStringLiteral("%1=%2 is out of range (%3 to %4)")
                                     .arg(keys[k], text)
                                     .arg(lowest[k])
                                     .arg(highest[k]);
                value = defaults[k];
            }
            if (k == 0)
                band.backColor = static_cast<TColor>(*value);
            else if (k == 1)
                band.textColor = static_cast<TColor>(*value);
            else
                band.minutes = static_cast<int>(*value);
        }
        read.bands[static_cast<std::size_t>(n - 1)] = band;
        read.bandsRead = n;
    }
    return read;
}

std::optional<QString> SaveTimeBands(TIniInfo& ini, const TimeBands& bands) {
    IniFileSwitch file(ini, optionIni);
    for (int n = 1; n <= 4; ++n) {
        const TimeBand& band = bands[static_cast<std::size_t>(n - 1)];
        const std::pair<QString, qint64> values[3] = {
            {QStringLiteral("Color0%1").arg(n), band.backColor},
            {QStringLiteral("Color1%1").arg(n), band.textColor},
            {QStringLiteral("Time0%1").arg(n), band.minutes}};
        for (const auto& [key, value] : values) {
            if (!ini.WriteString(section, key, QString::number(value)))
                return QStringLiteral("%1 could not be written (%2)")
                    .arg(ini.homeFolder() + u'/' + optionIni, key);
        }
    }
    return std::nullopt;
}

TimeBands& programTimeBands() {
    // A function-local static: built on the first call, then the one table every caller reads and
    // changes.
    static TimeBands bands;
    return bands;
}

} // namespace tables
