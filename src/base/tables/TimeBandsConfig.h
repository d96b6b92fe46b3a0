#pragma once

#include "tables/TableRules.h"

#include <QString>

#include <optional>

class TIniInfo;

// Option.ini [BRON_TIX]: the four elapsed-time bands, "Color0"+N (background, default 65535),
// "Color1"+N (text, default 0) and "Time0"+N (minutes, default 0), all decimal integers.
namespace tables {

// The largest number of minutes a band may start at (the band dialog's bound).
inline constexpr int maxBandMinutes = 9999;

struct TimeBandsRead {
    // The bands before a failing value are read; that band and those after keep what bands held.
    TimeBands bands;
    int bandsRead = 4; // bands 1..bandsRead were read whole
    std::optional<QString> error;
};
// Reads band by band, each value converted strictly; stops at the first value that is not an
// integer. A colour outside 0..0xFFFFFF or minutes outside +-maxBandMinutes is reported in
// error too, and the key's design value is used; the reading goes on. The component points at
// Config.Ini again afterwards.
[[nodiscard]] TimeBandsRead LoadTimeBands(TIniInfo& ini, const TimeBands& before = {});
// Writes all twelve keys band by band; stops at the first key that cannot be written and
// returns why (the keys before it keep their new values).
[[nodiscard]] std::optional<QString> SaveTimeBands(TIniInfo& ini, const TimeBands& bands);

// The program-wide table that the board paints with.
TimeBands& programTimeBands();

} // namespace tables
