/*
 * Checks that completion tickets are read correctly from order rows written into an empty database
 * on the real schema. The statement builders are compared piece by piece; then readFinishTickets
 * runs in mode 2 and mode 4 over rows added through posrows, and each result is compared with
 * finishTicket output for the expected item names. SetUp gives each test an empty connection with
 * product D001 excluded for the station, so rows are added after it and before any read. Expected
 * tickets and requests share bill text, order number and print time, so only item names and
 * numbering can differ.
 */
#include "devices/FinishTickets.h"
#include "devices/FinishTicket.h"
#include "devices/TicketStatements.h"

#include "PosRows.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>

// The tickets of a completion, read from order lines written row by row on the real schema.
namespace {

using namespace Qt::Literals::StringLiterals;
using posrows::Line;

// Every row and every request use this sale day and sequence, so the statements' Sal_Ymd and
// Sal_Seq conditions match each row the tests add.
const QString day = u"20261212"_s;
const QString sale = u"000001"_s;
// D001 is excluded under this name in SetUp, and the same name goes into every request; the
// station filter appended to mode 4 is what keeps D001 off its tickets.
const QString station = u"KITCHEN1"_s;
const QDateTime builtAt(QDate(2026, 12, 12), QTime(13, 5, 9));

// Concatenates the pieces in order with no separator, so the expected SQL can be written in the
// same fragments the builders append, with their spacing kept exactly.
QString join(std::initializer_list<QString> pieces) {
    QString joined;
    for (const QString& piece : pieces)
        joined += piece;
    return joined;
}

// Mode 4 excludes bill numbers 2, 4, 1 and 3 one clause at a time and ends with the station
// filter; mode 2 keeps only bill number 2 and has no station piece. The name's single quote comes
// out doubled inside the SQL literal.
TEST(TicketStatements, StatementsAreTheirPiecesJoined) {
    // The shared station filter (db::sql::stationFilter).
    const QString stationPiece =
        u" And Prod_Cd not in (Select prod_cd from SS_Brontix_Device Where KPc_Name = 'KIT''CHEN') "_s;
    const QString mode4 = join({u" And Bill_no <> "_s, u"'2'"_s, u" "_s, u" And Bill_no <> "_s,
                                u"'4'"_s, u" "_s, u" And Bill_no <> "_s, u"'1'"_s, u" "_s,
                                u" And Bill_no <> "_s, u"'3'"_s, u" "_s, stationPiece});
    const QString mode2 = u" And Bill_no = '2' "_s;
    EXPECT_EQ(devices::statements::ticketStatusFilter(4, u"KIT'CHEN"), mode4);
    EXPECT_EQ(devices::statements::ticketStatusFilter(2, u"KIT'CHEN"), mode2);

    const QString filter = u" And Prod_Cd = 'K001'  And Clr_Cd = '' "_s;
    // False selects the grouped Sum(Qty) statement ordered by SEQ_NO, with the extra filter
    // appended after the status filter; true selects the union of open lines with returns (Clr_Cd
    // '04' and a negative quantity), one row per line, and an empty filter appends nothing.
    EXPECT_EQ(
        devices::statements::finishTicketLines(false, 2, day, sale, u"KIT'CHEN", filter),
        join(
            {u" Select Sum(Qty) Qty,  case when ord_gb = 'S' then '(S)' || Kic_send_nm       when ord_gb = 'T' then '(T)' || Kic_send_nm       when ord_gb = 'Z' then '(S)(T)' || Kic_send_nm       else Kic_send_nm end Kic_send_nm,         Max(Substring(Upd_Dt from 12 for 8))Upd_Dt, Prod_Cd, Max(Order_No) Order_No,         max(wait_no) Wait_No  From Os_Order   Where Sal_Ymd = "_s,
             u"'20261212'"_s, u" "_s, u" And Sal_Seq = "_s, u"'000001'"_s, u" "_s,
             u" And Clr_Cd = '' "_s, mode2, filter,
             u" Group By sal_ymd, sal_seq, Prod_cd, SEQ_NO, ord_gb, kic_send_nm "_s,
             u" Order By SEQ_NO "_s}));
    EXPECT_EQ(
        devices::statements::finishTicketLines(true, 4, day, sale, u"KIT'CHEN", {}),
        join(
            {u" select    case when ord_gb = 'S' then '(S)' || Kic_send_nm         when ord_gb = 'T' then '(T)' || Kic_send_nm         when ord_gb = 'Z' then '(S)(T)' || Kic_send_nm         else Kic_send_nm end Kic_send_nm,         qty, bill_no, Substring(upd_dt from 12 for 8) upd_dt, order_no,         case bill_no when '4' then '완료'                      when '3' then '삭제'                      when '2' then '완료'                      else '' end check_type,         lst.sal_ymd, lst.sal_seq, lst.prod_cd, upd_dt as upd_dt1, lst.tbl_sal_seq,         wait_no   from   (     select sal_ymd, sal_seq, qty, unit_price, prod_cd, kic_send_nm, upd_dt,          bill_no, order_no, order_seq, ord_gb, tbl_sal_seq, wait_no     from os_order     where clr_cd = ''   union all     select sal_ymd, sal_seq, qty, unit_price, prod_cd, kic_send_nm, substring( upd_dt from 1 for 11 ) || ord_time as upd_dt,            bill_no, order_no, order_seq, ord_gb, tbl_sal_seq, wait_no     from os_order     where clr_cd = '04' and qty < 0   ) lst   where lst.sal_ymd = "_s,
             u"'20261212'"_s, u" and lst.sal_seq = "_s, u"'000001'"_s, u" "_s, mode4,
             u" and order_no > 0 "_s, u"  order by bill_no, upd_dt1, order_no "_s}));
}

class FinishTicketsTest : public ::testing::Test {
protected:
    // Each test starts from an empty database in which D001 is excluded for the station.
    void SetUp() override {
        testdb::connectEmpty(pos);
        posrows::excludeProduct(pos, station, u"D001"_s);
    }

