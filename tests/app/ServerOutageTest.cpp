#include "board/U_FrameGrid.h"
#include "BoardFixture.h"
#include "db/Sql.h"
#include "options/OptionTexts.h"
#include "options/U_Option.h"
#include "platform/FlatButton.h"

#include "PosRows.h"
#include "TcpRelay.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// The board when the server stops, comes back or stops answering: it never freezes, says what
// is going on once, and heals itself. The board reaches the real server through a relay that
// the tests cut, refuse or stall.
namespace {

using namespace Qt::Literals::StringLiterals;

const QString day = u"20261212"_s;

class ServerOutageTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
    }

    void addSale(int n) {
        const QString salSeq = u"%1"_s.arg(n, 6, 10, QChar(u'0'));
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = salSeq}, u"R%1"_s.arg(n));
        posrows::addLine(pos, {.salYmd = day,
                               .salSeq = salSeq,
                               .seqNo = u"001"_s,
                               .prodCd = u"K001"_s,
                               .name = u"김치찌개"_s,
                               .orderNo = n});
    }

    // The board started through the relay; its first refresh has shown sale 1.
    void startThroughRelay() {
        writeConfig(u"127.0.0.1/"_s + QString::number(relay.port()));
        installSkinLibrary();
        openStore(businessDay);
        addSale(1);
        ASSERT_TRUE(board().FormCreate());
        board().show();
        ASSERT_TRUE(runUntil([this] { return shows(1, u"R1"_s); }));
    }

    bool shows(int panel, const QString& receipt) {
        return board().orderPanel(panel)->EdBillNo->text() == receipt;
    }
    QString status() { return control<QLabel>("EdMsg")->text(); }

    TcpRelay relay{u"127.0.0.1"_s, testdb::serverName().section(u'/', 1).toUShort()};
};

TEST_F(ServerOutageTest, AStoppedServerIsReportedOnceAndTheBoardComesBackByItself) {
    startThroughRelay();
    const QString lastGood = board().refreshHealth().lastGood().toString(u"HH:mm:ss");

    relay.setRefusing(true);
    relay.cut();
    ASSERT_TRUE(runUntil([this] { return status().startsWith(u"재접속 중"_s); }));
    EXPECT_EQ(status(), u"재접속 중\n"_s + lastGood + u" 기준"_s);
    // Several ticks of the outage: still the one notice, the panels keep what they showed.
    QSignalSpy ticks(board().timerData(), &QTimer::timeout);
    ASSERT_TRUE(runUntil([&] { return ticks.count() >= 3; }));
    EXPECT_TRUE(messages.boxes.isEmpty());
    ASSERT_EQ(messages.notices.size(), 1);
    EXPECT_TRUE(messages.notices[0].startsWith(u"[ERROR] OrderWaitDataShow "_s));
    EXPECT_TRUE(messages.noticeShown());
    EXPECT_TRUE(shows(1, u"R1"_s));

    // Nobody touches the notice: the board heals behind it and the notice goes by itself.
    addSale(2);
    relay.setRefusing(false);
    ticks.clear();
    ASSERT_TRUE(runUntil([this] { return shows(2, u"R2"_s); }));
    EXPECT_LE(ticks.count(), 2) << "ticks from the server's return to fresh panels";
    EXPECT_FALSE(status().contains(u"재접속"_s));
    EXPECT_EQ(board().refreshHealth().trouble(), board::RefreshHealth::Trouble::None);
    EXPECT_FALSE(messages.noticeShown());
    EXPECT_EQ(messages.notices.size(), 1);
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(ServerOutageTest, AStalledNetworkNeverFreezesTheBoardAndTheStuckConnectionIsReplaced) {
    startThroughRelay();
    board().connection().setBounds(500, 2000);

    relay.setStalled(true);
    ASSERT_TRUE(runUntil([this] { return board().refreshPending(); }));
    // The window thread keeps working: the switch answers at once, while the refresh hangs.
    auto* stop = control<QPushButton>("btnStop");
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_EQ(stop->text(), u"스캔"_s);
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_EQ(stop->text(), u"정지"_s);
    EXPECT_TRUE(board().refreshPending());

    // The longest gap between two 10 ms timer ticks while the network stalls: how long the
    // window thread was kept from its events.
    qint64 longestGapMs = 0;
    QElapsedTimer gap;
    gap.start();
    QTimer pulse;
    QObject::connect(&pulse, &QTimer::timeout,
                     [&] { longestGapMs = std::max(longestGapMs, gap.restart()); });
    pulse.start(10);

    ASSERT_TRUE(runUntil([this] { return status().startsWith(u"서버 응답 없음"_s); }));
    ASSERT_TRUE(runUntil([this] { return status().startsWith(u"재접속 중"_s); }));
    EXPECT_TRUE(messages.boxes.isEmpty());
    EXPECT_EQ(messages.notices,
              QStringList{u"[ERROR] OrderWaitDataShow "_s + db::noAnswerMessage.toString()});
    EXPECT_GE(db::Worker::strandedThreads(), 1);
    pulse.stop();
    RecordProperty("longest_window_gap_ms", static_cast<int>(longestGapMs));
    std::printf("longest window-thread gap during the stall: %lld ms\n",
                static_cast<long long>(longestGapMs));

    addSale(2);
    relay.setStalled(false);
    ASSERT_TRUE(runUntil([this] { return shows(2, u"R2"_s); }));
    EXPECT_EQ(board().refreshHealth().trouble(), board::RefreshHealth::Trouble::None);
    // The connection given up ends on its own once the network lets it.
    EXPECT_TRUE(runUntil([] { return db::Worker::strandedThreads() == 0; }));
}

TEST_F(ServerOutageTest, ASaveGivenUpInAStalledNetworkWritesNothingAndSaysSo) {
    startThroughRelay();
    db::executeWrite(pos,
                     u"insert into ss_option_kitchen (op_idx, op_kpc_name, op_value_int, "
                     "op_value_str) values ('101', %1, 0, '')"_s.arg(db::sql::quoted(stationName)));
    board().connection().setBounds(300, 1000);
    answerDialog = [this](QDialog& dialog) {
        auto* options = qobject_cast<TfmOption*>(&dialog);
        ASSERT_NE(options, nullptr);
        options->show();
        ASSERT_TRUE(runUntil([options] { return options->rowsRead(); }));
        options->findChild<QCheckBox*>(u"ChkOptionBox101"_s)->click();
        options->findChild<QCheckBox*>(u"ChkOptionBox103"_s)->click();
        relay.setStalled(true);
        options->btnSave->click();
        // The window waits for the answer, without a loop of its own; a second press is no
        // second save.
        EXPECT_FALSE(options->isEnabled());
        options->btnSave->click();
        ASSERT_TRUE(runUntil([options] { return options->isEnabled(); }));
        options->btnClose->click();
    };
    board().btnOptionClick();
    answerDialog = {};
    ASSERT_GE(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, options::texts::saveFailed + db::noAnswerMessage.toString());
    EXPECT_FALSE(messages.texts().contains(options::texts::saved.toString()));

    // The stuck save goes on once the network does; it must roll back, not write.
    relay.setStalled(false);
    ASSERT_TRUE(runUntil([] { return db::Worker::strandedThreads() == 0; }));
    const db::ResultSet rows = db::firstRead(
        pos, u"select op_idx from ss_option_kitchen where op_kpc_name = %1 order by op_idx"_s.arg(
                 db::sql::quoted(stationName)));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.field(0, u"op_idx").toString(), u"101"_s);
}

} // namespace
