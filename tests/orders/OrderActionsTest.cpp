#include "orders/OrderActions.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "db/Transaction.h"

#include "PosRows.h"
#include "QtPrinters.h"
#include "RefusingTrigger.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

// The kitchen's actions on an order against the real server: which lines each marks, the
// kitchen history of a completion, all or nothing, and the totals of open items.
namespace {

using namespace Qt::Literals::StringLiterals;
using board::StoreKind;
using orders::statements::ItemCode;

const QString day = u"20261212"_s;
const QString sale = u"000001"_s;
const QString station = u"KITCHEN1"_s;

class OrderActionsTest : public ::testing::Test {
protected:
    void SetUp() override { testdb::connectEmpty(pos); }

    void line(const QString& seqNo, const QString& prodCd, const QString& tblSalSeq = u"001"_s,
              const QString& clrCd = {}, const QString& billNo = {}, int qty = 1) {
        posrows::addLine(pos, {.salYmd = day,
                               .salSeq = sale,
                               .seqNo = seqNo,
                               .prodCd = prodCd,
                               .name = prodCd,
                               .qty = qty,
                               .tblSalSeq = tblSalSeq,
                               .clrCd = clrCd,
                               .billNo = billNo});
    }

    void setItem(const QString& seqNo, int clickNo, const QString& prodICd) {
        db::executeWrite(pos, u"insert into os_order_setitem (sal_ymd, sal_seq, tbl_sal_seq, "
                              "seq_no, click_no, prod_cd, prod_i_cd, qty) values ('%1', '%2', "
                              "'001', '%3', %4, 'SET1', '%5', 1)"_s.arg(day, sale, seqNo)
                                  .arg(clickNo)
                                  .arg(prodICd));
    }

    // "seq_no:bill_no" of every line of the sale.
    QStringList marks() {
        const db::ResultSet rows = db::firstRead(
            pos, u"select seq_no, bill_no from os_order where sal_seq = '%1' order by tbl_sal_seq, "
                 "seq_no"_s.arg(sale));
        QStringList texts;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            texts.append(rows.field(r, u"seq_no").toString() + u':' +
                         rows.field(r, u"bill_no").toString());
        return texts;
    }

    QString buffSw() {
        return db::firstRead(pos, u"select buff_sw from os_order_h"_s)
            .field(0, u"buff_sw")
            .toString();
    }

    // The history rows as "tbl_sal_seq/prod_cd kpc_name reg upd send", stamps shortened to
    // whether they are set.
    // inOpenTransaction: read inside the transaction that is open, without committing it.
    QStringList history(bool inOpenTransaction = false) {
        const QString sql = u"select tbl_sal_seq, prod_cd, kpc_name, k_reg_dt, k_upd_dt, send_yn "
                            "from os_order_kitchen_history order by tbl_sal_seq, prod_cd, "
                            "k_reg_dt"_s;
        const db::ResultSet rows = inOpenTransaction ? pos.query(sql) : db::firstRead(pos, sql);
        QStringList texts;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            texts.append(u"%1/%2 %3 %4 %5 %6"_s.arg(
                rows.field(r, u"tbl_sal_seq").toString(), rows.field(r, u"prod_cd").toString(),
                rows.field(r, u"kpc_name").toString(),
                rows.field(r, u"k_reg_dt").toString().isEmpty() ? u"-"_s : u"reg"_s,
                rows.field(r, u"k_upd_dt").toString().isEmpty() ? u"-"_s : u"upd"_s,
                rows.field(r, u"send_yn").toString()));
        return texts;
    }

    std::optional<QString> act(ItemCode code, StoreKind store, const QString& prodCd,
                               const QString& tblSalSeq = u"001"_s) {
        return orders::runItemAction(
            pos, {.code = code,
                  .salYmd = day,
                  .salSeq = sale,
                  .lineFilter = orders::statements::lineFilter(code, store, prodCd, tblSalSeq)});
    }

    db::Connection pos;
};

TEST_F(OrderActionsTest, ItemKeysMarkTheLinesTheirStoreKindReaches) {
    const struct {
        const char* name;
        ItemCode code;
        StoreKind store;
        QStringList marks; // after the action on product K1 of batch 001
        QString buffSw;
    } cases[] = {
        // Lines: 001 K1 batch 001, 002 K2 batch 001, 003 K1 batch 002, 004 K1 return batch 001.
        {"prepaid done: every normal K1 line, all batches",
         ItemCode::Done,
         StoreKind::Prepaid,
         {u"001:2"_s, u"002:"_s, u"004:"_s, u"003:2"_s},
         u"0"_s},
        {"postpaid done: the touched batch only",
         ItemCode::Done,
         StoreKind::Postpaid,
         {u"001:2"_s, u"002:"_s, u"004:2"_s, u"003:"_s},
         u"0"_s},
        {"prepaid cancel never touches a return",
         ItemCode::Cancel,
         StoreKind::Prepaid,
         {u"001:1"_s, u"002:"_s, u"004:"_s, u"003:1"_s},
         u"0"_s},
        {"delete: every line of every product, the order closed",
         ItemCode::Delete,
         StoreKind::Prepaid,
         {u"001:3"_s, u"002:3"_s, u"004:3"_s, u"003:3"_s},
         u"2"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::emptyAllTables(pos);
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = sale}, u"R1"_s);
        line(u"001"_s, u"K1"_s);
        line(u"002"_s, u"K2"_s);
        line(u"003"_s, u"K1"_s, u"002"_s);
        line(u"004"_s, u"K1"_s, u"001"_s, u"04"_s);
        EXPECT_EQ(act(c.code, c.store, u"K1"_s), std::nullopt);
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(buffSw(), c.buffSw);
    }
}

