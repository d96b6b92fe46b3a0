/*
 * Builds the reference statements by plain concatenation of fixed heads, shared condition blocks
 * and quoted values. orderList picks the head, tables and conditions by mode, then appends
 * orderFilter, the mode's ordering and a rows window; newOrderCount reuses the prepaid conditions
 * and grouping. The list and count texts are compared exactly by OrderStatementsTest, so changing
 * a single space in a fixed piece changes the expected text there.
 */
#include "ReferenceStatements.h"

#include "db/Sql.h"

namespace reference {

namespace {

using board::BoardMode;
using db::sql::quoted;

constexpr QStringView completedListHead =
    u" select a.sal_ymd, a.sal_seq, a.tbl_no, a.upd_dt,        (select max(k_reg_dt) from "
    u"OS_Order_Kitchen_History c where c.sal_ymd = a.sal_ymd and c.sal_seq = a.sal_seq)k_reg_dt,   "
    u"     (select substring(max(bill_no) from 1 for 16) from os_pay d where d.sal_ymd = a.sal_ymd "
    u"and d.sal_seq = a.sal_seq)bill_no, ";
constexpr QStringView postpaidListHead =
    u" select a.sal_ymd, a.sal_seq, a.tbl_no, a.upd_dt,        (select min(upd_dt) from os_order c "
    u"where c.sal_ymd = a.sal_ymd and c.sal_seq = a.sal_seq and trim(c.bill_no) <> '4')upd_dt1, ";
constexpr QStringView prepaidListHead = u" select a.sal_ymd, a.sal_seq,         max(c.upd_dt) "
                                        u"upd_dt, substring(b.bill_no from 1 for 16) bill_no, ";
constexpr QStringView newOrderCountHead =
    u" select sum(cnt)cnt  from (  select count(a.sal_seq) Cnt  from os_order_h a, os_pay b, "
    u"os_master c, ti_master d  where a.sal_ymd = ";
// Shared by the prepaid list and newOrderCount, so both select the same paid, uncancelled, waiting
// sales; the caller's from clause must bind the aliases b, c and d.
constexpr QStringView paidOrderConditions = u" and b.sal_ymd = a.sal_ymd    "
                                            u" and b.sal_seq = a.sal_seq    "
                                            u" and c.sal_ymd = a.sal_ymd    "
                                            u" and c.sal_seq = a.sal_seq    "
                                            u" and b.cancel_yn = 'N' "
                                            u" and a.buff_sw = '0'   "
                                            u" and a.pay_sw = '1'    "
                                            u" and c.clr_cd = '' "
                                            u" and d.tbl_no = a.tbl_no ";
constexpr QStringView paidOrderGrouping =
    u" group by a.sal_ymd, a.sal_seq, substring(b.bill_no from 1 for 16) ";

// For 20261212 this gives " where a.sal_ymd = " followed by the quoted day and a space; callers
// then append conditions that each begin with " and".
QString onBusinessDate(QStringView businessDate) {
    return u" where a.sal_ymd = " + quoted(businessDate) + u" ";
}

} // namespace

// Both values go through quoted, so a station name containing a quote still forms a single
// literal.
QString orderFilter(QStringView businessDate, QStringView station) {
    return u" and a.sal_seq in ( select sal_seq from os_order  where sal_ymd = " +
           quoted(businessDate) + u" and prod_cd not in " +
           u" (Select prod_cd from SS_Brontix_Device " + u" Where KPc_Name = " + quoted(station) +
           u") group by sal_seq ) ";
}

QString orderList(BoardMode mode, QStringView businessDate, QStringView station, bool useTableTag,
                  int firstRow, int lastRow) {
    // The tag flag changes only this column; the rest of each text depends on the mode alone.
    const QString tableName = board::statements::tableNamePiece(mode, useTableTag);
    const QString window = db::sql::rowsWindow(firstRow, lastRow);
    switch (mode) {
    case BoardMode::CompletedView:
        return completedListHead + tableName + u" from os_order_h a, ti_master b " +
               onBusinessDate(businessDate) + u" and a.buff_sw = '2' " +
               u" and a.tbl_no = b.tbl_no " + orderFilter(businessDate, station) +
               u" order by k_reg_dt desc " + window;
    case BoardMode::Postpaid:
        return postpaidListHead + tableName + u" from os_order_h a, ti_master b " +
               onBusinessDate(businessDate) + u" and a.pay_sw = '0' " + u" and a.buff_sw = '0' " +
               u" and a.tbl_no = b.tbl_no " + u" and a.server_flag > 0 " +
               orderFilter(businessDate, station) + u" order by upd_dt1 " + window;
    case BoardMode::Prepaid:
        return prepaidListHead + tableName +
               u" from os_order_h a, os_pay b, os_master c, ti_master d " +
               onBusinessDate(businessDate) + paidOrderConditions +
               orderFilter(businessDate, station) + paidOrderGrouping + u" order by upd_dt " +
               window;
    }
    // Reached only for a mode value outside the three cases, which gets an empty text.
    return {};
}

QString newOrderCount(QStringView businessDate) {
    // The head already ends with the left side of the where clause, so the quoted day follows it
    // directly; the trailing " ) " closes the subquery whose counts the head sums.
    return newOrderCountHead + quoted(businessDate) + u" " + paidOrderConditions +
           paidOrderGrouping + u" ) ";
}

QString orderTotals(QStringView businessDate, board::StoreKind store, QStringView station) {
    // Any store kind other than Postpaid reads paid lines (pay_sw 1).
    const QStringView payment =
        store == board::StoreKind::Postpaid ? u" and pay_sw = '0' " : u" and pay_sw = '1' ";
    // Sums each product's untouched, sent lines for the day, drops products whose total is not
    // positive, and lists the largest quantities first, the earliest line first on ties.
    return u" Select * From  (  select    prod_cd, kic_send_nm, sum(qty)qty, min(upd_dt)upd_dt  "
           u"from os_order  where sal_ymd = " +
           quoted(businessDate) + u" " + payment + u" and clr_cd = '' " +
           u" and trim(bill_no) = '' " + u" and order_no > 0 " +
           db::sql::stationFilter(u"Prod_Cd", station) + u" group by prod_cd, kic_send_nm " +
           u" ) Where Qty > 0 " + u" order by qty desc, upd_dt asc ";
}

} // namespace reference
