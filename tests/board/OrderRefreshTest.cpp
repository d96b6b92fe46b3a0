/*
 * Tests board::readOrders against the real schema in an empty test database, with sales and lines
 * added through posrows helpers. For each board mode it checks which sales become panels, their
 * order, bill text and order number, and the line columns. It also covers paging, the new-order
 * count, the server clock and how failures are reported. The fixture reconnects to an empty
 * database before each test, adds two tables and excludes one drink from the station. `request`
 * builds the refresh for that day and station, and `read` runs it and expects no error.
 * NumericMessages changes the schema for a while so one statement fails partway through a refresh.
 */
#include "board/OrderRefresh.h"
#include "board/OrderLinesModel.h"
#include "db/PosTime.h"
#include "db/Sql.h"
#include "db/Transaction.h"

#include "PosRows.h"
#include "QtPrinters.h"
#include "TcpRelay.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

// One refresh's reading against the real schema, with business days built row by row.
namespace {

using namespace Qt::Literals::StringLiterals;
using board::BoardMode;
using posrows::Line;
using posrows::Sale;

// Every sale and line is on this business day, the same day `request` asks for.
const QString day = u"20261212"_s;
const QString station = u"KITCHEN1"_s;
// Excluded from the station in SetUp, so its lines never show on this station's board.
const QString drink = u"D001"_s;

// Collects one field's text from each row, so the expectations compare whole columns in the order
// readOrders returned them.
QStringList column(const db::ResultSet& rows, QStringView field) {
    QStringList values;
    for (qsizetype row = 0; row < rows.rowCount(); ++row)
        values.append(rows.field(row, field).toString());
    return values;
}

// The orders' keys, as "day,number" to read.
QStringList keys(const board::RefreshResult& result) {
    // An order without a key adds an empty string, so the list still has one entry per order.
    QStringList all;
    for (const board::PanelOrder& order : result.orders)
        all.append(order.orderKey ? order.orderKey->salYmd + u',' + order.orderKey->salSeq
                                  : QString());
    return all;
}

// Zero-padded fields: at(12, 5) gives "2026-12-12 12:05:00".
QString at(int hour, int minute, int second = 0) {
    return u"2026-12-12 %1:%2:%3"_s.arg(hour, 2, 10, QChar(u'0'))
        .arg(minute, 2, 10, QChar(u'0'))
        .arg(second, 2, 10, QChar(u'0'));
}

// Six-digit sale numbers: seq(7) gives "000007".
QString seq(int n) {
    return u"%1"_s.arg(n, 6, 10, QChar(u'0'));
}

class OrderRefreshTest : public ::testing::Test {
protected:
    // Runs before each test, so no test sees another's rows.
    void SetUp() override {
        testdb::connectEmpty(pos);
        posrows::addTable(pos, u"0001"_s, u"A-1"_s);
        posrows::addTable(pos, u"0002"_s, u"B-2"_s);
        // Lines of the drink are then left out for the station, which the cases with drink-only
        // sales rely on.
        posrows::excludeProduct(pos, station, drink);
    }

    // The default window is {1, 6}. A postpaid store is assumed only for the Postpaid mode, and a
    // case can change it afterwards.
    board::RefreshRequest request(BoardMode mode, board::PageWindow window = {1, 6}) const {
        board::RefreshRequest r;
        r.mode = mode;
        r.businessDate = day;
        r.station = station;
        r.postpaidStore = mode == BoardMode::Postpaid;
        r.window = window;
        return r;
    }

    // EXPECT, not ASSERT, so an unexpected error is printed with its text and the checks on the
    // result still run.
    board::RefreshResult read(const board::RefreshRequest& r) {
        board::RefreshResult result = board::readOrders(pos, r);
        EXPECT_FALSE(result.error) << result.error.value_or(QString()).toStdString();
        return result;
    }