TEST_F(OrderActionsTest, ADeleteThatFailsHalfwayWritesNothing) {
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = sale}, u"R1"_s);
    line(u"001"_s, u"K1"_s);
    std::optional<QString> error;
    {
        const RefusingTrigger refused(pos, u"os_order_h"_s, u"before update"_s);
        error = act(ItemCode::Delete, StoreKind::Prepaid, u"K1"_s);
    }
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(u"refused"_s)) << error->toStdString();
    EXPECT_EQ(marks(), QStringList{u"001:"_s});
    EXPECT_EQ(buffSw(), u"0"_s);
}

TEST_F(OrderActionsTest, ACompletionCopiesEveryLineAndComponentOnceAndClosesTheOrder) {
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = sale}, u"R1"_s);
    line(u"001"_s, u"K1"_s);
    line(u"002"_s, u"K2"_s, u"001"_s, {}, u"2"_s);
    line(u"003"_s, u"K3"_s, u"001"_s, {}, u"1"_s);
    setItem(u"001"_s, 1, u"C1"_s);
    setItem(u"001"_s, 2, u"C2"_s);

    const orders::CompletionResult result =
        orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station});
    EXPECT_EQ(result.historyError, std::nullopt);
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(marks(), (QStringList{u"001:4"_s, u"002:4"_s, u"003:4"_s}));
    EXPECT_EQ(buffSw(), u"2"_s);
    EXPECT_EQ(history(), (QStringList{u"001/K1 KITCHEN1 reg - N"_s, u"001/K2 KITCHEN1 reg - N"_s,
                                      u"001/K3 KITCHEN1 reg - N"_s}));
    const db::ResultSet stamps =
        db::firstRead(pos, u"select count(distinct k_reg_dt) n from os_order_kitchen_history"_s);
    EXPECT_EQ(stamps.field(0, u"n").toString(), u"1"_s);
    const db::ResultSet components = db::firstRead(
        pos, u"select count(*) n from os_order_set_kitchen_history where kpc_name = 'KITCHEN1' "
             "and k_upd_dt = ''"_s);
    EXPECT_EQ(components.field(0, u"n").toString(), u"2"_s);
}

// The POS's own merge for the main lines: several lines of a batch that has history match
// that batch's rows again and again. The server this test runs on allows that; newer ones do
// not, so the board writes the same rows in two plain statements.
QString posMerge(const QString& salYmd, const QString& salSeq, const QString& stationName) {
    using db::sql::quoted;
    return u" merge into OS_Order_Kitchen_History a  using ( select * from os_order          "
           u"where sal_ymd = " +
           quoted(salYmd) + u" and sal_seq = " + quoted(salSeq) + u" ) b " +
           u" on a.sal_ymd = b.sal_ymd and a.sal_seq = b.sal_seq " +
           u" and a.tbl_sal_seq = b.tbl_sal_seq and a.pos_no = b.pos_no and trim(b.bill_no) <> "
           u"'' " +
           u" and a.sal_ymd = " + quoted(salYmd) + u" and a.sal_seq = " + quoted(salSeq) + u" " +
           u" when matched then  update set  K_Upd_Dt = substring(cast(current_timestamp as "
           u"varchar(32)) from 1 for 19),  Send_Yn = 'N'  when not matched then  insert "
           u"(KPC_Name, Sal_Ymd, Sal_Seq, Tbl_Sal_Seq, Seq_No, Prod_Cd, Qty, Pos_No, K_Reg_Dt, "
           u"K_Upd_Dt)  Values( " +
           quoted(stationName) +
           u",  b.Sal_Ymd, b.Sal_Seq, b.Tbl_Sal_Seq, b.Seq_No, b.Prod_Cd, b.Qty, b.Pos_No, "
           u"substring(cast(current_timestamp as varchar(32)) from 1 for 19), '' ) ";
}

