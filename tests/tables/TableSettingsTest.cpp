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
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(TableSettings, GridFallsBackToFiveByFourWhenEitherKeyIsNotANumber) {
    struct Case {
        QByteArray text;
        TableGrid grid;
    };
    const Case cases[] = {
        {"", {5, 4}},
        {"[TABLE SETTING]\r\nHorizontalCnt=6\r\nVerticalCnt=3\r\n", {6, 3}},
        {"[TABLE SETTING]\r\nHorizontalCnt=x\r\nVerticalCnt=3\r\n", {5, 4}},
        {"[TABLE SETTING]\r\nHorizontalCnt=1\r\nVerticalCnt=\r\n", {5, 4}},
        {"[TABLE SETTING]\r\nHorizontalCnt=0\r\nVerticalCnt=2\r\n", {0, 2}},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        write(folder, "Config.Ini", c.text);
        TIniInfo ini(folder.path());
        EXPECT_EQ(ReadTableGrid(ini), c.grid) << c.text.toStdString();
    }
}

TEST(TableSettings, BandsReadStrictlyAndStopAtTheFirstBadValue) {
    QTemporaryDir folder;
    TIniInfo ini(folder.path());
    TimeBandsRead defaults = LoadTimeBands(ini);
    EXPECT_FALSE(defaults.error);
    EXPECT_EQ(defaults.bands[3], (TimeBand{65535, 0, 0}));
    EXPECT_EQ(ini.fileName(), QStringLiteral("Config.Ini"));

    write(folder, "Option.ini",
          "[BRON_TIX]\r\nColor01=255\r\nColor11=1\r\nTime01=10\r\nColor02=7\r\nTime02=1O\r\n");
    const TimeBands before{TimeBand{1, 1, 1}, TimeBand{2, 2, 2}, TimeBand{3, 3, 3},
                           TimeBand{4, 4, 4}};
    const TimeBandsRead read = LoadTimeBands(ini, before);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.bands[0], (TimeBand{255, 1, 10}));
    EXPECT_EQ(read.bandsRead, 1);
    EXPECT_EQ(read.bands[1], before[1]); // a band is taken whole or not at all
    EXPECT_EQ(read.bands[2], before[2]);
    EXPECT_EQ(ini.fileName(), QStringLiteral("Config.Ini"));

    TimeBands saved = before;
    saved[1].minutes = 30;
    ASSERT_FALSE(SaveTimeBands(ini, saved));
    EXPECT_EQ(LoadTimeBands(ini).bands, saved);
}

} // namespace
