/*
 * Tests the POS seeder and the live-day simulator on the scratch test database, and their refusal
 * to touch any other. seedBusinessDay fills one business date with a requested number of order
 * lines, plus headers, returns, set components, messages and kitchen history, and SQL counts are
 * checked against the Summary it returns. LiveDay, built before or after seeding, reports whether
 * the store is open, places new sales numbered after the greatest existing number and finishes the
 * oldest waiting sales. The ForeignDatabase fixture builds a database from the schema script,
 * seeds it, then drops the scratch marker table. The seed and simulator programs, and the library
 * calls themselves, must then refuse and leave every table's row count unchanged.
 */
#include "PosSeeder.h"
#include "ToolOptions.h"

#include "db/Connection.h"
#include "db/Transaction.h"

#include "PosRows.h"
#include "QtPrinters.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>

#include <map>
#include <stdexcept>

namespace {

// Reads the first column of the first row as an integer and dereferences it; each query passed
// here returns one numeric row.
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
    // A station name with an apostrophe: the device count below finds it only as 'KITCHEN''1', so
    // the seeder must write it quoted with the apostrophe doubled.
    options.station = QStringLiteral("KITCHEN'1");
    const seed::Summary summary = seed::seedBusinessDay(connection, options);

    EXPECT_EQ(summary.lines, 500);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order")), 500);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order_h")), summary.sales);
    // Headers with buff_sw '0' are the waiting sales, and their number must match the option left
    // at its default.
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
    // Each counted return is one line with clr_cd '04' and a negative quantity.
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order where clr_cd = '04' "
                                               "and qty < 0")),
              summary.returns);
    // The greatest register date with oc_gb '1' is the business date, read back as the integer
    // 20240131.
    EXPECT_EQ(count(connection, QStringLiteral("select max(sal_ymd) from oc_register where oc_gb "
                                               "= '1'")),
              20240131);
    // One device row per drink product is registered for the station.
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

TEST(Seed, ManyWaitingSalesOnASmallDay) {
    // Many short statements in a row once overran the server's limit on table references in
    // one block.
    db::Connection connection;
    testdb::connectEmpty(connection);
    seed::Options options;
    options.businessDate = QStringLiteral("20240131");
    options.lines = 600;
    // 120 waiting sales among only 600 lines, so many waiting headers are written in a row.
    options.waitingSales = 120;
    const seed::Summary summary = seed::seedBusinessDay(connection, options);
    EXPECT_EQ(summary.waitingSales, 120);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order_h where buff_sw = "
                                               "'0'")),
              120);
}

TEST(Seed, RefusesASizeOutOfRangeAndIsRepeatable) {
    db::Connection connection;
    testdb::connectEmpty(connection);
    seed::Options options;
    options.businessDate = QStringLiteral("20240131");
    options.station = QStringLiteral("K1");
    // 9 and 100001 lines are refused with invalid_argument; 10 lines are accepted below.
    for (int lines : {9, 100001}) {
        options.lines = lines;
        EXPECT_THROW(seed::seedBusinessDay(connection, options), std::invalid_argument);
    }
    options.lines = 10;
    const auto first = seed::seedBusinessDay(connection, options);
    // A second seed of the same day replaces the first: the sales match and os_order still holds
    // 10 lines, not 20.
    const auto second = seed::seedBusinessDay(connection, options);
    EXPECT_EQ(first.sales, second.sales);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order")), 10);
}

