#include "PosSeeder.h"

#include "db/Connection.h"
#include "db/Transaction.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

qint64 count(db::Connection& connection, const QString& sql) {
    return *db::firstRead(connection, sql).value(0, 0).toInteger();
}

} // namespace

TEST(Seed, WritesAConsistentBusinessDayOfTheRequestedSize) {
    db::Connection connection;
    testdb::connectEmpty(connection);
    seed::Options options;
    options.businessDate = QStringLiteral("20240131");
    options.lines = 500;
    options.station = QStringLiteral("KITCHEN'1");
    const seed::Summary summary = seed::seedBusinessDay(connection, options);

    EXPECT_EQ(summary.lines, 500);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order")), 500);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order_h")), summary.sales);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order_h where buff_sw = "
                                               "'0'")),
              options.waitingSales);
    // Every line belongs to a header, every header has lines.
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order o where not exists "
                                               "(select 1 from os_order_h h where h.sal_ymd = "
                                               "o.sal_ymd and h.sal_seq = o.sal_seq)")),
              0);
    EXPECT_GT(summary.setComponents, 0);
    EXPECT_GT(summary.returns, 0);
    EXPECT_GT(summary.messages, 0);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order where clr_cd = '04' "
                                               "and qty < 0")),
              summary.returns);
    EXPECT_EQ(count(connection, QStringLiteral("select max(sal_ymd) from oc_register where oc_gb "
                                               "= '1'")),
              20240131);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from ss_brontix_device where "
                                               "kpc_name = 'KITCHEN''1'")),
              seed::drinkProducts().size());
    // Waiting sales have pending lines; finished ones have their history or were deleted.
    EXPECT_GT(count(connection, QStringLiteral("select count(*) from os_order o join os_order_h h "
                                               "on h.sal_ymd = o.sal_ymd and h.sal_seq = "
                                               "o.sal_seq where h.buff_sw = '0' and o.bill_no = "
                                               "''")),
              0);
    EXPECT_GT(count(connection, QStringLiteral("select count(*) from os_order_kitchen_history")),
              0);
    // The kiosk numbers its tables itself.
    EXPECT_EQ(db::firstRead(connection, QStringLiteral("select max(tbl_no) n from ti_table_kiosk"))
                  .field(0, u"n")
                  .toString(),
              QStringLiteral("0020"));
}

TEST(Seed, RefusesASizeOutOfRangeAndIsRepeatable) {
    db::Connection connection;
    testdb::connectEmpty(connection);
    seed::Options options;
    options.businessDate = QStringLiteral("20240131");
    options.station = QStringLiteral("K1");
    for (int lines : {9, 100001}) {
        options.lines = lines;
        EXPECT_THROW(seed::seedBusinessDay(connection, options), std::invalid_argument);
    }
    options.lines = 10;
    const auto first = seed::seedBusinessDay(connection, options);
    const auto second = seed::seedBusinessDay(connection, options);
    EXPECT_EQ(first.sales, second.sales);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order")), 10);
}