    // Shared defaults: the line number padded to three digits (1 gives "001"), order number 17,
    // waiting number W5, and an update time whose seconds are the line number, so lines sort in
    // the order they were added; details may change any field before the row is written.
    void addLine(int lineNo, const QString& prodCd, const QString& name,
                 const std::function<void(Line&)>& details = {}) {
        Line line{.salYmd = day,
                  .salSeq = sale,
                  .seqNo = u"%1"_s.arg(lineNo, 3, 10, QChar(u'0')),
                  .prodCd = prodCd,
                  .name = name,
                  .orderNo = 17,
                  .waitNo = u"W5"_s,
                  .updDt = u"2026-12-12 12:00:%1"_s.arg(lineNo, 2, 10, QChar(u'0')),
                  .ordTime = u"12:00:00"_s};
        if (details)
            details(line);
        posrows::addLine(pos, line);
    }

    // The request carries the same day, sale, station, bill text and print time the expected
    // tickets use, so a read ticket matches byte for byte only when its item name and number do.
    devices::FinishTicketRequest request(int mode, bool postpaid = false,
                                         const QString& extraFilter = {}) const {
        return {.mode = mode,
                .salYmd = day,
                .salSeq = sale,
                .extraFilter = extraFilter,
                .station = station,
                .postpaidStore = postpaid,
                .waitNumber = false,
                .billText = u"R1"_s,
                .printTime = builtAt};
    }

    // The tickets expected for items, in order, each with the order number.
    static QList<QByteArray> tickets(const QStringList& items, bool postpaid = false,
                                     const QString& number = u"17"_s, bool waitNumber = false) {
        QList<QByteArray> all;
        for (const QString& item : items)
            all.append(devices::finishTicket({.postpaidStore = postpaid,
                                              .billText = u"R1"_s,
                                              .waitNumber = waitNumber,
                                              .number = number,
                                              .itemName = item,
                                              .printTime = builtAt}));
        return all;
    }

    // A read error fails the test with its message, but the tickets are still returned, so the
    // comparison that follows also reports.
    QList<QByteArray> read(const devices::FinishTicketRequest& r) {
        const devices::FinishTicketsRead result = devices::readFinishTickets(pos, r);
        EXPECT_FALSE(result.error) << result.error.value_or(QString()).toStdString();
        return result.tickets;
    }

