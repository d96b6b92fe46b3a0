/*
 * Checks how the grid size and the four elapsed-time bands are read from INI files in a temporary
 * folder, and how the bands are written back. Each grid case writes Config.Ini with write(),
 * builds a TIniInfo over the folder and calls ReadTableGrid. The band test keeps one TIniInfo
 * while it replaces Option.ini three times, then saves. It also checks that the band reads leave
 * the TIniInfo naming Config.Ini.
 */
#include "platform/U_IniInfo.h"
#include "tables/TableGridConfig.h"
#include "tables/TimeBandsConfig.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

// Config.Ini [TABLE SETTING] and Option.ini [BRON_TIX] as the board reads them.
namespace {

using namespace tables;

void write(const QTemporaryDir& folder, const char* name, const QByteArray& text) {
    QFile file(folder.filePath(QString::fromLatin1(name)));
    // An ASSERT here returns only from this helper, so the calling test goes on and reads a folder
    // without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(TableSettings, GridFallsBackToFiveByFourWhenEitherKeyIsNotANumber) {
    struct Case {
        QByteArray text;
        int cols;
        int rows;
    };
    // If either key fails to parse, both values fall back: HorizontalCnt=1 with an empty
    // VerticalCnt gives 5 by 4, not 1 by 4. Zero and 10 are taken as written, with no error.
    const Case cases[] = {
        {"", 5, 4},
        {"[TABLE SETTING]\r\nHorizontalCnt=6\r\nVerticalCnt=3\r\n", 6, 3},
        {"[TABLE SETTING]\r\nHorizontalCnt=x\r\nVerticalCnt=3\r\n", 5, 4},
        {"[TABLE SETTING]\r\nHorizontalCnt=1\r\nVerticalCnt=\r\n", 5, 4},
        {"[TABLE SETTING]\r\nHorizontalCnt=0\r\nVerticalCnt=2\r\n", 0, 2},
        {"[TABLE SETTING]\r\nHorizontalCnt=10\r\nVerticalCnt=10\r\n", 10, 10},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        write(folder, "Config.Ini", c.text);
        TIniInfo ini(folder.path());
        EXPECT_EQ(ReadTableGrid(ini), (TableGrid{c.cols, c.rows, std::nullopt}))
            << c.text.toStdString();
    }
}

// A grid the screen cannot show (negative tile widths, an overflowing gap sum) is reported and
// the design grid used.
TEST(TableSettings, GridBeyondWhatTheScreenShowsIsReportedAndFiveByFourUsed) {
    // In each case only one key is out of reach, yet both values go back to 5 by 4, and the error
    // is set.
    for (const QByteArray& text :
         {QByteArray("[TABLE SETTING]\r\nHorizontalCnt=1000\r\nVerticalCnt=4\r\n"),
          QByteArray("[TABLE SETTING]\r\nHorizontalCnt=5\r\nVerticalCnt=11\r\n"),
          QByteArray("[TABLE SETTING]\r\nHorizontalCnt=2147483647\r\nVerticalCnt=4\r\n")}) {
        SCOPED_TRACE(text.toStdString());
        QTemporaryDir folder;
        write(folder, "Config.Ini", text);
        TIniInfo ini(folder.path());
        const TableGrid grid = ReadTableGrid(ini);
        EXPECT_EQ(grid.cols, 5);
        EXPECT_EQ(grid.rows, 4);
        EXPECT_TRUE(grid.error.has_value());
    }
}

TEST(TableSettings, BandsReadStrictlyAndStopAtTheFirstBadValue) {
    QTemporaryDir folder;
    TIniInfo ini(folder.path());
    // With no Option.ini in the folder, every band takes its design value and no error is set.
    TimeBandsRead defaults = LoadTimeBands(ini);
    EXPECT_FALSE(defaults.error);
    EXPECT_EQ(defaults.bands[3], (TimeBand{65535, 0, 0}));
    EXPECT_EQ(ini.fileName(), QStringLiteral("Config.Ini"));

    // Time02=1O has a letter O, so band 2 is the first that fails. A missing Color12 alone would
    // only give the design text colour, as band 3 shows below.
    write(folder, "Option.ini",
          "[BRON_TIX]\r\nColor01=255\r\nColor11=1\r\nTime01=10\r\nColor02=7\r\nTime02=1O\r\n");
    const TimeBands before{TimeBand{1, 1, 1}, TimeBand{2, 2, 2}, TimeBand{3, 3, 3},
                           TimeBand{4, 4, 4}};
    const TimeBandsRead read = LoadTimeBands(ini, before);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.bands[0], (TimeBand{255, 1, 10}));
    // bandsRead counts only the bands taken before the first bad value. Every band from that one
    // on keeps what was passed in as before.
    EXPECT_EQ(read.bandsRead, 1);
    EXPECT_EQ(read.bands[1], before[1]); // a band is taken whole or not at all
    EXPECT_EQ(read.bands[2], before[2]);
    EXPECT_EQ(ini.fileName(), QStringLiteral("Config.Ini"));

    // Values that a 32-bit cut would turn into others are out of range: reported, the key's
    // design value used, and the bands after it still read.
    write(folder, "Option.ini",
          "[BRON_TIX]\r\nColor01=255\r\nColor11=1\r\nTime01=4294967306\r\n"
          "Color02=4294967296\r\nColor12=2\r\nTime02=20\r\nColor03=-1\r\nTime03=30\r\n");
    // 4294967306 is 2^32 + 10, and 4294967296 is 2^32. Cut to 32 bits they would read as 10 and 0,
    // so both are rejected, as is -1. Band 1 keeps 255 and 1 but its time falls to 0. Bands 2 and
    // 3 keep their good keys and get the design background 65535.
    const TimeBandsRead bounded = LoadTimeBands(ini, before);
    ASSERT_TRUE(bounded.error);
    EXPECT_TRUE(bounded.error->contains(QStringLiteral("Time01"))) << bounded.error->toStdString();
    // Unlike text that is not a number, an out-of-range value does not stop the read, so all four
    // bands count as read.
    EXPECT_EQ(bounded.bandsRead, 4);
    EXPECT_EQ(bounded.bands[0], (TimeBand{255, 1, 0}));
    EXPECT_EQ(bounded.bands[1], (TimeBand{65535, 2, 20}));
    EXPECT_EQ(bounded.bands[2], (TimeBand{65535, 0, 30}));

    // A save followed by a fresh read must give back exactly the bands saved. SaveTimeBands
    // returns an empty result on success.
    TimeBands saved = before;
    saved[1].minutes = 30;
    ASSERT_FALSE(SaveTimeBands(ini, saved));
    EXPECT_EQ(LoadTimeBands(ini).bands, saved);
}

} // namespace
