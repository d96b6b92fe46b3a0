/*
 * Tests the recommended-index advice, first as pure functions, then against live test databases.
 * The pure checks cover when an existing index serves a recommendation, the create, drop and
 * statistics statements, and the rules for names this program owns. The startup check runs on the
 * empty database built from the schema script, naming what it lacks and which indexes have no
 * statistics. The IndexTool fixture builds a second database with the script's create index
 * statements removed and two site indexes added. It then runs the installer's tool as a separate
 * process: check reports, apply acts only on confirmation, drop removes only its own indexes, and
 * Config.Ini stays byte for byte as it was.
 */
#include "db/Connection.h"
#include "db/Transaction.h"
#include "posindex/IndexCheck.h"
#include "posindex/RecommendedIndexes.h"
#include "posindex/StartupCheck.h"

#include "PosRows.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using namespace Qt::Literals::StringLiterals;
using posindex::ExistingIndex;
using posindex::RecommendedIndex;

// The recommendation the serving cases are measured against: three key columns on OS_ORDER_H, in
// this order.
const RecommendedIndex waitingHeaders{
    u"PLENVO_IX_ORDER_H_STATE"_s, u"OS_ORDER_H"_s, {u"SAL_YMD"_s, u"BUFF_SW"_s, u"PAY_SW"_s}, {}};

TEST(RecommendedIndexes, AnIndexServesWhenTheRecommendedColumnsLeadItsKey) {
    struct Case {
        const char* why;
        ExistingIndex index;
        bool serves;
    };
    const QStringList columns{u"SAL_YMD"_s, u"BUFF_SW"_s, u"PAY_SW"_s};
    // The positional fields after the column list follow the why strings: the fourth is active,
    // the fifth marks an expression, the seventh descending. An index serves only if the three
    // recommended columns lead its key in order: a trailing extra column still serves, a
    // two-column key does not.
    const Case cases[] = {
        {"same columns, another name", {u"SITE_IX"_s, u"OS_ORDER_H"_s, columns}, true},
        {"names in another letter case",
         {u"SITE_IX"_s, u"os_order_h"_s, {u"sal_ymd"_s, u"buff_sw"_s, u"pay_sw"_s}},
         true},
        {"a longer key", {u"SITE_IX"_s, u"OS_ORDER_H"_s, columns + QStringList{u"X"_s}}, true},
        {"a shorter key", {u"SITE_IX"_s, u"OS_ORDER_H"_s, {u"SAL_YMD"_s, u"BUFF_SW"_s}}, false},
        {"another order",
         {u"SITE_IX"_s, u"OS_ORDER_H"_s, {u"BUFF_SW"_s, u"SAL_YMD"_s, u"PAY_SW"_s}},
         false},
        {"another table", {u"SITE_IX"_s, u"OS_ORDER"_s, columns}, false},
        {"inactive", {u"SITE_IX"_s, u"OS_ORDER_H"_s, columns, false}, false},
        {"an expression", {u"SITE_IX"_s, u"OS_ORDER_H"_s, {}, true, true}, false},
        {"descending", {u"SITE_IX"_s, u"OS_ORDER_H"_s, columns, true, false, 0, true}, false},
    };
    // Each case is offered as a single existing index; has_value tells whether findServingIndex
    // picked it.
    for (const Case& c : cases)
        EXPECT_EQ(posindex::findServingIndex(waitingHeaders, {c.index}).has_value(), c.serves)
            << c.why;
}

