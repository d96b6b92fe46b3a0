/*
 * Runs orders::runItemAction, completeOrder, recallCompletion and readOrderTotals against emptied
 * test tables, with sales built by posrows helpers and the setters here. Each test reads back the
 * bill_no marks in os_order, the header's buff_sw and the kitchen history tables as short text
 * lists, so a whole outcome fits in one comparison. RefusingTrigger and NullableColumn change the
 * schema for the life of a scope, to force a failure or to allow NULL marks. posMerge and
 * posSetMerge rebuild the POS's own merge statements so that the history completeOrder writes can
 * be compared with theirs. Together the tests cover which lines each key marks, all-or-nothing
 * writes, stale panels, vanished headers and the totals query.
 */
#include "orders/OrderActions.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "db/Transaction.h"

#include "NullableColumn.h"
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

// Every header, line and history row uses this day, sale and station, except where a test passes
// another sale.
const QString day = u"20261212"_s;
const QString sale = u"000001"_s;
const QString station = u"KITCHEN1"_s;

// Connects to empty tables and gives short helpers to add lines and set components, run a key, and
// read marks, buff_sw and history back as text.
class OrderActionsTest : public ::testing::Test {
protected:
    void SetUp() override { testdb::connectEmpty(pos); }

    // Lines default to batch 001, quantity 1, an empty clr_cd and an empty bill_no; the product
    // code doubles as the name.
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

    // Adds a component of set SET1, always in batch 001. Two components of one line differ only by
    // click_no.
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

    // Only the first header is read; every test keeps a single sale.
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
        // pos.query reads inside the open transaction, so rows a merge has not committed yet are
        // seen; the caller then rolls that transaction back.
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

    // lineFilter turns key, store kind, product and batch into the line selection, and
    // runItemAction writes the key's mark on the selected lines.
    orders::ItemActionResult act(ItemCode code, StoreKind store, const QString& prodCd,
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
        // Marks follow the key: cancel 1, done 2, delete 3. A completion writes 4.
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
    // Each case rebuilds the same four lines on empty tables, so no case sees another's marks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::emptyAllTables(pos);
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = sale}, u"R1"_s);
        line(u"001"_s, u"K1"_s);
        line(u"002"_s, u"K2"_s);
        line(u"003"_s, u"K1"_s, u"002"_s);
        line(u"004"_s, u"K1"_s, u"001"_s, u"04"_s);
        const orders::ItemActionResult result = act(c.code, c.store, u"K1"_s);
        EXPECT_EQ(result.error, std::nullopt);
        // Every case changes at least one line.
        EXPECT_GT(result.rowsChanged, 0);
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(buffSw(), c.buffSw);
    }
}

TEST_F(OrderActionsTest, ADeleteThatFailsHalfwayWritesNothing) {
    posrows::addPaidSale(pos, {.salYmd = day, .salSeq = sale}, u"R1"_s);
    line(u"001"_s, u"K1"_s);
    std::optional<QString> error;
    {
        // The header is closed first; the lines then fail.
        const RefusingTrigger refused(pos, u"os_order"_s, u"before update"_s);
        // A failure comes back as an error value, not as an exception.
        error = act(ItemCode::Delete, StoreKind::Prepaid, u"K1"_s).error;
    }
    ASSERT_TRUE(error.has_value());
    // The error text carries the message of the refusing trigger.
    EXPECT_TRUE(error->contains(u"refused"_s)) << error->toStdString();
    // The header is also back at "0": closing it was undone together with the failed lines.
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
    // One history row per line, all in batch 001, with a registration stamp, no update stamp and
    // send flag "N".
    EXPECT_EQ(history(), (QStringList{u"001/K1 KITCHEN1 reg - N"_s, u"001/K2 KITCHEN1 reg - N"_s,
                                      u"001/K3 KITCHEN1 reg - N"_s}));
    const db::ResultSet stamps =
        db::firstRead(pos, u"select count(distinct k_reg_dt) n from os_order_kitchen_history"_s);
    // Every history row shares one stamp, so they were all stamped at a single server time.
    EXPECT_EQ(stamps.field(0, u"n").toString(), u"1"_s);
    const db::ResultSet components = db::firstRead(
        pos, u"select count(*) n from os_order_set_kitchen_history where kpc_name = 'KITCHEN1' "
             "and k_upd_dt = ''"_s);
    // Both components are copied under the station's name as fresh rows with no update stamp.
    EXPECT_EQ(components.field(0, u"n").toString(), u"2"_s);
}

