/*
 * Checks how WriteUpdateLog files its entries: one file per calendar day, named from the date plus
 * "_POS.Log", in an UpdateErrLog folder under the INI component's home folder. Each entry is a
 * bracketed timestamp with milliseconds on its own line, then a "Log=" line, both ending in CRLF,
 * with the file's bytes read back as CP949. A second entry with the same millisecond takes the
 * place of the first. After every write, whether it succeeds or fails, the passed TIniInfo is left
 * on Config.Ini in its home folder.
 */
#include "update/UpdateLog.h"
#include "platform/U_IniInfo.h"

#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(UpdateLogTest, OneFilePerDayOneSectionPerMillisecond) {
    QTemporaryDir root;
    // The log folder is created with every missing parent.
    const QString home = root.filePath(QStringLiteral("pos/board"));
    TIniInfo ini(home);
    // 21 ms gives the ".021" in the first section header; addMSecs(1) below gives ".022".
    const QDateTime morning(QDate(2024, 1, 31), QTime(6, 5, 4, 21));
    EXPECT_TRUE(update::WriteUpdateLog(ini, QStringLiteral("[ERROR] 업데이트 체크 404 Not Found"),
                                       morning));
    // This entry is not in the expected file: the next write at the same millisecond replaces it.
    EXPECT_TRUE(update::WriteUpdateLog(ini, QStringLiteral("second"), morning.addMSecs(1)));
    // The same millisecond: the later entry replaces the earlier one.
    EXPECT_TRUE(update::WriteUpdateLog(ini, QStringLiteral("third"), morning.addMSecs(1)));
    // A day later gives 2024-02-01, so the entry goes into a second file and the first day's file
    // keeps only two sections.
    EXPECT_TRUE(update::WriteUpdateLog(ini, QStringLiteral("next day"), morning.addDays(1)));

    const QString logs = QDir(home).filePath(QStringLiteral("UpdateErrLog"));
    // QDir::Name sorts by name, so the date prefix keeps the day files in date order.
    EXPECT_EQ(
        QDir(logs).entryList(QDir::Files, QDir::Name),
        (QStringList{QStringLiteral("20240131_POS.Log"), QStringLiteral("20240201_POS.Log")}));
    QFile day(QDir(logs).filePath(QStringLiteral("20240131_POS.Log")));
    ASSERT_TRUE(day.open(QIODevice::ReadOnly));
    // The Korean text must come back unchanged through the CP949 encoding of the file.
    EXPECT_EQ(
        platform::cp949::decode(day.readAll()),
        QStringLiteral("[2024-01-31 06:05:04.021]\r\nLog=[ERROR] 업데이트 체크 404 Not Found\r\n"
                       "[2024-01-31 06:05:04.022]\r\nLog=third\r\n"));
    // Even on a successful write, the component ends up on Config.Ini in its home folder.
    EXPECT_EQ(ini.filePath(), ini.homeFolder());
    EXPECT_EQ(ini.fileName(), QStringLiteral("Config.Ini"));
}

TEST(UpdateLogTest, TheComponentIsBackOnConfigIniAfterAFailedWrite) {
    QTemporaryDir home;
    TIniInfo ini(home.path());
    // Starting on another file shows that WriteUpdateLog switches the component back rather than
    // leaving it where it was.
    ini.setFileName(QStringLiteral("Option.ini"));
    const QDateTime at(QDate(2024, 1, 31), QTime(6, 5, 4));
    // The day's file cannot be written: a folder stands in its place.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("UpdateErrLog/20240131_POS.Log")));
    // A failed write is reported as false rather than thrown.
    EXPECT_FALSE(update::WriteUpdateLog(ini, QStringLiteral("lost"), at));
    EXPECT_EQ(ini.filePath(), ini.homeFolder());
    EXPECT_EQ(ini.fileName(), QStringLiteral("Config.Ini"));
    // The next read goes to Config.Ini.
    EXPECT_EQ(ini.ReadString(QStringLiteral("SERVER"), QStringLiteral("SERVERNAME"), QString()),
              QString());
    // The read leaves Config.Ini in the folder, so the component really points at it.
    EXPECT_TRUE(QFile::exists(QDir(home.path()).filePath(QStringLiteral("Config.Ini"))));
}

} // namespace