    // Line lineNo of sale n; details sets what the case needs beyond product and name.
    void addLine(int sale, int lineNo, const QString& prodCd, const QString& name,
                 const std::function<void(Line&)>& details = {}) {
        // seqNo is three digits: lineNo 2 gives "002".
        Line line{.salYmd = day,
                  .salSeq = seq(sale),
                  .seqNo = u"%1"_s.arg(lineNo, 3, 10, QChar(u'0')),
                  .prodCd = prodCd,
                  .name = name};
        // details runs after the defaults are set, so a case can override any field, product and
        // name included.
        if (details)
            details(line);
        posrows::addLine(pos, line);
    }

    // A paid sale finished by the kitchen at kRegDt: one line ordered at noon, with history.
    void addCompletedSale(int n, const QString& kRegDt) {
        // buffSw "2" is what marks the sale finished here. Its updDt at 12:n orders the sales by
        // n.
        posrows::addPaidSale(
            pos, {.salYmd = day, .salSeq = seq(n), .buffSw = u"2"_s, .updDt = at(12, n)},
            u"R%1"_s.arg(n));
        const Line line{.salYmd = day,
                        .salSeq = seq(n),
                        .seqNo = u"001"_s,
                        .prodCd = u"K001"_s,
                        .name = u"김치찌개"_s,
                        .orderNo = n,
                        .updDt = at(12, 0)};
        posrows::addLine(pos, line);
        // The history row's kitchen time is the completion time that the completed view shows and
        // counts minutes to.
        posrows::addHistory(pos, line, station, kRegDt);
    }

    // A paid sale with one line for the kitchen at the given minute past noon.
    void addPaidKitchenSale(int n, const QString& tblNo = u"0001"_s) {
        posrows::addPaidSale(pos,
                             {.salYmd = day, .salSeq = seq(n), .tblNo = tblNo, .updDt = at(12, n)},
                             u"R%1"_s.arg(n));
        // Each sale's line gets order number n, and the sale time 12:n keeps the sales in the
        // order 1 to n.
        addLine(n, 1, u"K001"_s, u"김치찌개"_s, [n](Line& line) { line.orderNo = n; });
    }

