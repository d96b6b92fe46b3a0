/*
 * Tests start-up of the order board against a test server. FormCreate reads the INI config, asks
 * for a server in a dialog when none is stored, connects, and then loads the skin pictures. show()
 * then reads the business date and starts the one-second data timer. Each test prepares the
 * config, the skin library, the store opening and the options through the fixture before calling
 * FormCreate. It then checks the recorded message boxes, the labels, the timers and the config
 * file written back.
 */
#include "app/U_Setting.h"
#include "BoardFixture.h"
#include "db/Transaction.h"
#include "options/KitchenOptions.h"
#include "platform/IniProfile.h"
#include "tables/TableTexts.h"

#include "TcpRelay.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using Icon = platform::MessageIcon;

// Expected warning text when no connection is made, whether no server was given or the stored one
// failed.
const QString cannotConnect = QStringLiteral("서버에 접속할 수 없습니다.");
const QString openFirst = QStringLiteral("개점 이후에 프로그램을 실행하세요.");

class OrderMainTest : public BoardFixture {
protected:
    // Option 102 on for this station.
    void useTableTags() {
        // Writing the row for this station's name turns the table-tag option on, as the checks on
        // options::UseTableTag show.
        db::executeWrite(pos, QStringLiteral("insert into ss_option_kitchen (op_idx, op_kpc_name) "
                                             "values ('102', '%1')")
                                  .arg(stationName));
    }
};

// Only the start of this warning is compared, with startsWith.
const QString missingLibraryStart = QStringLiteral("리소스파일이 없습니다");

} // namespace

TEST_F(OrderMainTest, AMissingConfigAsksForTheServerAndEndsWhenNoneIsGiven) {
    // Closing the dialog without a server makes FormCreate fail after a single warning box.
    answerDialog = [](QDialog& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    };
    EXPECT_FALSE(board().FormCreate());
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(messages.boxes,
              (QList<RecordingMessageSink::Box>{{Icon::Warning, cannotConnect, false}}));
    // The config is written back with CRLF line endings, an empty SERVERNAME and ORDERTYPE 0.
    EXPECT_EQ(config(), "[SERVER]\r\nSERVERNAME=\r\nORDERTYPE=0\r\n");
    EXPECT_FALSE(board().connection().isConnected());
}

TEST_F(OrderMainTest, AServerEnteredInTheDialogIsUsedAtOnce) {
    answerDialog = [](QDialog& dialog) {
        // The name is typed with spaces around it; the connection still succeeds.
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("EdIP")),
                         u"  " + testdb::serverName() + u" ");
        // The checked order-type box is what gives the Postpaid store kind checked below.
        dialog.findChild<QCheckBox*>(QStringLiteral("chkOrderType"))->setChecked(true);
        dialog.findChild<QPushButton*>(QStringLiteral("btnSave"))->click();
    };
    EXPECT_TRUE(board().FormCreate());
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_TRUE(board().connection().isConnected());
    EXPECT_EQ(board().state().store, board::StoreKind::Postpaid);
    // The pictures are loaded after the connection: their warning is the only box.
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes.first().text.startsWith(missingLibraryStart));
}

TEST_F(OrderMainTest, AnUnreachableServerEndsStartUpAndClearsTheStoredName) {
    // This server address cannot be reached. Order type "1" survives in the rewritten config while
    // the name is cleared.
    writeConfig(QStringLiteral("127.0.0.1/1"), "1");
    EXPECT_FALSE(board().FormCreate());
    EXPECT_EQ(dialogsShown, 0);
    // Nothing after the connection ran: no picture warning follows the message.
    EXPECT_EQ(messages.texts(), QStringList{cannotConnect});
    EXPECT_EQ(config(), "[SERVER]\r\nSERVERNAME=\r\nORDERTYPE=1\r\n");
    EXPECT_FALSE(board().connection().isConnected());
}

TEST_F(OrderMainTest, AnOpenStoreStartsTheBoardWithItsPicturesAndTheRefresh) {
    writeConfig(testdb::serverName());
    installSkinLibrary();
    // With the pictures installed and the store opened, start-up shows no box at all.
    openStore("20240131");
    ASSERT_TRUE(board().FormCreate());
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(board().state().store, board::StoreKind::Prepaid);
    EXPECT_EQ(board().state().page, 1);
    EXPECT_EQ(board().selectedPanel(), 0);
    // Right after FormCreate the count of paid orders is still -1, and the timer does not run
    // until show().
    EXPECT_EQ(board().state().paidOrderCount, -1);
    for (const QImage* picture :
         {&board().skinImages().frameType1, &board().skinImages().frameType2,
          &board().skinImages().frameBase0, &board().skinImages().frameBase1})
        EXPECT_EQ(picture->size(), QSize(341, 317));
    EXPECT_FALSE(board().timerData()->isActive());

    board().show();
    settleGateway();
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(board().businessDate(), QStringLiteral("20240131"));
    // The stored yyyymmdd date is shown with dashes: "20240131" becomes "2024-01-31".
    EXPECT_EQ(control<QLabel>("EdDate")->text(), QStringLiteral("2024-01-31"));
    EXPECT_EQ(control<QLabel>("EdMsg")->text(), QStringLiteral("가동중"));
    EXPECT_TRUE(board().timerData()->isActive());
    EXPECT_EQ(board().timerData()->interval(), 1000);
}