// The completed view walks the history from its latest completion: only a descending index
// reads that way, and it is created as one.
TEST(RecommendedIndexes, ADescendingRecommendationIsServedAndCreatedDescending) {
    const RecommendedIndex latest{u"PLENVO_IX_KITCHEN_HIST_DONE"_s,
                                  u"OS_ORDER_KITCHEN_HISTORY"_s,
                                  {u"SAL_YMD"_s, u"K_REG_DT"_s},
                                  {},
                                  true};
    ExistingIndex index{u"SITE_IX"_s, u"OS_ORDER_KITCHEN_HISTORY"_s, latest.columns};
    // Same columns but ascending: a descending recommendation is not served.
    EXPECT_FALSE(posindex::findServingIndex(latest, {index}));
    index.descending = true;
    EXPECT_TRUE(posindex::findServingIndex(latest, {index}));
    // An extra trailing column still serves: the leading-columns rule holds for descending keys
    // too.
    index.columns.append(u"SAL_SEQ"_s);
    EXPECT_TRUE(posindex::findServingIndex(latest, {index}));
    // The direction word goes between create and index in the statement, and after the column list
    // in keyText; an ascending recommendation carries no direction word in either.
    EXPECT_EQ(posindex::createStatement(latest),
              u"create descending index PLENVO_IX_KITCHEN_HIST_DONE on OS_ORDER_KITCHEN_HISTORY "
              u"(SAL_YMD, K_REG_DT)"_s);
    EXPECT_EQ(posindex::keyText(latest),
              u"OS_ORDER_KITCHEN_HISTORY (SAL_YMD, K_REG_DT) descending"_s);
    EXPECT_EQ(posindex::createStatement(waitingHeaders),
              u"create index PLENVO_IX_ORDER_H_STATE on OS_ORDER_H (SAL_YMD, BUFF_SW, PAY_SW)"_s);
    EXPECT_EQ(posindex::keyText(waitingHeaders), u"OS_ORDER_H (SAL_YMD, BUFF_SW, PAY_SW)"_s);
}

TEST(RecommendedIndexes, OnlyOurNamesAreDroppedAndNamesStayOneIdentifier) {
    EXPECT_EQ(posindex::dropStatement(u"PLENVO_IX_ORDER_H_STATE"),
              u"drop index \"PLENVO_IX_ORDER_H_STATE\""_s);
    // A name without the program's prefix, or the bare prefix with nothing after it, gives an
    // empty statement, so nothing is dropped.
    EXPECT_EQ(posindex::dropStatement(u"IX_OS_ORDER_H_STATE"), QString());
    EXPECT_EQ(posindex::dropStatement(u"PLENVO_IX_"), QString());
    // An embedded double quote is doubled, so A"B stays one quoted identifier: "A""B".
    EXPECT_EQ(posindex::setStatisticsStatement(u"A\"B"), u"set statistics index \"A\"\"B\""_s);
    for (const RecommendedIndex& index : posindex::recommendedIndexes()) {
        EXPECT_TRUE(posindex::isOurs(index.name)) << index.name.toStdString();
        // Every recommended name must both carry the program's prefix and fit in 31 characters.
        EXPECT_LE(index.name.size(), 31) << "Firebird 2.5 names";
    }
}

// The test database is built from the schema script, which carries some of the advice.
TEST(StartupCheck, NamesWhatTheSchemaLacks) {
    db::Connection pos;
    testdb::connectEmpty(pos);
    // The error flag must be clear before the missing list can be trusted.
    const posindex::StartupFinding finding = posindex::findMissingAtStart(pos);
    ASSERT_FALSE(finding.error);
    QStringList missing;
    for (const RecommendedIndex& index : finding.missing)
        missing.append(index.name);
    // Compared as a list, so the order in which the names are reported is checked too.
    EXPECT_EQ(missing,
              (QStringList{u"PLENVO_IX_TABLE_TAG_SALE"_s, u"PLENVO_IX_KITCHEN_HIST_DONE"_s,
                           u"PLENVO_IX_KITCHEN_HIST_LAST"_s, u"PLENVO_IX_ORDER_OPEN_LINES"_s}));
    // The warning line names each missing index by its keyText, direction word included.
    const QString line = posindex::warningLine(finding);
    EXPECT_TRUE(line.contains(u"OS_ORDER_KITCHEN_HISTORY (SAL_YMD, K_REG_DT) descending"_s))
        << line.toStdString();
    EXPECT_TRUE(line.contains(u"OS_TABLE_TAG (SAL_YMD, SAL_SEQ)"_s)) << line.toStdString();
    EXPECT_TRUE(line.contains(u"OS_ORDER (SAL_YMD, BILL_NO)"_s)) << line.toStdString();
    // A default finding gives an empty line, so no warning is shown at all.
    EXPECT_EQ(posindex::warningLine({}), QString());
    // The options window shows a count when one is given; std::nullopt gives an empty line,
    // checked at the end.
    EXPECT_EQ(posindex::optionsWindowLine(2), u"권장 색인 없음: 2"_s);

    // Statistics computed on an empty table are none: such an index is named in a line of its
    // own; one computed over rows is not.
    posrows::addPaidSale(pos, {.salYmd = u"20261212"_s, .salSeq = u"000001"_s}, u"R1"_s);
    // After one paid sale OS_ORDER_H has a row, so its recomputed statistics count; the kitchen
    // history index, recomputed too, stays without statistics, so its table is taken to be still
    // empty.
    db::executeWrite(pos, u"set statistics index IX_OS_ORDER_H_STATE"_s);
    db::executeWrite(pos, u"set statistics index IX_KITCHEN_HISTORY_SALE"_s);
    const posindex::StartupFinding counted = posindex::findMissingAtStart(pos);
    EXPECT_FALSE(counted.withoutStatistics.contains(u"IX_OS_ORDER_H_STATE"_s));
    EXPECT_TRUE(counted.withoutStatistics.contains(u"IX_KITCHEN_HISTORY_SALE"_s));
    const QString statistics = posindex::statisticsLine(counted);
    EXPECT_TRUE(statistics.contains(u"IX_KITCHEN_HISTORY_SALE"_s)) << statistics.toStdString();
    EXPECT_EQ(posindex::statisticsLine({}), QString());
    EXPECT_EQ(posindex::optionsWindowLine(std::nullopt), QString());
}

