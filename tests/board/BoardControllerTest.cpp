#include "board/BoardController.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "db/Worker.h"
#include "pos/PosGateway.h"

#include "PosRows.h"
#include "RecordingMessageSink.h"
#include "RefusingTrigger.h"
#include "TcpRelay.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

// The board's controller without its window, against the real server through a relay that can
// hold the network: every key, touch, page turn and view switch during a wait, and the action
// that was pressed is the one done, exactly once.
namespace {

using namespace Qt::Literals::StringLiterals;
using orders::statements::ItemCode;

const QString day = u"20261212"_s;

QString seq(int n) {
    return u"%1"_s.arg(n, 6, 10, QChar(u'0'));
}

class BoardControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdb::connectEmpty(pos);
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
        db::executeWrite(pos, u"insert into oc_register (sal_ymd, pos_no, oc_gb) values "
                              "('%1', '01', '1')"_s.arg(day));
        for (int n = 1; n <= 3; ++n)
            addSale(n);
        worker.setBounds(5000, 20000);
        ASSERT_FALSE(worker.connect(testdb::settings()).has_value());
    }

    // A paid sale with two kitchen lines, the n-th of the day.
    void addSale(int n) {
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = seq(n)}, u"R%1"_s.arg(n));
        for (int line = 1; line <= 2; ++line)
            posrows::addLine(pos, {.salYmd = day,
                                   .salSeq = seq(n),
                                   .seqNo = u"00%1"_s.arg(line),
                                   .prodCd = u"K%1"_s.arg(line),
                                   .name = u"메뉴%1"_s.arg(line),
                                   .qty = 1,
                                   .orderNo = n,
                                   .updDt = u"2026-12-12 12:00:00"_s});
        db::executeWrite(pos, u"update os_order set pay_sw = '1'"_s);
    }

    // The controller started on the relay's connection, its first refresh shown.
    void start() {
        worker.disconnect();
        auto settings = testdb::settings();
        settings.host = u"127.0.0.1/"_s + QString::number(relay.port());
        ASSERT_FALSE(worker.connect(settings).has_value());
        controller.start();
        ASSERT_TRUE(runUntil([&] { return controller.panelOrder(3) != nullptr; }));
        controller.refreshTimer()->stop();
    }

    static bool runUntil(const std::function<bool()>& done, int boundMs = 15000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > boundMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
    void settle() {
        ASSERT_TRUE(runUntil([&] { return !gateway.busy(); }));
    }

    QString header(int n) {
        return db::firstRead(pos,
                             u"select buff_sw from os_order_h where sal_seq = '%1'"_s.arg(seq(n)))
            .field(0, u"buff_sw")
            .toString();
    }
    QString marks(int n) {
        const db::ResultSet rows = db::firstRead(
            pos,
            u"select bill_no from os_order where sal_seq = '%1' order by seq_no"_s.arg(seq(n)));
        QString text;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            text += rows.field(r, u"bill_no").toString() + u'.';
        return text;
    }
    int panelOf(int n) {
        for (int panel = 1; panel <= 6; ++panel) {
            if (const board::PanelOrder* order = controller.panelOrder(panel);
                order && order->orderKey == orders::SaleKey{day, seq(n)})
                return panel;
        }
        return 0;
    }

    db::Connection pos;
    TcpRelay relay{u"127.0.0.1"_s, testdb::serverName().section(u'/', 1).toUShort()};
    db::Worker worker;
    pos::PosGateway gateway{worker};
    RecordingMessageSink messages;
    board::BoardController controller{
        board::BoardSeams{.gateway = &gateway, .messages = &messages, .station = u"KITCHEN1"_s}};
};