TEST(Seed, ALiveDayOpensPlacesWaitingSalesAndFinishesTheOldest) {
    db::Connection connection;
    testdb::connectEmpty(connection);
    seed::Options options;
    // Today's date, so that the seeded day counts as the store's open day for LiveDay.
    options.businessDate = QDate::currentDate().toString(u"yyyyMMdd");
    options.lines = 100;
    options.waitingSales = 3;
    options.station = QStringLiteral("KITCHEN1");
    // As the demo seeds it: live sales, stamped with the server's clock, come after the waiting
    // ones.
    options.waitingOnServerClock = true;
    seed::LiveDay day(connection, options);
    // Built on the empty database the store is closed; the same object reports it open once the
    // day is seeded.
    EXPECT_FALSE(day.storeOpen());
    const seed::Summary summary = seed::seedBusinessDay(connection, options);
    EXPECT_TRUE(day.storeOpen());

    const QString placed = day.placeSale();
    // The placed sale takes the number after the seeded sales: with 40 seeded sales it would be
    // 41.
    EXPECT_EQ(placed.toInt(), summary.sales + 1);
    const QString waiting = QStringLiteral("select count(*) from os_order_h where buff_sw = '0'");
    // The 3 seeded waiting sales plus the placed one.
    EXPECT_EQ(count(connection, waiting), 4);
    EXPECT_EQ(count(connection, QStringLiteral("select count(*) from os_order where bill_no = '4' "
                                               "and sal_seq = '%1'")
                                    .arg(placed)),
              0);

    // The two oldest waiting sales are finished; the placed one is stamped after them, so it is
    // not among them, two sales still wait, and the first finished one has kitchen history rows.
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

// A day of more than 9,999 sales numbers its sales with five digits; the next sale follows the
// greatest number, not the greatest text ('9999').
TEST(Seed, ALiveDayNumbersTheSaleAfterTheTenThousandth) {
    db::Connection connection;
    testdb::connectEmpty(connection);
    seed::Options options;
    options.businessDate = QDate::currentDate().toString(u"yyyyMMdd");
    options.lines = 20;
    options.waitingSales = 1;
    options.station = QStringLiteral("KITCHEN1");
    seed::seedBusinessDay(connection, options);
    // As text '9999' sorts after '10000', so only numeric ordering makes the next sale 10001.
    for (const char* salSeq : {"9999", "10000"})
        posrows::addSale(connection, {.salYmd = options.businessDate,
                                      .salSeq = QString::fromLatin1(salSeq),
                                      .updDt = QStringLiteral("2000-01-01 00:00:00")});
    seed::LiveDay day(connection, options);
    EXPECT_EQ(day.placeSale(), QStringLiteral("10001"));
}

// The demo's waiting sales stand before the server's clock, spread from about half an hour ago
// to now (the board colours them in steps); a sale placed live carries the server's clock.
TEST(Seed, WaitingSalesCarryTimesBeforeTheServersClock) {
    db::Connection connection;
    testdb::connectEmpty(connection);
    seed::Options options;
    options.businessDate = QStringLiteral("20240131"); // a day long past: the clock still counts
    options.lines = 200;
    options.waitingSales = 12;
    options.station = QStringLiteral("KITCHEN1");
    options.waitingOnServerClock = true;
    seed::seedBusinessDay(connection, options);
    // Minutes from the column's timestamp to the server's current_timestamp; %1 takes the column
    // name.
    const QString minutesAgo =
        QStringLiteral("datediff(minute from cast(%1 as timestamp) to current_timestamp)");
    const db::ResultSet waiting = db::firstRead(
        connection, u"select min(" + minutesAgo.arg(u"o.upd_dt") + u") newest, max(" +
                        minutesAgo.arg(u"o.upd_dt") +
                        u") oldest from os_order o join os_order_h h on h.sal_ymd = o.sal_ymd "
                        u"and h.sal_seq = o.sal_seq where h.buff_sw = '0'");
    EXPECT_GE(waiting.field(0, u"newest").toInteger().value_or(-1), 0);
    EXPECT_LE(waiting.field(0, u"newest").toInteger().value_or(99), 5);
    EXPECT_GE(waiting.field(0, u"oldest").toInteger().value_or(0), 30);
    EXPECT_LE(waiting.field(0, u"oldest").toInteger().value_or(99), 40);

    seed::LiveDay day(connection, options);
    const QString placed = day.placeSale();
    // No line of the placed sale may differ from the server's clock by more than one minute in
    // either direction.
    EXPECT_EQ(count(connection, u"select count(*) from os_order where sal_seq = '" + placed +
                                    u"' and abs(" + minutesAgo.arg(u"upd_dt") + u") > 1"),
              0);
}

namespace {

// A second database on the test server, built from the schema script and then stripped of the
// scratch marker: as far as the tools can tell, a POS's own database with a day of sales.
class ForeignDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        settings.database = folder.filePath(QStringLiteral("pos.fdb"));
        const QString address = settings.host + u':' + settings.database;
        isql({}, u"create database '" + address + u"' page_size 8192; commit;");
        // The schema comes through -i with empty standard input, and -bail stops it at the first
        // error.
        isql({address, QStringLiteral("-bail"), QStringLiteral("-i"),
              QStringLiteral(PLENVO_POS_SCHEMA)},
             {});
        pos.connect(settings);
        seed::Options options;
        options.businessDate = QDate::currentDate().toString(u"yyyyMMdd");
        options.lines = 100;
        options.station = QStringLiteral("KITCHEN1");
        // Seeded while the marker table still exists, since the library refuses a database without
        // it, as the test below shows.
        seed::seedBusinessDay(pos, options);
        // Dropping the marker makes the database look like a POS's own to every tool and library
        // call.
        db::executeWrite(pos, u"drop table "_qs + QLatin1StringView(seed::scratchMarkerTable));
        ASSERT_FALSE(seed::isScratchDatabase(pos));
    }

    void isql(QStringList arguments, const QString& input) {
        QProcess process;
        arguments.prepend(QStringLiteral("-q"));
        arguments << QStringLiteral("-user") << settings.user << QStringLiteral("-password")
                  << settings.password;
        process.start(QStringLiteral("isql-fb"), arguments);
        process.write(input.toUtf8());
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    // Every table's row count.
    std::map<QString, qint64> rowCounts() {
        // User tables only: system relations are excluded by the flag, and views by having no view
        // BLR.
        const db::ResultSet tables = db::firstRead(
            pos, QStringLiteral("select rdb$relation_name name from rdb$relations where "
                                "rdb$system_flag = 0 and rdb$view_blr is null"));
        std::map<QString, qint64> counts;
        for (qsizetype row = 0; row < tables.rowCount(); ++row) {
            const QString table = tables.field(row, u"name").toString();
            counts[table] = count(pos, u"select count(*) from " + table);
        }
        return counts;
    }

    QTemporaryDir folder;
    db::ConnectionSettings settings = testdb::settings();
    db::Connection pos;
};

} // namespace

