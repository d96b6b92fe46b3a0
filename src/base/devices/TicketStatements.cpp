/*
 * Builds the SQL text that reads one order's lines for its completion tickets by joining fixed
 * pieces: a head chosen by store kind, the quoted sale date and sequence, the Bill_no filter from
 * ticketStatusFilter, the caller's extraFilter and the grouping and ordering. Values go in through
 * db::sql::quoted. extraFilter is appended right after the status filter with no separator added,
 * so it must carry its own leading keyword and spaces.
 */
#include "devices/TicketStatements.h"

#include "db/Sql.h"

namespace devices::statements {

namespace {

using db::sql::quoted;

// Sums Qty per group and prefixes Kic_send_nm by ord_gb ('S', 'T' or 'Z' give (S), (T) or (S)(T)).
// Upd_Dt is cut to the 8 characters from the 12th. The text ends at "Sal_Ymd = ", so the quoted
// date must follow directly.
const QString prepaidHead = QStringLiteral(
    " Select Sum(Qty) Qty,  case when ord_gb = 'S' then '(S)' || Kic_send_nm       when ord_gb = "
    "'T' then '(T)' || Kic_send_nm       when ord_gb = 'Z' then '(S)(T)' || Kic_send_nm       "
    "else Kic_send_nm end Kic_send_nm,         Max(Substring(Upd_Dt from 12 for 8))Upd_Dt, "
    "Prod_Cd, Max(Order_No) Order_No,         max(wait_no) Wait_No  From Os_Order   Where Sal_Ymd "
    "= ");

// Unions the uncleared lines (clr_cd '') with returned lines (clr_cd '04', qty below 0), whose
// upd_dt is rebuilt from its first 11 characters plus ord_time. check_type gives bill_no 4, 3 and
// 2 a fixed label and anything else an empty one.
const QString postpaidHead = QStringLiteral(
    " select    case when ord_gb = 'S' then '(S)' || Kic_send_nm         when ord_gb = 'T' then "
    "'(T)' || Kic_send_nm         when ord_gb = 'Z' then '(S)(T)' || Kic_send_nm         else "
    "Kic_send_nm end Kic_send_nm,         qty, bill_no, Substring(upd_dt from 12 for 8) upd_dt, "
    "order_no,         case bill_no when '4' then '완료'                      when '3' then "
    "'삭제'                      when '2' then '완료'                      else '' end "
    "check_type,         lst.sal_ymd, lst.sal_seq, lst.prod_cd, upd_dt as upd_dt1, "
    "lst.tbl_sal_seq,         wait_no   from   (     select sal_ymd, sal_seq, qty, unit_price, "
    "prod_cd, kic_send_nm, upd_dt,          bill_no, order_no, order_seq, ord_gb, tbl_sal_seq, "
    "wait_no     from os_order     where clr_cd = ''   union all     select sal_ymd, sal_seq, "
    "qty, unit_price, prod_cd, kic_send_nm, substring( upd_dt from 1 for 11 ) || ord_time as "
    "upd_dt,            bill_no, order_no, order_seq, ord_gb, tbl_sal_seq, wait_no     from "
    "os_order     where clr_cd = '04' and qty < 0   ) lst   where lst.sal_ymd = ");

} // namespace

// Mode 4 excludes Bill_no 1 to 4 and narrows to this station's products through stationFilter on
// Prod_Cd; only this mode filters by station.
QString ticketStatusFilter(int mode, QStringView station) {
    if (mode == 4)
        return u" And Bill_no <> " + quoted(u"2") + u" " + u" And Bill_no <> " + quoted(u"4") +
               u" " + u" And Bill_no <> " + quoted(u"1") + u" " + u" And Bill_no <> " +
               quoted(u"3") + u" " + db::sql::stationFilter(u"Prod_Cd", station);
    // Every other mode, including 0 or a negative one, matches that exact Bill_no: mode 2 gives "
    // And Bill_no = " plus the quoted "2".
    return u" And Bill_no = " + quoted(QString::number(mode)) + u" ";
}

QString finishTicketLines(bool postpaidStore, int mode, QStringView salYmd, QStringView salSeq,
                          QStringView station, QStringView extraFilter) {
    const QString status = ticketStatusFilter(mode, station);
    // Postpaid: filters on lst.sal_seq, keeps only order_no > 0 and orders by bill_no, then the
    // full stamp upd_dt1, then order_no.
    if (postpaidStore)
        return postpaidHead + quoted(salYmd) + u" and lst.sal_seq = " + quoted(salSeq) + u" " +
               status + extraFilter + u" and order_no > 0 " +
               u"  order by bill_no, upd_dt1, order_no ";
    // Prepaid: also keeps only Clr_Cd = '' and groups by SEQ_NO as well, so the same product on
    // two lines stays two rows, in SEQ_NO order.
    return prepaidHead + quoted(salYmd) + u" " + u" And Sal_Seq = " + quoted(salSeq) + u" " +
           u" And Clr_Cd = '' " + status + extraFilter +
           u" Group By sal_ymd, sal_seq, Prod_cd, SEQ_NO, ord_gb, kic_send_nm " +
           u" Order By SEQ_NO ";
}

} // namespace devices::statements
