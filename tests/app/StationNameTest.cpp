#include "platform/StationName.h"
#include "app/ServerConfig.h"
#include "app/StationNameCheck.h"
#include "options/KitchenOptions.h"

#include "BoardFixture.h"
#include "LogCapture.h"
#include "PosRows.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>

// The station's name: Config.Ini [SERVER] STATION_NAME, else the computer's name; and the
// start-up check that finds the station's rows under another letter case of its name.
namespace {

using namespace Qt::Literals::StringLiterals;

class StationNameTest : public BoardFixture {
protected:
    void addOption(const QString& station, int option) {
        db::executeWrite(pos, u"insert into ss_option_kitchen (op_idx, op_kpc_name) values "
                              "('%1', '%2')"_s.arg(option)
                                  .arg(station));
    }

    // Config.Ini with the server and these lines of [SERVER] after it.
    void writeServer(const QByteArray& lines) {
        writeConfig(testdb::serverName());
        QFile file(folder.filePath(u"Config.Ini"_s));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(lines);
    }
};

TEST_F(StationNameTest, ConfigIniNamesTheStationAndAnEmptyNameIsTheComputersName) {
    struct Case {
        QByteArray lines;
        QString name;
    };
    for (const Case& c : {Case{"STATION_NAME= KDS-1 \r\n", u"KDS-1"_s},
                          Case{"STATION_NAME=\r\n", platform::computerName()},
                          Case{"", platform::computerName()}}) {
        SCOPED_TRACE(c.lines.toStdString());
        writeServer(c.lines);
        TIniInfo ini(folder.path());
        EXPECT_EQ(app::readStationName(ini), c.name);
        // A missing key is written empty, for the installer to find.
        EXPECT_TRUE(config().contains(c.lines.isEmpty() ? "STATION_NAME=\r\n" : c.lines));
    }
}

// Rows under another letter case and none under the exact name: found, table by table, each
// table by the name its statements use (the options by the first 30 characters).
TEST_F(StationNameTest, TheCheckFindsTablesWithTheNameOnlyInAnotherLetterCase) {
    const QString longName = u"kitchen-pass-left-side-number-2"_s; // 31 characters
    addOption(u"KDS-1"_s, options::UseWaitNo);
    addOption(u"KDS-1"_s, options::UseTableTag);
    addOption(u"Kds-1"_s, options::UseWaitNo);
    posrows::excludeProduct(pos, u"KDS-1"_s, u"K001"_s);
    addOption(u"KDS-2"_s, options::UseWaitNo);
    addOption(u"kds-2"_s, options::UseWaitNo);
    posrows::excludeProduct(pos, u"kds-2"_s, u"K001"_s);
    addOption(longName.left(30).toUpper(), options::UseWaitNo);
    addOption(u"BAR"_s, options::UseWaitNo);
    struct Case {
        QString station;
        QList<app::OtherSpelling> found;
    };
    for (const Case& c : {Case{u"kds-1"_s,
                               {{u"SS_Option_Kitchen"_s, {u"KDS-1"_s, u"Kds-1"_s}},
                                {u"SS_Brontix_Device"_s, {u"KDS-1"_s}}}},
                          Case{u"KDS-1"_s, {}}, Case{u"kds-2"_s, {}},
                          Case{longName, {{u"SS_Option_Kitchen"_s, {longName.left(30).toUpper()}}}},
                          Case{u"grill"_s, {}}}) {
        SCOPED_TRACE(c.station.toStdString());
        const app::StationNameFinding finding = app::findOtherSpellings(pos, c.station);
        EXPECT_EQ(finding.error, std::nullopt);
        QList<app::OtherSpelling> found = finding.tables;
        for (app::OtherSpelling& table : found)
            table.spellings.sort();
        EXPECT_EQ(found, c.found);
    }
}

// A board whose Config.Ini names it "kds-1" where the POS wrote "KDS-1": it uses its name as
// set, and the installer reads why its options are missing once in the log and in the options
// window; the cook sees no box.
TEST_F(StationNameTest, TheBoardUsesTheNameSetAndWarnsOfTheOtherSpellingOnce) {
    stationName.clear();
    addOption(u"KDS-1"_s, options::UseWaitNo);
    posrows::excludeProduct(pos, u"KDS-1"_s, u"K001"_s);
    writeServer("STATION_NAME=kds-1\r\n");
    installSkinLibrary();
    openStore(businessDay);
    const LogCapture log;
    ASSERT_TRUE(board().FormCreate());
    board().show();
    settleGateway();
    EXPECT_EQ(board().stationName(), u"kds-1"_s);
    EXPECT_EQ(board().controller().station(), u"kds-1"_s);
    EXPECT_FALSE(board().kitchenOptions().enabled(options::UseWaitNo));
    EXPECT_EQ(log.linesWith(u"STATION_NAME"),
              QStringList{u"station name \"kds-1\" has no rows where the POS has rows for it in "
                          "another letter case (SS_Option_Kitchen: \"KDS-1\"; SS_Brontix_Device: "
                          "\"KDS-1\"); set Config.Ini [SERVER] STATION_NAME to the name the POS "
                          "uses"_s});
    QString shown;
    answerDialog = [&](QDialog& dialog) {
        if (const auto* line = dialog.findChild<QLabel*>(u"LbStationName"_s))
            shown = line->text();
    };
    board().btnOptionClick();
    settleGateway();
    EXPECT_EQ(shown, u"PC 이름 kds-1의 설정 없음, KDS-1의 설정 있음: Config.Ini [SERVER] "
                     "STATION_NAME"_s);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();

    // Set as the POS spells it, the station finds its rows and nothing is said.
    resetBoard();
    addOption(u"KDS-1"_s, options::UseWaitNo);
    writeServer("STATION_NAME=KDS-1\r\n");
    installSkinLibrary();
    openStore(businessDay);
    const LogCapture again;
    ASSERT_TRUE(board().FormCreate());
    board().show();
    settleGateway();
    EXPECT_TRUE(board().kitchenOptions().enabled(options::UseWaitNo));
    EXPECT_TRUE(again.linesWith(u"STATION_NAME").isEmpty());
}

} // namespace