    // Reconnected to an empty database in SetUp for each test.
    db::Connection pos;
};

TEST_F(OrderRefreshTest, PrepaidBoardShowsPaidWaitingSalesWithLinesForThisStation) {
    // 1: shown; its receipt is cut to 16 characters, its drink is not listed.
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = seq(1), .updDt = at(12, 1)},
                         u"20261212-01-000001-X"_s);
    // Order number 0 is kept, to show that a prepaid board still lists the line.
    addLine(1, 1, u"K001"_s, u"김치찌개"_s, [&](Line& line) {
        line.qty = 2;
        line.orderNo = 0;
        line.waitNo = u"W17"_s;
        line.updDt = at(12, 1);
    });
    // The drink line is excluded from the station, so sale 1 shows only the stew.
    addLine(1, 2, drink, u"콜라"_s, [&](Line& line) {
        line.orderNo = 0;
        line.updDt = at(12, 1);
    });
    // 2: drinks only; 3: a table missing from ti_master; 4: every station line cancelled or
    // taken back; 5: not paid; 6: payment cancelled.
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = seq(2), .updDt = at(12, 2)}, u"R2"_s);
    addLine(2, 1, drink, u"콜라"_s);
    posrows::addPaidSale(
        pos, {.salYmd = day, .salSeq = seq(3), .tblNo = u"0099"_s, .updDt = at(12, 3)}, u"R3"_s);
    addLine(3, 1, u"K001"_s, u"김치찌개"_s);
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = seq(4), .updDt = at(12, 4)}, u"R4"_s);
    // billNo "3" and clrCd "04" are the two cancel or take-back forms. With both station lines
    // gone, sale 4 shows nothing.
    addLine(4, 1, u"K001"_s, u"김치찌개"_s, [&](Line& line) { line.billNo = u"3"_s; });
    addLine(4, 2, u"K002"_s, u"떡볶이"_s, [&](Line& line) { line.clrCd = u"04"_s; });
    addLine(4, 3, drink, u"콜라"_s);
    posrows::addPaidSale(
        pos, {.salYmd = day, .salSeq = seq(5), .paySw = u"0"_s, .updDt = at(12, 5)}, u"R5"_s);
    addLine(5, 1, u"K001"_s, u"김치찌개"_s);
    // Sale 6 is built piece by piece so its payment can carry the "Y" flag that makes it a
    // cancelled payment.
    posrows::addSale(pos, {.salYmd = day, .salSeq = seq(6), .updDt = at(12, 6)});
    posrows::addPayment(pos, day, seq(6), u"R6"_s, u"Y"_s);
    posrows::addMaster(pos, day, seq(6), at(12, 6));
    addLine(6, 1, u"K001"_s, u"김치찌개"_s);
    // 7: shown after 1; one line in two batches is summed, a line done alone marks it done,
    // a set component and a take-out line carry their prefixes.
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = seq(7), .updDt = at(12, 7)}, u"R7"_s);
    addLine(7, 1, u"K002"_s, u"떡볶이"_s, [&](Line& line) {
        line.qty = 1;
        line.orderNo = 8;
    });
    // Same seqNo 001 in a second batch ("002"): the quantities 1 and 2 are shown as one line of 3.
    // The billNo "2" on this batch gives the summed line its 완료 mark.
    addLine(7, 1, u"K002"_s, u"떡볶이"_s, [&](Line& line) {
        line.qty = 2;
        line.tblSalSeq = u"002"_s;
        line.billNo = u"2"_s;
        line.orderNo = 9;
    });
    // ordGb "Z" alone produces both the "(S)" and the "(T)" prefixes seen on 라면.
    addLine(7, 2, u"K003"_s, u"라면"_s, [&](Line& line) {
        line.ordGb = u"Z"_s;
        line.orderNo = 9;
    });
    posrows::addMessage(pos, day, seq(7), u"002"_s, u"덜 맵게"_s);

    // Only sales 1 and 7 survive the filters. They come in time order, 12:01 before 12:07.
    const board::RefreshResult result = read(request(BoardMode::Prepaid));
    ASSERT_EQ(keys(result), (QStringList{u"20261212,000001"_s, u"20261212,000007"_s}));

    const board::PanelOrder& first = result.orders[0];
    // The 20-character receipt is cut to its first 16 characters.
    EXPECT_EQ(first.billText, u"20261212-01-0000"_s);
    // A prepaid board lists lines whatever their order number.
    EXPECT_EQ(first.orderNo, u"0"_s);
    EXPECT_EQ(column(first.lines, u"Kic_send_nm"), QStringList{u"김치찌개"_s});
    EXPECT_EQ(column(first.lines, u"Qty"), QStringList{u"2"_s});
    // Only the time of day of upd_dt is shown.
    EXPECT_EQ(column(first.lines, u"Upd_Dt"), QStringList{u"12:01:00"_s});

    const board::PanelOrder& second = result.orders[1];
    EXPECT_EQ(second.billText, u"R7"_s);
    // 9 comes from the later lines, not the 8 of the first batch.
    EXPECT_EQ(second.orderNo, u"9"_s);
    EXPECT_EQ(column(second.lines, u"Kic_send_nm"), (QStringList{u"떡볶이"_s, u"(S)(T)라면"_s}));
    EXPECT_EQ(column(second.lines, u"Qty"), (QStringList{u"3"_s, u"1"_s}));
    EXPECT_EQ(column(second.lines, u"Check_Type"), (QStringList{u"완료"_s, QString()}));
    EXPECT_EQ(column(second.lines, u"msg"), (QStringList{u"덜 맵게"_s, QString()}));
}

