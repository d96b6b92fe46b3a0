/*
 * Builds the table board's SQL as strings: the table list, the day's open tags with the server's
 * time, each tag's kitchen items, the waiting guests, the vacate updates, the open-tag count and a
 * table's order detail. Values go through db::sql::quoted, and the item and order statements add
 * db::sql::stationFilter on the product code for the given station. A tag counts as open while
 * VACANCY is 'N'. Both vacate statements set it to 'Y' and Send_Yn to 'N', and both keep VACANCY =
 * 'N' in their conditions, so a second run changes no rows.
 */
#include "tables/TableStatements.h"

#include "db/Sql.h"

namespace tables::statements {

using db::sql::quoted;

QString tableList() {
    // The tiles take their order from this Tbl_No ordering.
    return QStringLiteral(" Select Tbl_No, Tbl_Nm From TI_Table_Kiosk  Order by Tbl_No ");
}

QString occupancy(const QString& businessDate) {
    // NOW_DT repeats the server's time on every row. Ordering by TBL_NO, REG_DT puts each table's
    // tags oldest first, which is how the first tag read gives the tile's minutes.
    return QStringLiteral(" SELECT TBL_NO, SAL_YMD, SAL_SEQ, WAIT_NO, REG_DT, ") +
           db::sql::serverTimestamp +
           QStringLiteral(" NOW_DT    FROM OS_TABLE_TAG          WHERE SAL_YMD = ") +
           quoted(businessDate) + QStringLiteral(" ") +
           QStringLiteral("           AND VACANCY = 'N' ") +
           QStringLiteral("  ORDER BY TBL_NO, REG_DT ");
}

QString tagItems(const QString& salYmd, const QString& salSeq, const QString& waitNo,
                 const QString& station) {
    // ORD_GB S, T and Z prefix the kitchen name with (S), (T) or (S)(T); any other code leaves it
    // bare. A tag's items are the orders whose ORDER_NO equals the tag's WAIT_NO and whose CLR_CD
    // is empty, in TBL_SAL_SEQ order.
    return QStringLiteral(" SELECT CASE WHEN ORD_GB = 'S' THEN '(S)' || KIC_SEND_NM              "
                          " WHEN ORD_GB = 'T' THEN '(T)' || KIC_SEND_NM              WHEN ORD_GB "
                          "= 'Z' THEN '(S)(T)' || KIC_SEND_NM              ELSE KIC_SEND_NM      "
                          "   END KIC_SEND_NM,         QTY    FROM OS_ORDER   WHERE SAL_YMD = ") +
           quoted(salYmd) + QStringLiteral(" ") + QStringLiteral("    AND SAL_SEQ = ") +
           quoted(salSeq) + QStringLiteral(" ") + QStringLiteral("    AND ORDER_NO = ") +
           quoted(waitNo) + QStringLiteral(" ") + QStringLiteral("    AND CLR_CD = '' ") +
           db::sql::stationFilter(u"Prod_Cd", station) + QStringLiteral("  ORDER BY TBL_SAL_SEQ ");
}

QString waitingGuests(const QString& businessDate) {
    // Open tags with an empty or null table number are the waiting guests, oldest first by reg_dt.
    return QStringLiteral(" Select Wait_No From OS_Table_Tag  Where Sal_Ymd = ") +
           quoted(businessDate) + QStringLiteral("  ") + QStringLiteral(" and Vacancy = 'N' ") +
           QStringLiteral(" and ((tbl_no = '') or (tbl_no is null)) ") +
           QStringLiteral(" order by reg_dt ");
}

QString vacateTable(const QString& businessDate, const QString& tblNo) {
    return QStringLiteral(" Update OS_Table_Tag Set  Vacancy = 'Y',  Send_Yn = 'N'  Where Sal_Ymd "
                          "= ") +
           quoted(businessDate) + QStringLiteral(" ") + QStringLiteral(" And Tbl_No = ") +
           quoted(tblNo) + QStringLiteral(" ") + QStringLiteral(" And Vacancy = 'N' ");
}

QString vacateWaiting(const QString& businessDate, const QString& waitNo) {
    // The empty-table condition makes the update miss a guest who has already been given a table,
    // so rowsChanged is then 0.
    return QStringLiteral(" Update OS_Table_Tag Set  Vacancy = 'Y',  Send_Yn = 'N'  Where Sal_Ymd "
                          "= ") +
           quoted(businessDate) + QStringLiteral(" ") + QStringLiteral(" And Wait_No = ") +
           quoted(waitNo) + QStringLiteral(" ") + QStringLiteral(" And Vacancy = 'N' ") +
           QStringLiteral(" and ((tbl_no = '') or (tbl_no is null)) ");
}

QString openTags(const QString& businessDate, const QString& tblNo) {
    // Unlike the item statements, the count takes no station filter: it counts every open tag of
    // the table that day.
    return QStringLiteral(" Select Count(*) CNT From OS_Table_Tag  Where Sal_Ymd = ") +
           quoted(businessDate) + QStringLiteral(" And Tbl_No = ") + quoted(tblNo) +
           QStringLiteral(" And Vacancy = 'N' ");
}

QString tableOrders(const QString& businessDate, const QString& tblNo, const QString& station) {
    // filter and tag are built once and placed in both halves of the union, so both read the same
    // table's open tags for the same station.
    const QString filter = db::sql::stationFilter(u"OO.Prod_Cd", station);
    const QString tag = QStringLiteral("           AND OTT.TBL_NO = ") + quoted(tblNo) +
                        QStringLiteral(" ") + QStringLiteral("           AND OTT.VACANCY = 'N' ") +
                        QStringLiteral("           AND OO.SAL_YMD = OTT.SAL_YMD ") +
                        QStringLiteral("           AND OO.SAL_SEQ = OTT.SAL_SEQ ") +
                        QStringLiteral("           AND OO.ORDER_NO = OTT.WAIT_NO ") +
                        QStringLiteral("           AND OO.CLR_CD = '' ") + filter;
    // The first half reads the orders themselves, with their prefixed names and CLICK_NO 0. The
    // second adds each order's set items, joined on SAL_YMD, SAL_SEQ, TBL_SAL_SEQ and SEQ_NO,
    // keeping only those with ORD_GB 'N' and an empty CLR_CD. Both halves are sorted together, and
    // only PROD_NM and QTY are returned.
    return QStringLiteral(
               " SELECT PROD_NM, QTY    FROM (         SELECT OO.SAL_YMD, OO.SAL_SEQ, "
               "OO.TBL_SAL_SEQ, OO.SEQ_NO, OO.ORDER_SEQ, OO.ORD_GB, 0 CLICK_NO,                "
               "CASE WHEN OO.ORD_GB = 'S' THEN '(S)' || OO.KIC_SEND_NM                      WHEN "
               "OO.ORD_GB = 'T' THEN '(T)' || OO.KIC_SEND_NM                     WHEN OO.ORD_GB = "
               "'Z' THEN '(S)(T)' || OO.KIC_SEND_NM                     ELSE OO.KIC_SEND_NM      "
               "          END PROD_NM,                OO.QTY           FROM os_table_tag OTT, "
               "OS_ORDER OO          WHERE OTT.SAL_YMD = ") +
           quoted(businessDate) + QStringLiteral(" ") + tag +
           QStringLiteral("         UNION ALL ") +
           QStringLiteral("        SELECT OOS.SAL_YMD, OOS.SAL_SEQ, OOS.TBL_SAL_SEQ, OOS.SEQ_NO, "
                          "OOS.ORDER_SEQ, OOS.ORD_GB, OOS.CLICK_NO, OOS.PROD_NM, OOS.QTY ") +
           QStringLiteral("          FROM os_table_tag OTT, OS_ORDER OO, OS_ORDER_SETITEM OOS ") +
           QStringLiteral("         WHERE OTT.SAL_YMD = ") + quoted(businessDate) +
           QStringLiteral(" ") + tag + QStringLiteral("           AND OOS.SAL_YMD = OO.SAL_YMD ") +
           QStringLiteral("           AND OOS.SAL_SEQ = OO.SAL_SEQ ") +
           QStringLiteral("           AND OOS.TBL_SAL_SEQ = OO.TBL_SAL_SEQ ") +
           QStringLiteral("           AND OOS.SEQ_NO = OO.SEQ_NO ") +
           QStringLiteral("           AND OOS.CLR_CD = '' ") +
           QStringLiteral("           AND OOS.ORD_GB = 'N' ") + QStringLiteral("        ) ") +
           QStringLiteral("  ORDER BY seq_no, tbl_sal_seq, order_seq, CLICK_NO ");
}

} // namespace tables::statements
