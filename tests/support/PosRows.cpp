/*
 * Builds POS rows one table row at a time for tests. Each public function maps its fields onto one
 * table's columns and hands them to the private insert, which runs a single insert statement.
 * addPaidSale chains three of these into a sale that is already paid, and addHistory reuses the
 * order-line values with two columns added at the end. The column lists and lineValues must stay
 * in the same order, because values are matched to columns by position.
 */
#include "PosRows.h"

#include "db/Sql.h"
#include "db/Transaction.h"

#include <QStringList>

namespace posrows {

namespace {

// Every value is passed through db::sql::quoted, so numbers also go in as quoted text. The table
// and column names are pasted in unquoted, so they must be literal names.
void insert(db::Connection& connection, const char* table, const char* columns,
            const QStringList& values) {
    QStringList quotedValues;
    for (const QString& value : values)
        quotedValues.append(db::sql::quoted(value));
    db::executeWrite(connection, QStringLiteral("insert into %1 (%2) values (%3)")
                                     .arg(QLatin1StringView(table), QLatin1StringView(columns),
                                          quotedValues.join(u", ")));
}

// The order follows lineColumns, not the field order of Line. For example, tblSalSeq comes third
// here although Line declares it later. Fourteen values go with fourteen column names.
QStringList lineValues(const Line& line) {
    return {line.salYmd,
            line.salSeq,
            line.tblSalSeq,
            line.seqNo,
            line.prodCd,
            line.name,
            QString::number(line.qty),
            line.ordGb,
            line.clrCd,
            line.billNo,
            QString::number(line.orderNo),
            line.waitNo,
            line.updDt,
            line.ordTime};
}

// Its position-by-position partner is lineValues; adding or moving a column here means doing the
// same there.
constexpr auto lineColumns = "sal_ymd, sal_seq, tbl_sal_seq, seq_no, prod_cd, kic_send_nm, qty, "
                             "ord_gb, clr_cd, bill_no, order_no, wait_no, upd_dt, ord_time";
// This is lineColumns with kpc_name and k_reg_dt added, which match the station and kRegDt that
// addHistory appends.
constexpr auto historyColumns =
    "sal_ymd, sal_seq, tbl_sal_seq, seq_no, prod_cd, kic_send_nm, qty, ord_gb, clr_cd, bill_no, "
    "order_no, wait_no, upd_dt, ord_time, kpc_name, k_reg_dt";

} // namespace

void addTable(db::Connection& connection, const QString& tblNo, const QString& name) {
    insert(connection, "ti_master", "tbl_no, tbl_nm", {tblNo, name});
}

void addSale(db::Connection& connection, const Sale& sale) {
    insert(connection, "os_order_h",
           "sal_ymd, sal_seq, tbl_no, buff_sw, pay_sw, server_flag, upd_dt",
           {sale.salYmd, sale.salSeq, sale.tblNo, sale.buffSw, sale.paySw,
            QString::number(sale.serverFlag), sale.updDt});
}

void addPayment(db::Connection& connection, const QString& salYmd, const QString& salSeq,
                const QString& billNo, const QString& cancelYn) {
    // pay_seq is always "1", so each call records its payment as the sale's first payment.
    insert(connection, "os_pay", "sal_ymd, sal_seq, pay_seq, bill_no, cancel_yn",
           {salYmd, salSeq, QStringLiteral("1"), billNo, cancelYn});
}

void addMaster(db::Connection& connection, const QString& salYmd, const QString& salSeq,
               const QString& updDt, const QString& clrCd) {
    insert(connection, "os_master", "sal_ymd, sal_seq, upd_dt, clr_cd",
           {salYmd, salSeq, updDt, clrCd});
}

// These are three separate inserts: header, then payment, then sale master. The master row takes
// the sale's updDt and the default empty clr_cd.
void addPaidSale(db::Connection& connection, const Sale& sale, const QString& billNo) {
    addSale(connection, sale);
    addPayment(connection, sale.salYmd, sale.salSeq, billNo);
    addMaster(connection, sale.salYmd, sale.salSeq, sale.updDt);
}

void addLine(db::Connection& connection, const Line& line) {
    insert(connection, "os_order", lineColumns, lineValues(line));
}

void addMessage(db::Connection& connection, const QString& salYmd, const QString& salSeq,
                const QString& tblSalSeq, const QString& message) {
    insert(connection, "os_order_msg", "sal_ymd, sal_seq, tbl_sal_seq, msg",
           {salYmd, salSeq, tblSalSeq, message});
}

// The station's name goes into kpc_name.
void addHistory(db::Connection& connection, const Line& line, const QString& station,
                const QString& kRegDt) {
    insert(connection, "os_order_kitchen_history", historyColumns,
           lineValues(line) + QStringList{station, kRegDt});
}

void excludeProduct(db::Connection& connection, const QString& station, const QString& prodCd) {
    insert(connection, "ss_brontix_device", "kpc_name, prod_cd", {station, prodCd});
}

} // namespace posrows
