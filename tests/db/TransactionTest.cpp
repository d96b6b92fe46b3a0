#include "db/Transaction.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

class TransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        testdb::connectEmpty(board);
        pos.connect(testdb::settings());
    }

    qint64 tableCount(Connection& connection) {
        return *firstRead(connection, QStringLiteral("select count(*) cnt from ti_master"))
                    .field(0, u"cnt")
                    .toInteger();
    }

    bool readOnly(Connection& connection) {
        return connection
                   .query(QStringLiteral("select mon$read_only ro from mon$transactions "
                                         "where mon$transaction_id = current_transaction"))
                   .field(0, u"ro")
                   .toInteger() == 1;
    }

    Connection board; // the kitchen station
    Connection pos;   // a POS terminal on the same database
};

} // namespace

// The board reads every second in one read-only transaction kept from tick to tick: it still
// sees each commit of the POS, a write's transaction is never kept for reading, and the kept
// one is renewed after its lifetime.
TEST_F(TransactionTest, ReadsKeepTheirReadOnlyTransactionAndSeeEveryCommit) {
    const auto transactionId = [](Connection& connection) {
        return *connection.query(QStringLiteral("select current_transaction id from rdb$database"))
                    .field(0, u"id")
                    .toInteger();
    };
    EXPECT_EQ(tableCount(board), 0);
    const qint64 kept = transactionId(board);

    executeWrite(pos,
                 QStringLiteral("insert into ti_master (tbl_no, tbl_nm) values ('0001', 'A')"));
    EXPECT_FALSE(pos.inTransaction()) << "a write is committed at once";
    EXPECT_EQ(tableCount(board), 1) << "the kept transaction sees the POS's committed row";
    EXPECT_EQ(transactionId(board), kept);
    EXPECT_TRUE(readOnly(board));

    board.execute(QStringLiteral("insert into ti_master (tbl_no) values ('0002')"));
    EXPECT_EQ(tableCount(board), 2);
    EXPECT_TRUE(readOnly(board)) << "the write's transaction was committed before the read";
    EXPECT_EQ(tableCount(pos), 2);

    Connection renewing;
    ConnectionSettings settings = testdb::settings();
    settings.readTransactionLifetime = std::chrono::milliseconds(0);
    renewing.connect(settings);
    (void)tableCount(renewing);
    const qint64 first = transactionId(renewing);
    (void)tableCount(renewing);
    EXPECT_NE(transactionId(renewing), first);
}

// The monitoring tables are one snapshot per transaction: their read starts a fresh one. An
// attachment made after a first read is seen by the next (by its id: the tests running beside
// this one attach and detach too).
TEST_F(TransactionTest, AMonitoringReadSeesTheServerAsItIsNow) {
    const auto attachments = [&](const QString& id) {
        const QString sql =
            QStringLiteral("select count(*) cnt from mon$attachments where mon$attachment_id = ") +
            id;
        return *monitoringRead(board, sql).field(0, u"cnt").toInteger();
    };
    EXPECT_EQ(attachments(QStringLiteral("current_connection")), 1);
    Connection another;
    another.connect(testdb::settings());
    const QString id =
        another.query(QStringLiteral("select current_connection id from rdb$database"))
            .field(0, u"id")
            .toString();
    EXPECT_EQ(attachments(id), 1);
}

// Reads run in a read-only transaction (the server then writes no transaction state for the
// board's every-second refresh); a write that follows them, on its own or as a piece of work,
// gets a read-write one and lands.
TEST_F(TransactionTest, ReadsAreReadOnlyAndAWriteAfterThemStillLands) {
    EXPECT_EQ(tableCount(board), 0);
    EXPECT_TRUE(readOnly(board));

    board.execute(QStringLiteral("insert into ti_master (tbl_no) values ('0001')"));
    EXPECT_FALSE(readOnly(board));
    EXPECT_EQ(board.query(QStringLiteral("select count(*) cnt from ti_master"))
                  .field(0, u"cnt")
                  .toInteger(),
              1)
        << "the write's transaction reads its own row";
    board.commit();

    EXPECT_EQ(tableCount(board), 1);
    EXPECT_TRUE(readOnly(board));
    executeWrite(board, QStringLiteral("insert into ti_master (tbl_no) values ('0002')"));
    EXPECT_FALSE(board.inTransaction());
    EXPECT_EQ(tableCount(pos), 2);
}

TEST_F(TransactionTest, AFailingWriteIsRolledBackAndLeavesNothing) {
    EXPECT_THROW(
        inWriteTransaction(
            board,
            [&] {
                board.execute(QStringLiteral("insert into ti_master (tbl_no) values ('0001')"));
                board.execute(QStringLiteral("insert into ti_master (tbl_no) values ('0001')"));
            }),
        DbError);
    EXPECT_FALSE(board.inTransaction());
    EXPECT_EQ(tableCount(pos), 0);
    EXPECT_EQ(tableCount(board), 0);
}

TEST_F(TransactionTest, AWriteJoinsTheOpenTransactionAndCommitsIt) {
    board.startTransaction();
    board.execute(QStringLiteral("insert into ti_master (tbl_no) values ('0001')"));
    executeWrite(board, QStringLiteral("insert into ti_master (tbl_no) values ('0002')"));
    EXPECT_FALSE(board.inTransaction());
    EXPECT_EQ(tableCount(pos), 2);
}

// A row that another station holds makes the write fail after the lock time-out instead of
// hanging the board.
TEST_F(TransactionTest, ALockedRowFailsTheWriteInsteadOfHanging) {
    executeWrite(pos,
                 QStringLiteral("insert into ti_master (tbl_no, tbl_nm) values ('0001', 'A')"));
    pos.startTransaction();
    pos.execute(QStringLiteral("update ti_master set tbl_nm = 'B' where tbl_no = '0001'"));

    EXPECT_THROW(
        executeWrite(board,
                     QStringLiteral("update ti_master set tbl_nm = 'C' where tbl_no = '0001'")),
        DbError);
    EXPECT_FALSE(board.inTransaction());
    pos.rollback();
}