// The network is held while an action waits for its answer. Whatever the cook does meanwhile
// that acts on nothing (touches another panel's line, taps the same key again, turns the page
// and back, asks for a refresh), the action pressed is the one done, once.
TEST_F(BoardControllerTest, DuringAHeldNetworkTheActionPressedIsTheOneDoneOnce) {
    struct Case {
        const char* what;
        std::function<void(board::BoardController&, int firstPanel, int otherPanel)> meanwhile;
    };
    const std::vector<Case> cases = {
        {"a touch on another panel",
         [](board::BoardController& c, int, int other) { c.touchLine(other, 0); }},
        {"a third tap on complete",
         [](board::BoardController& c, int first, int) { c.completeKey(first); }},
        {"a page turn and back",
         [](board::BoardController& c, int, int) {
             c.turnPage(board::PageTurn::Next);
             c.turnPage(board::PageTurn::Previous);
         }},
        {"a refresh", [](board::BoardController& c, int, int) { c.refresh(); }},
    };
    start();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        ASSERT_TRUE(runUntil([&] { return panelOf(1) > 0 && panelOf(2) > 0; }));
        const int first = panelOf(1);
        const int other = panelOf(2);
        const QString otherBefore = marks(2) + header(2);
        QSignalSpy actions(&controller, &board::BoardController::actionRunningChanged);

        relay.setStalled(true);
        controller.completeKey(first);
        controller.completeKey(first); // a double tap
        QCoreApplication::processEvents();
        each.meanwhile(controller, first, other);
        EXPECT_EQ(controller.actionsWaiting(), 0) << "a repeat folds into the running action";
        QCoreApplication::processEvents();
        relay.setStalled(false);
        settle();

        EXPECT_EQ(header(1), u"2"_s);
        EXPECT_EQ(marks(1), u"4.4."_s);
        EXPECT_EQ(marks(2) + header(2), otherBefore) << "the other order was touched";
        EXPECT_EQ(actions.count(), 2) << "one action began and ended";
        EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();

        // Sale 1 back as it was, for the next case.
        db::executeWrite(pos,
                         u"update os_order_h set buff_sw = '0' where sal_seq = '%1'"_s.arg(seq(1)));
        db::executeWrite(pos,
                         u"update os_order set bill_no = '' where sal_seq = '%1'"_s.arg(seq(1)));
        controller.refresh();
        settle();
    }
}

// Presses while an action waits for its answer are never lost: each waits its turn with what it
// took at its press, in the order pressed, and the status line says the board is working until
// the last is done. A repeat of a waiting press folds into it; a waiting action whose guarded
// write finds its order gone says so and changes nothing.
TEST_F(BoardControllerTest, PressesDuringAnActionWaitTheirTurn) {
    struct Case {
        const char* what;
        std::function<void(int other)> meanwhile;
        qsizetype waiting; // presses waiting once the meanwhile is done
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"complete on another panel, tapped twice",
         [&](int other) {
             controller.completeKey(other);
             controller.completeKey(other);
         },
         1, [&] { EXPECT_EQ(header(2) + marks(2), u"24.4."_s); }},
        {"done on another panel's line, tapped twice, then complete of that order",
         [&](int other) {
             controller.touchLine(other, 1);
             controller.itemKey(ItemCode::Done);
             controller.itemKey(ItemCode::Done);
             controller.completeKey(other);
         },
         2, [&] { EXPECT_EQ(header(2) + marks(2), u"24.4."_s); }},
        {"the view switch", [&](int) { controller.switchView(); }, 1,
         [&] {
             EXPECT_TRUE(controller.state().completedView);
             EXPECT_EQ(header(2), u"0"_s);
             controller.switchView();
             settle();
         }},
        {"complete of an order another station completed meanwhile",
         [&](int other) {
             db::executeWrite(
                 pos, u"update os_order_h set buff_sw = '2' where sal_seq = '%1'"_s.arg(seq(2)));
             controller.completeKey(other);
         },
         1,
         [&] {
             EXPECT_EQ(marks(2), u".."_s) << "the guarded write changed nothing";
             EXPECT_EQ(messages.texts(), QStringList{u"이미 완료된 주문입니다."_s});
         }},
    };
    start();
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        messages.boxes.clear();
        ASSERT_TRUE(runUntil([&] { return panelOf(1) > 0 && panelOf(2) > 0; }));
        QSignalSpy actions(&controller, &board::BoardController::actionRunningChanged);
        QSignalSpy status(&controller, &board::BoardController::statusChanged);

        relay.setStalled(true);
        controller.completeKey(panelOf(1));
        QCoreApplication::processEvents();
        each.meanwhile(panelOf(2));
        EXPECT_EQ(controller.actionsWaiting(), each.waiting);
        ASSERT_FALSE(status.isEmpty());
        EXPECT_EQ(status.last().at(0).toString(), u"처리중 (대기 %1)"_s.arg(each.waiting));
        relay.setStalled(false);
        settle();

        EXPECT_EQ(header(1) + marks(1), u"24.4."_s);
        EXPECT_EQ(actions.count(), 2) << "one run of actions began and ended";
        EXPECT_FALSE(controller.actionRunning());
        EXPECT_NE(status.last().at(0).toString().left(3), u"처리중"_s);
        each.check();

        // Sales 1 and 2 back as they were, for the next case.
        db::executeWrite(pos, u"update os_order_h set buff_sw = '0' where sal_seq in ('%1', "
                              "'%2')"_s.arg(seq(1), seq(2)));
        db::executeWrite(pos, u"update os_order set bill_no = '' where sal_seq in ('%1', "
                              "'%2')"_s.arg(seq(1), seq(2)));
        db::executeWrite(pos, u"delete from os_order_kitchen_history"_s);
        controller.refresh();
        settle();
    }
}

