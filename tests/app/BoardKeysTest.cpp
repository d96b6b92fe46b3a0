#include "app/U_OrderMain.h"
#include "board/BoardTexts.h"
#include "board/U_FrameGrid.h"
#include "BoardFixture.h"

#include "PosRows.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

// The board worked from keys against the real server: each keyed action as a cook presses it,
// the frame around the selected panel, the selection following its order across refreshes, and
// keys reaching the board only while it is in front.
namespace {

using namespace Qt::Literals::StringLiterals;
using board::BoardController;

const QString day = u"20261212"_s;

QString seq(int n) {
    return u"%1"_s.arg(n, 6, 10, QChar(u'0'));
}

class BoardKeysTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        keysOn = true;
    }

    // Three paid sales of two kitchen lines each, in this order on the board.
    void addSales() {
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
        for (int n = 1; n <= 3; ++n) {
            const QString time = u"2026-12-12 12:0%1:00"_s.arg(n);
            posrows::addPaidSale(pos, {.salYmd = day, .salSeq = seq(n), .updDt = time},
                                 u"R%1"_s.arg(n));
            for (int line = 1; line <= 2; ++line)
                posrows::addLine(pos, {.salYmd = day,
                                       .salSeq = seq(n),
                                       .seqNo = u"00%1"_s.arg(line),
                                       .prodCd = u"K%1"_s.arg(line),
                                       .name = u"메뉴%1"_s.arg(line),
                                       .orderNo = n,
                                       .updDt = time});
        }
        db::executeWrite(pos, u"update os_order set pay_sw = '1'"_s);
    }

    // The marks of a sale's lines, "seq_no:bill_no".
    QStringList marks(int n) {
        const db::ResultSet rows = db::firstRead(
            pos, u"select seq_no, bill_no from os_order where sal_seq = '%1' order by seq_no"_s.arg(
                     seq(n)));
        QStringList texts;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            texts.append(rows.field(r, u"seq_no").toString() + u':' +
                         rows.field(r, u"bill_no").toString());
        return texts;
    }

    QString header(int n) {
        return db::firstRead(pos,
                             u"select buff_sw from os_order_h where sal_seq = '%1'"_s.arg(seq(n)))
            .field(0, u"buff_sw")
            .toString();
    }

    const board::Selection& selection() { return board().controller().selection(); }
    board::TFrame1& panel(int n) { return *board().orderPanel(n); }
    void touch(int panelNumber, int row) {
        QTableView* grid = panel(panelNumber).DBGrid1;
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 0)).center());
    }
    // Every mark and header of the three sales.
    QString pos3() {
        QString all;
        for (int n = 1; n <= 3; ++n)
            all += header(n) + u'|' + marks(n).join(u',') + u' ';
        return all;
    }
    int highlightedRow(int panel) {
        const QModelIndexList rows =
            board().orderPanel(panel)->DBGrid1->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }
};