// The POS's own merge for the main lines: several lines of a batch that has history match
// that batch's rows again and again. The server this test runs on allows that; newer ones do
// not, so the board writes the same rows in two plain statements.
QString posMerge(const QString& salYmd, const QString& salSeq, const QString& stationName) {
    using db::sql::quoted;
    // The merge matches on sale, batch and pos_no, and only for source lines whose bill_no is not
    // blank. A marked line in a batch that already has history therefore updates every history row
    // of that batch, while a blank line never matches and is always inserted.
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
    // The first completion closes the header; resetting buff_sw to "0" lets the second completion
    // run.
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
    // Trace: the batch 001 lines are marked 4, so they match and update all three 001 rows. Batch
    // 002 has no history yet, so 004 and 005 are inserted. That gives three updated rows and two
    // new ones.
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
        // Only inserts into the line history are refused.
        const RefusingTrigger refused(pos, u"os_order_kitchen_history"_s, u"before insert"_s);
        result = orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station});
    }
    // The history failure is reported on its own. The lines are still marked 4 and the header is
    // closed, so the completion itself holds.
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
        // The header and the history are written first; the lines then fail.
        const RefusingTrigger refused(pos, u"os_order"_s, u"before update"_s);
        result = orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station});
    }
    ASSERT_TRUE(result.error.has_value());
    // The reported row count is 0 after the rollback, not the rows written before the failure.
    EXPECT_EQ(result.rowsChanged, 0);
    EXPECT_EQ(marks(), QStringList{u"001:"_s});
    EXPECT_EQ(buffSw(), u"0"_s);
    EXPECT_TRUE(history().isEmpty());
}

// A panel a refresh old: another station completed or deleted the order, or completed a line,
// since. The keys and the completion then change nothing and say so; on an order that still
// waits they change only the lines not completed.
TEST_F(OrderActionsTest, AStalePanelNeverOverwritesAnotherStationsWork) {
    // Complete goes through completeOrder; the other keys go through runItemAction.
    enum class Key { Cancel, Done, Delete, Complete };
    const struct {
        const char* name;
        QString buffSw;      // the header as the other station left it
        QStringList billNos; // lines 001 K1, 002 K1 (batch 002), 003 K2, as left
        Key key;             // pressed on K1 in a prepaid store
        bool changes;        // whether the action changed anything
        // Listed in marks() order: 001 and 003 of batch 001, then 002 of batch 002.
        QStringList marks;   // after the action
        QString buffSwAfter;
    } cases[] = {
        {"cancel on a completed order",
         u"2"_s,
         {u"4"_s, u"4"_s, u"4"_s},
         Key::Cancel,
         false,
         {u"001:4"_s, u"003:4"_s, u"002:4"_s},
         u"2"_s},
        {"done on a deleted order",
         u"2"_s,
         {u"3"_s, u"3"_s, u"3"_s},
         Key::Done,
         false,
         {u"001:3"_s, u"003:3"_s, u"002:3"_s},
         u"2"_s},
        {"delete of a completed order",
         u"2"_s,
         {u"4"_s, u"4"_s, u"4"_s},
         Key::Delete,
         false,
         {u"001:4"_s, u"003:4"_s, u"002:4"_s},
         u"2"_s},
        {"completion of a deleted order",
         u"2"_s,
         {u"3"_s, u"3"_s, u"3"_s},
         Key::Complete,
         false,
         {u"001:3"_s, u"003:3"_s, u"002:3"_s},
         u"2"_s},
        {"cancel on a waiting order keeps a completed line",
         u"0"_s,
         {u"4"_s, u""_s, u""_s},
         Key::Cancel,
         true,
         {u"001:4"_s, u"003:"_s, u"002:1"_s},
         u"0"_s},
        {"done with every K1 line completed",
         u"0"_s,
         {u"4"_s, u"4"_s, u""_s},
         Key::Done,
         false,
         {u"001:4"_s, u"003:"_s, u"002:4"_s},
         u"0"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testdb::emptyAllTables(pos);
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = sale}, u"R1"_s);
        line(u"001"_s, u"K1"_s, u"001"_s, {}, c.billNos[0]);
        line(u"002"_s, u"K1"_s, u"002"_s, {}, c.billNos[1]);
        line(u"003"_s, u"K2"_s, u"001"_s, {}, c.billNos[2]);
        // Puts the header where the other station left it.
        db::executeWrite(pos, u"update os_order_h set buff_sw = '%1'"_s.arg(c.buffSw));
        qint64 rows = 0;
        std::optional<QString> error;
        if (c.key == Key::Complete) {
            const orders::CompletionResult result =
                orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station});
            rows = result.rowsChanged;
            error = result.error;
            // The header still exists, so a change of nothing here is not reported as a vanished
            // order.
            EXPECT_FALSE(result.orderGone);
            // History rows are written only when the completion changes something.
            EXPECT_EQ(history().isEmpty(), !c.changes);
        } else {
            const ItemCode code = c.key == Key::Cancel ? ItemCode::Cancel
                                  : c.key == Key::Done ? ItemCode::Done
                                                       : ItemCode::Delete;
            const orders::ItemActionResult result = act(code, StoreKind::Prepaid, u"K1"_s);
            rows = result.rowsChanged;
            error = result.error;
            EXPECT_FALSE(result.orderGone);
        }
        EXPECT_EQ(error, std::nullopt);
        // Whether anything changed is judged by the row count alone.
        EXPECT_EQ(rows > 0, c.changes) << rows;
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(buffSw(), c.buffSwAfter);
    }
}

