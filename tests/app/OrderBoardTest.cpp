/*
 * Tests the board window against a real test server: the six order panels' layout, how a refresh
 * fills the panels in sale order, paging, the scan switch with its data and wait timers, the
 * completed view's choice of list, the new-order sound, and a failed refresh. The fixture adds one
 * table, and each test adds paid sales with one kitchen line each; finishSale marks a sale's
 * header so that it leaves the waiting panels. billTexts and receipts compare what the six panels
 * show with the expected receipts, padding the rest with 대기중. Tests start the board, then refresh
 * or click; clicking settles pending events before any check.
 */
#include "board/OrderLineDelegate.h"
#include "board/U_FrameGrid.h"
#include "BoardFixture.h"
#include "platform/ClickableLabel.h"
#include "platform/FlatButton.h"

#include "posindex/RecommendedIndexes.h"
#include "posindex/StartupCheck.h"
#include "PosRows.h"
#include "QtPrinters.h"
#include "SchemaChange.h"
#include "TcpRelay.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

// The board window's panels, paging and refresh cycle against the real server.
namespace {

using namespace Qt::Literals::StringLiterals;

const QString day = u"20261212"_s; // the fixture's business day

// Zero-pads to the six-digit sale number text, e.g. 7 gives "000007".
QString seq(int n) {
    return u"%1"_s.arg(n, 6, 10, QChar(u'0'));
}

class OrderBoardTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
    }

    // A paid sale with one kitchen line, the n-th of the day.
    void addSale(int n, const QString& name = u"김치찌개"_s) {
        // The minute is n padded to two digits, so sale 8 is updated at "12:08:00"; its receipt is
        // "R8", the text receipts() expects.
        posrows::addPaidSale(pos,
                             {.salYmd = day,
                              .salSeq = seq(n),
                              .updDt = u"2026-12-12 12:%1:00"_s.arg(n, 2, 10, QChar(u'0'))},
                             u"R%1"_s.arg(n));
        posrows::addLine(pos, {.salYmd = day,
                               .salSeq = seq(n),
                               .seqNo = u"001"_s,
                               .prodCd = u"K001"_s,
                               .name = name,
                               .orderNo = n});
    }

    // The tests treat a header whose buff_sw is '2' as finished; the next refresh no longer shows
    // that sale in the waiting panels.
    void finishSale(int n) {
        db::executeWrite(pos,
                         u"update os_order_h set buff_sw = '2' where sal_seq = '%1'"_s.arg(seq(n)));
    }

    board::TFrame1& panel(int n) { return *board().orderPanel(n); }

    // What the six panels show: receipt texts, "대기중" for empty ones.
    QStringList billTexts() {
        QStringList texts;
        for (int n = 1; n <= 6; ++n)
            texts.append(panel(n).EdBillNo->text());
        return texts;
    }

    // For example {6, 7, 8} gives R6, R7 and R8, followed by three 대기중.
    QStringList receipts(std::initializer_list<int> sales) {
        QStringList texts;
        for (int n : sales)
            texts.append(u"R%1"_s.arg(n));
        while (texts.size() < 6)
            texts.append(u"대기중"_s);
        return texts;
    }

    QString status() { return control<QLabel>("EdMsg")->text(); }
    QColor statusColour() {
        return control<QLabel>("EdMsg")->palette().color(QPalette::WindowText);
    }
    QString stopCaption() { return control<QPushButton>("btnStop")->text(); }

    // Settles after the click so that the slot's effects, including any refresh it starts, are in
    // place before the checks.
    void click(const char* name) {
        control<QPushButton>(name)->click();
        settle();
    }
};

