/*
 * Builds each statement as a QString from fixed SQL pieces and values passed through
 * db::sql::quoted; nothing here runs a statement. The private sale() filter on Sal_Ymd and Sal_Seq
 * ends many of them, and historyGroup names a history group the same way for the recall's delete
 * and unstamp. The history inserts share their column lists and the sameComponent match with their
 * stamping statements, so a stamp and a copy look at the same rows. The order of calls is up to
 * the caller: for a delete, closeOrder must run before markLines in the same transaction.
 */
#include "orders/OrderStatements.h"

#include "db/Sql.h"

namespace orders::statements {

namespace {

using db::sql::quoted;

// Every piece starts and ends with a blank so it can follow any statement text: sale(d, s) gives "
// Where Sal_Ymd = <quoted d>  And Sal_Seq = <quoted s> ".
QString sale(QStringView salYmd, QStringView salSeq) {
    return u" Where Sal_Ymd = " + quoted(salYmd) + u" " + u" And Sal_Seq = " + quoted(salSeq) +
           u" ";
}

// The list opens with KPC_Name and closes with K_Reg_Dt, K_Upd_Dt, which lineHistoryValues does
// not cover: insertLineHistory puts the station before it and the time and a blank after it, and
// only with those three do the counts match.
constexpr QStringView lineHistoryColumns =
    u" insert into OS_Order_Kitchen_History (KPC_Name, Sal_Ymd, Sal_Seq, Tbl_Sal_Seq, Ord_Gb, "
    u"  Svc_Cd, Prod_L1_Cd, Prod_L2_Cd, Prod_L3_Cd, Prod_Cd,  Qty, Unit_Price, Amt, Vat, "
    u"Menu_Dc, Pos_No, Ord_Time,  Join_Pre_Tbl_No, Clr_Cd, Set_Menu_Seq, Kic_Send_Nm,  Kic_Cmd, "
    u"Upd_Dt, Upd_EmpNo, Pay_Sw, Order_Seq,  Cost_Change, Point_Dc, Cust_Cd, MainPos_No, "
    u"Time_Chk,  Code_Dc, Code_DcCd, Scale_G, Order_No, Code_Coupon,  Upd_EmpNo1, Wait_no, "
    u"Balance_Dc, K_Reg_Dt, K_Upd_Dt) ";

// Ends with a comma because insertLineHistory appends the completion time directly after it.
constexpr QStringView lineHistoryValues =
    u" b.Sal_Ymd, b.Sal_Seq, b.Tbl_Sal_Seq, b.Ord_Gb,  b.Svc_Cd, b.Prod_L1_Cd, "
    u"b.Prod_L2_Cd, b.Prod_L3_Cd, b.Prod_Cd,  b.Qty, b.Unit_Price, b.Amt, b.Vat, b.Menu_Dc, "
    u"b.Pos_No, b.Ord_Time,  b.Join_Pre_Tbl_No, b.Clr_Cd, b.Set_Menu_Seq, b.Kic_Send_Nm,  "
    u"b.Kic_Cmd, b.Upd_Dt, b.Upd_EmpNo, b.Pay_Sw, b.Order_Seq,  b.Cost_Change, b.Point_Dc, "
    u"b.Cust_Cd, b.MainPos_No, b.Time_Chk,  b.Code_Dc, b.Code_DcCd, b.Scale_G, b.Order_No, "
    u"b.Code_Coupon,  b.Upd_EmpNo1, b.Wait_no, b.Balance_Dc, ";

} // namespace

QString lineFilter(ItemCode code, board::StoreKind store, QStringView prodCd,
                   QStringView tblSalSeq) {
    // A delete reaches every line of the sale, so the filter is empty and markLines adds nothing
    // to its where.
    if (code == ItemCode::Delete)
        return {};
    // Postpaid narrows to the product within one batch; otherwise the product across all batches,
    // limited to lines whose Clr_Cd is blank.
    if (store == board::StoreKind::Postpaid)
        return u" And Prod_Cd = " + quoted(prodCd) + u" And Tbl_Sal_Seq = " + quoted(tblSalSeq) +
               u" ";
    return u" And Prod_Cd = " + quoted(prodCd) + u"  And Clr_Cd = '' ";
}

QString markLines(ItemCode code, QStringView salYmd, QStringView salSeq, QStringView lineFilter) {
    // The code is written as its number quoted, so Done gives Bill_no = '2'.
    const QString statement = u" Update Os_Order Set  Bill_no = " +
                              quoted(QString::number(static_cast<int>(code))) + u" " +
                              sale(salYmd, salSeq) + lineFilter;
    // The delete skips the guards below because closeOrder has already set buff_sw to 2, so the
    // exists test on buff_sw '0' would match no line.
    if (code == ItemCode::Delete)
        return statement;
    // A NULL mark is a blank one (a POS without the constraint): its line is not completed.
    return statement + u" And coalesce(Bill_no, '') <> '4' " +
           u" And exists (select 1 from Os_Order_h h where h.Sal_Ymd = " + quoted(salYmd) +
           u" and h.Sal_Seq = " + quoted(salSeq) + u" and h.buff_sw = '0') ";
}

QString closeOrder(QStringView salYmd, QStringView salSeq) {
    // The buff_sw = '0' condition makes a second close, or a close after another station's, change
    // 0 rows, and callers read that count.
    return u" Update Os_Order_h Set  buff_sw = 2  Where Sal_Ymd = " + quoted(salYmd) + u" " +
           u" And Sal_Seq = " + quoted(salSeq) + u" " + u" And buff_sw = '0' ";
}

QString completeLines(QStringView salYmd, QStringView salSeq) {
    // There is no guard on Bill_no or on the header, so every line of the sale gets '4', lines
    // already at '4' included.
    return u" Update Os_Order Set  Bill_no = " + QStringView(u"'4'") + u" " + sale(salYmd, salSeq);
}

namespace {

// The completion's time: the given piece, or the server's clock.
QString timeOr(QStringView at) {
    // An empty `at` gives the server's timestamp piece. Any other value is inserted as given, so
    // it must already be a statement piece.
    return (at.isEmpty() ? db::sql::serverTimestamp : at).toString();
}

} // namespace

QString stampLineHistory(QStringView salYmd, QStringView salSeq, QStringView at) {
    // A history row is stamped only when a line of the same sale, batch and terminal has a
    // non-blank bill_no (trim makes blanks count as blank); the stamp also resets Send_Yn to 'N'.
    return u" update OS_Order_Kitchen_History a  set K_Upd_Dt = " + timeOr(at) +
           u",  Send_Yn = 'N'  where a.sal_ymd = " + quoted(salYmd) + u" and a.sal_seq = " +
           quoted(salSeq) +
           u"  and exists ( select 1 from os_order b  where b.sal_ymd = a.sal_ymd and "
           u"b.sal_seq = a.sal_seq  and b.tbl_sal_seq = a.tbl_sal_seq and b.pos_no = a.pos_no "
           u" and trim(b.bill_no) <> '' ) ";
}

QString insertLineHistory(QStringView salYmd, QStringView salSeq, QStringView station,
                          QStringView at) {
    // The station fills KPC_Name, the time fills K_Reg_Dt and '' fills K_Upd_Dt, so a copied row
    // starts unstamped. A line is copied when its bill_no is blank or NULL, or when its batch and
    // terminal have no history row; a blank line is copied again on each run.
    return lineHistoryColumns + u" select " + quoted(db::sql::stationNameForWrite(station)) +
           u", " + lineHistoryValues + timeOr(at) + u", ''  from os_order b  where b.sal_ymd = " +
           quoted(salYmd) + u" and b.sal_seq = " + quoted(salSeq) +
           u"  and ( coalesce(trim(b.bill_no), '') = ''  or not exists ( select 1 from "
           u"OS_Order_Kitchen_History a  where a.sal_ymd = b.sal_ymd and a.sal_seq = b.sal_seq "
           u" and a.tbl_sal_seq = b.tbl_sal_seq and a.pos_no = b.pos_no ) ) ";
}

// A component's rows: same sale, batch, terminal, set, component and joined table.
constexpr QStringView sameComponent =
    u" a.sal_ymd = b.sal_ymd and a.sal_seq = b.sal_seq and a.tbl_sal_seq = b.tbl_sal_seq "
    u"and a.pos_no = b.pos_no and a.prod_cd = b.prod_cd and a.prod_i_cd = b.prod_i_cd "
    u"and a.join_pre_tbl_no = b.join_pre_tbl_no ";

QString stampSetHistory(QStringView salYmd, QStringView salSeq, QStringView at) {
    // Unlike the main lines, a component row is stamped whenever its component still exists in
    // os_order_setitem, whatever the line marks are.
    return u" update OS_Order_Set_Kitchen_History a  set K_Upd_Dt = " + timeOr(at) +
           u",  Send_Yn = 'N'  where a.sal_ymd = " + quoted(salYmd) + u" and a.sal_seq = " +
           quoted(salSeq) + u"  and exists ( select 1 from os_order_setitem b  where " +
           sameComponent + u") ";
}

QString insertSetHistory(QStringView salYmd, QStringView salSeq, QStringView station,
                         QStringView at) {
    // The not-exists test looks only at rows with a non-empty K_Upd_Dt, so a component copied
    // earlier but still unstamped does not stop another copy.
    return u" insert into OS_Order_Set_Kitchen_History (KPC_Name, Sal_Ymd, Sal_Seq, Tbl_Sal_Seq, "
           u" Tbl_No, Prod_Cd, Qty, Pos_No, Ord_Time,  Join_pre_tbl_no, Clr_cd, Kic_Send_Nm, "
           u"Upd_Dt, Upd_empNo,  Pay_Sw, Order_Seq, Prod_Nm, Ord_Gb,  Prod_I_Cd, Seq_No, "
           u"MainPos_No, Server_Flag,  Unit_Price, Amt, Vat, Click_No,  K_Reg_Dt, K_Upd_Dt) "
           u" select " +
           quoted(db::sql::stationNameForWrite(station)) +
           u",  b.Sal_Ymd, b.Sal_Seq, b.Tbl_Sal_Seq,  b.Tbl_No, b.Prod_Cd, b.Qty, b.Pos_No, "
           u"b.Ord_Time,  b.Join_pre_tbl_no, b.Clr_cd, b.Kic_Send_Nm, b.Upd_Dt, b.Upd_empNo,  "
           u"b.Pay_Sw, b.Order_Seq, b.Prod_Nm, b.Ord_Gb,  b.Prod_I_Cd, b.Seq_No, b.MainPos_No, "
           u"b.Server_Flag,  b.Unit_Price, b.Amt, b.Vat, b.Click_No, " +
           timeOr(at) + u", ''  from os_order_setitem b  where b.sal_ymd = " + quoted(salYmd) +
           u" and b.sal_seq = " + quoted(salSeq) +
           u"  and not exists ( select 1 from OS_Order_Set_Kitchen_History a  where " +
           sameComponent + u" and a.K_Upd_Dt <> '' ) ";
}

QString saleHeader(QStringView salYmd, QStringView salSeq) {
    // An empty result means the POS deleted the header, even if its lines remain.
    return u" select buff_sw from os_order_h " + sale(salYmd, salSeq);
}

QString saleLines(QStringView salYmd, QStringView salSeq) {
    // Ordered by batch and line number so that reads taken before and after a completion list the
    // lines in the same order.
    return u" select tbl_sal_seq, seq_no, bill_no from os_order " + sale(salYmd, salSeq) +
           u" order by tbl_sal_seq, seq_no ";
}

namespace {

QStringView historyTable(bool setComponents) {
    return setComponents ? u"OS_Order_Set_Kitchen_History" : u"OS_Order_Kitchen_History";
}

QString historyGroup(bool setComponents, QStringView salYmd, QStringView salSeq,
                     const HistoryGroup& group) {
    // Sale, batch, station and registration time are always named. Pos_No is added only when the
    // group kept it, so a group without it matches every terminal's rows. Seq_No and Click_No are
    // added only for set components.
    QString where = sale(salYmd, salSeq) + u" And Tbl_Sal_Seq = " + quoted(group.tblSalSeq) + u" ";
    if (group.posNo)
        where += u" And Pos_No = " + quoted(*group.posNo) + u" ";
    if (setComponents)
        where += u" And Seq_No = " + quoted(group.seqNo) + u" And Click_No = " +
                 quoted(group.clickNo) + u" ";
    return where + u" And KPC_Name = " + quoted(group.kpcName) + u" And K_Reg_Dt = " +
           quoted(group.kRegDt) + u" ";
}

// " rows n" for the first n rows, nothing for all of them.
QString firstRows(std::optional<int> rows) {
    // rows 3 gives " rows 3 ", which ends the statement and limits the write to the first 3
    // matching rows.
    return rows ? u" rows " + QString::number(*rows) + u" " : QString();
}

} // namespace

QString saleHistory(bool setComponents, QStringView salYmd, QStringView salSeq) {
    // The main-line table has no seq_no or click_no, so blank literals stand in for them and both
    // tables are read by the same column names.
    return u" select kpc_name, tbl_sal_seq, pos_no, " +
           QStringView(setComponents ? u"seq_no, click_no" : u"'' seq_no, '' click_no") +
           u", k_reg_dt, k_upd_dt, send_yn from " + historyTable(setComponents) +
           sale(salYmd, salSeq) + u" order by tbl_sal_seq, pos_no, kpc_name, k_reg_dt ";
}

QString reopenOrder(QStringView salYmd, QStringView salSeq, QStringView buffSwBefore) {
    // Only a header still at '2' returns to the buff_sw it had before; a header changed since then
    // gives 0 rows.
    return u" Update Os_Order_h Set buff_sw = " + quoted(buffSwBefore) + sale(salYmd, salSeq) +
           u" And buff_sw = '2' ";
}

QString restoreLines(QStringView salYmd, QStringView salSeq, QStringView tblSalSeq,
                     QStringView seqNo, QStringView billNoBefore, std::optional<int> rows) {
    // Only lines still at '4' get their bill_no back, so a line the POS changed since is left
    // alone and the count comes out short.
    return u" Update Os_Order Set Bill_No = " + quoted(billNoBefore) + sale(salYmd, salSeq) +
           u" And Tbl_Sal_Seq = " + quoted(tblSalSeq) + u" And Seq_No = " + quoted(seqNo) +
           u" And Bill_No = '4' " + firstRows(rows);
}

QString deleteHistoryRows(bool setComponents, QStringView salYmd, QStringView salSeq,
                          const HistoryGroup& group) {
    // Only rows still unstamped and not sent on are deleted, so rows stamped or sent since the
    // completion remain.
    return u" delete from " + historyTable(setComponents) +
           historyGroup(setComponents, salYmd, salSeq, group) +
           u" And K_Upd_Dt = '' And Send_Yn = 'N' ";
}

QString unstampHistoryRows(bool setComponents, QStringView salYmd, QStringView salSeq,
                           const HistoryGroup& group, QStringView at, QStringView kUpdDtBefore,
                           QStringView sendYnBefore, std::optional<int> rows) {
    // Only rows still carrying the completion's stamp and Send_Yn 'N' change. Here `at` passes
    // through quoted, while the stamping statements take it as a ready piece.
    return u" update " + historyTable(setComponents) + u" set K_Upd_Dt = " + quoted(kUpdDtBefore) +
           u", Send_Yn = " + quoted(sendYnBefore) +
           historyGroup(setComponents, salYmd, salSeq, group) + u" And K_Upd_Dt = " + quoted(at) +
           u" And Send_Yn = 'N' " + firstRows(rows);
}

// Blank bill_no written as an equality (a text of blanks equals the empty text when compared),
// so that an index on the line table by day and bill_no, where a site has one, finds the
// untouched lines without reading the day's; without one the day's lines are read once.
QString orderTotals(QStringView businessDate, board::StoreKind store, QStringView station,
                    const std::optional<QString>& planIndex) {
    // A postpaid store counts lines with pay_sw '0'; every other store counts lines with pay_sw
    // '1'.
    const QStringView payment =
        store == board::StoreKind::Postpaid ? u" and pay_sw = '0' " : u" and pay_sw = '1' ";
    // Sums quantity per product and kitchen name over blank, unreturned lines with order_no above
    // 0, optionally limited to the station's products. The PLAN goes inside the subquery after
    // group by, only when an index is given. The outer select drops sums of 0 or less and orders
    // by largest quantity, then oldest update.
    return u" Select * From  (  select    prod_cd, kic_send_nm, sum(qty)qty, min(upd_dt)upd_dt  "
           u"from os_order  where sal_ymd = " +
           quoted(businessDate) + u" " + payment + u" and clr_cd = '' " + u" and bill_no = '' " +
           u" and order_no > 0 " + db::sql::stationFilter(u"Prod_Cd", station) +
           u" group by prod_cd, kic_send_nm " +
           (planIndex ? u" PLAN (OS_ORDER INDEX (" + db::sql::delimited(*planIndex) + u")) "
                      : QString()) +
           u" ) Where Qty > 0 " + u" order by qty desc, upd_dt asc ";
}

} // namespace orders::statements