// A line whose bill_no is NULL (a POS without the constraint) is a blank one to every guard of
// ours: the item keys mark it, and a completion copies it into the history as the POS's merge
// does.
TEST_F(OrderActionsTest, ANullMarkIsABlankOneToTheKeysAndTheHistory) {
    // While nullable is alive, bill_no takes NULL, as on a POS without the constraint.
    const NullableColumn nullable(pos, u"os_order"_s, u"bill_no"_s);
    for (const ItemCode code : {ItemCode::Done, ItemCode::Cancel}) {
        SCOPED_TRACE(static_cast<int>(code));
        testdb::emptyAllTables(pos);
        posrows::addSale(pos, {.salYmd = day, .salSeq = sale, .paySw = u"0"_s});
        line(u"001"_s, u"K1"_s);
        db::executeWrite(pos, u"update os_order set bill_no = null"_s);
        const orders::ItemActionResult result = act(code, StoreKind::Postpaid, u"K1"_s);
        EXPECT_EQ(result.error, std::nullopt);
        EXPECT_EQ(result.rowsChanged, 1);
        // The mark is the key's own code, so done gives "001:2" and cancel gives "001:1".
        EXPECT_EQ(marks(), QStringList{u"001:"_s + QString::number(static_cast<int>(code))});
    }

    // A table completed once, then a line of the same batch added with a NULL mark.
    testdb::emptyAllTables(pos);
    posrows::addSale(pos, {.salYmd = day, .salSeq = sale, .paySw = u"0"_s});
    line(u"001"_s, u"K1"_s);
    ASSERT_EQ(orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station}).error,
              std::nullopt);
    db::executeWrite(pos, u"update os_order_h set buff_sw = '0'"_s);
    line(u"002"_s, u"K2"_s);
    db::executeWrite(pos, u"update os_order set bill_no = null where seq_no = '002'"_s);
    // In the merge, K1 is marked 4 and matches, so its batch 001 row is updated. K2's NULL mark
    // fails trim(bill_no) <> '' and is never matched, so it is inserted as a new row.
    pos.execute(posMerge(day, sale, station));
    const QStringList expected = history(true);
    pos.rollback();
    ASSERT_EQ(orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station}).error,
              std::nullopt);
    EXPECT_EQ(history(), expected);
    // completeOrder must produce the same two rows as the merge: K1 updated and K2 new.
    EXPECT_EQ(history(),
              (QStringList{u"001/K1 KITCHEN1 reg upd N"_s, u"001/K2 KITCHEN1 reg - N"_s}));
}

