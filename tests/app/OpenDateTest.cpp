/*
 * Checks the business-date lookup. app::OpenDate reads the register rows and reports whether the
 * store is open, which day it is open on, that day's hyphenated label and any query error;
 * app::dateLabelText formats a yyyymmdd text. Each fixture test starts from an empty database and
 * inserts register rows of sale date, POS number and kind. The failing case sends the connection
 * through a relay and cuts it after connecting, so the next query fails on an open connection.
 */
#include "app/BusinessDate.h"
#include "db/Connection.h"
#include "db/Transaction.h"

#include "TcpRelay.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

namespace {

class OpenDateTest : public ::testing::Test {
protected:
    void SetUp() override { testdb::connectEmpty(connection); }

    // Inserts one register row; the tests use kind "1" for an opening and "2" for a closing.
    void addRegister(const char* salYmd, const char* posNo, const char* ocGb) {
        db::executeWrite(
            connection,
            QStringLiteral("insert into oc_register (sal_ymd, pos_no, oc_gb) values "
                           "('%1', '%2', '%3')")
                .arg(QLatin1StringView(salYmd), QLatin1StringView(posNo), QLatin1StringView(ocGb)));
    }

    db::Connection connection;
};

} // namespace

TEST(DateLabel, ShowsTheDateWithHyphens) {
    EXPECT_EQ(app::dateLabelText(u"20240131"), QStringLiteral("2024-01-31"));
    // An empty date still gives the two hyphens.
    EXPECT_EQ(app::dateLabelText(u""), QStringLiteral("--"));
}

TEST_F(OpenDateTest, NoOpeningMeansNoBusinessDate) {
    addRegister("20240131", "01", "2"); // a closing, not an opening
    const app::OpenDateResult result = app::OpenDate(connection);
    EXPECT_FALSE(result.opened);
    EXPECT_EQ(result.businessDate, QString());
    EXPECT_EQ(result.dateLabel, QStringLiteral("--"));
    EXPECT_EQ(result.error, std::nullopt);
}

TEST_F(OpenDateTest, TheLatestOpeningWins) {
    addRegister("20240130", "01", "1");
    addRegister("20240131", "01", "1");
    addRegister("20240131", "02", "1");
    addRegister("20240201", "01", "2");
    const app::OpenDateResult result = app::OpenDate(connection);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.businessDate, QStringLiteral("20240131"));
    EXPECT_EQ(result.dateLabel, QStringLiteral("2024-01-31"));
}

TEST_F(OpenDateTest, AFailingQueryGivesTheErrorAndNoDate) {
    // The relay listens locally and forwards to the port after the slash in the test server's
    // name.
    TcpRelay relay(QStringLiteral("127.0.0.1"), testdb::serverName().section(u'/', 1).toUShort());
    db::ConnectionSettings settings = testdb::settings();
    settings.host = u"127.0.0.1/" + QString::number(relay.port());
    db::Connection broken;
    broken.connect(settings);
    relay.cut();

    const app::OpenDateResult result = app::OpenDate(broken);
    EXPECT_FALSE(result.opened);
    // On failure the label is absent, not the "--" given when there is no opening.
    EXPECT_EQ(result.dateLabel, std::nullopt);
    ASSERT_TRUE(result.error.has_value());
    EXPECT_FALSE(result.error->isEmpty());
}
