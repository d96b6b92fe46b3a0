/*
 * Drives the board's keys against the real server. Each test seeds the POS tables with posrows,
 * starts the board, runs a refresh, and then clicks grid cells and panel keys. It checks the
 * os_order marks read back from the database, the history table, the two timers, the highlight and
 * the recorded boxes. Selecting a line pauses the data timer and starts the wait timer, and an
 * action clears the selection and resumes the data timer.
 */
#include "board/U_FrameGrid.h"
#include "BoardFixture.h"
#include "orders/OrderTexts.h"
#include "platform/ClickableLabel.h"
#include "platform/FlatButton.h"
#include "platform/MessageBoxes.h"

#include "PosRows.h"
#include "QtPrinters.h"
#include "RefusingTrigger.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

// The board's keys against the real server: selecting a line, the item keys, completing an
// order, the completed-orders view and the totals panel, wired as a cook uses them.
namespace {

using namespace Qt::Literals::StringLiterals;

// The business date given to every sale.
const QString day = u"20261212"_s;

class OrderProcessingTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        // Every test starts with table 0001.
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
    }

    // A paid sale with two kitchen lines, the n-th of the day.
    void addSale(int n) {
        // The sale number is padded to six digits, so 1 becomes "000001", the number that
        // selectedSale reports.
        const QString salSeq = u"%1"_s.arg(n, 6, 10, QChar(u'0'));
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = salSeq}, u"R%1"_s.arg(n));
        // Line k has product Kk and quantity k; both lines carry order number n.
        for (int line = 1; line <= 2; ++line)
            posrows::addLine(pos, {.salYmd = day,
                                   .salSeq = salSeq,
                                   .seqNo = u"00%1"_s.arg(line),
                                   .prodCd = u"K%1"_s.arg(line),
                                   .name = u"메뉴%1"_s.arg(line),
                                   .qty = line,
                                   .orderNo = n,
                                   .updDt = u"2026-12-12 12:00:00"_s});
        // This update has no condition, so every os_order row is set paid, including the lines of
        // earlier sales.
        db::executeWrite(pos, u"update os_order set pay_sw = '1'"_s); // paid
    }

    // Panels are numbered from 1; panel 6 is the totals panel when option 100 is on.
    board::TFrame1& panel(int n) { return *board().orderPanel(n); }
    QString status() { return control<QLabel>("EdMsg")->text(); }

    // The marks of a sale's lines, "seq_no:bill_no".
    QStringList marks(int n) {
        // An empty bill_no gives, for example, "001:", while a line marked by the done key gives
        // "002:2".
        const db::ResultSet rows =
            db::firstRead(pos, u"select seq_no, bill_no from os_order where sal_seq = '%1' "
                               "order by seq_no"_s.arg(n, 6, 10, QChar(u'0')));
        QStringList texts;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            texts.append(rows.field(r, u"seq_no").toString() + u':' +
                         rows.field(r, u"bill_no").toString());
        return texts;
    }

    void touch(int panelNumber, int row) {
        QTableView* grid = panel(panelNumber).DBGrid1;
        // The click lands on the centre of the row's first cell.
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    bool anyHighlight() {
        // Panels 1 to 6 are checked, the totals panel included.
        for (int n = 1; n <= 6; ++n) {
            if (panel(n).DBGrid1->selectionModel()->hasSelection())
                return true;
        }
        return false;
    }
};

TEST_F(OrderProcessingTest, ATouchSelectsALineAndTheDoneKeyMarksIt) {
    addSale(1);
    addSale(2);
    startBoard();
    refresh();
    ASSERT_EQ(panel(2).EdBillNo->text(), u"R2"_s);

    touch(1, 0);
    // The second touch moves the highlight. Selecting stops the data timer and starts the wait
    // timer.
    touch(2, 1); // the highlight moves to panel 2
    EXPECT_EQ(status(), orders::texts::scanPaused.toString());
    EXPECT_FALSE(board().timerData()->isActive());
    EXPECT_TRUE(board().timerWait()->isActive());
    EXPECT_EQ(board().selectedPanel(), 2);
    // The selected panel draws frameBase1 and the others draw frameBase0.
    EXPECT_EQ(panel(2).picture(), board().skinImages().frameBase1);
    EXPECT_EQ(panel(1).picture(), board().skinImages().frameBase0);

    panel(2).btnOK->click();
    settle();
    EXPECT_EQ(marks(2), (QStringList{u"001:"_s, u"002:2"_s}));
    EXPECT_EQ(panel(2).lines().fieldText(1, u"Check_Type"), u"완료"_s);
    EXPECT_FALSE(anyHighlight()) << "no row may look selected once the selection is gone";
    EXPECT_TRUE(board().timerData()->isActive());
    EXPECT_FALSE(board().timerWait()->isActive());
    EXPECT_TRUE(board().selectedSale().isEmpty());

    // Without a selection the keys do nothing and say nothing.
    panel(2).btnDelete->click();
    settle();
    EXPECT_EQ(marks(2), (QStringList{u"001:"_s, u"002:2"_s}));
    EXPECT_TRUE(messages.boxes.isEmpty());
}