// The link goes while presses wait: the running action fails as before, the presses behind it
// are dropped, and one message counts them; none of them wrote anything.
TEST_F(BoardControllerTest, ALostLinkDropsTheWaitingPressesWithOneMessage) {
    start();
    const int first = panelOf(1);
    const int second = panelOf(2);
    const int third = panelOf(3);
    relay.setStalled(true);
    controller.completeKey(first);
    controller.completeKey(second);
    controller.touchLine(third, 0);
    controller.itemKey(ItemCode::Cancel);
    ASSERT_EQ(controller.actionsWaiting(), 2);
    relay.setRefusing(true);
    relay.cut();
    relay.setStalled(false);
    ASSERT_TRUE(runUntil([&] { return !controller.actionRunning(); }));

    EXPECT_EQ(controller.actionsWaiting(), 0);
    ASSERT_EQ(messages.boxes.size(), 2) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(messages.boxes[0].text.startsWith(u"[ERROR]"_s));
    EXPECT_EQ(messages.boxes[1].text,
              u"서버와의 연결이 끊겨 기다리던 작업 2건을 하지 않았습니다.\n다시 눌러 주십시오."_s);
    relay.setRefusing(false);
    EXPECT_EQ(header(2) + marks(2), u"0.."_s);
    EXPECT_EQ(header(3) + marks(3), u"0.."_s);
}

// A run of actions that all fail keeps the board refreshing: the completion stopped the refresh
// and the last action of the run, refused, keeps its selection for another try; with no touch
// pause to end, the refresh must still come back by itself.
TEST_F(BoardControllerTest, AfterARunOfRefusedActionsTheRefreshGoesOn) {
    start();
    RefusingTrigger refusing(pos, u"os_order"_s, u"before update"_s);
    relay.setStalled(true);
    controller.completeKey(panelOf(1));
    controller.keyPressed(board::KeyAction::Panel2); // the first key selects panel 1 ...
    controller.keyPressed(board::KeyAction::Panel2); // ... the second panel 2
    controller.keyPressed(board::KeyAction::Done);
    ASSERT_EQ(controller.actionsWaiting(), 1);
    relay.setStalled(false);
    ASSERT_TRUE(runUntil([&] { return !controller.actionRunning(); }));
    EXPECT_EQ(messages.boxes.size(), 2) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(marks(1) + marks(2), u"...."_s);
    EXPECT_TRUE(controller.refreshTimer()->isActive()) << "the board stopped refreshing";
}

// A refresh that was out when a line was touched answers during the touch pause with the order
// moved to another panel: the touch is let go, and the panel's own keys act on nothing, neither
// on the touched sale (now elsewhere) nor on the sale now in the panel.
TEST_F(BoardControllerTest, ATouchIsLetGoWhenARefreshMovesItsOrder) {
    start();
    const int touched = panelOf(2);
    relay.setStalled(true);
    controller.refresh();
    QCoreApplication::processEvents();
    controller.touchLine(touched, 0);
    ASSERT_TRUE(controller.selection().touched);
    db::executeWrite(pos,
                     u"update os_order_h set buff_sw = '2' where sal_seq = '%1'"_s.arg(seq(1)));
    relay.setStalled(false);
    settle();
    ASSERT_NE(panelOf(2), touched) << "the order moved";
    EXPECT_FALSE(controller.selection().touched);
    controller.panelKey(touched, ItemCode::Done);
    controller.panelKey(panelOf(2), ItemCode::Done);
    settle();
    EXPECT_EQ(marks(2) + marks(3), u"...."_s);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
}