// A POS may keep keys that begin with blanks. Read back trimmed, the key would find no lines
// for this station and the sale would be skipped without a word.
TEST_F(OrderRefreshTest, ASaleWhoseKeyBeginsWithABlankIsShownUnderItsExactKey) {
    const QString salSeq = u" 00001"_s;
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = salSeq, .updDt = at(12, 1)}, u" R1"_s);
    posrows::addLine(pos, {.salYmd = day,
                           .salSeq = salSeq,
                           .seqNo = u" 01"_s,
                           .prodCd = u" K001"_s,
                           .name = u" 김치찌개"_s,
                           .orderNo = 3,
                           .waitNo = u" 17"_s});
    // The same number without the blank is another sale, finished already.
    posrows::addSale(pos, {.salYmd = day, .salSeq = u"00001"_s, .buffSw = u"2"_s});

    board::RefreshRequest r = request(BoardMode::Prepaid);
    // With useWaitNo set, the order number is the wait number, blank included.
    r.useWaitNo = true;
    const board::RefreshResult result = read(r);
    ASSERT_EQ(keys(result), QStringList{u"20261212, 00001"_s});
    const board::PanelOrder& order = result.orders[0];
    EXPECT_EQ(order.billText, u" R1"_s);
    EXPECT_EQ(order.orderNo, u" 17"_s);

    // The panel's grid shows the values as stored.
    board::OrderLinesModel model(
        {{.field = u"Kic_send_nm"_s, .title = {}}, {.field = u"SEQ_NO"_s, .title = {}}});
    model.setLines(order.lines);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), u" 김치찌개"_s);
    EXPECT_EQ(model.index(0, 1).data().toString(), u" 01"_s);
    // fieldText reaches prod_cd, a field that is not one of the model's columns.
    EXPECT_EQ(model.fieldText(0, u"prod_cd"), u" K001"_s);
}

TEST_F(OrderRefreshTest, WaitingNumbersAndTableTagsReplaceNumbersAndReceipts) {
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = seq(1), .updDt = at(12, 1)}, u"R1"_s);
    addLine(1, 1, u"K001"_s, u"김치찌개"_s, [&](Line& line) {
        line.orderNo = 4;
        line.waitNo = u"0017"_s;
    });
    // The tag matches the line's wait number 0017 and the sale's number on this day.
    db::executeWrite(pos, u"insert into os_table_tag (sal_ymd, wait_no, sal_seq, tbl_no, tbl_nm) "
                          "values ('20261212', '0017', '000001', '0003', '창가 3')"_s);
    struct Case {
        bool useWaitNo;
        bool useTableTag;
        QString orderNo;
        QString billText;
    };
    // A table tag alone also switches the order number to the wait number, and it replaces the
    // receipt with the tag name.
    const Case cases[] = {
        {false, false, u"4"_s, u"R1"_s},
        {true, false, u"0017"_s, u"R1"_s},
        {false, true, u"0017"_s, u"창가 3"_s},
    };
    for (const Case& c : cases) {
        board::RefreshRequest r = request(BoardMode::Prepaid);
        r.useWaitNo = c.useWaitNo;
        r.useTableTag = c.useTableTag;
        const board::RefreshResult result = read(r);
        ASSERT_EQ(result.orders.size(), 1);
        EXPECT_EQ(result.orders[0].orderNo, c.orderNo) << c.useWaitNo << c.useTableTag;
        EXPECT_EQ(result.orders[0].billText, c.billText) << c.useWaitNo << c.useTableTag;
    }
}