TEST_F(OrderBoardTest, SixPanelsTileTheBoardBetweenTheBars) {
    startBoard();
    // Three panels of 341 by 320 per row, at x 0, 341 and 682; the two rows start at y 71 and 391.
    const QRect hosts[] = {{0, 71, 341, 320},  {341, 71, 341, 320},  {682, 71, 341, 320},
                           {0, 391, 341, 320}, {341, 391, 341, 320}, {682, 391, 341, 320}};
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        auto* host = control<QWidget>(u"PnlOrder%1"_s.arg(n).toLatin1().constData());
        ASSERT_NE(host, nullptr);
        EXPECT_EQ(host->geometry(), hosts[n - 1]);
        board::TFrame1& frame = panel(n);
        EXPECT_EQ(frame.parentWidget(), host);
        EXPECT_EQ(frame.geometry(), QRect(0, 0, 341, 320));
        // Each panel's grid and all-done button carry its panel number as their tag.
        EXPECT_EQ(frame.DBGrid1->property("tag").toInt(), n);
        EXPECT_EQ(frame.btnAllOK->tag(), n);
        EXPECT_EQ(frame.EdBillNo->text(), u"대기중"_s);
        EXPECT_EQ(frame.Label1->text(), u"주문번호"_s);
        EXPECT_EQ(frame.Label2->text(), u"영수증"_s);
    }

    board::TFrame1& frame = panel(1);
    const struct {
        QWidget* control;
        QRect bounds;
    } controls[] = {
        // The number and receipt boxes leave the header's right end to the order's age.
        {frame.EdOrderNo, {79, 6, 40, 20}},    {frame.EdBillNo, {182, 6, 115, 20}},
        {frame.AgeLabel, {298, 4, 41, 24}},    {frame.DBGrid1, {1, 32, 339, 244}},
        {frame.btnOK, {9, 280, 72, 31}},       {frame.btnCancel, {92, 280, 72, 31}},
        {frame.btnDelete, {177, 280, 72, 31}}, {frame.btnAllOK, {262, 280, 72, 31}},
    };
    for (const auto& c : controls)
        EXPECT_EQ(c.control->geometry(), c.bounds) << c.control->objectName().toStdString();
    // These tags match the marks the tests find in bill_no: done writes 2, cancel 1 and delete 3.
    EXPECT_EQ(frame.btnOK->tag(), 2);
    EXPECT_EQ(frame.btnCancel->tag(), 1);
    EXPECT_EQ(frame.btnDelete->tag(), 3);

    QStringList titles;
    QList<int> widths;
    for (int column = 0; column < board::GridColumnCount; ++column) {
        titles.append(frame.lines().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        // A hidden column counts as width 0, so the expected list shows that the last two columns
        // are hidden.
        widths.append(frame.DBGrid1->isColumnHidden(column) ? 0
                                                            : frame.DBGrid1->columnWidth(column));
    }
    EXPECT_EQ(titles.mid(0, 5),
              (QStringList{u"메뉴"_s, u"수량"_s, u"주문시간"_s, u"구분"_s, u"전달사항"_s}));
    EXPECT_EQ(widths, (QList<int>{120, 32, 70, 40, 140, 0, 0}));
    // In this prepaid store the table sale column has no field; the postpaid test below binds it
    // to Tbl_Sal_Seq.
    EXPECT_EQ(frame.lines().columns().at(board::ProdCdColumn).field, u"PROD_CD"_s);
    EXPECT_TRUE(frame.lines().columns().at(board::TblSalSeqColumn).field.isEmpty());
}

TEST_F(OrderBoardTest, APostpaidStoreNamesTablesAndKeepsTheBatch) {
    // "1" starts a postpaid store, whose panels name a table instead of a receipt.
    startBoard("1");
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(panel(n).Label2->text(), u"테이블"_s);
        EXPECT_EQ(panel(n).lines().columns().at(board::TblSalSeqColumn).field, u"Tbl_Sal_Seq"_s);
    }
}