    db::Connection pos;
};

TEST_F(FinishTicketsTest, ModeTwoPrintsOnePerPortionOfTheLinesJustCompleted) {
    // The cook completed K001 (3 portions); K002 is still open, K003 of another line kind too.
    addLine(1, u"K001"_s, u"김치찌개"_s, [](Line& line) {
        line.qty = 3;
        line.billNo = u"2"_s;
    });
    addLine(2, u"K002"_s, u"떡볶이"_s);
    addLine(3, u"K001"_s, u"김치찌개"_s, [](Line& line) { line.ordGb = u"T"_s; });
    const QString itemFilter = u" And Prod_Cd = 'K001'  And Clr_Cd = '' "_s;
    EXPECT_EQ(read(request(2, false, itemFilter)),
              tickets({u"김치찌개"_s, u"김치찌개"_s, u"김치찌개"_s}));
}

TEST_F(FinishTicketsTest, ModeFourPrintsWhatWasNotCompletedBeforeOfProductsShownHere) {
    const struct {
        bool postpaid;
        QStringList items;
    } stores[] = {
        // Prepaid: one row per product and line kind, quantities summed.
        {false, {u"떡볶이"_s, u"떡볶이"_s, u"(S)밥"_s, u"(S)(T)국"_s}},
        // Postpaid: one row per line sent to the kitchen; the return gives a row of its own
        // with a negative quantity and no ticket.
        {true, {u"떡볶이"_s, u"떡볶이"_s, u"(S)밥"_s, u"(S)(T)국"_s}},
    };
    addLine(1, u"K001"_s, u"김치찌개"_s, [](Line& line) { line.billNo = u"2"_s; });
    addLine(2, u"K002"_s, u"떡볶이"_s, [](Line& line) { line.qty = 2; });
    addLine(3, u"K003"_s, u"라면"_s, [](Line& line) { line.billNo = u"4"_s; });
    addLine(4, u"D001"_s, u"콜라"_s);
    addLine(5, u"K004"_s, u"만두"_s, [](Line& line) { line.qty = 0; });
    addLine(6, u"K005"_s, u"밥"_s, [](Line& line) { line.ordGb = u"S"_s; });
    addLine(7, u"K006"_s, u"튀김"_s, [](Line& line) {
        line.qty = -1;
        line.clrCd = u"04"_s;
    });
    addLine(8, u"K007"_s, u"국"_s, [](Line& line) { line.ordGb = u"Z"_s; });
    // Cancelled and deleted lines were never made.
    addLine(9, u"K008"_s, u"똠얌꿍"_s, [](Line& line) { line.billNo = u"1"_s; });
    addLine(10, u"K009"_s, u"잡채"_s, [](Line& line) { line.billNo = u"3"_s; });
    // Both stores must give the same item names; each expected ticket is built with its own
    // postpaid flag, so the bill line differs between the two.
    for (const auto& store : stores) {
        SCOPED_TRACE(store.postpaid ? "postpaid" : "prepaid");
        EXPECT_EQ(read(request(4, store.postpaid)), tickets(store.items, store.postpaid));
    }
}

// A quantity keyed by mistake prints what fits and counts the rest.
TEST_F(FinishTicketsTest, TicketsAreBoundedPerLineAndPerCompletion) {
    // From the cases: a line prints at most 99 tickets and a completion at most 300, and whatever
    // is cut is counted in omittedTickets. Lines of 99, 99, 99, 99 and 5 want 401, print 300 and
    // omit 101. The largest int prints 99 and omits 2147483548. A -3 return neither adds nor
    // removes anything from the 150 line's 51 omitted.
    const struct {
        const char* name;
        QList<int> quantities;
        qsizetype tickets;
        qint64 omitted;
    } cases[] = {
        {"at the line limit", {99}, 99, 0},
        {"one over the line limit", {100}, 99, 1},
        {"the largest quantity", {2147483647}, 99, 2147483647 - 99},
        {"over the completion limit", {99, 99, 99, 99, 5}, 300, 101},
        {"a return beside a large line", {-3, 150}, 99, 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::emptyAllTables(pos);
        // Each quantity gets its own product code (K0, K1, ...), so prepaid grouping by product
        // cannot merge the lines.
        for (qsizetype i = 0; i < c.quantities.size(); ++i)
            addLine(static_cast<int>(i) + 1, u"K%1"_s.arg(i), u"김밥"_s,
                    [qty = c.quantities[i]](Line& line) { line.qty = qty; });
        // The prepaid and postpaid statements must apply the same bounds.
        for (const bool postpaid : {false, true}) {
            const devices::FinishTicketsRead result =
                devices::readFinishTickets(pos, request(4, postpaid));
            EXPECT_EQ(result.error, std::nullopt);
            EXPECT_EQ(result.tickets.size(), c.tickets);
            EXPECT_EQ(result.omittedTickets, c.omitted);
        }
    }
}

// The only line carries bill number 2, which mode 4's status filter drops, so neither store has a
// row to print.
TEST_F(FinishTicketsTest, AnOrderWhoseOnlyLineWasCompletedAloneGivesNoTicket) {
    addLine(1, u"K001"_s, u"김치찌개"_s, [](Line& line) { line.billNo = u"2"_s; });
    EXPECT_TRUE(read(request(4)).isEmpty());
    EXPECT_TRUE(read(request(4, true)).isEmpty());
}

// With waitNumber set, the ticket shows the line's wait_no, W5, in place of order number 17, with
// the caption finishTicket uses for waiting numbers.
TEST_F(FinishTicketsTest, WaitingNumbersNumberTheTickets) {
    addLine(1, u"K001"_s, u"김치찌개"_s);
    devices::FinishTicketRequest r = request(4);
    r.waitNumber = true;
    EXPECT_EQ(read(r), tickets({u"김치찌개"_s}, false, u"W5"_s, true));
}

// The extra filter names a column the table lacks, so the statement fails; the result carries the
// error and no partial tickets.
TEST_F(FinishTicketsTest, AFailedReadReturnsItsErrorAndNoTickets) {
    addLine(1, u"K001"_s, u"김치찌개"_s);
    const devices::FinishTicketsRead result =
        devices::readFinishTickets(pos, request(4, false, u" And no_such_column = 1 "_s));
    EXPECT_TRUE(result.error);
    EXPECT_TRUE(result.tickets.isEmpty());
}

} // namespace