TEST_F(OrderProcessingTest, AFailedActionSaysSoWritesNothingAndKeepsTheSelection) {
    addSale(1);
    startBoard();
    refresh();
    {
        // While this object lives, updates of os_order_h fail, so the delete key below fails.
        const RefusingTrigger refused(pos, u"os_order_h"_s, u"before update"_s);
        touch(1, 0);
        panel(1).btnDelete->click();
        settle();
    }
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_TRUE(messages.boxes[0].text.startsWith(u"[ERROR] 삭제 "_s));
    EXPECT_EQ(marks(1), (QStringList{u"001:"_s, u"002:"_s}));
    // The failed action leaves the selection on sale "000001".
    EXPECT_EQ(board().selectedSale(), u"000001"_s);
    EXPECT_FALSE(board().timerData()->isActive()) << "the refresh stays paused";
}

// The POS deletes a sale's header while its panel is still shown: every key on it tells the cook
// that the order is no longer there, changes nothing and refreshes.
TEST_F(OrderProcessingTest, AKeyOnASaleWhoseHeaderIsGoneSaysSoAndChangesNothing) {
    // CompleteWhileStopped presses the stop key instead of touching, because a touch selects
    // nothing while stopped.
    enum class Key { Done, Cancel, Delete, Complete, CompleteWhileStopped };
    for (const Key key :
         {Key::Done, Key::Cancel, Key::Delete, Key::Complete, Key::CompleteWhileStopped}) {
        SCOPED_TRACE(static_cast<int>(key));
        // The board and rows are reset for each key so that the cases share nothing.
        resetBoard();
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
        addSale(1);
        addSale(2);
        startBoard();
        refresh();
        ASSERT_EQ(panel(1).EdBillNo->text(), u"R1"_s);
        if (key == Key::CompleteWhileStopped)
            board().findChild<QPushButton*>(u"btnStop"_s)->click();
        else
            touch(1, 0);
        // The header is removed after panel 1 already shows sale 1.
        db::executeWrite(pos, u"delete from os_order_h where sal_seq = '000001'"_s);

        // Complete and CompleteWhileStopped both press btnAllOK.
        platform::FlatButton* button = key == Key::Done     ? panel(1).btnOK
                                       : key == Key::Cancel ? panel(1).btnCancel
                                       : key == Key::Delete ? panel(1).btnDelete
                                                            : panel(1).btnAllOK;
        button->click();
        settleGateway();
        // Exactly one message, orderGone, and no row or history entry is written.
        ASSERT_EQ(messages.texts(), QStringList{orders::texts::orderGone.toString()});
        EXPECT_EQ(marks(1), (QStringList{u"001:"_s, u"002:"_s}));
        EXPECT_EQ(marks(2), (QStringList{u"001:"_s, u"002:"_s}));
        const db::ResultSet history =
            db::firstRead(pos, u"select count(*) n from os_order_kitchen_history"_s);
        EXPECT_EQ(history.field(0, u"n").toString(), u"0"_s);
        // After the refresh panel 1 shows R2: sale 1's lines are still there, but its headerless
        // sale is no longer shown.
        settle();
        EXPECT_EQ(panel(1).EdBillNo->text(), u"R2"_s) << "the board refreshed";
    }
}