TEST_F(OrderRefreshTest, PostpaidBoardListsEveryNumberedLineAndReturnsTwice) {
    // Unpaid sale at table 0002, so its bill text is the table name B-2 from SetUp.
    posrows::addSale(pos, {.salYmd = day, .salSeq = seq(1), .tblNo = u"0002"_s, .paySw = u"0"_s});
    const Line stew{.salYmd = day,
                    .salSeq = seq(1),
                    .seqNo = u"001"_s,
                    .prodCd = u"K001"_s,
                    .name = u"된장찌개"_s,
                    .orderNo = 1,
                    .updDt = at(12, 1)};
    posrows::addLine(pos, stew);
    // Not yet sent to the kitchen: no order number.
    addLine(1, 2, u"K002"_s, u"떡볶이"_s, [&](Line& line) {
        line.orderNo = 0;
        line.updDt = at(12, 2);
    });
    addLine(1, 3, u"K003"_s, u"라면"_s, [&](Line& line) {
        line.billNo = u"3"_s;
        line.orderNo = 2;
        line.waitNo = u"0006"_s;
        line.updDt = at(12, 3);
    });
    // A return line with ordTime 12:05 and updDt 12:10 shows twice: quantity 1 at 12:05, then -1
    // at 12:10, both in batch 002.
    addLine(1, 4, u"K001"_s, u"된장찌개"_s, [&](Line& line) {
        line.qty = -1;
        line.tblSalSeq = u"002"_s;
        line.clrCd = u"04"_s;
        line.orderNo = 3;
        line.waitNo = u"0005"_s;
        line.updDt = at(12, 10);
        line.ordTime = u"12:05:00"_s;
    });
    // Not sent by a server (server_flag 0), and paid: both stay off the postpaid board.
    posrows::addSale(pos, {.salYmd = day, .salSeq = seq(2), .paySw = u"0"_s, .serverFlag = 0});
    addLine(2, 1, u"K001"_s, u"된장찌개"_s, [&](Line& line) { line.updDt = at(11, 0); });
    posrows::addSale(pos, {.salYmd = day, .salSeq = seq(3), .paySw = u"1"_s});
    addLine(3, 1, u"K001"_s, u"된장찌개"_s, [&](Line& line) { line.updDt = at(11, 0); });

    board::RefreshRequest r = request(BoardMode::Postpaid);
    const board::RefreshResult result = read(r);
    ASSERT_EQ(keys(result), QStringList{u"20261212,000001"_s});
    const board::PanelOrder& order = result.orders[0];
    EXPECT_EQ(order.billText, u"B-2"_s);
    EXPECT_EQ(order.orderNo, u"2"_s); // from the last line
    EXPECT_EQ(column(order.lines, u"Kic_send_nm"),
              (QStringList{u"된장찌개"_s, u"된장찌개"_s, u"된장찌개"_s, u"라면"_s}));
    EXPECT_EQ(column(order.lines, u"qty"), (QStringList{u"1"_s, u"1"_s, u"-1"_s, u"1"_s}));
    EXPECT_EQ(column(order.lines, u"upd_dt"),
              (QStringList{u"12:01:00"_s, u"12:05:00"_s, u"12:10:00"_s, u"12:03:00"_s}));
    // Only the billNo "3" line is marked 삭제. The clrCd "04" return is unmarked.
    EXPECT_EQ(column(order.lines, u"check_type"),
              (QStringList{QString(), QString(), QString(), u"삭제"_s}));
    EXPECT_EQ(column(order.lines, u"tbl_sal_seq"),
              (QStringList{u"001"_s, u"002"_s, u"002"_s, u"001"_s}));

    r.useWaitNo = true;
    EXPECT_EQ(read(r).orders.value(0).orderNo, u"0006"_s);
}

TEST_F(OrderRefreshTest, CompletedViewListsHistoryLatestFirstAndSkipsDeletedOrders) {
    addCompletedSale(1, at(12, 30));
    addCompletedSale(2, at(12, 45));
    // Deleted on the board: finished for the kitchen, but without history.
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = seq(3), .buffSw = u"2"_s}, u"R3"_s);
    addLine(3, 1, u"K001"_s, u"김치찌개"_s);
    // A return in the history shows twice.
    const Line back{.salYmd = day,
                    .salSeq = seq(1),
                    .seqNo = u"002"_s,
                    .prodCd = u"K002"_s,
                    .name = u"떡볶이"_s,
                    .qty = -1,
                    .clrCd = u"04"_s,
                    .orderNo = 2,
                    .updDt = at(12, 20),
                    .ordTime = u"12:10:00"_s};
    posrows::addHistory(pos, back, station, at(12, 30));

    // Latest completion first: R2 (12:45) comes before R1 (12:30).
    const board::RefreshResult result = read(request(BoardMode::CompletedView));
    ASSERT_EQ(result.orders.size(), 2);
    EXPECT_EQ(result.orders[0].billText, u"R2"_s);
    EXPECT_EQ(result.orders[1].billText, u"R1"_s);
    // Completed orders carry no key.
    EXPECT_FALSE(result.orders[0].orderKey);
    const db::ResultSet& lines = result.orders[1].lines;
    EXPECT_EQ(column(lines, u"qty"), (QStringList{u"1"_s, u"1"_s, u"-1"_s}));
    // Each line shows the time of day of its kitchen time.
    EXPECT_EQ(column(lines, u"k_reg_dt"), (QStringList(3, u"12:30:00"_s)));
    // Minutes from each line's time to 12:30: 12:00 gives 30. The return's original at ordTime
    // 12:10 gives 20, and its -1 row at updDt 12:20 gives 10.
    EXPECT_EQ(column(lines, u"time_dt"), (QStringList{u"30분"_s, u"20분"_s, u"10분"_s}));
    EXPECT_EQ(result.orders[1].orderNo, u"2"_s);

    // The deleted order takes the third row of the list and is skipped.
    EXPECT_TRUE(read(request(BoardMode::CompletedView, {3, 8})).orders.isEmpty());
    // A postpaid store names the table.
    board::RefreshRequest postpaid = request(BoardMode::CompletedView);
    postpaid.postpaidStore = true;
    // Sale 1 is at the default table, whose name A-1 replaces the receipt when postpaidStore is
    // set.
    EXPECT_EQ(read(postpaid).orders.value(0).billText, u"A-1"_s);
}

