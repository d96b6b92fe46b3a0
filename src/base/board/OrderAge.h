#pragma once

#include "db/ResultSet.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class TIniInfo;

// How long an order has waited, and the colour step of its panel's header. The age counts on
// the POS server's clock (the time read with each refresh, advanced by the time passed here),
// never on this PC's: the POS stamps the orders with the server's time.
namespace board {

// Config.Ini [BOARD] ORDER_AGE: the minutes at which the header turns yellow, orange and red.
struct AgeThresholds {
    std::array<int, 3> minutes{10, 20, 30};
    bool on = true;
    friend bool operator==(const AgeThresholds&, const AgeThresholds&) = default;
};

inline constexpr QStringView ageThresholdsDefault = u"10,20,30";

// "10,20,30": three whole minutes, each greater than the one before; empty or "0" switches the
// ages off. Anything else is nullopt.
[[nodiscard]] std::optional<AgeThresholds> parseAgeThresholds(QStringView text);

struct AgeThresholdsRead {
    AgeThresholds thresholds;
    std::optional<QString> badText; // the stored text that was not understood
};
// Reads the key (written with its default at the first start); a text not understood keeps
// the default and is reported.
[[nodiscard]] AgeThresholdsRead readAgeThresholds(TIniInfo& ini);

// The header's colour step: the design's below the first threshold, then yellow, orange, red.
enum class AgeBand { Design, Yellow, Orange, Red };

[[nodiscard]] AgeBand ageBand(qint64 minutes, const AgeThresholds& thresholds);

// The earliest order time (upd_dt1) among the lines not done yet (an empty check_type); nullopt
// when no such line has a time.
[[nodiscard]] std::optional<QDateTime> earliestWaiting(const db::ResultSet& lines);

// Whole minutes from one time to another, cut toward zero; never below 0.
[[nodiscard]] qint64 ageMinutes(const QDateTime& since, const QDateTime& now);

// The completed view's time taken by an order: from its earliest line's order time to its
// latest completion (k_reg_dt1); nullopt when either is missing.
[[nodiscard]] std::optional<qint64> orderMinutesTaken(const db::ResultSet& lines);

// What a panel's header shows: a running age with its band, or the time an order took.
struct PanelAge {
    qint64 minutes = 0;
    AgeBand band = AgeBand::Design;
    friend bool operator==(const PanelAge&, const PanelAge&) = default;
};

// "7분"; past 999 minutes "999+".
[[nodiscard]] QString ageText(qint64 minutes);

// The server's time now: the server time of the last refresh plus the time passed here since.
[[nodiscard]] QDateTime serverNow(const QDateTime& serverAtRefresh, const QDateTime& localAtRefresh,
                                  const QDateTime& localNow);

} // namespace board