// A sale's number may hold any character: the keys and the completion on its panel act on that
// sale alone, never on another whose number is a part of it (9 for "9,99").
TEST_F(OrderProcessingTest, TheKeysOfAPanelActOnItsOwnSaleWhateverItsNumberHolds) {
    // Works like addSale, but with a free-form sale number and receipt, and the default quantity.
    const auto addKeyedSale = [this](const QString& salSeq, const QString& receipt) {
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = salSeq}, receipt);
        for (int line = 1; line <= 2; ++line)
            posrows::addLine(pos, {.salYmd = day,
                                   .salSeq = salSeq,
                                   .seqNo = u"00%1"_s.arg(line),
                                   .prodCd = u"K%1"_s.arg(line),
                                   .name = u"메뉴%1"_s.arg(line),
                                   .orderNo = 1,
                                   .updDt = u"2026-12-12 12:00:00"_s});
        db::executeWrite(pos, u"update os_order set pay_sw = '1'"_s);
    };
    // "header:marks" of every sale, by number.
    const auto posState = [this] {
        // Each line gives "sal_seq buff_sw:bill_no", joined on date and number and sorted by
        // number and line.
        const db::ResultSet rows = db::firstRead(
            pos, u"select h.sal_seq, h.buff_sw, o.seq_no, o.bill_no from os_order_h h join "
                 "os_order o on o.sal_ymd = h.sal_ymd and o.sal_seq = h.sal_seq order by "
                 "h.sal_seq, o.seq_no"_s);
        QStringList texts;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            texts.append(rows.field(r, u"sal_seq").toString() + u' ' +
                         rows.field(r, u"buff_sw").toString() + u':' +
                         rows.field(r, u"bill_no").toString());
        return texts;
    };
    const struct {
        QString salSeq;
        bool withNine; // a sale numbered 9 beside it
    } cases[] = {{u"9,99"_s, true}, {u"9,99"_s, false}, {u"9'1"_s, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.salSeq.toStdString() + (c.withNine ? " beside 9" : " alone"));
        resetBoard();
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
        addKeyedSale(c.salSeq, u"R-ODD"_s);
        if (c.withNine)
            addKeyedSale(u"9"_s, u"R-NINE"_s);
        startBoard();
        refresh();
        // The panel that shows the odd sale is found by its receipt, so its position among the
        // panels does not matter.
        int odd = 0;
        for (int n = 1; n <= 2; ++n) {
            if (panel(n).EdBillNo->text() == u"R-ODD"_s)
                odd = n;
        }
        ASSERT_NE(odd, 0);

        touch(odd, 1);
        panel(odd).btnOK->click();
        settle();
        QStringList expected{c.salSeq + u" 0:"_s, c.salSeq + u" 0:2"_s};
        if (c.withNine)
            expected += {u"9 0:"_s, u"9 0:"_s};
        expected.sort();
        EXPECT_EQ(posState(), expected);

        panel(odd).btnAllOK->click();
        settleGateway();
        // Completion sets buff_sw 2 on the header and mark 4 on both lines, and leaves sale 9
        // untouched.
        expected = QStringList{c.salSeq + u" 2:4"_s, c.salSeq + u" 2:4"_s};
        if (c.withNine)
            expected += {u"9 0:"_s, u"9 0:"_s};
        expected.sort();
        EXPECT_EQ(posState(), expected);
        const db::ResultSet history =
            db::firstRead(pos, u"select distinct sal_seq from os_order_kitchen_history"_s);
        // The history holds rows of the odd sale alone.
        ASSERT_EQ(history.rowCount(), 1);
        EXPECT_EQ(history.field(0, u"sal_seq").toString(), c.salSeq);
        EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    }
}

TEST_F(OrderProcessingTest, WhileStoppedATouchSelectsNothingAndTheBoardStaysStopped) {
    addSale(1);
    startBoard();
    refresh();
    // While stopped, a touch leaves no highlight and selects no panel.
    control<QPushButton>("btnStop")->click();
    touch(1, 0);
    EXPECT_FALSE(anyHighlight());
    EXPECT_EQ(board().selectedPanel(), 0);
    panel(1).btnDelete->click();
    // Delete without a selection changes nothing.
    EXPECT_EQ(marks(1), (QStringList{u"001:"_s, u"002:"_s}));

    // A completion refreshes once and leaves the board stopped.
    panel(1).btnAllOK->click();
    settle();
    EXPECT_EQ(marks(1), (QStringList{u"001:4"_s, u"002:4"_s}));
    EXPECT_EQ(panel(1).EdBillNo->text(), u"대기중"_s);
    EXPECT_FALSE(board().timerData()->isActive());
}