// One history row with a time that is not one shows without minutes taken; the page shows.
TEST_F(OrderRefreshTest, ABadHistoryTimeLeavesOnlyItsMinutesOut) {
    addCompletedSale(1, at(12, 30));
    addCompletedSale(2, at(12, 45));
    // Minute 61 makes the kitchen time unreadable.
    db::executeWrite(pos, u"update os_order_kitchen_history set k_reg_dt = '2026-12-12 12:61:00' "
                          "where sal_seq = '%1'"_s.arg(seq(2)));
    const board::RefreshResult result = read(request(BoardMode::CompletedView));
    ASSERT_EQ(result.orders.size(), 2);
    // The unreadable time is still shown as stored, and only its minutes are left empty.
    EXPECT_EQ(column(result.orders[0].lines, u"k_reg_dt"), QStringList{u"12:61:00"_s});
    EXPECT_EQ(column(result.orders[0].lines, u"time_dt"), QStringList{QString()});
    // The other order is unaffected and still shows its 30 minutes.
    EXPECT_EQ(column(result.orders[1].lines, u"time_dt"), QStringList{u"30분"_s});
}

TEST_F(OrderRefreshTest, PagesStartAfterAsManyOrdersAsThereArePanels) {
    for (int n = 1; n <= 8; ++n)
        addPaidKitchenSale(n);
    struct Case {
        int panelsPerPage;
        int page;
        QList<int> sales;
    };
    const Case cases[] = {
        {6, 1, {1, 2, 3, 4, 5, 6}},
        {6, 2, {7, 8}},
        {5, 2, {6, 7, 8}},
        {6, 3, {}},
    };
    // Page 2 with 5 panels starts after 5 orders, at sale 6. Page 3 with 6 panels is past the 8
    // sales and is empty.
    for (const Case& c : cases) {
        board::RefreshRequest r =
            request(BoardMode::Prepaid, board::pageWindow(c.page, c.panelsPerPage));
        // The panel count is set to match the window built above.
        r.orderPanelCount = c.panelsPerPage;
        QStringList expected;
        for (int n : c.sales)
            expected.append(day + u',' + seq(n));
        EXPECT_EQ(keys(read(r)), expected) << c.panelsPerPage << " per page, page " << c.page;
    }
}

TEST_F(OrderRefreshTest, NewOrderCountTakesEveryStationAndReadsNoSaleAsZero) {
    board::RefreshRequest r = request(BoardMode::Prepaid);
    r.countNewOrders = true;
    // With no sales at all, the count is 0, not nullopt.
    EXPECT_EQ(read(r).newOrderCount, 0);

    addPaidKitchenSale(1);
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = seq(2), .updDt = at(12, 2)}, u"R2"_s);
    addLine(2, 1, drink, u"콜라"_s);
    const board::RefreshResult result = read(r);
    EXPECT_EQ(result.orders.size(), 1);
    // The drink-only sale 2 shows no panel for this station, but it counts as new, because the
    // count takes every station.
    EXPECT_EQ(result.newOrderCount, 2);

    r.countNewOrders = false;
    // When the count is not asked for, there is no count at all.
    EXPECT_FALSE(read(r).newOrderCount);
}

