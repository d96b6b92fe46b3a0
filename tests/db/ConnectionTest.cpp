#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include "TcpRelay.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>

using namespace db;

namespace {

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { testdb::connectEmpty(connection); }

    Connection connection;
};

quint16 serverPort() {
    return testdb::serverName().section(u'/', 1).toUShort();
}

} // namespace

// Charset NONE: the database holds the code page 949 bytes, and the text comes back equal.
TEST_F(ConnectionTest, HangulCrossesTheBoundaryAsCodePage949Bytes) {
    const QString name = QStringLiteral("똠양꿍 (매운맛)");
    executeWrite(connection,
                 u"insert into ti_master (tbl_no, tbl_nm) values ('0001', '" + name + u"')");

    const ResultSet rows = firstRead(
        connection,
        QStringLiteral(
            "select tbl_nm, octet_length(tbl_nm) bytes, ascii_val(substring(tbl_nm from 1 for 1)) "
            "first_byte from ti_master"));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.field(0, u"TBL_NM").toString(), name);
    EXPECT_EQ(rows.field(0, u"bytes").toInteger(), 15);        // 6 syllables x 2 bytes + 3
    EXPECT_EQ(rows.field(0, u"first_byte").toInteger(), 0x8c); // 똠 = 8C 63
}

TEST_F(ConnectionTest, FieldsByNameRegardlessOfCaseAsTextIntegerAndNumeric) {
    executeWrite(
        connection,
        QStringLiteral("insert into os_order (sal_ymd, sal_seq, tbl_sal_seq, seq_no, prod_cd, qty, "
                       "unit_price, "
                       "pos_no) values ('20240131', '7', '001', '001', 'P1', -2, 8000.5, '2')"));
    const ResultSet rows = firstRead(
        connection,
        QStringLiteral("select sal_seq, qty, unit_price, pos_no, cast(null as varchar(5)) nothing, "
                       "sum(qty) over () total from os_order"));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.field(0, u"Sal_Seq").toString(), QStringLiteral("7")); // CHAR(6), unpadded
    EXPECT_EQ(rows.field(0, u"QTY").toInteger(), -2);
    EXPECT_EQ(rows.field(0, u"unit_price").toString(), QStringLiteral("8000.50"));
    EXPECT_EQ(rows.field(0, u"unit_price").toNumeric(), 8000.5);
    EXPECT_EQ(rows.field(0, u"unit_price").toInteger(), std::nullopt);
    EXPECT_EQ(rows.field(0, u"pos_no").toInteger(), 2); // "2 " from CHAR(2)
    EXPECT_TRUE(rows.field(0, u"NOTHING").isNull());
    EXPECT_EQ(rows.field(0, u"nothing").toString(), QString());
    EXPECT_EQ(rows.field(0, u"Total").toInteger(), -2);
    EXPECT_THROW((void)rows.field(0, u"no_such_column"), DbError);
    EXPECT_THROW((void)rows.field(1, u"qty"), DbError);

    // A statement that found no row (a sale deleted meanwhile): asking for its first row fails
    // the work instead of reading past the end.
    const ResultSet none = firstRead(
        connection, QStringLiteral("select sal_seq from os_order where sal_seq = 'none'"));
    ASSERT_EQ(none.rowCount(), 0);
    EXPECT_THROW((void)none.field(0, u"sal_seq"), DbError);
    EXPECT_THROW((void)none.value(0, 0), DbError);
}

