/*
 * Checks the board's SQL builders character by character against expected text assembled from
 * literal pieces. The quoted constants below are the values as they must appear after quoting, so
 * each expected statement fixes both the wording and the escaping. The row windows come from
 * rowWindow, and the table-name column is one of three pieces chosen by mode and the table-tag
 * flag. Each mode's test checks the reference list first, then the board's count check and line
 * statements for one sale.
 */
#include "board/OrderStatements.h"

#include "ReferenceStatements.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QString>

#include <initializer_list>

// The refresh statements are compared with their fixed pieces joined by hand, for one
// representative call of each: a station name with a quote in it, a page that is not the first.
// The order lists and the new-order count are compared in their original text, which the
// equivalence test runs beside the board's own.
namespace {

using namespace Qt::Literals::StringLiterals;
using board::BoardMode;
namespace statements = board::statements;

// Concatenates the pieces in order with no separator, so every space in the expected text must sit
// inside a piece; for example, join({u"a", u" b"}) gives "a b".
QString join(std::initializer_list<QString> pieces) {
    QString joined;
    for (const QString& piece : pieces)
        joined += piece;
    return joined;
}

// The raw day handed to the builders; date and salYmd below are the same day as it must look after
// quoting, kept apart because they fill different slots.
const QString businessDay = u"20261212"_s;
// Holds a single quote, so the expected texts show whether the builders escape it.
const QString stationName = u"KIT'CHEN 1"_s;
const QString date = u"'20261212'"_s;
// The station as it must appear in the statements: the embedded quote is doubled and the whole
// name is wrapped in quotes, so 'KIT''CHEN 1' stays a single literal.
const QString station = u"'KIT''CHEN 1'"_s;
const QString salYmd = u"'20261212'"_s;
// The sale number passed as 000042 to orderCheck and orderLines, quoted the same way as the day.
const QString salSeq = u"'000042'"_s;

// Expected text of reference::orderFilter for this day and station; each mode's list places it
// after its own conditions and before its ordering (and, in prepaid, before the grouping).
const QString orderFilter =
    join({u" and a.sal_seq in ( select sal_seq from os_order  where sal_ymd = "_s, date,
          u" and prod_cd not in "_s, u" (Select prod_cd from SS_Brontix_Device "_s,
          u" Where KPc_Name = "_s, station, u") group by sal_seq ) "_s});
// The station exclusion on the alias lst, used by the completed and postpaid check and lines
// statements.
const QString lstFilter =
    join({u" And lst.Prod_Cd not in (Select prod_cd from SS_Brontix_Device Where KPc_Name = "_s,
          station, u") "_s});
// The same exclusion on the alias a, for the prepaid check and lines, which read OS_Order as a.
const QString aFilter =
    join({u" And a.Prod_Cd not in (Select prod_cd from SS_Brontix_Device Where KPc_Name = "_s,
          station, u") "_s});

// Expected paging tail: rowWindow(7, 12) gives " rows 7 to 12 ", which must equal what
// db::sql::rowsWindow appends to the reference list.
QString rowWindow(int first, int last) {
    const QString firstRow = QString::number(first);
    const QString lastRow = QString::number(last);
    return join({u" rows "_s, firstRow, u" to "_s, lastRow, u" "_s});
}

// The table-tag column under the alias c, taken by the completed and postpaid lists; the
// correlated subquery picks the greatest tag name recorded for the sale.
const QString tagC =
    u" (select max(tbl_nm)tbl_nm from os_table_tag c where c.sal_ymd = a.sal_ymd and c.sal_seq = a.sal_seq)tbl_nm "_s;
// The same column under the alias f: the prepaid list already binds c to os_master, so its tag
// subquery needs another alias.
const QString tagF =
    u" (select max(tbl_nm)tbl_nm from os_table_tag f where f.sal_ymd = a.sal_ymd and f.sal_seq = a.sal_seq)tbl_nm "_s;

// Covers all six combinations of the three modes and the tag flag; without tags, the completed and
// postpaid lists take b.tbl_nm from ti_master, while prepaid aggregates d.tbl_nm because it groups
// its rows.
TEST(OrderStatements, TableNamePieceFollowsModeAndTableTags) {
    struct Case {
        BoardMode mode;
        bool useTableTag;
        QString piece;
    };
    const Case cases[] = {
        {BoardMode::CompletedView, false, u" b.tbl_nm "_s},
        {BoardMode::CompletedView, true, tagC},
        {BoardMode::Postpaid, false, u" b.tbl_nm "_s},
        {BoardMode::Postpaid, true, tagC},
        {BoardMode::Prepaid, false, u" max(d.tbl_nm) tbl_nm "_s},
        {BoardMode::Prepaid, true, tagF},
    };
    // The mode number and the flag are streamed so that a failure names its case.
    for (const Case& c : cases)
        EXPECT_EQ(statements::tableNamePiece(c.mode, c.useTableTag), c.piece)
            << int(c.mode) << c.useTableTag;
}

// Completed view on rows 7 to 12 with tags: the list orders by the latest kitchen-history time,
// newest first, and the check and lines read OS_Order_Kitchen_History rather than the open lines.
TEST(OrderStatements, CompletedView) {
    const QString window = rowWindow(7, 12);
    const QString tableName = tagC;
    EXPECT_EQ(
        reference::orderList(BoardMode::CompletedView, businessDay, stationName, true, 7, 12),
        join(
            {u" select a.sal_ymd, a.sal_seq, a.tbl_no, a.upd_dt,        (select max(k_reg_dt) from OS_Order_Kitchen_History c where c.sal_ymd = a.sal_ymd and c.sal_seq = a.sal_seq)k_reg_dt,        (select substring(max(bill_no) from 1 for 16) from os_pay d where d.sal_ymd = a.sal_ymd and d.sal_seq = a.sal_seq)bill_no, "_s,
             tableName, u" from os_order_h a, ti_master b "_s, u" where a.sal_ymd = "_s, date,
             u" "_s, u" and a.buff_sw = '2' "_s, u" and a.tbl_no = b.tbl_no "_s, orderFilter,
             u" order by k_reg_dt desc "_s, window}));
    // Counts the sale's history rows that survive the station exclusion; the plain 20261212 and
    // 000042 must come out quoted, as salYmd and salSeq.
    EXPECT_EQ(statements::orderCheck(BoardMode::CompletedView, stationName, u"20261212", u"000042"),
              join({u" Select Count(*)cnt From OS_Order_Kitchen_History lst  Where Sal_Ymd = "_s,
                    salYmd, u" "_s, u" And Sal_Seq = "_s, salSeq, u" "_s, lstFilter}));
    // The lines take plain rows (empty clr_cd) plus each row with clr_cd '04' and a negative qty
    // twice: once negated, with its time rebuilt from ord_time, and once as stored.
    // Substring(upd_dt from 12 for 8) turns 2026-12-12 12:05:00 into 12:05:00.
    EXPECT_EQ(
        statements::orderLines(BoardMode::CompletedView, stationName, u"20261212", u"000042"),
        join(
            {u" select    case when ord_gb = 'S' then '(S)' || Kic_send_nm         when ord_gb = 'T' then '(T)' || Kic_send_nm         when ord_gb = 'Z' then '(S)(T)' || Kic_send_nm         else Kic_send_nm end Kic_send_nm,         qty, Substring(upd_dt from 12 for 8) upd_dt, order_no,         b.msg, lst.sal_ymd, lst.sal_seq, lst.prod_cd, upd_dt as upd_dt1, lst.tbl_sal_seq,         Substring(lst.k_reg_dt from 12 for 8) k_reg_dt,         lst.k_reg_dt as k_reg_dt1,         wait_no   from   (     select sal_ymd, sal_seq, qty, unit_price, prod_cd, kic_send_nm, upd_dt,           order_no, order_seq, ord_gb, tbl_sal_seq, k_reg_dt, wait_no     from OS_Order_Kitchen_History     where clr_cd = ''   union all     select sal_ymd, sal_seq, qty * -1, unit_price * -1, prod_cd, kic_send_nm, substring( upd_dt from 1 for 11 ) || ord_time as upd_dt,             order_no, order_seq, ord_gb, tbl_sal_seq, k_reg_dt, wait_no     from OS_Order_Kitchen_History     where clr_cd = '04' and qty < 0   union all     select sal_ymd, sal_seq, qty, unit_price, prod_cd, kic_send_nm, upd_dt,           order_no, order_seq, ord_gb, tbl_sal_seq, k_reg_dt, wait_no     from OS_Order_Kitchen_History     where clr_cd = '04' and qty < 0   ) lst   left outer join os_order_msg b on b.sal_ymd = lst.sal_ymd and b.sal_seq = lst.sal_seq and b.tbl_sal_seq = lst.tbl_sal_seq and b.clr_cd = ''   where lst.sal_ymd = "_s,
             salYmd, u" and lst.sal_seq = "_s, salSeq, u" "_s, lstFilter, u" and order_no > 0 "_s,
             u"  order by upd_dt1, order_no "_s}));
}

// Postpaid first page without tags: unpaid (pay_sw 0), waiting (buff_sw 0) sales with server_flag
// above zero, ordered by each sale's earliest line not marked bill_no '4'.
TEST(OrderStatements, PostpaidBoard) {
    const QString window = rowWindow(1, 6);
    const QString tableName = u" b.tbl_nm "_s;
    EXPECT_EQ(
        reference::orderList(BoardMode::Postpaid, businessDay, stationName, false, 1, 6),
        join(
            {u" select a.sal_ymd, a.sal_seq, a.tbl_no, a.upd_dt,        (select min(upd_dt) from os_order c where c.sal_ymd = a.sal_ymd and c.sal_seq = a.sal_seq and trim(c.bill_no) <> '4')upd_dt1, "_s,
             tableName, u" from os_order_h a, ti_master b "_s, u" where a.sal_ymd = "_s, date,
             u" "_s, u" and a.pay_sw = '0' "_s, u" and a.buff_sw = '0' "_s,
             u" and a.tbl_no = b.tbl_no "_s, u" and a.server_flag > 0 "_s, orderFilter,
             u" order by upd_dt1 "_s, window}));
    // The postpaid check counts the sale's lines in OS_Order instead of the history.
    EXPECT_EQ(statements::orderCheck(BoardMode::Postpaid, stationName, u"20261212", u"000042"),
              join({u" Select Count(*)cnt From OS_Order lst  Where Sal_Ymd = "_s, salYmd, u" "_s,
                    u" And Sal_Seq = "_s, salSeq, u" "_s, lstFilter}));
    // The same three-part union as the completed lines, but over os_order, carrying bill_no into
    // check_type and sorting by bill_no before time and order number.
    EXPECT_EQ(
        statements::orderLines(BoardMode::Postpaid, stationName, u"20261212", u"000042"),
        join(
            {u" select    case when ord_gb = 'S' then '(S)' || Kic_send_nm         when ord_gb = 'T' then '(T)' || Kic_send_nm         when ord_gb = 'Z' then '(S)(T)' || Kic_send_nm         else Kic_send_nm end Kic_send_nm,         qty, bill_no, Substring(upd_dt from 12 for 8) upd_dt, order_no,         case bill_no when '4' then '완료'                      when '3' then '삭제'                      when '2' then '완료'                      else '' end check_type,         b.msg, lst.sal_ymd, lst.sal_seq, lst.prod_cd, upd_dt as upd_dt1, lst.tbl_sal_seq,         wait_no   from   (     select sal_ymd, sal_seq, qty, unit_price, prod_cd, kic_send_nm, upd_dt,          bill_no, order_no, order_seq, ord_gb, tbl_sal_seq, wait_no     from os_order     where clr_cd = ''   union all     select sal_ymd, sal_seq, qty * -1, unit_price * -1, prod_cd, kic_send_nm, substring( upd_dt from 1 for 11 ) || ord_time as upd_dt,            bill_no, order_no, order_seq, ord_gb, tbl_sal_seq, wait_no     from os_order     where clr_cd = '04' and qty < 0   union all     select sal_ymd, sal_seq, qty, unit_price, prod_cd, kic_send_nm, upd_dt,          bill_no, order_no, order_seq, ord_gb, tbl_sal_seq, wait_no     from os_order     where clr_cd = '04' and qty < 0   ) lst   left outer join os_order_msg b on b.sal_ymd = lst.sal_ymd and b.sal_seq = lst.sal_seq and b.tbl_sal_seq = lst.tbl_sal_seq and b.clr_cd = ''   where lst.sal_ymd = "_s,
             salYmd, u" and lst.sal_seq = "_s, salSeq, u" "_s, lstFilter, u" and order_no > 0 "_s,
             u"  order by bill_no, upd_dt1, order_no "_s}));
}

// The prepaid window 6 to 10 straddles two six-row pages. The list joins payments and masters, so
// it groups by sale and 16-character receipt prefix, and a sale paid with two different receipts
// yields two rows.
TEST(OrderStatements, PrepaidBoard) {
    const QString window = rowWindow(6, 10);
    const QString tableName = u" max(d.tbl_nm) tbl_nm "_s;
    EXPECT_EQ(
        reference::orderList(BoardMode::Prepaid, businessDay, stationName, false, 6, 10),
        join(
            {u" select a.sal_ymd, a.sal_seq,         max(c.upd_dt) upd_dt, substring(b.bill_no from 1 for 16) bill_no, "_s,
             tableName, u" from os_order_h a, os_pay b, os_master c, ti_master d "_s,
             u" where a.sal_ymd = "_s, date, u" "_s, u" and b.sal_ymd = a.sal_ymd    "_s,
             u" and b.sal_seq = a.sal_seq    "_s, u" and c.sal_ymd = a.sal_ymd    "_s,
             u" and c.sal_seq = a.sal_seq    "_s, u" and b.cancel_yn = 'N' "_s,
             u" and a.buff_sw = '0'   "_s, u" and a.pay_sw = '1'    "_s, u" and c.clr_cd = '' "_s,
             u" and d.tbl_no = a.tbl_no "_s, orderFilter,
             u" group by a.sal_ymd, a.sal_seq, substring(b.bill_no from 1 for 16) "_s,
             u" order by upd_dt "_s, window}));
    // The prepaid check skips lines marked bill_no '3' and lines with a nonempty clr_cd, and
    // applies the exclusion through the alias a.
    EXPECT_EQ(statements::orderCheck(BoardMode::Prepaid, stationName, u"20261212", u"000042"),
              join({u" Select Count(*)cnt From OS_Order a  Where Sal_Ymd = "_s, salYmd, u" "_s,
                    u" And Sal_Seq = "_s, salSeq, u" "_s, u" And trim(Bill_No) <> '3' "_s,
                    u" And Clr_cd = '' "_s, aFilter}));
    // Prepaid lines are summed per product, SEQ_NO, order kind and name and ordered by SEQ_NO; the
    // message, wait number and latest time come from aggregates over each group.
    EXPECT_EQ(
        statements::orderLines(BoardMode::Prepaid, stationName, u"20261212", u"000042"),
        join(
            {u" Select Sum(a.Qty) Qty,  case when ord_gb = 'S' then '(S)' || Kic_send_nm       when ord_gb = 'T' then '(T)' || Kic_send_nm       when ord_gb = 'Z' then '(S)(T)' || Kic_send_nm       else Kic_send_nm end Kic_send_nm,         Max(Substring(a.Upd_Dt from 12 for 8))Upd_Dt, a.Prod_Cd, Max(a.Order_No) Order_No,         Case Max(trim(a.Bill_No)) When '2' Then '완료'                           Else '' End Check_Type,         max(b.msg) msg, SEQ_NO,         max(a.wait_no) Wait_No, Min(a.Upd_Dt) Upd_Dt1  From Os_Order a        left outer join os_order_msg b on b.sal_ymd =  a.sal_ymd  and b.sal_seq = a.sal_seq and b.tbl_sal_seq = a.tbl_sal_seq  and b.clr_cd = ''  Where a.Sal_Ymd = "_s,
             salYmd, u" "_s, u" And a.Sal_Seq = "_s, salSeq, u" "_s,
             u" And trim(a.Bill_no) <> '3' "_s, u" And a.Clr_Cd = '' "_s, aFilter,
             u" Group By a.sal_ymd, a.sal_seq, a.Prod_cd, SEQ_NO, a.ord_gb, a.kic_send_nm "_s,
             u" Order By SEQ_NO "_s}));
    // The new-order count repeats the prepaid list's joins, conditions and grouping with no
    // station filter, table column or paging, and sums the per-group counts into one cnt.
    EXPECT_EQ(
        reference::newOrderCount(businessDay),
        join(
            {u" select sum(cnt)cnt  from (  select count(a.sal_seq) Cnt  from os_order_h a, os_pay b, os_master c, ti_master d  where a.sal_ymd = "_s,
             date, u" "_s, u" and b.sal_ymd = a.sal_ymd    "_s, u" and b.sal_seq = a.sal_seq    "_s,
             u" and c.sal_ymd = a.sal_ymd    "_s, u" and c.sal_seq = a.sal_seq    "_s,
             u" and b.cancel_yn = 'N' "_s, u" and a.buff_sw = '0'   "_s,
             u" and a.pay_sw = '1'    "_s, u" and c.clr_cd = '' "_s, u" and d.tbl_no = a.tbl_no "_s,
             u" group by a.sal_ymd, a.sal_seq, substring(b.bill_no from 1 for 16) "_s, u" ) "_s}));
}

} // namespace