TEST_F(OrderBoardTest, ARefreshFillsPanelsInOrderAndEmptiesTheRest) {
    startBoard();
    addSale(1, u"김치찌개"_s);
    addSale(2, u"떡볶이"_s);
    refresh();
    EXPECT_EQ(billTexts(), receipts({1, 2}));
    // A panel's key is the sale's business day and sale number.
    EXPECT_EQ(panel(1).orderKey(), (orders::SaleKey{u"20261212"_s, u"000001"_s}));
    EXPECT_EQ(panel(2).EdOrderNo->text(), u"2"_s);
    EXPECT_EQ(panel(2).lines().rowCount(), 1);
    EXPECT_EQ(panel(2).lines().data(panel(2).lines().index(0, board::MenuColumn), Qt::DisplayRole),
              u"떡볶이"_s);

    // The first sale is finished elsewhere: the second moves up, its old panel empties.
    finishSale(1);
    refresh();
    EXPECT_EQ(billTexts(), receipts({2}));
    EXPECT_EQ(panel(1).orderKey(), (orders::SaleKey{u"20261212"_s, u"000002"_s}));
    // An emptied panel has no order key.
    EXPECT_FALSE(panel(2).orderKey());
    EXPECT_TRUE(panel(2).EdOrderNo->text().isEmpty());
    EXPECT_EQ(panel(2).lines().rowCount(), 0);
}

// A quantity of four digits or more is shown whole, in narrower or smaller letters where needed,
// and one that nothing fits as the overflow mark: never its middle digits.
TEST_F(OrderBoardTest, AQuantityIsShownWholeOrAsTheOverflowMark) {
    const struct {
        int qty;
        QString shown;
    } cases[] = {{7, u"7"_s},
                 {1000, u"1000"_s},
                 {-12345, u"-12345"_s},
                 {2147483647, board::quantityOverflow.toString()}};
    // One sale with four lines, one for each case's quantity, so row i holds cases[i].
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = seq(1)}, u"R1"_s);
    for (int line = 0; line < 4; ++line)
        posrows::addLine(pos, {.salYmd = day,
                               .salSeq = seq(1),
                               .seqNo = u"00%1"_s.arg(line + 1),
                               .prodCd = u"K%1"_s.arg(line + 1),
                               .name = u"메뉴"_s,
                               .qty = cases[line].qty,
                               .orderNo = 1});
    startBoard();
    refresh();
    QTableView* grid = panel(1).DBGrid1;
    ASSERT_EQ(grid->model()->rowCount(), 4);
    const QImage shot = grid->viewport()->grab().toImage();
    for (int row = 0; row < 4; ++row) {
        const QModelIndex cell = grid->model()->index(row, board::QtyColumn);
        const QString text = cell.data().toString();
        SCOPED_TRACE(text.toStdString());
        const QRect rect = grid->visualRect(cell);
        // The room is the cell width less 3 px on each side, the same margins as the inner
        // rectangle drawn below.
        const int room = rect.width() - 6;
        // The largest int is the case for which no font fits, so only the overflow mark is
        // expected.
        const board::FittedQuantity fitted = board::fitQuantity(text, grid->font(), room);
        EXPECT_EQ(fitted.text, cases[row].shown);
        EXPECT_LE(QFontMetrics(fitted.font).horizontalAdvance(fitted.text), room);
        // What the cell shows is that text in that font, whole: the same text drawn alone,
        // without a clip, gives the same pixels.
        const QRect inner = rect.adjusted(3, 0, -3, 0);
        QImage whole(shot.size(), shot.format());
        whole.fill(Qt::white);
        QPainter painter(&whole);
        painter.setFont(fitted.font);
        painter.setPen(Qt::black);
        painter.drawText(inner, Qt::AlignCenter | Qt::TextDontClip, fitted.text);
        painter.end();
        // A clipped text or a different font in the grid would differ from this unclipped drawing.
        EXPECT_EQ(shot.copy(inner), whole.copy(inner));
    }
}

