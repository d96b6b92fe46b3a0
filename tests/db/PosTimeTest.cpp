#include "db/PosTime.h"

#include <gtest/gtest.h>

// POS times are parsed strictly on the board: anything but a real "yyyy-MM-dd HH:mm:ss" is no
// time, so that it can never be counted as one.
namespace {

TEST(PosTime, MinutesBetweenTwoStrictTimesElseNone) {
    const struct {
        const char* from;
        const char* to;
        std::optional<qint64> minutes;
    } cases[] = {
        {"2026-12-12 12:00:00", "2026-12-12 12:30:00", 30},
        {"2026-12-12 12:00:01", "2026-12-12 12:30:00", 29},   // whole minutes, cut
        {"2026-12-12 23:50:00", "2026-12-13 00:20:59", 30},   // over midnight
        {"2024-02-29 10:00:00", "2024-03-01 10:00:00", 1440}, // a leap day
        {"2026-12-12 12:01:30", "2026-12-12 12:00:00", -1},   // cut toward zero
        {"2026-12-12 12:00:30", "2026-12-12 12:00:00", 0},
        {"", "2026-12-12 12:00:00", std::nullopt},                    // the POS default
        {"2024-02-30 10:00:00", "2024-03-01 10:00:00", std::nullopt}, // no such day
        {"2026-13-01 10:00:00", "2026-12-12 12:00:00", std::nullopt},
        {"2026-12-12 24:00:00", "2026-12-12 12:00:00", std::nullopt},
        {"2026-12-12 12:60:00", "2026-12-12 12:00:00", std::nullopt},
        {"2026-12-12 1:00:00", "2026-12-12 12:00:00", std::nullopt},    // short
        {"2026-12-12 12:00:00.5", "2026-12-12 12:00:00", std::nullopt}, // long
        {"2026-12-12T12:00:00", "2026-12-12 12:00:00", std::nullopt},
        {"2026/12/12 12:00:00", "2026-12-12 12:00:00", std::nullopt},
        {"2026-12-12 12:0a:00", "2026-12-12 12:00:00", std::nullopt},
        {"+026-12-12 12:00:00", "2026-12-12 12:00:00", std::nullopt},
        {"2026-12-12 12:00:00", "12:00:00", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_EQ(db::wholeMinutesBetween(QString::fromLatin1(c.from), QString::fromLatin1(c.to)),
                  c.minutes);
    }
}

} // namespace