TEST_F(BoardKeysTest, EveryActionFromItsDefaultKey) {
    const struct {
        const char* name;
        QList<Qt::Key> keys;
        std::function<void()> check;
    } cases[] = {
        {"the first key only selects the first line of panel 1",
         {Qt::Key_5},
         [this] {
             EXPECT_EQ(selection().panel, 1);
             EXPECT_EQ(selection().row, 0);
             EXPECT_EQ(marks(1), (QStringList{u"001:"_s, u"002:"_s})) << "nothing marked";
         }},
        {"a panel key",
         {Qt::Key_F3},
         [this] {
             EXPECT_EQ(selection().panel, 3);
             EXPECT_EQ(selection().sale.salSeq, seq(3));
             EXPECT_EQ(highlightedRow(3), 0);
             EXPECT_EQ(board().selectionFrame()->geometry(),
                       control<QWidget>("PnlOrder3")->geometry());
             EXPECT_TRUE(board().selectionFrame()->isVisibleTo(&board()));
         }},
        {"next and previous order, stopping at the last order",
         {Qt::Key_2, Qt::Key_2, Qt::Key_2, Qt::Key_2, Qt::Key_1},
         [this] { EXPECT_EQ(selection().panel, 2); }},
        {"line down and up, within the order",
         {Qt::Key_F2, Qt::Key_4, Qt::Key_4, Qt::Key_4},
         [this] {
             EXPECT_EQ(selection().row, 1);
             EXPECT_EQ(selection().prodCd, u"K2"_s);
             EXPECT_EQ(highlightedRow(2), 1);
         }},
        {"done",
         {Qt::Key_F2, Qt::Key_4, Qt::Key_5},
         [this] {
             EXPECT_EQ(marks(2), (QStringList{u"001:"_s, u"002:2"_s}));
         }},
        {"cancel",
         {Qt::Key_F2, Qt::Key_F7},
         [this] {
             EXPECT_EQ(marks(2), (QStringList{u"001:1"_s, u"002:"_s}));
         }},
        {"delete the order, after its question",
         {Qt::Key_F2, Qt::Key_Delete},
         [this] {
             EXPECT_EQ(marks(2), (QStringList{u"001:3"_s, u"002:3"_s}));
             ASSERT_EQ(messages.boxes.size(), 1);
             EXPECT_TRUE(messages.boxes[0].question);
             messages.boxes.clear();
         }},
        {"complete the order",
         {Qt::Key_F2, Qt::Key_6},
         [this] {
             EXPECT_EQ(header(2), u"2"_s);
             EXPECT_EQ(header(1), u"0"_s);
         }},
        {"next and previous page",
         {Qt::Key_8, Qt::Key_8, Qt::Key_7},
         [this] { EXPECT_EQ(board().state().page, 2); }},
        {"the completed view",
         {Qt::Key_F9},
         [this] { EXPECT_TRUE(board().state().completedView); }},
        {"and back",
         {Qt::Key_F9, Qt::Key_F9},
         [this] { EXPECT_FALSE(board().state().completedView); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetBoard();
        addSales();
        startBoard();
        refresh();
        press(c.keys);
        c.check();
        EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    }
}

// The selection stays on its order when the order moves to another panel, and stays on its
// panel, with the order now there, when its order has left.
TEST_F(BoardKeysTest, TheSelectionFollowsItsOrderAcrossRefreshes) {
    addSales();
    startBoard();
    refresh();
    press({Qt::Key_F2, Qt::Key_4});
    ASSERT_EQ(selection().sale.salSeq, seq(2));

    db::executeWrite(pos,
                     u"update os_order_h set buff_sw = '2' where sal_seq = '%1'"_s.arg(seq(1)));
    refresh();
    EXPECT_EQ(selection().panel, 1);
    EXPECT_EQ(selection().sale.salSeq, seq(2));
    EXPECT_EQ(selection().row, 1) << "the same line";
    EXPECT_EQ(highlightedRow(1), 1);
    EXPECT_EQ(board().selectionFrame()->geometry(), control<QWidget>("PnlOrder1")->geometry());

    press({Qt::Key_6}); // complete it: the order now in panel 1 is selected
    EXPECT_EQ(header(2), u"2"_s);
    EXPECT_EQ(selection().panel, 1);
    EXPECT_EQ(selection().sale.salSeq, seq(3));

    // A touch moves the key selection too.
    QTableView* grid = board().orderPanel(1)->DBGrid1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(selection().row, 1);
    press({Qt::Key_5});
    EXPECT_EQ(marks(3), (QStringList{u"001:"_s, u"002:2"_s}));
}

TEST_F(BoardKeysTest, KeysActOnTheWindowInFrontOnly) {
    addSales();
    startBoard();
    refresh();
    QDialog front(&board());
    front.show();
    ASSERT_TRUE(runUntil([&] { return QApplication::activeWindow() == &front; }));
    press({Qt::Key_F3});
    EXPECT_EQ(selection().panel, 0);
    EXPECT_FALSE(board().selectionFrame()->isVisibleTo(&board()));

    // In front again: the recall key answers, with nothing to take back.
    QSignalSpy recall(&board().controller(), &BoardController::recallAsked);
    front.close();
    board().activateWindow();
    press({Qt::Key_0});
    EXPECT_EQ(recall.count(), 0);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, board::texts::recallNone.toString());
}

// A panel's own 완료, 취소 and 삭제 act only on a line touched on that panel during the touch
// pause now running: never on a line touched on another panel, never on a selection made by
// keys, never once the pause is over.
TEST_F(BoardKeysTest, APanelsOwnKeysActOnlyOnALineTouchedThere) {
    const QString untouched = u"0|001:,002: 0|001:,002: 0|001:,002: "_s;
    const struct {
        const char* what;
        std::function<void()> before;
        int panel;
        const char* button;
        QString after;
    } cases[] = {
        {"F1, then panel 3's 삭제", [this] { press({Qt::Key_F1}); }, 3, "btnDelete", untouched},
        {"F1, then panel 1's 삭제", [this] { press({Qt::Key_F1}); }, 1, "btnDelete", untouched},
        {"a touch on panel 1, then panel 3's 삭제", [this] { touch(1, 0); }, 3, "btnDelete",
         untouched},
        {"a touch on panel 1, then panel 2's 완료", [this] { touch(1, 1); }, 2, "btnOK", untouched},
        {"a touch on panel 1 after its pause, then its 취소",
         [this] {
             touch(1, 0);
             board().controller().touchPauseEnded();
         },
         1, "btnCancel", untouched},
        {"a touch on panel 1, then its 완료", [this] { touch(1, 1); }, 1, "btnOK",
         u"0|001:,002:2 0|001:,002: 0|001:,002: "_s},
        {"F1, then a touch on panel 2, then its 삭제",
         [this] {
             press({Qt::Key_F1});
             touch(2, 0);
         },
         2, "btnDelete", u"0|001:,002: 2|001:3,002:3 0|001:,002: "_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetBoard();
        addSales();
        startBoard();
        refresh();
        c.before();
        board().orderPanel(c.panel)->findChild<QPushButton*>(QLatin1StringView(c.button))->click();
        settleGateway();
        EXPECT_EQ(pos3(), c.after);
        EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    }
}

// Until the store switches the keys on, a digit typed for the pager acts on no order; with the
// keys on, the call box takes digits once touched.
TEST_F(BoardKeysTest, DigitsActOnNoOrderUntilTheKeysAreSwitchedOn) {
    keysOn = false;
    addSales();
    startBoard();
    refresh();
    const QString before = pos3();
    press({Qt::Key_5, Qt::Key_6, Qt::Key_F1, Qt::Key_5, Qt::Key_6, Qt::Key_Delete, Qt::Key_0});
    touch(1, 0);
    press({Qt::Key_5, Qt::Key_6});
    EXPECT_EQ(pos3(), before);
    EXPECT_EQ(selection().row, 0) << "the touch alone selected";
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(config().contains("[KEYS]\r\nENABLED=0")) << config().toStdString();

    resetBoard();
    keysOn = true;
    addSales();
    startBoard();
    refresh();
    auto* callBox = control<QLineEdit>("edBellNo");
    QTest::mouseClick(callBox, Qt::LeftButton);
    press({Qt::Key_5, Qt::Key_6});
    EXPECT_EQ(callBox->text(), u"56"_s);
    EXPECT_EQ(pos3(), before);
}

// The delete key asks first, naming the order; the delete acts on the sale selected at the
// press, whatever the keys select while the question is up, and only on OK.
TEST_F(BoardKeysTest, TheDeleteKeyAsksAndDeletesTheOrderSelectedAtThePress) {
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        resetBoard();
        addSales();
        startBoard();
        refresh();
        messages.holdQuestions = true;
        press({Qt::Key_F2, Qt::Key_Delete});
        ASSERT_EQ(messages.boxes.size(), 1);
        EXPECT_TRUE(messages.boxes[0].question);
        EXPECT_EQ(messages.boxes[0].text, u"주문 [ 2 ]\r\n삭제 처리 하시겠습니까?"_s);
        press({Qt::Key_F3});
        refresh();
        messages.answerHeld(ok);
        settleGateway();
        EXPECT_EQ(pos3(), ok ? u"0|001:,002: 2|001:3,002:3 0|001:,002: "_s
                             : u"0|001:,002: 0|001:,002: 0|001:,002: "_s);
        messages.holdQuestions = false;
    }
}

// Every panel of the completed view shows the completed view's picture, also the panel that
// was selected when the view came; panel 6 keeps the totals' picture when the totals come while
// it is selected.
TEST_F(BoardKeysTest, EveryPanelShowsThePictureOfItsView) {
    addSales();
    for (int n = 4; n <= 6; ++n) {
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = seq(n)}, u"R%1"_s.arg(n));
        posrows::addLine(pos, {.salYmd = day,
                               .salSeq = seq(n),
                               .seqNo = u"001"_s,
                               .prodCd = u"K1"_s,
                               .name = u"메뉴"_s,
                               .orderNo = n,
                               .updDt = u"2026-12-12 12:10:00"_s});
    }
    db::executeWrite(pos, u"update os_order set pay_sw = '1'"_s);
    startBoard();
    refresh();
    const app::SkinImages& skin = board().skinImages();
    ASSERT_FALSE(skin.frameType2.isNull());
    press({Qt::Key_F6});
    ASSERT_EQ(panel(6).picture(), skin.frameBase1);
    db::executeWrite(pos, u"insert into ss_option_kitchen (op_idx, op_kpc_name) values "
                          "('100', '%1')"_s.arg(stationName));
    loadOptions();
    refresh();
    EXPECT_EQ(panel(6).picture(), skin.frameType1) << "the totals panel";
    EXPECT_EQ(selection().panel, 5);

    press({Qt::Key_F1, Qt::Key_F9});
    refresh();
    ASSERT_TRUE(board().state().completedView);
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(panel(n).picture(), skin.frameType2) << "panel " << n;
}

} // namespace