// A table-tag store whose board starts before the store opens: the options are read all the
// same, the table button says why the table board waits, and every tick reads the date again
// without a word; once the store opens the board starts refreshing by itself.
TEST_F(OrderMainTest, WithoutAnOpeningEveryTickReadsTheDateAndTheBoardStartsOnceThereIsOne) {
    writeConfig(testdb::serverName());
    installSkinLibrary();
    useTableTags();
    ASSERT_TRUE(board().FormCreate());
    board().show();
    settleGateway();
    // Because no opening exists, the only box is the openFirst warning.
    EXPECT_EQ(messages.boxes,
              (QList<RecordingMessageSink::Box>{{Icon::Warning, openFirst, false}}));
    EXPECT_EQ(control<QLabel>("EdMsg")->text(), QStringLiteral("개점 확인 요망"));
    EXPECT_EQ(control<QLabel>("EdDate")->text(), QStringLiteral("--"));
    EXPECT_TRUE(board().kitchenOptions().enabled(options::UseTableTag));
    // With no date, the table key gives an information box and creates no table board.
    board().btnTableClick();
    EXPECT_EQ(messages.boxes.last(),
              (RecordingMessageSink::Box{Icon::Information,
                                         tables::texts::tableBoardWaitsForDate.toString(), false}));
    EXPECT_EQ(board().tableBoard(), nullptr);
    // The boxes are cleared so that the later isEmpty checks prove nothing new was said.
    messages.boxes.clear();

    QSignalSpy ticks(board().timerData(), &QTimer::timeout);
    // Two ticks must pass. The status label is unchanged and the clock label stays empty, so the
    // ticks only reread the date.
    ASSERT_TRUE(runUntil([&] { return ticks.count() >= 2; }));
    EXPECT_EQ(control<QLabel>("EdMsg")->text(), QStringLiteral("개점 확인 요망"));
    EXPECT_TRUE(control<QLabel>("TimeLabel")->text().isEmpty()); // no refresh ran

    openStore("20240131");
    // Once the opening exists, a later tick finds the date and runs the refresh that fills the
    // clock label.
    ASSERT_TRUE(runUntil([this] { return !control<QLabel>("TimeLabel")->text().isEmpty(); }));
    EXPECT_EQ(board().businessDate(), QStringLiteral("20240131"));
    EXPECT_EQ(control<QLabel>("EdDate")->text(), QStringLiteral("2024-01-31"));
    EXPECT_TRUE(messages.boxes.isEmpty());
    board().btnTableClick();
    EXPECT_NE(board().tableBoard(), nullptr);
    // Showing the window again (restored after minimising) is no new start.
    board().hide();
    board().show();
    settleGateway();
    EXPECT_TRUE(messages.boxes.isEmpty());
}

// The date read fails at start (the server went away after the connection): the cook is told
// once; the board reads the date again at every tick, and when the server is back it reads the
// options again (their read at start failed too) and runs.
TEST_F(OrderMainTest, AFailingDateQueryIsToldOnceAndTheBoardRecoversWhenTheServerIsBack) {
    // The relay forwards to the port after the '/' in the server name, for example 7000 for
    // "host/7000", so the link can be cut.
    TcpRelay relay(QStringLiteral("127.0.0.1"), testdb::serverName().section(u'/', 1).toUShort());
    writeConfig(u"127.0.0.1/" + QString::number(relay.port()));
    installSkinLibrary();
    openStore("20240131");
    useTableTags();
    ASSERT_TRUE(board().FormCreate());
    // The link is cut after FormCreate: start-up connected, but the date and option reads at
    // show() fail.
    relay.setRefusing(true);
    relay.cut();
    board().show();
    settleGateway();
    ASSERT_GE(messages.boxes.size(), 2);
    EXPECT_TRUE(messages.boxes[0].text.startsWith(QStringLiteral("[ERROR] OpenDate ")));
    EXPECT_EQ(messages.boxes[1], (RecordingMessageSink::Box{Icon::Warning, openFirst, false}));
    EXPECT_EQ(control<QLabel>("EdMsg")->text(), QStringLiteral("개점 확인 요망"));
    EXPECT_FALSE(board().kitchenOptions().enabled(options::UseTableTag));
    EXPECT_TRUE(board().timerData()->isActive());
    // The box count at this point; the recovery below must add none.
    const qsizetype told = messages.boxes.size();

    QSignalSpy ticks(board().timerData(), &QTimer::timeout);
    ASSERT_TRUE(runUntil([&] { return ticks.count() >= 2; }));
    relay.setRefusing(false);
    // Up to 30 seconds are allowed here, because the board has to get through to the server again.
    ASSERT_TRUE(runUntil([this] { return board().businessDate() == u"20240131"; }, 30000));
    settleGateway();
    EXPECT_EQ(control<QLabel>("EdDate")->text(), QStringLiteral("2024-01-31"));
    // The option that failed at start is read again once the server answers.
    EXPECT_TRUE(board().kitchenOptions().enabled(options::UseTableTag));
    ASSERT_TRUE(runUntil([this] { return !control<QLabel>("TimeLabel")->text().isEmpty(); }));
    EXPECT_EQ(messages.boxes.size(), told);
}

TEST_F(OrderMainTest, TheCloseMarkDisconnectsAndTheLogoMinimises) {
    writeConfig(testdb::serverName());
    installSkinLibrary();
    openStore("20240131");
    ASSERT_TRUE(board().FormCreate());
    board().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&board()));

    // Double-clicking the logo label minimises the window.
    QTest::mouseDClick(control<QLabel>("btnMinimizeImage"), Qt::LeftButton);
    EXPECT_TRUE(board().isMinimized());
    board().showNormal();

    // The close key hides the board, drops the connection and stops the data timer.
    QTest::mouseClick(control<QPushButton>("btnClose"), Qt::LeftButton);
    EXPECT_FALSE(board().isVisible());
    EXPECT_FALSE(board().connection().isConnected());
    EXPECT_FALSE(board().timerData()->isActive());
}