TEST_F(ForeignDatabase, TheToolsRefuseADatabaseWithoutTheScratchMarkerAndWriteNothing) {
    const std::map<QString, qint64> before = rowCounts();
    // The database must hold order lines, so unchanged counts show that real rows were left alone.
    ASSERT_GT(before.at(QStringLiteral("OS_ORDER")), 0);
    const QStringList server{QStringLiteral("--server"),   settings.host,
                             QStringLiteral("--database"), settings.database,
                             QStringLiteral("--station"),  QStringLiteral("KITCHEN1")};
    struct Tool {
        QString program;
        QStringList arguments;
    };
    // The store is open today: the simulator would place a sale, the seeder empty every table.
    const Tool tools[] = {
        {QStringLiteral(PLENVO_SEED_TOOL), server},
        {QStringLiteral(PLENVO_SIMULATOR_TOOL), server + QStringList{u"--count"_qs, u"1"_qs}},
    };
    for (const Tool& tool : tools) {
        QProcess process;
        process.start(tool.program, tool.arguments);
        ASSERT_TRUE(process.waitForFinished(60000)) << tool.program.toStdString();
        const QString error = QString::fromLocal8Bit(process.readAllStandardError());
        // Each program must exit with exitNotScratchDatabase, name the marker table on standard
        // error, say that nothing was written, and print nothing on standard output.
        EXPECT_EQ(process.exitCode(), seed::exitNotScratchDatabase) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1StringView(seed::scratchMarkerTable)))
            << error.toStdString();
        EXPECT_TRUE(error.contains(u"nothing was written")) << error.toStdString();
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
        EXPECT_EQ(rowCounts(), before) << tool.program.toStdString();
    }

    // The library refuses as well, whoever calls it.
    seed::Options options;
    options.businessDate = QDate::currentDate().toString(u"yyyyMMdd");
    options.station = QStringLiteral("KITCHEN1");
    EXPECT_THROW(seed::emptyPosTables(pos), seed::NotScratchDatabase);
    EXPECT_THROW(seed::seedBusinessDay(pos, options), seed::NotScratchDatabase);
    // Merely constructing a LiveDay throws; the cast discards the temporary the expression would
    // make.
    EXPECT_THROW((void)seed::LiveDay(pos, options), seed::NotScratchDatabase);
    EXPECT_EQ(rowCounts(), before);
}