TEST_F(OrderActionsTest, ASecondCompletionKeepsEveryHistoryRowAsThePosMergeWould) {
    // A table completed once with three lines in batch 001, then ordering batch 002 (one line
    // done one by one, one untouched) and completed again.
    posrows::addSale(pos, {.salYmd = day, .salSeq = sale, .paySw = u"0"_s});
    line(u"001"_s, u"K1"_s);
    line(u"002"_s, u"K2"_s);
    line(u"003"_s, u"K3"_s);
    ASSERT_EQ(orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station}).error,
              std::nullopt);
    db::executeWrite(pos, u"update os_order_h set buff_sw = '0'"_s);
    line(u"004"_s, u"K1"_s, u"002"_s, {}, u"2"_s);
    line(u"005"_s, u"K4"_s, u"002"_s);

    // What the POS's merge leaves, seen inside a transaction that is then rolled back.
    pos.execute(posMerge(day, sale, station));
    const QStringList expected = history(true);
    pos.rollback();

    const orders::CompletionResult result =
        orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station});
    EXPECT_EQ(result.historyError, std::nullopt);
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(history(), expected);
    EXPECT_EQ(history(),
              (QStringList{u"001/K1 KITCHEN1 reg upd N"_s, u"001/K2 KITCHEN1 reg upd N"_s,
                           u"001/K3 KITCHEN1 reg upd N"_s, u"002/K1 KITCHEN1 reg - N"_s,
                           u"002/K4 KITCHEN1 reg - N"_s}));
}

TEST_F(OrderActionsTest, AFailingHistoryIsReportedAndTheOrderIsCompletedAllTheSame) {
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = sale}, u"R1"_s);
    line(u"001"_s, u"K1"_s);
    orders::CompletionResult result;
    {
        const RefusingTrigger refused(pos, u"os_order_kitchen_history"_s, u"before insert"_s);
        result = orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station});
    }
    ASSERT_TRUE(result.historyError.has_value());
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(marks(), QStringList{u"001:4"_s});
    EXPECT_EQ(buffSw(), u"2"_s);
}

TEST_F(OrderActionsTest, ACompletionThatFailsLaterWritesNothing) {
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = sale}, u"R1"_s);
    line(u"001"_s, u"K1"_s);
    orders::CompletionResult result;
    {
        const RefusingTrigger refused(pos, u"os_order_h"_s, u"before update"_s);
        result = orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station});
    }
    ASSERT_TRUE(result.error.has_value());
    EXPECT_EQ(marks(), QStringList{u"001:"_s});
    EXPECT_EQ(buffSw(), u"0"_s);
    EXPECT_TRUE(history().isEmpty());
}

TEST_F(OrderActionsTest, TotalsCountOnlyWhatIsStillToMakeLargestFirst) {
    const auto add = [this](const QString& salSeq, const QString& seqNo, const QString& prodCd,
                            int qty, const QString& updDt, const QString& clrCd = {},
                            const QString& billNo = {}) {
        posrows::addLine(pos, {.salYmd = day,
                               .salSeq = salSeq,
                               .seqNo = seqNo,
                               .prodCd = prodCd,
                               .name = u"메뉴 "_s + prodCd,
                               .qty = qty,
                               .clrCd = clrCd,
                               .billNo = billNo,
                               .updDt = updDt});
    };
    for (const QString& salSeq : {u"000001"_s, u"000002"_s})
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = salSeq}, salSeq);
    add(u"000001"_s, u"001"_s, u"A"_s, 2, u"2026-12-12 10:05:00"_s);
    add(u"000002"_s, u"001"_s, u"B"_s, 2, u"2026-12-12 10:01:00"_s); // equal sum, older
    add(u"000002"_s, u"002"_s, u"C"_s, 3, u"2026-12-12 10:09:00"_s);
    add(u"000001"_s, u"002"_s, u"C"_s, 1, u"2026-12-12 10:09:00"_s, {}, u"1"_s); // cancelled
    add(u"000001"_s, u"003"_s, u"D"_s, 1, u"2026-12-12 10:09:00"_s, {}, u"2"_s); // done
    add(u"000001"_s, u"004"_s, u"E"_s, 1, u"2026-12-12 10:09:00"_s);
    add(u"000002"_s, u"003"_s, u"E"_s, -1, u"2026-12-12 10:09:00"_s); // returned to zero
    add(u"000001"_s, u"005"_s, u"X"_s, 5, u"2026-12-12 10:09:00"_s);
    posrows::excludeProduct(pos, station, u"X"_s);
    db::executeWrite(pos, u"update os_order set pay_sw = '1'"_s); // paid, as in a prepaid store

    const orders::TotalsRead totals =
        orders::readOrderTotals(pos, day, StoreKind::Prepaid, station);
    ASSERT_EQ(totals.error, std::nullopt);
    QStringList rows;
    for (qsizetype r = 0; r < totals.lines.rowCount(); ++r)
        rows.append(totals.lines.field(r, u"prod_cd").toString() + u' ' +
                    totals.lines.field(r, u"qty").toString());
    EXPECT_EQ(rows, (QStringList{u"C 3"_s, u"B 2"_s, u"A 2"_s}));
    // A postpaid store counts unpaid lines: none here.
    EXPECT_EQ(orders::readOrderTotals(pos, day, StoreKind::Postpaid, station).lines.rowCount(), 0);
}

} // namespace