// The POS deleted the sale's header and kept its lines: the keys, the completion and a recall
// of an earlier completion change nothing and say that the order is gone.
TEST_F(OrderActionsTest, ASaleWhoseHeaderIsGoneIsLeftAsItIsAndReportedGone) {
    enum class Key { Cancel, Done, Delete, Complete, Recall };
    for (const Key key : {Key::Cancel, Key::Done, Key::Delete, Key::Complete, Key::Recall}) {
        SCOPED_TRACE(static_cast<int>(key));
        testdb::emptyAllTables(pos);
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = sale}, u"R1"_s);
        line(u"001"_s, u"K1"_s);
        line(u"002"_s, u"K2"_s, u"001"_s, {}, u"2"_s);
        std::optional<orders::CompletionJournal> journal;
        if (key == Key::Recall) {
            // A recall needs a journal, and only a completion made while the header still existed
            // can give one.
            journal =
                orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station})
                    .journal;
            ASSERT_TRUE(journal);
        }
        const QStringList marksBefore = marks();
        const QStringList historyBefore = history();
        // Marks and history are recorded first, so any write after the header is gone would show
        // up in the comparison.
        db::executeWrite(pos, u"delete from os_order_h"_s);

        bool gone = false;
        std::optional<QString> error;
        if (key == Key::Complete) {
            const orders::CompletionResult result =
                orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station});
            EXPECT_EQ(result.rowsChanged, 0);
            // No journal is returned, because nothing was completed.
            EXPECT_FALSE(result.journal);
            gone = result.orderGone;
            error = result.error;
        } else if (key == Key::Recall) {
            const orders::RecallResult result = orders::recallCompletion(pos, *journal);
            // A recall reports a vanished order through its refusal rather than through an
            // orderGone flag.
            gone = result.refusal == orders::RecallRefusal::Gone;
            error = result.error;
        } else {
            const orders::ItemActionResult result = act(key == Key::Cancel ? ItemCode::Cancel
                                                        : key == Key::Done ? ItemCode::Done
                                                                           : ItemCode::Delete,
                                                        StoreKind::Prepaid, u"K1"_s);
            EXPECT_EQ(result.rowsChanged, 0);
            gone = result.orderGone;
            error = result.error;
        }
        // A vanished order is reported as gone, not as an error.
        EXPECT_EQ(error, std::nullopt);
        EXPECT_TRUE(gone);
        EXPECT_EQ(marks(), marksBefore);
        EXPECT_EQ(history(), historyBefore);
    }
}

// The POS's merge for the set components, as the reference for the two statements that replace
// it: the server this test runs on (3.0) takes a merge whose source rows match one target row
// twice, which newer servers refuse.
QString posSetMerge(const QString& salYmd, const QString& salSeq, const QString& stationName) {
    using db::sql::quoted;
    // This merge matches on product, component and join_pre_tbl_no but not on click_no. Two
    // identical C1 components of one batch therefore each match both C1 history rows: the double
    // match that the preceding comment describes.
    return u" merge into OS_Order_Set_Kitchen_History a  using( select * from os_order_setitem  "
           u"       where sal_ymd = " +
           quoted(salYmd) + u" and sal_seq = " + quoted(salSeq) + u" ) b " +
           u" on a.sal_ymd = b.sal_ymd and a.sal_seq = b.sal_seq " +
           u" and a.tbl_sal_seq = b.tbl_sal_seq and a.pos_no = b.pos_no " + u" and a.sal_ymd = " +
           quoted(salYmd) + u" and a.sal_seq = " + quoted(salSeq) + u" " +
           u" and a.prod_cd = b.prod_cd and a.prod_i_cd = b.prod_i_cd and a.join_pre_tbl_no = "
           u"b.join_pre_tbl_no " +
           u" when matched then  update set  K_Upd_Dt = " + db::sql::serverTimestamp +
           u",  Send_Yn = 'N'  when not matched then  insert (KPC_Name, Sal_Ymd, Sal_Seq, "
           u"Tbl_Sal_Seq, Prod_Cd, Pos_No, Join_pre_tbl_no, Prod_I_Cd, Seq_No, Click_No, "
           u"K_Reg_Dt, K_Upd_Dt)  Values ( " +
           quoted(stationName) +
           u", b.Sal_Ymd, b.Sal_Seq, b.Tbl_Sal_Seq, b.Prod_Cd, b.Pos_No, b.Join_pre_tbl_no, "
           u"b.Prod_I_Cd, b.Seq_No, b.Click_No, " +
           db::sql::serverTimestamp + u", '' ) ";
}