TEST_F(OrderBoardTest, AnUnchangedRefreshLeavesEveryPanelModelAlone) {
    startBoard();
    for (int n = 1; n <= 3; ++n)
        addSale(n);
    // A second line gives panel 2 two rows: row 1 is selected below and is later the one that
    // changes.
    posrows::addLine(pos, {.salYmd = day,
                           .salSeq = seq(2),
                           .seqNo = u"002"_s,
                           .prodCd = u"K002"_s,
                           .name = u"라면"_s,
                           .orderNo = 2});
    refresh();

    // The testers abort on any model inconsistency; the spies are stored five per panel, in the
    // order of the announcements, so panel n's signal k is at (n - 1) * 5 + k.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    const char* announcements[] = {
        SIGNAL(modelReset()),
        SIGNAL(layoutChanged()),
        SIGNAL(rowsInserted(QModelIndex, int, int)),
        SIGNAL(rowsRemoved(QModelIndex, int, int)),
        SIGNAL(dataChanged(QModelIndex, QModelIndex, QList<int>)),
    };
    for (int n = 1; n <= 6; ++n) {
        testers.push_back(std::make_unique<QAbstractItemModelTester>(
            &panel(n).lines(), QAbstractItemModelTester::FailureReportingMode::Fatal));
        for (const char* announcement : announcements)
            spies.push_back(std::make_unique<QSignalSpy>(&panel(n).lines(), announcement));
    }
    // A highlighted row before two refreshes with no change: they must send no model signal at
    // all.
    panel(2).DBGrid1->selectRow(1);
    refresh();
    refresh();
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 0);
    // The refresh empties the cook's selection, and the grid's highlight goes with it: no row
    // may look selected that the keys would not act on.
    EXPECT_FALSE(panel(2).DBGrid1->selectionModel()->hasSelection());

    // A line done in the kitchen repaints that one row of that one panel.
    db::executeWrite(
        pos, u"update os_order set bill_no = '2' where sal_seq = '000002' and seq_no = '002'"_s);
    refresh();
    // Panel 2 is n = 2 and dataChanged is k = 4, so the index is 1 * 5 + 4 = 9.
    QSignalSpy& changed = *spies.at(1 * 5 + 4); // panel 2, dataChanged
    ASSERT_EQ(changed.count(), 1);
    // Both ends of the change are row 1: only the line marked done is repainted.
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.first().at(1).toModelIndex().row(), 1);
    int announced = 0;
    for (const auto& spy : spies)
        announced += spy->count();
    // Over all 30 spies exactly one signal: that of panel 2.
    EXPECT_EQ(announced, 1);
}

