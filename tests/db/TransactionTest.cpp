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

TEST_F(TransactionTest, ReadsLeaveTheirTransactionOpenAndTheNextWorkCommitsItFirst) {
    EXPECT_EQ(tableCount(board), 0);
    EXPECT_TRUE(board.inTransaction());

    executeWrite(pos,
                 QStringLiteral("insert into ti_master (tbl_no, tbl_nm) values ('0001', 'A')"));
    EXPECT_FALSE(pos.inTransaction()) << "a write is committed at once";

    commitBeforeRead(board);
    EXPECT_FALSE(board.inTransaction());
    EXPECT_EQ(tableCount(board), 1) << "the fresh transaction sees the POS's committed row";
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