TEST_F(OrderActionsTest, SetComponentHistoryGivesTheRowsOfThePosMerge) {
    // "tbl_sal_seq/prod_i_cd click reg upd send" of every component row.
    const auto setHistory = [this] {
        const db::ResultSet rows = db::firstRead(
            pos, u"select tbl_sal_seq, prod_i_cd, click_no, kpc_name, k_reg_dt, k_upd_dt, "
                 "send_yn from os_order_set_kitchen_history order by tbl_sal_seq, prod_i_cd, "
                 "click_no"_s);
        QStringList texts;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            texts.append(u"%1/%2 %3 %4 %5 %6 %7"_s.arg(
                rows.field(r, u"tbl_sal_seq").toString(), rows.field(r, u"prod_i_cd").toString(),
                rows.field(r, u"click_no").toString(), rows.field(r, u"kpc_name").toString(),
                rows.field(r, u"k_reg_dt").toString().isEmpty() ? u"-"_s : u"reg"_s,
                rows.field(r, u"k_upd_dt").toString().isEmpty() ? u"-"_s : u"upd"_s,
                rows.field(r, u"send_yn").toString()));
        return texts;
    };
    // A set with two identical components (C1 twice) and C2, completed; then the table orders
    // the set again in batch 002 and is completed a second time.
    const auto firstRound = [this] {
        posrows::addPaidSale(pos, {.salYmd = day, .salSeq = sale}, u"R1"_s);
        line(u"001"_s, u"SET1"_s);
        setItem(u"001"_s, 1, u"C1"_s);
        setItem(u"001"_s, 2, u"C1"_s);
        setItem(u"001"_s, 3, u"C2"_s);
    };
    // Reopens the header and adds one C1 component in batch 002, with no matching line in
    // os_order.
    const auto secondRound = [this] {
        db::executeWrite(pos, u"update os_order_h set buff_sw = '0'"_s);
        db::executeWrite(pos, u"insert into os_order_setitem (sal_ymd, sal_seq, tbl_sal_seq, "
                              "seq_no, click_no, prod_cd, prod_i_cd, qty) values ('%1', '%2', "
                              "'002', '002', 1, 'SET1', 'C1', 1)"_s.arg(day, sale));
    };

    // What the merge leaves after each completion.
    firstRound();
    // The reference pass applies the merge for real. The tables are then emptied and rebuilt so
    // that completeOrder starts from the same rows.
    db::executeWrite(pos, posSetMerge(day, sale, station));
    const QStringList mergedOnce = setHistory();
    secondRound();
    db::executeWrite(pos, posSetMerge(day, sale, station));
    const QStringList mergedTwice = setHistory();

    testdb::emptyAllTables(pos);
    firstRound();
    ASSERT_EQ(orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station}).error,
              std::nullopt);
    EXPECT_EQ(setHistory(), mergedOnce);
    // The two C1 rows are kept apart by click_no, one history row per component.
    EXPECT_EQ(mergedOnce,
              (QStringList{u"001/C1 1 KITCHEN1 reg - N"_s, u"001/C1 2 KITCHEN1 reg - N"_s,
                           u"001/C2 3 KITCHEN1 reg - N"_s}));
    secondRound();
    const orders::CompletionResult second =
        orders::completeOrder(pos, {.salYmd = day, .salSeq = sale, .station = station});
    EXPECT_EQ(second.historyError, std::nullopt);
    EXPECT_EQ(second.error, std::nullopt);
    EXPECT_EQ(setHistory(), mergedTwice);
    // Batch 001's three rows are updated in place, and batch 002's C1 is added as a fourth row.
    EXPECT_EQ(mergedTwice,
              (QStringList{u"001/C1 1 KITCHEN1 reg upd N"_s, u"001/C1 2 KITCHEN1 reg upd N"_s,
                           u"001/C2 3 KITCHEN1 reg upd N"_s, u"002/C1 1 KITCHEN1 reg - N"_s}));
}

TEST_F(OrderActionsTest, TotalsCountOnlyWhatIsStillToMakeLargestFirst) {
    // updDt is the line's update stamp, which decides the order between equal totals.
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
    // Two paid sales, each with its sale number as the receipt number.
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
    // X is listed as excluded for this station, so its quantity of 5 never counts.
    posrows::excludeProduct(pos, station, u"X"_s);
    // Every line is marked paid, so the prepaid query takes them all.
    db::executeWrite(pos, u"update os_order set pay_sw = '1'"_s); // paid, as in a prepaid store

    const orders::TotalsRead totals =
        orders::readOrderTotals(pos, day, StoreKind::Prepaid, station);
    ASSERT_EQ(totals.error, std::nullopt);
    QStringList rows;
    for (qsizetype r = 0; r < totals.lines.rowCount(); ++r)
        rows.append(totals.lines.field(r, u"prod_cd").toString() + u' ' +
                    totals.lines.field(r, u"qty").toString());
    // Trace: C counts 3 because its cancelled line is left out. D is done, so it is left out. E
    // nets 1 − 1 = 0, so it is dropped. B and A tie at 2, and B comes first because its stamp is
    // earlier.
    EXPECT_EQ(rows, (QStringList{u"C 3"_s, u"B 2"_s, u"A 2"_s}));
    // A postpaid store counts unpaid lines: none here.
    EXPECT_EQ(orders::readOrderTotals(pos, day, StoreKind::Postpaid, station).lines.rowCount(), 0);
}

} // namespace
