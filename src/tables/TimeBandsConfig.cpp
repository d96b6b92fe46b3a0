/*
 * Reads and writes the four time bands as twelve integer keys in section BRON_TIX of Option.ini,
 * switching the INI object to that file for the length of each call. It also holds the program's
 * band table as one shared static instance.
 */
#include "tables/TimeBandsConfig.h"

#include "platform/U_IniInfo.h"

namespace tables {

namespace {

const QString section = QStringLiteral("BRON_TIX");
const QString optionIni = QStringLiteral("Option.ini");

// A decimal integer with an optional sign and nothing else.
std::optional<qint64> strictInteger(const QString& text) {
    // The explicit checks reject text with a leading or trailing space, such as "12 ". "-5"
    // passes, and "" fails.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok || text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    return value;
}

} // namespace

TimeBandsRead LoadTimeBands(TIniInfo& ini, const TimeBands& before) {
    IniFileSwitch file(ini, optionIni);
    // Starts from the bands given, so values read before a failure have already replaced theirs,
    // and later keys keep the old values.
    TimeBandsRead read{before, std::nullopt};
    for (int n = 1; n <= 4; ++n) {
        TimeBand& band = read.bands[static_cast<std::size_t>(n - 1)];
        // For band 2 the keys are Color02, Color12 and Time02.
        const QString keys[3] = {QStringLiteral("Color0%1").arg(n),
                                 QStringLiteral("Color1%1").arg(n),
                                 QStringLiteral("Time0%1").arg(n)};
        const QString defaults[3] = {QStringLiteral("65535"), QStringLiteral("0"),
                                     QStringLiteral("0")};
        for (int k = 0; k < 3; ++k) {
            const QString text = ini.ReadString(section, keys[k], defaults[k]);
            const std::optional<qint64> value = strictInteger(text);
            if (!value) {
                // The first bad value ends the read, and the error names the text found.
                read.error = QStringLiteral("'%1' is not a valid integer value").arg(text);
                return read;
            }
            if (k == 0)
                band.backColor = static_cast<TColor>(*value);
            else if (k == 1)
                band.textColor = static_cast<TColor>(*value);
            else
                band.minutes = static_cast<int>(*value);
        }
    }
    return read;
}

bool SaveTimeBands(TIniInfo& ini, const TimeBands& bands) {
    IniFileSwitch file(ini, optionIni);
    bool written = true;
    for (int n = 1; n <= 4; ++n) {
        const TimeBand& band = bands[static_cast<std::size_t>(n - 1)];
        // written comes last in the chain, so after a failed band every later band is still tried.
        // Within a band, a failed write skips that band's remaining keys.
        written = ini.WriteString(section, QStringLiteral("Color0%1").arg(n),
                                  QString::number(band.backColor)) &&
                  ini.WriteString(section, QStringLiteral("Color1%1").arg(n),
                                  QString::number(band.textColor)) &&
                  ini.WriteString(section, QStringLiteral("Time0%1").arg(n),
                                  QString::number(band.minutes)) &&
                  written;
    }
    return written;
}

TimeBands& programTimeBands() {
    // Created on the first call and shared by every caller after it.
    static TimeBands bands;
    return bands;
}

} // namespace tables