TEST_F(OrderBoardTest, PagingStaysWithinTenPagesAndFollowsTheScanSwitch) {
    startBoard();
    for (int n = 1; n <= 8; ++n)
        addSale(n);
    // Eight waiting sales: page 1 holds the first six.
    refresh();
    EXPECT_EQ(billTexts(), receipts({1, 2, 3, 4, 5, 6}));

    // Previous on page 1 neither moves nor refreshes.
    addSale(0);
    // Sale 0 was just added, yet page 1 still shows 1 to 6, because Previous did no refresh.
    click("btnPre");
    EXPECT_EQ(board().state().page, 1);
    EXPECT_EQ(billTexts(), receipts({1, 2, 3, 4, 5, 6}));

    // The wait timer is running, to show that paging stops it and restarts the data timer.
    board().timerWait()->start();
    click("btnNext");
    EXPECT_EQ(board().state().page, 2);
    EXPECT_EQ(control<QLineEdit>("EdPageNo")->text(), u"2"_s);
    // Page 2 starts at row 7; the refresh now lists sale 0 first, so row 7 is sale 6 and the page
    // holds sales 6, 7 and 8.
    EXPECT_EQ(board().pageWindow().firstRow, 7);
    EXPECT_EQ(billTexts(), receipts({6, 7, 8}));
    EXPECT_TRUE(board().timerData()->isActive());
    EXPECT_FALSE(board().timerWait()->isActive());

    // Stopped by the cook: paging refreshes once and leaves scanning stopped.
    click("btnStop");
    click("btnPre");
    // Back on page 1, the single refresh includes sale 0.
    EXPECT_EQ(billTexts(), receipts({0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(board().timerData()->isActive());

    // Twelve clicks from page 1 stop at page 10; no sale reaches that page, so every panel is
    // empty.
    for (int i = 0; i < 12; ++i)
        click("btnNext");
    EXPECT_EQ(board().state().page, 10);
    EXPECT_EQ(control<QLineEdit>("EdPageNo")->text(), u"10"_s);
    EXPECT_EQ(billTexts(), receipts({}));
}

TEST_F(OrderBoardTest, TheScanSwitchAndTheTimersFollowTheirStates) {
    startBoard();
    addSale(1);

    // Scanning: a tick shows the clock and the status, refreshes and comes back a second later.
    board().controller().tick();
    settle();
    // The clock label reads "[ yyyy-MM-dd hh:mm:ss ]".
    EXPECT_TRUE(QRegularExpression(u"^\\[ \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\]$"_s)
                    .match(control<QLabel>("TimeLabel")->text())
                    .hasMatch());
    EXPECT_EQ(status(), u"데이터 스캔중"_s);
    EXPECT_EQ(statusColour(), QColor(Qt::yellow));
    EXPECT_EQ(billTexts(), receipts({1}));
    EXPECT_TRUE(board().timerData()->isActive());

    // Paused by a selection: the wait timer resumes the refresh.
    board().timerData()->stop();
    board().timerWait()->start();
    // Ending the touch pause restarts the data timer and stops the wait timer.
    board().controller().touchPauseEnded();
    EXPECT_TRUE(board().timerData()->isActive());
    EXPECT_FALSE(board().timerWait()->isActive());

    // Stopped by the cook: the board keeps its last data.
    board().timerWait()->start();
    click("btnStop");
    EXPECT_EQ(stopCaption(), u"스캔"_s);
    EXPECT_EQ(status(), u"데이터 스캔 정지"_s);
    EXPECT_EQ(statusColour(), QColor(Qt::red));
    EXPECT_FALSE(board().timerData()->isActive());
    EXPECT_FALSE(board().timerWait()->isActive());
    finishSale(1);
    // Waits longer than the one-second tick: a stopped scan must not pick up the finished sale.
    QTest::qWait(1200);
    EXPECT_EQ(billTexts(), receipts({1}));

    click("btnStop");
    EXPECT_EQ(stopCaption(), u"정지"_s);
    EXPECT_EQ(status(), u"데이터 스캔 정지"_s); // until the next tick
    EXPECT_TRUE(board().timerData()->isActive());

    // The completed view stops the scan, and there the switch does nothing.
    click("btnFinish");
    // A second settle after the completed view's own refresh.
    settle();
    EXPECT_EQ(stopCaption(), u"스캔"_s);
    // In the completed view the switch keeps its caption and does not restart the data timer.
    click("btnStop");
    EXPECT_EQ(stopCaption(), u"스캔"_s);
    EXPECT_FALSE(board().timerData()->isActive());
}

// The completed view reads its list from the latest completion backwards only where the start-up
// check found the recommended descending indexes by completion time; elsewhere, and before the
// check answers, the list that sorts the day's finished sales, which costs no more without them.
// Both show the same orders.
TEST_F(OrderBoardTest, TheCompletedListIsTheOneTheIndexesFoundAtStartServe) {
    // Three completed sales, the latest completion last.
    const auto completedSales = [this] {
        // Each sale is finished and given a history row completed at 13:0n, so sale 3 is the
        // latest and the view lists 3, 2, 1.
        for (int n = 1; n <= 3; ++n) {
            addSale(n);
            finishSale(n);
            posrows::addHistory(pos,
                                {.salYmd = day,
                                 .salSeq = seq(n),
                                 .seqNo = u"001"_s,
                                 .prodCd = u"K001"_s,
                                 .name = u"김치찌개"_s,
                                 .orderNo = n,
                                 .updDt = u"2026-12-12 12:00:00"_s},
                                stationName, u"2026-12-12 13:0%1:00"_s.arg(n));
        }
    };
    completedSales();
    // How many statements of each list the board keeps prepared on the server.
    const auto listsKept = [this](const char* piece) {
        // Counts the statements prepared on the server by other connections whose text contains
        // the piece, read from the monitoring tables; -1 if the count cannot be read as an
        // integer.
        return db::monitoringRead(pos, u"select count(*) cnt from mon$statements s where "
                                       u"s.mon$attachment_id <> current_connection and "
                                       u"s.mon$sql_text containing '"_s +
                                           QLatin1StringView(piece) + u"'"_s)
            .field(0, u"cnt")
            .toInteger()
            .value_or(-1);
    };
    // Two fragments, each found only in the text of one of the two completed lists.
    constexpr const char* fromLatest = "order by w.sal_ymd desc, w.k_reg_dt desc";
    constexpr const char* sortingTheDay = "group by s.sal_seq order by k_reg_dt desc";

    startBoard();
    // The start-up check answers from the schema, which still lacks the descending indexes.
    EXPECT_FALSE(posindex::latestCompletionFirstAtStart()) << "the test schema lacks them";
    click("btnFinish");
    EXPECT_EQ(billTexts(), receipts({3, 2, 1}));
    EXPECT_EQ(listsKept(sortingTheDay), 1);
    EXPECT_EQ(listsKept(fromLatest), 0);

    QStringList create;
    QStringList drop;
    // Only the descending recommended indexes are created; their drop statements go to
    // SchemaChange along with the create statements.
    for (const posindex::RecommendedIndex& index : posindex::recommendedIndexes()) {
        if (index.descending) {
            create.append(posindex::createStatement(index));
            drop.append(posindex::dropStatement(index.name));
        }
    }
    // The board lets its statements go first: they hold the tables they read.
    resetBoard();
    const SchemaChange indexes(pos, create, drop);
    // After the reset, the table and the completed sales are added again before the board
    // restarts.
    posrows::addTable(pos, u"0001"_s, u"A-1"_s);
    completedSales();
    startBoard();
    // With the indexes in place, the start-up check now reports them.
    EXPECT_TRUE(posindex::latestCompletionFirstAtStart());
    click("btnFinish");
    EXPECT_EQ(billTexts(), receipts({3, 2, 1}));
    EXPECT_EQ(listsKept(fromLatest), 1);
    EXPECT_EQ(listsKept(sortingTheDay), 0);
    // The board is closed again before the indexes go out of scope, for the same reason as above.
    resetBoard();
}

TEST_F(OrderBoardTest, AnIdleBoardStillTogglesAndFindsNothing) {
    // The board is built without openStore, so there is no opening and creation shows one message
    // box.
    writeConfig(testdb::serverName());
    installSkinLibrary();
    addSale(1);
    ASSERT_TRUE(board().FormCreate());
    board().show();
    settleGateway();
    ASSERT_EQ(messages.boxes.size(), 1); // no opening
    click("btnStop");
    EXPECT_EQ(stopCaption(), u"스캔"_s);
    click("btnStop");
    EXPECT_TRUE(board().timerData()->isActive());
    board().controller().tick();
    settle();
    EXPECT_EQ(billTexts(), receipts({}));
    // The tick finds nothing and adds no second box.
    EXPECT_EQ(messages.boxes.size(), 1);
}

TEST_F(OrderBoardTest, NewPaidOrdersSoundOnceAndTheCountIsFollowed) {
    // An empty wav file is enough for a play to be recorded; option 103 for this station turns the
    // new-order alert on.
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"wav"_s));
    QFile soundFile(folder.filePath(u"wav/Sound.wav"_s));
    ASSERT_TRUE(soundFile.open(QIODevice::WriteOnly));
    soundFile.close();
    db::executeWrite(pos, u"insert into ss_option_kitchen (op_idx, op_kpc_name) values "
                          "('103', '%1')"_s.arg(stationName));
    startBoard();
    ASSERT_TRUE(board().kitchenOptions().enabled(options::AlertNewOrder));
    addSale(1);

    refresh(); // the first count is only remembered
    EXPECT_EQ(board().state().paidOrderCount, 1);
    addSale(2);
    addSale(3);
    refresh();
    refresh();
    // Sales 2 and 3 came in one refresh and sound once; the next refresh sees the same count and
    // plays nothing.
    EXPECT_EQ(sound.plays.size(), 1);
    EXPECT_EQ(sound.plays.value(0), QDir(folder.path()).filePath(u"wav/Sound.wav"_s));
    EXPECT_EQ(board().state().paidOrderCount, 3);

    finishSale(1);
    finishSale(2);
    refresh();
    // Finishing two sales lowers the count to 1, so sale 4 raises it to 2 and sounds again.
    EXPECT_EQ(board().state().paidOrderCount, 1);
    addSale(4);
    refresh();
    EXPECT_EQ(sound.plays.size(), 2);

    // Without the file the alert is silent and says nothing.
    ASSERT_TRUE(QFile::remove(folder.filePath(u"wav/Sound.wav"_s)));
    addSale(5);
    refresh();
    // Sale 5 still raises the count to 3, although there is no file to play.
    EXPECT_EQ(sound.plays.size(), 2);
    EXPECT_TRUE(messages.boxes.isEmpty());

    // With the option off no count is taken.
    db::executeWrite(pos, u"delete from ss_option_kitchen"_s);
    // The options are reloaded after the delete; once the alert is off, sale 6 leaves the count at
    // 3.
    loadOptions();
    addSale(6);
    refresh();
    EXPECT_EQ(board().state().paidOrderCount, 3);
}

TEST_F(OrderBoardTest, LooseSoundFilesMoveIntoTheSoundFolderAtStartUp) {
    const auto write = [this](const QString& name, const QByteArray& content) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"wav"_s));
    // The sound folder already has a Sound.wav; the loose copy marked "new" must replace it.
    write(u"wav/Sound.wav"_s, "old");
    write(u"Sound.wav"_s, "new");
    // An upper-case extension is moved too; the text file stays where it is.
    write(u"Bell.WAV"_s, "bell");
    write(u"notes.txt"_s, "stay");
    startBoard();
    QFile moved(folder.filePath(u"wav/Sound.wav"_s));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), "new");
    EXPECT_TRUE(QFile::exists(folder.filePath(u"wav/Bell.WAV"_s)));
    EXPECT_FALSE(QFile::exists(folder.filePath(u"Sound.wav"_s)));
    EXPECT_TRUE(QFile::exists(folder.filePath(u"notes.txt"_s)));
}

