/*
 * Tests the order-age rules: parsing the three minute thresholds from text, reading them from an
 * ini store that gets the default written on its first read, turning a minute count into a colour
 * band, whole minutes and their label, the earliest waiting line of an order, the minutes a
 * completed order took, and a server clock carried forward by time passed locally. Every time in
 * the cases is built by `at` through db::parsePosTime, so all cases share one text form. Each case
 * table lists its inputs next to the result it expects.
 */
#include "board/OrderAge.h"
#include "db/PosTime.h"
#include "platform/U_IniInfo.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// The age rules: the thresholds' text, the colour steps, which lines an order's age counts
// from, and the clock it counts on.
namespace {

using namespace Qt::Literals::StringLiterals;
using board::AgeBand;
using board::AgeThresholds;

// value() throws on text that does not parse, so a mistyped case fails the test instead of
// comparing against an empty time.
QDateTime at(const QString& text) {
    return db::parsePosTime(text).value();
}

TEST(OrderAge, ThresholdTexts) {
    // Texts that switch ages off give this value: "", "0" and " 0 " all do. A 0 inside a
    // three-part list is refused instead.
    const AgeThresholds off{.minutes = {}, .on = false};
    const struct {
        QString text;
        // nullopt means the text is refused. AgeThresholds{} is the default, and the first case
        // shows the default is 10, 20 and 30.
        std::optional<AgeThresholds> expected;
    } cases[] = {
        {u"10,20,30"_s, AgeThresholds{}},
        {u" 5, 15 ,45 "_s, AgeThresholds{.minutes = {5, 15, 45}}},
        {u""_s, off},
        {u"0"_s, off},
        {u" 0 "_s, off},
        {u"10,20"_s, std::nullopt},
        {u"10,20,30,40"_s, std::nullopt},
        {u"30,20,10"_s, std::nullopt}, // each step after the one before
        {u"10,10,30"_s, std::nullopt},
        {u"0,20,30"_s, std::nullopt},
        {u"-5,20,30"_s, std::nullopt},
        {u"10,20,abc"_s, std::nullopt},
        {u"10.5,20,30"_s, std::nullopt},
        {u"10,20,99999"_s, std::nullopt},
    };
    // The cases require exactly three whole numbers, blanks allowed around each. They must rise
    // strictly and the first must be above zero. 99999 is refused, so there is an upper bound
    // below it.
    for (const auto& c : cases)
        EXPECT_EQ(board::parseAgeThresholds(c.text), c.expected) << c.text.toStdString();
}

TEST(OrderAge, TheKeyIsWrittenAtTheFirstStartAndABadTextKeepsTheDefault) {
    // A new temporary folder gives an ini with nothing stored, so the first read below is the
    // store's first start.
    QTemporaryDir folder;
    TIniInfo ini(folder.path());
    const board::AgeThresholdsRead first = board::readAgeThresholds(ini);
    EXPECT_EQ(first.thresholds, AgeThresholds{});
    EXPECT_FALSE(first.badText);
    // "?" would come back if the first read had not written the default text.
    EXPECT_EQ(ini.ReadString(u"BOARD"_s, u"ORDER_AGE"_s, u"?"_s), u"10,20,30"_s);

    // ASSERT, because the reads that follow test what this write stored.
    ASSERT_TRUE(ini.WriteString(u"BOARD"_s, u"ORDER_AGE"_s, u"ten"_s));
    const board::AgeThresholdsRead bad = board::readAgeThresholds(ini);
    EXPECT_EQ(bad.thresholds, AgeThresholds{});
    // The raw stored text comes back for reporting, and the thresholds stay at the default instead
    // of switching off.
    EXPECT_EQ(bad.badText, u"ten"_s);

    ASSERT_TRUE(ini.WriteString(u"BOARD"_s, u"ORDER_AGE"_s, u"0"_s));
    // "0" is a valid text that switches ages off, not a bad one.
    EXPECT_FALSE(board::readAgeThresholds(ini).thresholds.on);
}

TEST(OrderAge, Bands) {
    const AgeThresholds steps{.minutes = {10, 20, 30}};
    const struct {
        qint64 minutes;
        AgeBand band;
    } cases[] = {
        {0, AgeBand::Design},  {9, AgeBand::Design},  {10, AgeBand::Yellow}, {19, AgeBand::Yellow},
        {20, AgeBand::Orange}, {29, AgeBand::Orange}, {30, AgeBand::Red},    {5000, AgeBand::Red},
    };
    // Each step counts from its own minute: 9 is Design, 10 is Yellow, 19 is still Yellow, 20 is
    // Orange and 30 is Red.
    for (const auto& c : cases)
        EXPECT_EQ(board::ageBand(c.minutes, steps), c.band) << c.minutes;
    // With thresholds off, even 45 minutes stays in the Design band.
    EXPECT_EQ(board::ageBand(45, AgeThresholds{.minutes = {}, .on = false}), AgeBand::Design);
}

TEST(OrderAge, MinutesAndTheirText) {
    const struct {
        QString since;
        QString now;
        qint64 minutes;
        QString text;
    } cases[] = {
        {u"2026-12-12 12:00:00"_s, u"2026-12-12 12:00:59"_s, 0, u"0분"_s},
        {u"2026-12-12 12:00:00"_s, u"2026-12-12 12:01:00"_s, 1, u"1분"_s},
        {u"2026-12-12 23:50:00"_s, u"2026-12-13 00:17:30"_s, 27, u"27분"_s}, // over midnight
        {u"2026-12-12 12:05:00"_s, u"2026-12-12 12:00:00"_s, 0, u"0분"_s}, // order "in the future"
        {u"2026-12-12 00:00:00"_s, u"2026-12-12 16:39:00"_s, 999, u"999분"_s},
        {u"2026-12-12 00:00:00"_s, u"2026-12-12 16:40:00"_s, 1000, u"999+"_s},
    };
    for (const auto& c : cases) {
        // Minutes are cut to whole minutes. 23:50:00 to 00:17:30 is 27.5 minutes and gives 27. A
        // start after now gives 0.
        const qint64 minutes = board::ageMinutes(at(c.since), at(c.now));
        EXPECT_EQ(minutes, c.minutes) << c.since.toStdString() << " " << c.now.toStdString();
        // The label stops at 999 minutes: 1000 shows as "999+".
        EXPECT_EQ(board::ageText(minutes), c.text);
    }
}

// An order's age counts from the earliest line not done yet, whatever its batch; done, deleted
// and cancelled lines (any mark) and lines without a readable time do not count.
TEST(OrderAge, TheEarliestWaitingLineAcrossBatches) {
    // The rows carry the columns earliestWaiting reads: the mark, the time and the batch.
    const QStringList columns{u"KIC_SEND_NM"_s, u"check_type"_s, u"upd_dt1"_s, u"tbl_sal_seq"_s};
    const auto line = [](const char* mark, const char* time, const char* batch) {
        return QList<db::Value>{db::Value(u"메뉴"_s), db::Value(QString::fromUtf8(mark)),
                                db::Value(QString::fromUtf8(time)),
                                db::Value(QString::fromUtf8(batch))};
    };
    const struct {
        const char* name;
        QList<QList<db::Value>> rows;
        std::optional<QDateTime> earliest;
    } cases[] = {
        {"one batch",
         {line("", "2026-12-12 12:10:00", "001"), line("", "2026-12-12 12:05:00", "001")},
         at(u"2026-12-12 12:05:00"_s)},
        {"a later batch waits, the first is done",
         {line("완료", "2026-12-12 11:00:00", "001"), line("", "2026-12-12 12:30:00", "002")},
         at(u"2026-12-12 12:30:00"_s)},
        {"deleted lines do not count",
         {line("삭제", "2026-12-12 11:00:00", "001"), line("", "2026-12-12 11:40:00", "002")},
         at(u"2026-12-12 11:40:00"_s)},
        {"a bad time is passed over",
         {line("", "", "001"), line("", "2026-12-12 11:45:00", "002")},
         at(u"2026-12-12 11:45:00"_s)},
        {"everything done", {line("완료", "2026-12-12 11:00:00", "001")}, std::nullopt},
        {"no lines", {}, std::nullopt},
    };
    // Only lines with an empty mark and a readable time count. With none left, the result is
    // nullopt.
    for (const auto& c : cases)
        EXPECT_EQ(board::earliestWaiting(db::ResultSet(columns, c.rows)), c.earliest) << c.name;
}

TEST(OrderAge, CompletedOrdersShowTheTimeTheyTook) {
    const QStringList columns{u"upd_dt1"_s, u"k_reg_dt1"_s};
    const auto row = [](const char* ordered, const char* done) {
        return QList<db::Value>{db::Value(QString::fromUtf8(ordered)),
                                db::Value(QString::fromUtf8(done))};
    };
    // Minutes run from the earliest upd_dt1 to the latest k_reg_dt1: 12:02 to 12:31 is 29. Neither
    // row alone gives 29 (21 and 18).
    EXPECT_EQ(board::orderMinutesTaken(
                  db::ResultSet(columns, {row("2026-12-12 12:10:00", "2026-12-12 12:31:00"),
                                          row("2026-12-12 12:02:00", "2026-12-12 12:20:00")})),
              29);
    // An ordered time that does not parse gives no minutes at all.
    EXPECT_EQ(board::orderMinutesTaken(db::ResultSet(columns, {row("", "2026-12-12 12:31:00")})),
              std::nullopt);
}

// The server's clock of the last refresh, advanced by the time passed on this PC since: the
// PC's own time of day plays no part.
TEST(OrderAge, ServerClockAdvancesWithTheTimePassedHere) {
    // The local clock is years away from the server's on purpose, to show only the difference
    // between the two local readings is used.
    const QDateTime server = at(u"2026-12-12 12:00:00"_s);
    const QDateTime local = at(u"2031-01-01 03:00:00"_s);
    EXPECT_EQ(board::serverNow(server, local, local), server);
    // 90 local seconds after the refresh, the server time is the refresh's server time plus 90
    // seconds.
    EXPECT_EQ(board::serverNow(server, local, local.addSecs(90)), server.addSecs(90));
}

} // namespace