// A line selected on one panel, then another touched: the keys act on the line touched last,
// and a key pressed twice marks it once.
TEST_F(BoardControllerTest, TheKeysActOnTheLineTouchedLastAndADoubleTapMarksOnce) {
    start();
    const int first = panelOf(1);
    const int second = panelOf(2);
    controller.touchLine(first, 0);
    controller.touchLine(second, 1);
    EXPECT_EQ(controller.selection().panel, second);
    QSignalSpy actions(&controller, &board::BoardController::actionRunningChanged);
    relay.setStalled(true);
    controller.itemKey(ItemCode::Cancel);
    controller.itemKey(ItemCode::Cancel);
    relay.setStalled(false);
    settle();
    EXPECT_EQ(actions.count(), 2);
    EXPECT_EQ(marks(1), u".."_s);
    EXPECT_EQ(marks(2), u".1."_s);
    EXPECT_EQ(controller.selection().panel, 0) << "the action's refresh clears the selection";
}

// A panel a refresh old: another station completed the order meanwhile. The key changes
// nothing of it and the cook is told.
TEST_F(BoardControllerTest, AStalePanelChangesNothingAndTheCookIsTold) {
    start();
    const int first = panelOf(1);
    controller.touchLine(first, 0);
    db::executeWrite(pos,
                     u"update os_order_h set buff_sw = '2' where sal_seq = '%1'"_s.arg(seq(1)));
    db::executeWrite(pos, u"update os_order set bill_no = '4' where sal_seq = '%1'"_s.arg(seq(1)));
    ASSERT_TRUE(controller.selection().isLine());
    QSignalSpy actions(&controller, &board::BoardController::actionRunningChanged);
    controller.itemKey(ItemCode::Cancel);
    settle();
    EXPECT_EQ(actions.count(), 2);
    EXPECT_EQ(marks(1), u"4.4."_s);
    EXPECT_EQ(messages.texts(), QStringList{u"이미 처리된 항목입니다."_s});
}

// The same for the complete key: no second history, no change of the order, and the cook is
// told.
TEST_F(BoardControllerTest, AStalePanelsCompletionWritesNothing) {
    start();
    const int first = panelOf(1);
    db::executeWrite(pos,
                     u"update os_order_h set buff_sw = '2' where sal_seq = '%1'"_s.arg(seq(1)));
    db::executeWrite(pos, u"update os_order set bill_no = '3' where sal_seq = '%1'"_s.arg(seq(1)));
    const auto history = [&] {
        return db::firstRead(pos, u"select count(*) n from os_order_kitchen_history"_s)
            .field(0, u"n")
            .toString();
    };
    const QString historyBefore = history();
    controller.completeKey(first);
    settle();
    EXPECT_EQ(messages.texts(), QStringList{u"이미 완료된 주문입니다."_s});
    EXPECT_EQ(history(), historyBefore);
    EXPECT_EQ(marks(1), u"3.3."_s);
}

// The server goes away and comes back while nobody touches the notice: the notice closes by
// itself and the panels are fresh again.
TEST_F(BoardControllerTest, AnOutageHealsBehindItsNoticeWithoutATouch) {
    start();
    controller.refreshTimer()->start();
    relay.setRefusing(true);
    relay.cut();
    ASSERT_TRUE(runUntil([&] { return messages.noticeShown(); }));
    addSale(4);
    relay.setRefusing(false);
    ASSERT_TRUE(runUntil([&] { return panelOf(4) > 0; }));
    EXPECT_FALSE(messages.noticeShown());
    EXPECT_EQ(messages.notices.size(), 1);
    EXPECT_TRUE(messages.boxes.isEmpty());
}

// Back from the completed view the options are read again. When that read fails, the board
// keeps the options it had and the layout that goes with them: with the totals panel on, pages
// of five orders and panel 6 the totals, never five orders with an empty sixth panel.
TEST_F(BoardControllerTest, LeavingTheCompletedViewWithoutItsOptionsKeepsLayoutAndPagesTogether) {
    db::executeWrite(pos, u"insert into ss_option_kitchen (op_idx, op_kpc_name) values "
                          "('100', 'KITCHEN1')"_s);
    start();
    ASSERT_EQ(controller.state().orderPanelCount, 5);
    controller.switchView();
    settle();
    ASSERT_EQ(controller.state().orderPanelCount, 6);

    relay.setRefusing(true);
    relay.cut();
    controller.switchView();
    settle();
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].text.startsWith(u"[ERROR]키오스크 옵션 리딩실패"_s));
    EXPECT_FALSE(controller.state().completedView);
    EXPECT_EQ(controller.state().orderPanelCount, 5);
    EXPECT_TRUE(controller.layout().totalsPanel);
    EXPECT_EQ(controller.pageWindow().lastRow - controller.pageWindow().firstRow + 1, 5);
}

} // namespace
