/*
 * Tests the SQL text helpers: quoting wraps a value in single quotes and doubles each inner quote,
 * the station filter leaves out products tied to a kitchen station, a rows window and a server
 * timestamp expression are built as text, and station names are cut for writing. The last test
 * runs statements built this way on an empty test database and checks that they find their rows.
 */
#include "db/Sql.h"
#include "db/Connection.h"
#include "db/Transaction.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

using namespace db;

TEST(Sql, QuotesEveryValueWithInnerQuotesDoubled) {
    // A null QString quotes to the empty SQL literal; "O'Brien's PC" becomes 'O''Brien''s PC'.
    const std::pair<QString, QString> cases[] = {
        {QString(), QStringLiteral("''")},
        {QStringLiteral("0012"), QStringLiteral("'0012'")},
        {QStringLiteral("O'Brien's PC"), QStringLiteral("'O''Brien''s PC'")},
        {QStringLiteral("'"), QStringLiteral("''''")},
        {QStringLiteral("주방'1"), QStringLiteral("'주방''1'")},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(sql::quoted(value), expected);
}

TEST(Sql, StationPiecesAndRowWindow) {
    EXPECT_EQ(sql::stationFilter(u"lst.Prod_Cd", u"KIT'1"),
              QStringLiteral(" And lst.Prod_Cd not in (Select prod_cd from SS_Brontix_Device "
                             "Where KPc_Name = 'KIT''1') "));
    EXPECT_EQ(sql::rowsWindow(7, 12), QStringLiteral(" rows 7 to 12 "));
    EXPECT_EQ(sql::serverTimestamp,
              u"substring(cast(current_timestamp as varchar(32)) from 1 for 19)");

    // This name has 34 characters, so the write form keeps its first 30; "PC1", at 3, stays whole.
    const QString longName = QStringLiteral("KITCHEN-STATION-0123456789-ABCDEFG");
    EXPECT_EQ(sql::stationNameForWrite(longName), longName.left(30));
    EXPECT_EQ(sql::stationNameForWrite(u"PC1"), QStringLiteral("PC1"));
}

// A station name with a quote, used whole where it is compared and cut where it is written,
// runs and finds its rows.
TEST(Sql, StatementsBuiltWithQuotedValuesRunAndFindTheRow) {
    Connection connection;
    testdb::connectEmpty(connection);
    // At 39 characters the name is longer than 30, so the filter compares it whole while the
    // option row stores it cut.
    const QString station = QStringLiteral("O'Brien's kitchen PC - upstairs grill 2");

    executeWrite(connection, u"insert into ss_brontix_device (kpc_name, prod_cd) values (" +
                                 sql::quoted(station) + u", 'P001')");
    executeWrite(connection,
                 u"insert into ss_option_kitchen (op_idx, op_kpc_name, op_upd_dt) values ('100', " +
                     sql::quoted(sql::stationNameForWrite(station)) + u", " + sql::serverTimestamp +
                     u")");
    executeWrite(connection, QStringLiteral("insert into os_order (sal_ymd, sal_seq, tbl_sal_seq, "
                                            "seq_no, prod_cd) values ('20240131', '1', '001', "
                                            "'001', 'P001')"));
    executeWrite(connection, QStringLiteral("insert into os_order (sal_ymd, sal_seq, tbl_sal_seq, "
                                            "seq_no, prod_cd) values ('20240131', '1', '001', "
                                            "'002', 'P002')"));

    // P001 is tied to the station in ss_brontix_device, so the filter leaves only the P002 line.
    const ResultSet shown =
        firstRead(connection, u"select prod_cd from os_order where sal_ymd = '20240131'" +
                                  sql::stationFilter(u"Prod_Cd", station));
    ASSERT_EQ(shown.rowCount(), 1);
    EXPECT_EQ(shown.field(0, u"PROD_CD").toString(), QStringLiteral("P002"));

    // The option row is found by the cut name, the form it was written in.
    const ResultSet option =
        firstRead(connection, u"select op_upd_dt from ss_option_kitchen where op_kpc_name = " +
                                  sql::quoted(sql::stationNameForWrite(station)));
    ASSERT_EQ(option.rowCount(), 1);
    // The timestamp expression keeps the first 19 characters of the server's timestamp text, which
    // has a dash after the four-digit year.
    EXPECT_EQ(option.field(0, u"op_upd_dt").toString().size(), 19);
    EXPECT_EQ(option.field(0, u"op_upd_dt").toString().mid(4, 1), QStringLiteral("-"));
}