// Only a CHAR column's padding goes: leading blanks and a VARCHAR's trailing blanks stay, so
// that a key read back finds its row again.
TEST_F(ConnectionTest, ValuesComeBackAsStoredLessTheCharPadding) {
    executeWrite(connection,
                 QStringLiteral("insert into os_order (sal_ymd, sal_seq, tbl_sal_seq, seq_no, "
                                "prod_cd, kic_send_nm) values ('20240131', ' 7', '001', '001', "
                                "' P1 ', ' 김치 ')"));
    const ResultSet rows = firstRead(
        connection, QStringLiteral("select sal_seq, tbl_sal_seq, ord_gb, prod_cd, kic_send_nm, "
                                   "cast(' 김 ' as char(8)) hangul_char from os_order"));
    ASSERT_EQ(rows.rowCount(), 1);
    const std::pair<const char16_t*, QString> cases[] = {
        {u"sal_seq", QStringLiteral(" 7")},         // CHAR(6)
        {u"tbl_sal_seq", QStringLiteral("001")},    // CHAR(3), full
        {u"ord_gb", QString()},                     // CHAR(1), empty
        {u"prod_cd", QStringLiteral(" P1 ")},       // VARCHAR
        {u"kic_send_nm", QStringLiteral(" 김치 ")}, // VARCHAR, code page 949
        {u"hangul_char", QStringLiteral(" 김")},    // CHAR(8): 3 bytes and 5 blanks
    };
    for (const auto& [field, stored] : cases)
        EXPECT_EQ(rows.field(0, field).toString(), stored)
            << QString::fromUtf16(field).toStdString();

    const QString salSeq = rows.field(0, u"sal_seq").toString();
    const auto matching = [&](const QString& key) {
        return firstRead(connection,
                         u"select count(*) n from os_order where sal_seq = '" + key + u"'")
            .field(0, u"n")
            .toInteger();
    };
    EXPECT_EQ(matching(salSeq), 1);
    EXPECT_EQ(matching(salSeq.trimmed()), 0);
}

// A statement the server refuses (a bad statement, a value that does not convert) is a
// refusal with the server's text, never a lost connection; the connection stays usable.
TEST_F(ConnectionTest, RefusedStatementsCarryTheServersMessageAndKeepTheConnection) {
    executeWrite(connection, QStringLiteral("insert into os_table_tag (sal_ymd, wait_no, reg_dt) "
                                            "values ('20240131', '1', '2024-02-30 10:00:00')"));
    const struct {
        const char* sql;
        const char* says;
    } cases[] = {
        {"select * from no_such_table", "NO_SUCH_TABLE"},
        {"select cast(reg_dt as timestamp) t from os_table_tag", "conversion error"},
        {"update os_table_tag set reg_dt = cast(reg_dt as timestamp)", "conversion error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            if (QByteArrayView(c.sql).startsWith("select"))
                (void)connection.query(QString::fromLatin1(c.sql));
            else
                (void)connection.execute(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "no error";
        } catch (const DbError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromLatin1(c.says), Qt::CaseInsensitive))
                << error.message().toStdString();
            EXPECT_EQ(error.kind(), FailureKind::Refused);
            EXPECT_FALSE(connection.lost());
        }
        connection.rollback();
        EXPECT_EQ(firstRead(connection, QStringLiteral("select 1 one from rdb$database"))
                      .field(0, u"one")
                      .toInteger(),
                  1);
    }
}