TEST_F(OrderBoardTest, AFailedRefreshSaysSoAndKeepsWhatThePanelsShowed) {
    // The config points the board at the relay, so cutting the relay makes the board's next query
    // fail.
    TcpRelay relay(u"127.0.0.1"_s, testdb::serverName().section(u'/', 1).toUShort());
    writeConfig(u"127.0.0.1/" + QString::number(relay.port()));
    installSkinLibrary();
    openStore(businessDay);
    ASSERT_TRUE(board().FormCreate());
    board().show();
    settleGateway();
    addSale(1);
    board().controller().tick();
    settle();
    ASSERT_EQ(billTexts(), receipts({1}));

    relay.cut();
    board().controller().tick();
    settle();
    // A notice that waits for nobody: the refresh goes on behind it.
    EXPECT_TRUE(messages.boxes.isEmpty());
    ASSERT_EQ(messages.notices.size(), 1);
    EXPECT_TRUE(messages.notices[0].startsWith(u"[ERROR] OrderWaitDataShow "_s));
    // The prefix "[ERROR] OrderWaitDataShow " is 26 characters long, so a longer notice also
    // carries the error's text.
    EXPECT_GT(messages.notices[0].size(), 26);
    EXPECT_TRUE(messages.noticeShown());
    EXPECT_EQ(billTexts(), receipts({1}));
    // The data timer is still running, so scanning carries on after the failure.
    EXPECT_TRUE(board().timerData()->isActive());
}

} // namespace