TEST_F(OrderProcessingTest, ACompletedOrderShowsInTheCompletedViewAndTheViewSwitchesBack) {
    // Option 100 for this station gives five order panels, and the sixth panel shows totals.
    db::executeWrite(pos, u"insert into ss_option_kitchen (op_idx, op_kpc_name) values "
                          "('100', '%1')"_s.arg(stationName));
    addSale(1);
    addSale(2);
    startBoard();
    refresh();
    ASSERT_EQ(board().state().orderPanelCount, 5);
    // The totals panel: per product the portions still to make.
    ASSERT_TRUE(runUntil([this] { return panel(6).lines().rowCount() == 2; }));
    EXPECT_EQ(panel(6).lines().fieldText(0, u"KIC_SEND_NM"), u"메뉴2"_s);
    // Each of the two sales has quantity 2 of K2, so 2 + 2 = 4.
    EXPECT_EQ(panel(6).lines().fieldText(0, u"QTY"), u"4"_s);

    panel(1).btnAllOK->click();
    settle();
    // With sale 1 completed, panel 1 moves on to sale 2.
    EXPECT_EQ(panel(1).EdBillNo->text(), u"R2"_s);

    // The finish key switches to the completed view. It has six order panels, shows R1, and uses a
    // state column for completion time and tall grids; the data timer is off.
    control<QPushButton>("btnFinish")->click();
    settle();
    EXPECT_EQ(control<QLabel>("lbTitle")->text(), u"완 료 내 역"_s);
    EXPECT_EQ(board().state().orderPanelCount, 6);
    EXPECT_EQ(panel(1).EdBillNo->text(), u"R1"_s);
    EXPECT_EQ(panel(1).lines().columns().at(board::StateColumn).title, u"완료시간"_s);
    EXPECT_EQ(panel(1).DBGrid1->height(), board::TFrame1::tallGridHeight);
    EXPECT_TRUE(panel(1).btnAllOK->isHidden());
    EXPECT_TRUE(panel(6).btnAllOK->isHidden());
    EXPECT_FALSE(panel(6).EdBillNo->isHidden());
    EXPECT_FALSE(board().timerData()->isActive());
    // The keys do nothing here.
    panel(1).btnAllOK->click();
    control<QPushButton>("btnStop")->click();
    EXPECT_EQ(control<QPushButton>("btnStop")->text(), u"스캔"_s);

    control<QPushButton>("btnFinish")->click();
    settle();
    EXPECT_EQ(control<QLabel>("lbTitle")->text(), u"주 문 현 황"_s);
    EXPECT_EQ(board().state().orderPanelCount, 5);
    EXPECT_EQ(panel(6).Label1->text(), u"주문합계 내역"_s);
    EXPECT_EQ(panel(1).EdBillNo->text(), u"R2"_s);
    EXPECT_FALSE(panel(1).btnAllOK->isHidden());
    EXPECT_EQ(panel(1).DBGrid1->height(), board::TFrame1::boardGridHeight);
    EXPECT_TRUE(board().timerData()->isActive());
    EXPECT_EQ(control<QPushButton>("btnStop")->text(), u"정지"_s);
}

// A box that an action opens stops nothing: with the box of a failed history write up, the
// refresh goes on behind it, the clock moves and the panels show what the POS holds.
TEST_F(OrderProcessingTest, TheBoardGoesOnBehindABoxOfAnAction) {
    // Real message boxes, parented to the board, replace the recording sink, so that a box
    // actually stays open.
    platform::QtMessageSink realBoxes;
    boxes = &realBoxes;
    addSale(1);
    addSale(2);
    startBoard();
    realBoxes.setParent(&board());
    refresh();
    // Returns the first visible QMessageBox among the top-level windows, or nullptr.
    const auto openBox = []() -> QMessageBox* {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
                return box;
        return nullptr;
    };
    // A box that waited would hold the test inside the completion's answer: it is closed after
    // a while, so that such a test fails instead of hanging.
    QTimer::singleShot(8000, &board(), [&] {
        if (QMessageBox* box = openBox())
            box->done(QMessageBox::Ok);
    });
    // The history insert fails, so the completion opens its error box after the order has been
    // marked.
    RefusingTrigger refusing(pos, u"os_order_kitchen_history"_s, u"before insert"_s);
    panel(1).btnAllOK->click();
    QMessageBox* box = nullptr;
    ASSERT_TRUE(runUntil([&] { return (box = openBox()) != nullptr; }, 5000));
    EXPECT_TRUE(box->text().startsWith(u"[ERROR] 완료내역저장오류"_s)) << box->text().toStdString();
    // The marks were written before the failing history write.
    EXPECT_EQ(marks(1), (QStringList{u"001:4"_s, u"002:4"_s})) << "the order was completed";
    EXPECT_TRUE(runUntil([&] { return panel(1).EdBillNo->text() == u"R2"_s; }, 3000))
        << "the panels show what the POS holds";
    // The clock label must change within 3 seconds while the box is up, which shows the data timer
    // still ticks.
    const QString time = control<QLabel>("TimeLabel")->text();
    EXPECT_TRUE(runUntil([&] { return control<QLabel>("TimeLabel")->text() != time; }, 3000))
        << "the clock stood still";
    EXPECT_EQ(openBox(), box) << "the box is still up";
    // Closing the box here leaves nothing for the 8-second closer to find.
    box->done(QMessageBox::Ok);
}

} // namespace