// The installer's tool on a second database of the test server built from the schema script
// with the primary keys alone, where the site has one index of its own that serves the waiting
// headers.
class IndexTool : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        settings.database = folder.filePath(u"pos.fdb"_s);
        const QString address = settings.host + u':' + settings.database;
        QFile schemaFile(QStringLiteral(PLENVO_POS_SCHEMA));
        ASSERT_TRUE(schemaFile.open(QIODevice::ReadOnly));
        QString schema = QString::fromUtf8(schemaFile.readAll());
        // Removes each statement that starts a line with create index, up to its semicolon, so
        // only indexes made another way in the script remain.
        schema.remove(
            QRegularExpression(u"^create index [^;]*;"_s, QRegularExpression::MultilineOption));
        // The database is created in its own isql run with no database argument; the schema then
        // runs against it with -bail, stopping at the first error.
        isql({}, u"create database '" + address + u"' page_size 8192; commit;");
        isql({address, u"-bail"_s}, schema);
        pos.connect(settings);
        // Unquoted names are stored in upper case, which is why the tool's output below shows
        // SITE_WAITING.
        db::executeWrite(pos,
                         u"create index site_waiting on os_order_h (sal_ymd, buff_sw, pay_sw)"_s);
        // The columns of the completed view's index, ascending: it does not serve.
        db::executeWrite(
            pos,
            u"create index site_completions on os_order_kitchen_history (sal_ymd, k_reg_dt)"_s);
        // Config.Ini names the server; the tool reads it and must leave it as it was.
        QFile config(folder.filePath(u"Config.Ini"_s));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write("[SERVER]\r\nSERVERNAME=" + settings.host.toLatin1() + "\r\n");
    }

    // Prepends -q and appends the credentials, feeds input on standard input and closes it so isql
    // sees the end and exits; a non-zero exit fails the test and prints standard error.
    void isql(QStringList arguments, const QString& input) {
        QProcess process;
        arguments.prepend(u"-q"_s);
        arguments << u"-user"_s << settings.user << u"-password"_s << settings.password;
        process.start(u"isql-fb"_s, arguments);
        process.write(input.toUtf8());
        process.closeWriteChannel();
        ASSERT_TRUE(process.waitForFinished(60000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    struct Run {
        int exitCode = -1;
        QString output;
    };

    // Appends --config and --database so the tool reads this folder's Config.Ini and works on the
    // fixture's database; input carries any typed confirmation, and the output joins standard
    // output then standard error.
    Run tool(QStringList arguments, const QByteArray& input = {}) {
        arguments << u"--config"_s << folder.path() << u"--database"_s << settings.database;
        QProcess process;
        process.start(QStringLiteral(PLENVO_INDEX_TOOL), arguments);
        process.write(input);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput() +
                                                      process.readAllStandardError())};
    }

    // Reconnecting first gives a fresh view of indexes the tool created or dropped from its own
    // process; only OS_ tables are kept, sorted so lists compare regardless of catalogue order.
    QStringList indexNames() {
        QStringList names;
        pos.disconnect();
        pos.connect(settings);
        for (const ExistingIndex& index : posindex::readExistingIndexes(pos)) {
            if (index.table.startsWith(u"OS_"))
                names.append(index.name);
        }
        names.sort();
        return names;
    }

    QTemporaryDir folder;
    db::ConnectionSettings settings = testdb::settings();
    db::Connection pos;
};