// A write answers with the rows it inserted, changed or deleted: zero when its conditions
// matched nothing.
TEST_F(ConnectionTest, AWriteCountsTheRowsItChanged) {
    const struct {
        const char* sql;
        qint64 rows;
    } cases[] = {
        {"insert into ti_master (tbl_no, tbl_nm) values ('0001', 'A')", 1},
        {"insert into ti_master (tbl_no, tbl_nm) select '0002', 'B' from rdb$database union all "
         "select '0003', 'C' from rdb$database",
         2},
        {"update ti_master set tbl_nm = 'X' where tbl_no > '0001'", 2},
        {"update ti_master set tbl_nm = 'X' where tbl_no = '0009'", 0},
        {"delete from ti_master where tbl_no = '0001'", 1},
        {"delete from ti_master where tbl_no = '0001'", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(executeWrite(connection, QString::fromLatin1(c.sql)), c.rows);
    }
}

// Reads are kept prepared on the connection: run again, a text sees what was committed since,
// also after more other texts than are kept, and after its table changed under it.
TEST_F(ConnectionTest, AKeptReadSeesCommittedRowsAndSurvivesEvictionAndATableChange) {
    const QString count = QStringLiteral("select count(*) n from oc_register");
    const auto rows = [&] { return firstRead(connection, count).field(0, u"n").toInteger(); };
    EXPECT_EQ(rows(), 0);
    executeWrite(connection, QStringLiteral("insert into oc_register (sal_ymd, pos_no, oc_gb) "
                                            "values ('20261212', '01', '1')"));
    EXPECT_EQ(rows(), 1);
    for (std::size_t i = 0; i <= Connection::preparedQueryLimit; ++i)
        EXPECT_EQ(connection.query(u"select " + QString::number(i) + u" k from rdb$database")
                      .field(0, u"k")
                      .toInteger(),
                  qint64(i));
    executeWrite(connection, QStringLiteral("insert into oc_register (sal_ymd, pos_no, oc_gb) "
                                            "values ('20261212', '02', '1')"));
    EXPECT_EQ(rows(), 2);

    executeWrite(connection, QStringLiteral("recreate table plenvo_probe (n integer)"));
    executeWrite(connection, QStringLiteral("insert into plenvo_probe values (7)"));
    const QString probe = QStringLiteral("select * from plenvo_probe");
    EXPECT_EQ(firstRead(connection, probe).columns().size(), 1);
    Connection other;
    other.connect(testdb::settings());
    executeWrite(other, QStringLiteral("alter table plenvo_probe add m integer"));
    const ResultSet changed = firstRead(connection, probe);
    EXPECT_EQ(changed.field(0, u"n").toInteger(), 7);
    connection.disconnect();
    executeWrite(other, QStringLiteral("drop table plenvo_probe"));
}

TEST(ConnectionFailure, NothingListeningFailsFastWithAClearError) {
    // A port that was free a moment ago: nothing listens there.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    ConnectionSettings settings = testdb::settings();
    settings.host = u"127.0.0.1/" + QString::number(port);
    Connection connection;
    QElapsedTimer clock;
    clock.start();
    try {
        connection.connect(settings);
        FAIL() << "connected to nothing";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("127.0.0.1")))
            << error.message().toStdString();
    }
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(connection.isConnected());
    EXPECT_THROW((void)connection.query(QStringLiteral("select 1 from rdb$database")), DbError);
}

TEST(ConnectionFailure, WrongPasswordIsRefused) {
    ConnectionSettings settings = testdb::settings();
    settings.password = QStringLiteral("wrong");
    Connection connection;
    EXPECT_THROW(connection.connect(settings), DbError);
    EXPECT_FALSE(connection.isConnected());
}

// The server goes away in the middle of the work: each statement then fails with an error
// that says so, nothing crashes or hangs, and the open transaction is let go. The next piece of
// work connects again, and succeeds once the server is back.
TEST(ConnectionFailure, ServerGoingAwayTurnsIntoErrors) {
    TcpRelay relay(QStringLiteral("127.0.0.1"), serverPort());
    ConnectionSettings settings = testdb::settings();
    settings.host = u"127.0.0.1/" + QString::number(relay.port());
    Connection connection;
    connection.connect(settings);
    (void)firstRead(connection, QStringLiteral("select 1 from rdb$database"));
    ASSERT_TRUE(connection.inTransaction());

    relay.setRefusing(true);
    relay.cut();
    try {
        (void)connection.query(QStringLiteral("select 1 from rdb$database"));
        FAIL() << "no error after the server went away";
    } catch (const DbError& error) {
        EXPECT_TRUE(error.connectionLost()) << error.message().toStdString();
        EXPECT_FALSE(error.message().isEmpty());
    }
    EXPECT_FALSE(connection.inTransaction());
    EXPECT_TRUE(connection.lost());
    // Reconnecting while the server is away fails as well, and at once.
    EXPECT_THROW(firstRead(connection, QStringLiteral("select 1 from rdb$database")), DbError);
    EXPECT_THROW(executeWrite(connection, QStringLiteral("delete from oc_register where 1 = 0")),
                 DbError);
    EXPECT_TRUE(connection.lost());

    relay.setRefusing(false);
    EXPECT_EQ(firstRead(connection, QStringLiteral("select 1 one from rdb$database"))
                  .field(0, u"one")
                  .toString(),
              QStringLiteral("1"));
    EXPECT_FALSE(connection.lost());
    connection.disconnect();
    EXPECT_FALSE(connection.isConnected());
}