// The ages and the recall list count on the server's clock: a waiting board reads it with the
// lines of its orders, or alone when it has no lines to read; the completed view needs none.
TEST_F(OrderRefreshTest, TheServersClockComesWithTheWaitingBoard) {
    // Reads the server's clock with its own query, to compare with the one readOrders returned.
    const auto serverNow = [this] {
        return db::parsePosTime(
            db::firstRead(pos, db::sql::serverNow()).field(0, db::sql::serverNowColumn).toString());
    };
    const auto expectServerClock = [&](const board::RefreshResult& result, const char* trace) {
        ASSERT_TRUE(result.serverTime) << trace;
        // Five seconds of slack allows for the time between the two reads of the server's clock.
        EXPECT_LE(std::abs(result.serverTime->secsTo(*serverNow())), 5) << trace;
    };
    expectServerClock(read(request(BoardMode::Prepaid)), "prepaid, no sale");
    expectServerClock(read(request(BoardMode::Postpaid)), "postpaid, no sale");
    addPaidKitchenSale(1);
    const board::RefreshResult withLines = read(request(BoardMode::Prepaid));
    EXPECT_EQ(withLines.orders.size(), 1);
    expectServerClock(withLines, "prepaid, one sale");
    // The completed view returns no server time.
    EXPECT_FALSE(read(request(BoardMode::CompletedView)).serverTime);
}

// While it lives, the message column is a number computed from the stored text: a line
// statement that meets a message that is no number is refused by the server.
class NumericMessages final {
public:
    // Renames msg to msg_text and adds a msg column that casts it to an integer. A stored text
    // like "x" then fails when a statement reads msg.
    explicit NumericMessages(db::Connection& connection)
        : m_connection(connection) {
        db::executeWrite(connection, u"alter table os_order_msg alter column msg to msg_text"_s);
        db::executeWrite(connection, u"alter table os_order_msg add msg computed by "
                                     "(cast(msg_text as integer))"_s);
    }
    // Drops the computed column before the rename back, the reverse of the constructor, so msg can
    // take its old name again.
    ~NumericMessages() {
        db::executeWrite(m_connection, u"alter table os_order_msg drop msg"_s);
        db::executeWrite(m_connection, u"alter table os_order_msg alter column msg_text to msg"_s);
    }
    // Not copyable or movable, so the schema is restored exactly once.
    Q_DISABLE_COPY_MOVE(NumericMessages)

private:
    db::Connection& m_connection;
};

TEST_F(OrderRefreshTest, AFailureKeepsTheOrdersReadBeforeIt) {
    // The second order's line statement fails (listed second: completed earlier).
    addCompletedSale(1, at(12, 30));
    addCompletedSale(2, at(12, 45));
    posrows::addMessage(pos, day, seq(1), u"001"_s, u"x"_s);
    board::RefreshResult result;
    {
        const NumericMessages numeric(pos);
        // The scope ends before the checks, so the schema is restored even when an ASSERT below
        // returns early.
        result = board::readOrders(pos, request(BoardMode::CompletedView));
    }
    ASSERT_TRUE(result.error);
    EXPECT_FALSE(result.error->isEmpty());
    EXPECT_EQ(result.errorKind, db::FailureKind::Refused);
    // The first order, read before the failure, is kept in the result.
    EXPECT_EQ(result.orders.size(), 1);

    // A server that goes away: nothing read, an error to show.
    TcpRelay relay(u"127.0.0.1"_s, testdb::serverName().section(u'/', 1).toUShort());
    db::ConnectionSettings settings = testdb::settings();
    settings.host = u"127.0.0.1/"_s + QString::number(relay.port());
    db::Connection viaRelay;
    viaRelay.connect(settings);
    // Cutting the relay after connecting makes the next statement find the connection gone.
    relay.cut();
    board::RefreshRequest r = request(BoardMode::Prepaid);
    r.countNewOrders = true;
    result = board::readOrders(viaRelay, r);
    EXPECT_TRUE(result.error);
    EXPECT_EQ(result.errorKind, db::FailureKind::ConnectionLost);
    EXPECT_TRUE(result.orders.isEmpty());
    // The count was asked for but comes back nullopt, because nothing was read.
    EXPECT_FALSE(result.newOrderCount);
}

} // namespace