TEST_F(IndexTool, ChecksAppliesOnlyWhenConfirmedAndDropsOnlyItsOwn) {
    QFile config(folder.filePath(u"Config.Ini"_s));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    const QByteArray configBefore = config.readAll();
    config.close();
    const QStringList before = indexNames();

    const Run check = tool({});
    // A check with no command and something missing exits with 1.
    EXPECT_EQ(check.exitCode, 1) << check.output.toStdString();
    EXPECT_TRUE(check.output.contains(u"present  OS_ORDER_H (SAL_YMD, BUFF_SW, PAY_SW) as "
                                      u"SITE_WAITING"_s))
        << check.output.toStdString();
    // All but one recommendation are missing: SITE_WAITING serves the waiting headers, but the
    // ascending SITE_COMPLETIONS does not serve the descending one, so that one is still listed.
    EXPECT_EQ(check.output.count(u"missing  "_s), posindex::recommendedIndexes().size() - 1);
    EXPECT_TRUE(check.output.contains(
        u"create index PLENVO_IX_ORDER_OPEN_LINES on OS_ORDER (SAL_YMD, BILL_NO);"_s));
    EXPECT_TRUE(check.output.contains(
        u"missing  OS_ORDER_KITCHEN_HISTORY (SAL_YMD, K_REG_DT) descending: "_s))
        << check.output.toStdString();
    EXPECT_TRUE(check.output.contains(u"create descending index PLENVO_IX_KITCHEN_HIST_DONE on "
                                      u"OS_ORDER_KITCHEN_HISTORY (SAL_YMD, K_REG_DT);"_s));

    // Another name typed: nothing is created.
    const Run refused = tool({u"apply"_s}, "qpax_svr\n");
    // An answer that is not the database path exits with 2 and creates nothing.
    EXPECT_EQ(refused.exitCode, 2) << refused.output.toStdString();
    EXPECT_EQ(indexNames(), before);

    // Typing the database path itself confirms the apply.
    const Run apply = tool({u"apply"_s}, settings.database.toUtf8() + "\n");
    EXPECT_EQ(apply.exitCode, 0) << apply.output.toStdString();
    EXPECT_EQ(apply.output.count(u"created  "_s), posindex::recommendedIndexes().size() - 1);
    EXPECT_TRUE(posindex::missingIndexes(pos).isEmpty());
    const Run after = tool({u"check"_s});
    EXPECT_EQ(after.exitCode, 0) << after.output.toStdString();
    EXPECT_FALSE(after.output.contains(u"missing"_s));
    // Built on empty tables, the indexes have no statistics yet: the optimizer would not weigh
    // them, and check says what to run.
    EXPECT_TRUE(after.output.contains(
        u"statistics never computed: set statistics index \"PLENVO_IX_ORDER_OPEN_LINES\";"_s))
        << after.output.toStdString();
    // --yes skips the prompt; with nothing missing, apply still exits with 0.
    EXPECT_EQ(tool({u"apply"_s, u"--yes"_s}).exitCode, 0);

    pos.disconnect(); // the tool's drop waits for nobody
    const Run drop = tool({u"drop"_s});
    EXPECT_EQ(drop.exitCode, 0) << drop.output.toStdString();
    EXPECT_TRUE(drop.output.contains(u"close every board"_s));
    // After the drop, the index names match those before apply: the tool's own are gone, and both
    // site indexes remain.
    EXPECT_EQ(indexNames(), before);
    EXPECT_TRUE(before.contains(u"SITE_WAITING"_s));
    EXPECT_TRUE(before.contains(u"SITE_COMPLETIONS"_s));

    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_EQ(config.readAll(), configBefore);
}

TEST_F(IndexTool, WithoutAServerItSaysSoAndConnectsNowhere) {
    ASSERT_TRUE(QFile::remove(folder.filePath(u"Config.Ini"_s)));
    const Run check = tool({});
    // With no Config.Ini there is no server to use: the tool exits with 2, says so, and does not
    // create the file.
    EXPECT_EQ(check.exitCode, 2);
    EXPECT_TRUE(check.output.contains(u"no server"_s)) << check.output.toStdString();
    EXPECT_FALSE(QFile::exists(folder.filePath(u"Config.Ini"_s)));
}

} // namespace
