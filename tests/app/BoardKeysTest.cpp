#include "app/U_OrderMain.h"
#include "board/BoardTexts.h"
#include "board/U_FrameGrid.h"
#include "BoardFixture.h"

#include "PosRows.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QItemSelectionModel>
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
    void SetUp() override { BoardFixture::SetUp(); }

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

    void press(const QList<Qt::Key>& keys) {
        for (Qt::Key key : keys) {
            QTest::keyClick(&board(), key);
            settleGateway();
        }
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
        {"delete the order",
         {Qt::Key_F2, Qt::Key_Delete},
         [this] {
             EXPECT_EQ(marks(2), (QStringList{u"001:3"_s, u"002:3"_s}));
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
    QTest::keyClick(&front, Qt::Key_F3);
    settleGateway();
    EXPECT_EQ(selection().panel, 0);
    EXPECT_FALSE(board().selectionFrame()->isVisibleTo(&board()));

    // In front again: the recall key answers, with nothing to take back.
    QSignalSpy recall(&board().controller(), &BoardController::recallAsked);
    front.close();
    press({Qt::Key_0});
    EXPECT_EQ(recall.count(), 0);
    ASSERT_EQ(messages.boxes.size(), 1);
    EXPECT_EQ(messages.boxes[0].text, board::texts::recallNone.toString());
}

} // namespace
