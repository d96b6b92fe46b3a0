#include "PosSeeder.h"

#include "db/Connection.h"
#include "db/Transaction.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDate>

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

TEST(Seed, ALiveDayOpensPlacesWaitingSalesAndFinishesTheOldest) {
    db::Connection connection;
    testdb::connectEmpty(connection);
    seed::Options options;
    options.businessDate = QDate::currentDate().toString(u"yyyyMMdd");
    options.lines = 100;
    options.waitingSales = 3;
    options.station = QStringLiteral("KITCHEN1");
    seed::LiveDay day(connection, options);
    EXPECT_FALSE(day.storeOpen());
    const seed::Summary summary = seed::seedBusinessDay(connection, options);
    EXPECT_TRUE(day.storeOpen());

    const QString placed = day.placeSale();
    EXPECT_EQ(placed.toInt(), summary.sales + 1);
    const QString waiting = QStringLiteral("select count(*) from os_order_h where buff_sw = '0'");
    EXPECT_EQ(count(connection, waiting), 4);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order where bill_no = '4' "
                                               "and sal_seq = '%1'")
                                    .arg(placed)),
              0);

    const QStringList finished = day.finishOldest(2);
    EXPECT_EQ(finished.size(), 2);
    EXPECT_FALSE(finished.contains(placed));
    EXPECT_EQ(count(connection, waiting), 2);
    EXPECT_GT(count(connection, QStringLiteral("select count(*) from os_order_kitchen_history "
                                               "where sal_seq = '%1'")
                                    .arg(finished.first())),
              0);
    EXPECT_TRUE(day.finishOldest(2).isEmpty());
}
