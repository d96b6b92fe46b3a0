#include "board/OrderStatements.h"

#include "db/Sql.h"

namespace board::statements {

namespace {

using db::sql::quoted;

// The long heads of the statements, as the POS's kitchen queries have always read.
constexpr QStringView completedLinesHead =
    u" select    case when ord_gb = 'S' then '(S)' || Kic_send_nm         when ord_gb = 'T' then "
    u"'(T)' || Kic_send_nm         when ord_gb = 'Z' then '(S)(T)' || Kic_send_nm         else "
    u"Kic_send_nm end Kic_send_nm,         qty, Substring(upd_dt from 12 for 8) upd_dt, order_no,  "
    u"       b.msg, lst.sal_ymd, lst.sal_seq, lst.prod_cd, upd_dt as upd_dt1, lst.tbl_sal_seq,     "
    u"    Substring(lst.k_reg_dt from 12 for 8) k_reg_dt,         "
    // The completion time as stored: the board works out the minutes taken (withMinutesTaken),
    // as a cast here would fail the page for one bad time.
    u"lst.k_reg_dt as k_reg_dt1,         "
    u"wait_no   from   (     select sal_ymd, sal_seq, qty, unit_price, prod_cd, kic_send_nm, "
    u"upd_dt,           order_no, order_seq, ord_gb, tbl_sal_seq, k_reg_dt, wait_no     from "
    u"OS_Order_Kitchen_History     where clr_cd = ''   union all     select sal_ymd, sal_seq, qty "
    u"* -1, unit_price * -1, prod_cd, kic_send_nm, substring( upd_dt from 1 for 11 ) || ord_time "
    u"as upd_dt,             order_no, order_seq, ord_gb, tbl_sal_seq, k_reg_dt, wait_no     from "
    u"OS_Order_Kitchen_History     where clr_cd = '04' and qty < 0   union all     select sal_ymd, "
    u"sal_seq, qty, unit_price, prod_cd, kic_send_nm, upd_dt,           order_no, order_seq, "
    u"ord_gb, tbl_sal_seq, k_reg_dt, wait_no     from OS_Order_Kitchen_History     where clr_cd = "
    u"'04' and qty < 0   ) lst   left outer join os_order_msg b on b.sal_ymd = lst.sal_ymd and "
    u"b.sal_seq = lst.sal_seq and b.tbl_sal_seq = lst.tbl_sal_seq and b.clr_cd = ''   where "
    u"lst.sal_ymd = ";
constexpr QStringView postpaidListHead =
    u" select a.sal_ymd, a.sal_seq, a.tbl_no, a.upd_dt,        (select min(upd_dt) from os_order c "
    u"where c.sal_ymd = a.sal_ymd and c.sal_seq = a.sal_seq and trim(c.bill_no) <> '4')upd_dt1, ";
constexpr QStringView postpaidLinesHead =
    u" select    case when ord_gb = 'S' then '(S)' || Kic_send_nm         when ord_gb = 'T' then "
    u"'(T)' || Kic_send_nm         when ord_gb = 'Z' then '(S)(T)' || Kic_send_nm         else "
    u"Kic_send_nm end Kic_send_nm,         qty, bill_no, Substring(upd_dt from 12 for 8) upd_dt, "
    u"order_no,         case bill_no when '4' then '완료'                      when '3' then "
    u"'삭제'                      when '2' then '완료'                      else '' end "
    u"check_type,         b.msg, lst.sal_ymd, lst.sal_seq, lst.prod_cd, upd_dt as upd_dt1, "
    u"lst.tbl_sal_seq,         wait_no   from   (     select sal_ymd, sal_seq, qty, unit_price, "
    u"prod_cd, kic_send_nm, upd_dt,          bill_no, order_no, order_seq, ord_gb, tbl_sal_seq, "
    u"wait_no     from os_order     where clr_cd = ''   union all     select sal_ymd, sal_seq, qty "
    u"* -1, unit_price * -1, prod_cd, kic_send_nm, substring( upd_dt from 1 for 11 ) || ord_time "
    u"as upd_dt,            bill_no, order_no, order_seq, ord_gb, tbl_sal_seq, wait_no     from "
    u"os_order     where clr_cd = '04' and qty < 0   union all     select sal_ymd, sal_seq, qty, "
    u"unit_price, prod_cd, kic_send_nm, upd_dt,          bill_no, order_no, order_seq, ord_gb, "
    u"tbl_sal_seq, wait_no     from os_order     where clr_cd = '04' and qty < 0   ) lst   left "
    u"outer join os_order_msg b on b.sal_ymd = lst.sal_ymd and b.sal_seq = lst.sal_seq and "
    u"b.tbl_sal_seq = lst.tbl_sal_seq and b.clr_cd = ''   where lst.sal_ymd = ";
constexpr QStringView prepaidListHead = u" select a.sal_ymd, a.sal_seq,         max(c.upd_dt) "
                                        u"upd_dt, substring(b.bill_no from 1 for 16) bill_no, ";
constexpr QStringView prepaidLinesHead =
    u" Select Sum(a.Qty) Qty,  case when ord_gb = 'S' then '(S)' || Kic_send_nm       when ord_gb "
    u"= 'T' then '(T)' || Kic_send_nm       when ord_gb = 'Z' then '(S)(T)' || Kic_send_nm       "
    u"else Kic_send_nm end Kic_send_nm,         Max(Substring(a.Upd_Dt from 12 for 8))Upd_Dt, "
    u"a.Prod_Cd, Max(a.Order_No) Order_No,         Case Max(trim(a.Bill_No)) When '2' Then '완료'  "
    u"                         Else '' End Check_Type,         max(b.msg) msg, SEQ_NO,         "
    u"max(a.wait_no) Wait_No, "
    // The earliest order time of the grouped lines, whole: the panel's age counts from it.
    u"Min(a.Upd_Dt) Upd_Dt1  From Os_Order a        left outer join os_order_msg b on b.sal_ymd = "
    u" a.sal_ymd  and b.sal_seq = a.sal_seq and b.tbl_sal_seq = a.tbl_sal_seq  and b.clr_cd = ''  "
    u"Where a.Sal_Ymd = ";
// The paid sales waiting for the kitchen (alias a), with their payment (b), sale master (c)
// and table (d); shared by the prepaid order list and the new-order count. The waiting headers
// are a stream of their own, read first: distinct keeps the optimizer from merging them into
// the join and starting from all of the day's payments instead. It changes no row, as
// sal_ymd and sal_seq are the header's key. The list keeps only the station's sales
// (headerFilter, on the header h): tested there, once a sale, before its payments, master and
// table are looked up; the condition is on the sale's key alone, so the join keeps the same rows.
QString paidSales(QStringView businessDate, const QString& headerFilter = {}) {
    return u" from (select distinct h.sal_ymd, h.sal_seq, h.tbl_no from os_order_h h "
           u" where h.sal_ymd = " +
           quoted(businessDate) + u" and h.buff_sw = '0' and h.pay_sw = '1' " + headerFilter +
           u") a, "
           u" os_pay b, os_master c, ti_master d "
           u" where b.sal_ymd = a.sal_ymd and b.sal_seq = a.sal_seq "
           u" and c.sal_ymd = a.sal_ymd and c.sal_seq = a.sal_seq "
           u" and b.cancel_yn = 'N' and c.clr_cd = '' and d.tbl_no = a.tbl_no ";
}
constexpr QStringView paidOrderGrouping =
    u" group by a.sal_ymd, a.sal_seq, substring(b.bill_no from 1 for 16) ";

QString lstLineFilter(QStringView station) {
    return db::sql::stationFilter(u"lst.Prod_Cd", station);
}

QString aLineFilter(QStringView station) {
    return db::sql::stationFilter(u"a.Prod_Cd", station);
}

// " where a.sal_ymd = '<date>' ", the start of every order list's conditions.
QString onBusinessDate(QStringView businessDate) {
    return u" where a.sal_ymd = " + quoted(businessDate) + u" ";
}

// A table tag's name is taken after the list is cut to its page (p): one lookup of the sale's
// tags for each row of the page, the greatest name of its tags or none. The POS has no key on
// the tags by sale: with the recommended index by day and sale (posindex) each lookup reads the
// sale's own tags; without it, it reads the day's tags, six times a page.
QString withTagNames(BoardMode mode, const QString& page) {
    const bool prepaid = mode == BoardMode::Prepaid;
    const QStringView columns = prepaid ? u" p.sal_ymd, p.sal_seq, p.upd_dt, p.bill_no, "
                                        : u" p.sal_ymd, p.sal_seq, p.tbl_no, p.upd_dt, p.upd_dt1, ";
    const QStringView order =
        prepaid ? u" order by p.upd_dt, p.sal_seq " : u" order by p.upd_dt1, p.sal_seq ";
    return u" select " + columns +
           u" (select max(f.tbl_nm) from os_table_tag f where f.sal_ymd = p.sal_ymd "
           u"and f.sal_seq = p.sal_seq) tbl_nm from (" +
           page + u") p " + order;
}

// How many of the day's latest kitchen history rows the completed list reads, per row of the
// list up to the end of its page, to find the page's last sale. A sale has a few rows (about
// three on a seeded day), so the first number finds it unless many of the latest sales are not
// this station's; the second is read only then, and the whole day only when both fall short.
constexpr int historyRowsPerListRow[] = {4, 32};

// The completion time of the completed list's lastRow-th sale, found among the sales of the
// day's latest rowsRead history rows (alias w, read backwards through the recommended index by
// day and completion time): each sale met there has its latest completion among them, and every
// sale completed after the last row read is met, so the lastRow-th of them that the list keeps
// (finished header a, table b, a line for this station) is the list's lastRow-th sale. Null
// when they hold fewer such sales.
QString completedPageEnd(const QString& date, QStringView station, int lastRow, int rowsRead) {
    return u"(select q.k_reg_dt from (select p.sal_seq, max(p.k_reg_dt) k_reg_dt from ( "
           u" select w.sal_seq, w.k_reg_dt from OS_Order_Kitchen_History w where w.sal_ymd = " +
           date + u" order by w.sal_ymd desc, w.k_reg_dt desc rows " + QString::number(rowsRead) +
           u") p group by p.sal_seq) q "
           u" join os_order_h a on a.sal_ymd = " +
           date +
           u" and a.sal_seq = q.sal_seq "
           u" join ti_master b on b.tbl_no = a.tbl_no "
           u" where a.buff_sw = '2' " +
           stationSaleFilter(station) + u" order by q.k_reg_dt desc " +
           db::sql::rowsWindow(lastRow, lastRow) + u")";
}

// The day's finished sales, latest completion first (a sale's latest kitchen history row of
// the day), sales of the same time by sal_seq, then the finished sales without history, with no
// time, by sal_seq. A page needs only the sales completed at or after its last sale: the end of
// the page (g) is that sale's time (completedPageEnd), and the page reads the history rows of
// the day at or after it (c), which hold the latest time of every sale completed since, groups
// them by sale and sorts only those. When the page reaches past the sales with history, or the
// latest rows hold too few of this station's sales, the end is null and the list reads the
// whole day instead (u: every history row of the day and every finished header, with no time).
// Only one of c and u has rows; the other is looked up with a null bound or key, which reads
// nothing through an index (with no index on the history by day, u reads the day once more).
// Each sale of the sorted stream is then looked up by its key (header, table) and tested with
// the station's lines. The joins are left joins so that the sorted stream stays the outer one;
// the conditions on the header and the table then keep what an inner join keeps. The order of
// the rows is still stated once more at the end: no server version promises to keep a derived
// table's order through a join, and a page must never show a different sale than the list it
// belongs to.
namespace {

// Both completed lists around their sorted stream of finished sales (sal_seq, k_reg_dt): each sale
// of it looked up by its key (header, table) and tested with the station's lines, the order
// stated again, the page's window.
QString completedLookup(const QString& date, QStringView sortedSales, QStringView station,
                        bool useTableTag, int firstRow, int lastRow) {
    return u" select a.sal_ymd, a.sal_seq, a.tbl_no, a.upd_dt, k.k_reg_dt, "
           u" (select substring(max(bill_no) from 1 for 16) from os_pay d where d.sal_ymd = "
           u"a.sal_ymd and d.sal_seq = a.sal_seq)bill_no, " +
           tableNamePiece(BoardMode::CompletedView, useTableTag) + u" from " + sortedSales +
           u" k "
           u" left join os_order_h a on a.sal_ymd = " +
           date +
           u" and a.sal_seq = k.sal_seq "
           u" left join ti_master b on b.tbl_no = a.tbl_no "
           u" where a.buff_sw = '2' and b.tbl_no is not null " +
           stationSaleFilter(station) + u" order by k.k_reg_dt desc, k.sal_seq " +
           db::sql::rowsWindow(firstRow, lastRow);
}

} // namespace

QString completedList(QStringView businessDate, QStringView station, bool useTableTag, int firstRow,
                      int lastRow) {
    const QString date = quoted(businessDate);
    QStringList pageEnds;
    for (int perRow : historyRowsPerListRow)
        pageEnds.append(completedPageEnd(date, station, lastRow, lastRow * perRow));
    const QString sortedSales =
        u"(select coalesce(c.sal_seq, u.sal_seq) sal_seq, "
        u" max(coalesce(c.k_reg_dt, u.k_reg_dt)) k_reg_dt "
        u" from (select coalesce(" +
        pageEnds.join(u", ") +
        u") k_reg_dt from rdb$database) g "
        u" left join OS_Order_Kitchen_History c on c.sal_ymd = " +
        date +
        u" and c.k_reg_dt >= g.k_reg_dt "
        u" left join (select y.sal_ymd, y.sal_seq, y.k_reg_dt from OS_Order_Kitchen_History y "
        u" union all "
        u" select h.sal_ymd, h.sal_seq, cast(null as varchar(19)) from os_order_h h "
        u" where h.buff_sw = '2') u on u.sal_ymd = case when g.k_reg_dt is null then " +
        date +
        u" end "
        u" group by coalesce(c.sal_seq, u.sal_seq) order by k_reg_dt desc, sal_seq)";
    return completedLookup(date, sortedSales, station, useTableTag, firstRow, lastRow);
}

// The same list as one sort of the day: the history of the day is read once, grouped by sale (a
// finished sale without history, deleted in the kitchen, counts with no time), and sorted; each
// sale of the sorted stream is then looked up as above.
QString completedListSortingTheDay(QStringView businessDate, QStringView station, bool useTableTag,
                                   int firstRow, int lastRow) {
    const QString date = quoted(businessDate);
    const QString sortedSales =
        u"(select s.sal_seq, max(s.k_reg_dt) k_reg_dt from ( "
        u" select c.sal_seq, c.k_reg_dt from OS_Order_Kitchen_History c where c.sal_ymd = " +
        date +
        u" union all "
        u" select h.sal_seq, cast(null as varchar(19)) from os_order_h h where h.sal_ymd = " +
        date +
        u" and h.buff_sw = '2' ) s "
        u" group by s.sal_seq order by k_reg_dt desc, sal_seq)";
    return completedLookup(date, sortedSales, station, useTableTag, firstRow, lastRow);
}

} // namespace

QString stationSaleFilter(QStringView station, QStringView sale) {
    return u" and exists (select 1 from os_order o where o.sal_ymd = " + sale +
           u".sal_ymd and o.sal_seq = " + sale +
           u".sal_seq and o.prod_cd not in "
           u"(Select prod_cd from SS_Brontix_Device Where KPc_Name = " +
           quoted(station) + u")) ";
}

QString tableNamePiece(BoardMode mode, bool useTableTag) {
    if (mode == BoardMode::Prepaid)
        return useTableTag
                   ? QStringLiteral(" (select max(tbl_nm)tbl_nm from os_table_tag f where "
                                    "f.sal_ymd = a.sal_ymd and f.sal_seq = a.sal_seq)tbl_nm ")
                   : QStringLiteral(" max(d.tbl_nm) tbl_nm ");
    return useTableTag ? QStringLiteral(" (select max(tbl_nm)tbl_nm from os_table_tag c where "
                                        "c.sal_ymd = a.sal_ymd and c.sal_seq = a.sal_seq)tbl_nm ")
                       : QStringLiteral(" b.tbl_nm ");
}

QString orderList(BoardMode mode, QStringView businessDate, QStringView station, bool useTableTag,
                  int firstRow, int lastRow, CompletedList completed) {
    const QString window = db::sql::rowsWindow(firstRow, lastRow);
    switch (mode) {
    case BoardMode::CompletedView:
        if (completed == CompletedList::SortingTheDay)
            return completedListSortingTheDay(businessDate, station, useTableTag, firstRow,
                                              lastRow);
        return completedList(businessDate, station, useTableTag, firstRow, lastRow);
    case BoardMode::Postpaid:
        if (useTableTag)
            return withTagNames(mode,
                                orderList(mode, businessDate, station, false, firstRow, lastRow));
        return postpaidListHead + tableNamePiece(mode, false) +
               u" from os_order_h a, ti_master b " + onBusinessDate(businessDate) +
               u" and a.pay_sw = '0' " + u" and a.buff_sw = '0' " + u" and a.tbl_no = b.tbl_no " +
               u" and a.server_flag > 0 " + stationSaleFilter(station) +
               u" order by upd_dt1, a.sal_seq " + window;
    case BoardMode::Prepaid:
        if (useTableTag)
            return withTagNames(mode,
                                orderList(mode, businessDate, station, false, firstRow, lastRow));
        return prepaidListHead + tableNamePiece(mode, false) +
               paidSales(businessDate, stationSaleFilter(station, u"h")) + paidOrderGrouping +
               u" order by upd_dt, a.sal_seq " + window;
    }
    return {};
}

QString orderCheck(BoardMode mode, QStringView station, QStringView salYmd, QStringView salSeq) {
    const QString sale = quoted(salYmd) + u" " + u" And Sal_Seq = " + quoted(salSeq) + u" ";
    switch (mode) {
    case BoardMode::CompletedView:
        return u" Select Count(*)cnt From OS_Order_Kitchen_History lst  Where Sal_Ymd = " + sale +
               lstLineFilter(station);
    case BoardMode::Postpaid:
        return u" Select Count(*)cnt From OS_Order lst  Where Sal_Ymd = " + sale +
               lstLineFilter(station);
    case BoardMode::Prepaid:
        return u" Select Count(*)cnt From OS_Order a  Where Sal_Ymd = " + sale +
               u" And trim(Bill_No) <> '3' " + u" And Clr_cd = '' " + aLineFilter(station);
    }
    return {};
}

QString orderLines(BoardMode mode, QStringView station, QStringView salYmd, QStringView salSeq) {
    switch (mode) {
    case BoardMode::CompletedView:
    case BoardMode::Postpaid:
        return (mode == BoardMode::CompletedView ? completedLinesHead : postpaidLinesHead) +
               quoted(salYmd) + u" and lst.sal_seq = " + quoted(salSeq) + u" " +
               lstLineFilter(station) + u" and order_no > 0 " +
               (mode == BoardMode::CompletedView
                    ? QStringView(u"  order by upd_dt1, order_no ")
                    : QStringView(u"  order by bill_no, upd_dt1, order_no "));
    case BoardMode::Prepaid:
        return prepaidLinesHead + quoted(salYmd) + u" " + u" And a.Sal_Seq = " + quoted(salSeq) +
               u" " + u" And trim(a.Bill_no) <> '3' " + u" And a.Clr_Cd = '' " +
               aLineFilter(station) +
               u" Group By a.sal_ymd, a.sal_seq, a.Prod_cd, SEQ_NO, a.ord_gb, a.kic_send_nm " +
               u" Order By SEQ_NO ";
    }
    return {};
}

// One branch per sale, each naming the sale's key (sal_ymd and sal_seq equal to values), joined
// by union all: whatever other indexes the POS has on the lines and whatever their statistics,
// each branch is read through the line table's key. A list of keys (sal_seq in (...)) lets the
// optimizer weigh the one lookup on sal_ymd of another index against several on the key, and
// an index by day whose statistics were never computed wins: the day's lines are read. A sale
// listed twice (paid with two receipts) is read once.
QString waitingLines(BoardMode mode, QStringView station, QStringView salYmd,
                     const QStringList& salSeqs) {
    if (mode == BoardMode::CompletedView || salSeqs.isEmpty())
        return {};
    // The heads begin with " select" (seven characters); the sale's key goes first, then the
    // server's clock, so that the ages need no statement of their own.
    const QString clock = u" " + db::sql::serverTimestamp + u" " + db::sql::serverNowColumn + u",";
    QStringList branches;
    QStringList seen;
    for (const QString& salSeq : salSeqs) {
        if (seen.contains(salSeq))
            continue;
        seen.append(salSeq);
        if (mode == BoardMode::Postpaid)
            branches.append(u" select lst.sal_seq line_sal_seq," + clock +
                            postpaidLinesHead.mid(7) + quoted(salYmd) + u" and lst.sal_seq = " +
                            quoted(salSeq) + u" " + lstLineFilter(station) + u" and order_no > 0 ");
        else
            branches.append(u" Select a.sal_seq line_sal_seq," + clock + prepaidLinesHead.mid(7) +
                            quoted(salYmd) + u" And a.Sal_Seq = " + quoted(salSeq) + u" " +
                            u" And trim(a.Bill_no) <> '3' " + u" And a.Clr_Cd = '' " +
                            aLineFilter(station) +
                            u" Group By a.sal_ymd, a.sal_seq, a.Prod_cd, SEQ_NO, a.ord_gb, "
                            u"a.kic_send_nm ");
    }
    return u" select * from (" + branches.join(u" union all ") + u") " +
           (mode == BoardMode::Postpaid
                ? QStringView(u" order by line_sal_seq, bill_no, upd_dt1, order_no ")
                : QStringView(u" order by line_sal_seq, SEQ_NO "));
}

QString newOrderCount(QStringView businessDate) {
    return u" select sum(cnt)cnt  from (  select count(a.sal_seq) Cnt " + paidSales(businessDate) +
           paidOrderGrouping + u" ) ";
}

} // namespace board::statements
