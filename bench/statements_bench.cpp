#include "PosSeeder.h"
#include "ReferenceStatements.h"

#include "app/ServerConnection.h"
#include "board/OrderStatements.h"
#include "board/StoreKind.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "orders/OrderActions.h"
#include "orders/OrderStatements.h"
#include "posindex/IndexCheck.h"
#include "posindex/RecommendedIndexes.h"
#include "posindex/StartupCheck.h"
#include "tables/TableStatements.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>

// What the board asks of the POS server, on business days of 1,000, 10,000 and 100,000 lines:
// one refresh of the prepaid board (also in a store with table tags), the postpaid board, the
// completed view, the prepaid board with the totals panel on, the table board, and one item
// action. Four series side by side: the board's own statements on a database with the primary
// keys alone ("keys"), the same with the recommended indexes ("advice", posindex), the
// original texts with the recommended indexes ("original"; the table board and the item action
// run the same texts as ours, so they have none), and our statements with the advice and
// indexes of the POS's own beside it whose statistics were never computed ("unweighed"). Each
// refresh runs against the floor of the same number of trivial statements on the same connection,
// with the page fetches of the connection per refresh (MON$IO_STATS). A refresh of ours: the order
// list, the lines of all the orders listed in one statement (the completed view: the check and the
// lines of each order), on the prepaid board the new-order count, with the totals panel the totals
// first; the original refresh checks and reads each order on its own. At the end the run prints its
// figures as Markdown tables.
//
// The series switch the indexes of the database: "keys" makes the schema's other indexes
// inactive and drops ours, "advice" keeps active the schema's indexes that serve a
// recommendation and creates the missing ones under our names. "unweighed" writes its own day:
// the schema's other indexes inactive, the POS's indexes by day and product on the lines, by
// day and state on the headers and by day and completion time on the kitchen history created
// on the emptied tables, the day written, then the missing recommendations created; the
// statistics are never computed again, so that the POS's indexes keep those of empty tables, as
// a POS's own indexes made with its schema do. The end of the run drops ours and the POS's and
// makes the schema's active again. Needs the private server (scripts/fbserver.sh start;
// PLENVO_TEST_SERVER names another one); rewrites its day.
namespace {

using board::BoardMode;

constexpr auto station = "BENCH";
constexpr auto businessDate = "20240131";

QString server() {
    const QString configured = qEnvironmentVariable("PLENVO_TEST_SERVER");
    return configured.isEmpty() ? QStringLiteral("127.0.0.1/3057") : configured;
}

// The indexes of scripts/pos-schema.sql beside the primary keys.
constexpr const char* secondaryIndexes[] = {"IX_OS_ORDER_H_STATE", "IX_OS_ORDER_PROD",
                                            "IX_OS_TABLE_TAG_OPEN", "IX_KITCHEN_HISTORY_SALE",
                                            "IX_SET_KITCHEN_HISTORY_SALE"};

enum class Series { Keys, Advice, Original, Unweighed };

// The unweighed series' indexes of the POS's own, created on empty tables.
struct PosOwnIndex {
    const char* name;
    const char* definition;
};
constexpr PosOwnIndex posOwnIndexes[] = {
    {"BENCH_POS_ORDER_DAY_PROD", "os_order (sal_ymd, prod_cd)"},
    {"BENCH_POS_ORDER_H_DAY_STATE", "os_order_h (sal_ymd, buff_sw, pay_sw)"},
    {"BENCH_POS_KITCHEN_HIST_DAY_DONE", "OS_Order_Kitchen_History (sal_ymd, k_reg_dt)"},
};

// A connection of its own for switching the indexes. The server may refuse a connection for a
// moment while it is loaded; a few tries.
void connectWithRetry(db::Connection& db) {
    for (int attempt = 1;; ++attempt) {
        try {
            db.connect(app::posConnectionSettings(server()));
            return;
        } catch (const db::DbError&) {
            if (attempt == 5)
                throw;
            QThread::sleep(1);
        }
    }
}

db::Connection& connection() {
    static db::Connection shared;
    if (!shared.isConnected())
        shared.connect(app::posConnectionSettings(server()));
    return shared;
}

// Reseeding leaves the former day's rows behind as garbage that the next readers clean up; one
// full read of every table does it before anything is measured.
void sweepGarbage(db::Connection& db) {
    for (const char* table :
         {"os_order_h", "os_order", "os_order_setitem", "os_order_msg", "os_pay", "os_master",
          "os_table_tag", "os_order_kitchen_history", "os_order_set_kitchen_history"})
        (void)db::firstRead(db, u"select count(*) from " + QLatin1StringView(table));
}

// The optimizer weighs the indexes by their statistics, which the server computes when an index
// is built (a restored database has them for its data) and otherwise only when asked. A day
// seeded into the empty tables would leave them describing empty tables; they are computed
// again for the day, as a database in service has them.
void updateStatistics(db::Connection& db) {
    const db::ResultSet indexes =
        db::firstRead(db, QStringLiteral("select rdb$index_name name from rdb$indices "
                                         "where coalesce(rdb$system_flag, 0) = 0 "
                                         "and coalesce(rdb$index_inactive, 0) = 0"));
    db::inWriteTransaction(db, [&] {
        for (qsizetype row = 0; row < indexes.rowCount(); ++row)
            db.execute(u"set statistics index " + indexes.field(row, u"name").toString());
    });
}

seed::Options dayOptions(int lines) {
    seed::Options options;
    options.businessDate = QString::fromLatin1(businessDate);
    options.lines = lines;
    options.station = QString::fromLatin1(station);
    return options;
}

void dropPosOwnIndexes(db::Connection& db) {
    for (const posindex::ExistingIndex& index : posindex::readExistingIndexes(db)) {
        for (const PosOwnIndex& own : posOwnIndexes) {
            if (index.name == QLatin1StringView(own.name))
                db::executeWrite(db, u"drop index " + index.name);
        }
    }
}

// The day of the series other than unweighed, with the statistics of its indexes computed.
void seedDay(db::Connection& db, int lines) {
    dropPosOwnIndexes(db);
    seed::seedBusinessDay(db, dayOptions(lines));
    sweepGarbage(db);
    updateStatistics(db);
}

// Whether the schema's index serves one of the recommendations.
bool serves(const QString& name, const QList<posindex::ExistingIndex>& existing) {
    for (posindex::ExistingIndex index : existing) {
        if (index.name != name)
            continue;
        index.active = true;
        for (const posindex::RecommendedIndex& wanted : posindex::recommendedIndexes()) {
            if (posindex::findServingIndex(wanted, {index}))
                return true;
        }
    }
    return false;
}

void updateStatistics(db::Connection& db);

// The unweighed series' day: the POS's own indexes created on the emptied tables (their
// statistics those of empty tables), the schema's other indexes inactive, then the day, then
// the recommendations that nothing serves yet (computed as they are created, on the day).
// The schema's keys alone: none of our indexes, none of the POS's own, the schema's other
// indexes active or not.
void keysOnly(db::Connection& db, bool schemaIndexesActive) {
    for (const posindex::ExistingIndex& index : posindex::readExistingIndexes(db)) {
        if (posindex::isOurs(index.name))
            db::executeWrite(db, posindex::dropStatement(index.name));
    }
    dropPosOwnIndexes(db);
    db::inWriteTransaction(db, [&] {
        for (const char* index : secondaryIndexes)
            db.execute(u"alter index " + QLatin1StringView(index) +
                       (schemaIndexesActive ? u" active" : u" inactive"));
    });
}

void seedUnweighedDay(db::Connection& db, int lines) {
    keysOnly(db, false);
    seed::emptyPosTables(db);
    sweepGarbage(db);
    for (const PosOwnIndex& own : posOwnIndexes)
        db::executeWrite(db, u"create index " + QLatin1StringView(own.name) + u" on " +
                                 QLatin1StringView(own.definition));
    seed::seedBusinessDay(db, dayOptions(lines));
    sweepGarbage(db);
    for (const posindex::RecommendedIndex& index : posindex::missingIndexes(db))
        db::executeWrite(db, posindex::createStatement(index));
}

// The indexes of a series: keys (advice = false) or the keys and the recommended indexes. On a
// connection of its own, after the shared one let its prepared statements go: they hold the
// indexes in use.
void setIndexes(bool advice) {
    connection().disconnect();
    db::Connection db;
    connectWithRetry(db);
    for (const posindex::ExistingIndex& index : posindex::readExistingIndexes(db)) {
        if (posindex::isOurs(index.name))
            db::executeWrite(db, posindex::dropStatement(index.name));
    }
    const QList<posindex::ExistingIndex> existing = posindex::readExistingIndexes(db);
    db::inWriteTransaction(db, [&] {
        for (const char* index : secondaryIndexes) {
            const QString name = QLatin1StringView(index);
            const bool active = advice && serves(name, existing);
            db.execute(u"alter index " + name + (active ? u" active" : u" inactive"));
        }
    });
    if (advice) {
        for (const posindex::RecommendedIndex& index : posindex::missingIndexes(db))
            db::executeWrite(db, posindex::createStatement(index));
    }
    updateStatistics(db);
    db.disconnect();
}

// The index that the totals name in their plan, as the board's start-up check finds it on the
// series' indexes (none where nothing serves the lines by mark).
std::optional<QString>& totalsPlanIndex() {
    static std::optional<QString> index;
    return index;
}

// The day and the series that the benchmarks run under: the benchmarks run size by size, and a
// day is written once for all the modes on it (the unweighed series writes its own); the
// indexes are switched when the series changes.
void switchDay(int lines, Series series);

void useDay(int lines, Series series) {
    switchDay(lines, series);
    totalsPlanIndex() = posindex::findMissingAtStart(connection()).untouchedLinesIndex;
}

void switchDay(int lines, Series series) {
    static std::optional<std::pair<int, bool>> seeded;
    static std::optional<bool> advice;
    const bool unweighed = series == Series::Unweighed;
    if (seeded != std::pair(lines, unweighed)) {
        connection().disconnect();
        db::Connection db;
        connectWithRetry(db);
        if (unweighed)
            seedUnweighedDay(db, lines);
        else
            seedDay(db, lines);
        db.disconnect();
        seeded = std::pair(lines, unweighed);
        advice.reset();
    }
    if (unweighed)
        return;
    const bool wanted = series != Series::Keys;
    if (advice != wanted) {
        setIndexes(wanted);
        advice = wanted;
    }
}

// The end of the run: the schema's indexes as the schema script builds them, none of ours.
void restoreIndexes() {
    connection().disconnect();
    db::Connection db;
    connectWithRetry(db);
    keysOnly(db, true);
}

// The page fetches of the benchmark's connection so far, read on a connection of its own: the
// monitoring tables are one snapshot per transaction, and their reading on the benchmark's
// connection would end the read transaction that the board keeps from one refresh to the next.
qint64 pageFetches(db::Connection& db) {
    static db::Connection monitor;
    if (!monitor.isConnected())
        connectWithRetry(monitor);
    const QString attachment =
        db.query(QStringLiteral("select current_connection id from rdb$database"))
            .field(0, u"id")
            .toString();
    const db::ResultSet rows =
        db::monitoringRead(monitor, u"select s.mon$page_fetches fetches from mon$attachments a "
                                    u"join mon$io_stats s on s.mon$stat_id = a.mon$stat_id "
                                    u"where a.mon$attachment_id = " +
                                        attachment);
    return rows.field(0, u"fetches").toInteger().value_or(0);
}

// What one refresh (or one action) of the benchmark runs.
enum class Mode { Prepaid, PrepaidTags, Postpaid, Completed, Totals, TableBoard, ItemAction };

constexpr Mode allModes[] = {Mode::Prepaid, Mode::PrepaidTags, Mode::Postpaid,  Mode::Completed,
                             Mode::Totals,  Mode::TableBoard,  Mode::ItemAction};

const char* modeName(Mode mode) {
    switch (mode) {
    case Mode::Prepaid:
        return "prepaid";
    case Mode::PrepaidTags:
        return "prepaid-tags";
    case Mode::Postpaid:
        return "postpaid";
    case Mode::Completed:
        return "completed";
    case Mode::Totals:
        return "totals";
    case Mode::TableBoard:
        return "tables";
    case Mode::ItemAction:
        return "item-action";
    }
    return "?";
}

// The table board and the item action run the same texts in both series: only ours is run.
bool hasOriginal(Mode mode) {
    return mode != Mode::TableBoard && mode != Mode::ItemAction;
}

BoardMode boardMode(Mode mode) {
    switch (mode) {
    case Mode::Postpaid:
        return BoardMode::Postpaid;
    case Mode::Completed:
        return BoardMode::CompletedView;
    default:
        return BoardMode::Prepaid;
    }
}

// The panels of one board refresh: the list of the page, then the lines of the orders listed,
// and on the prepaid board the new-order count. Returns the statements run.
int boardRefresh(db::Connection& db, Mode mode, Series series, bool first) {
    const QString date = QString::fromLatin1(businessDate);
    const QString kitchen = QString::fromLatin1(station);
    const BoardMode board = boardMode(mode);
    const int lastRow = mode == Mode::Totals ? 5 : 6;
    const bool tags = mode == Mode::PrepaidTags;
    const bool ours = series != Series::Original;
    const QString list = ours ? board::statements::orderList(board, date, kitchen, tags, 1, lastRow)
                              : reference::orderList(board, date, kitchen, tags, 1, lastRow);
    const db::ResultSet orders = first ? db::firstRead(db, list) : db.query(list);
    int statements = 1;
    if (ours && board != BoardMode::CompletedView) {
        // The lines of every order listed in one statement, as the board reads them.
        QStringList salSeqs;
        for (qsizetype row = 0; row < orders.rowCount(); ++row)
            salSeqs.append(orders.field(row, u"sal_seq").toString());
        if (!salSeqs.isEmpty()) {
            benchmark::DoNotOptimize(
                db.query(board::statements::waitingLines(board, kitchen, date, salSeqs)));
            ++statements;
        }
    }
    for (qsizetype row = 0; row < orders.rowCount(); ++row) {
        if (ours && board != BoardMode::CompletedView)
            break;
        const QString salYmd = orders.field(row, u"sal_ymd").toString();
        const QString salSeq = orders.field(row, u"sal_seq").toString();
        const db::ResultSet check =
            db.query(board::statements::orderCheck(board, kitchen, salYmd, salSeq));
        ++statements;
        if (check.field(0, u"cnt").toInteger().value_or(0) <= 0)
            continue;
        benchmark::DoNotOptimize(
            db.query(board::statements::orderLines(board, kitchen, salYmd, salSeq)));
        ++statements;
    }
    if (board == BoardMode::Prepaid) {
        benchmark::DoNotOptimize(db.query(ours ? board::statements::newOrderCount(date)
                                               : reference::newOrderCount(date)));
        ++statements;
    }
    return statements;
}

// The table board's refresh: the open tags, the items of each tag on a table, the waiting guests.
int tableRefresh(db::Connection& db) {
    const QString date = QString::fromLatin1(businessDate);
    const db::ResultSet tags = db::firstRead(db, tables::statements::occupancy(date));
    int statements = 1;
    QStringList used;
    for (qsizetype r = 0; r < tags.rowCount(); ++r) {
        const QString tblNo = tags.field(r, u"TBL_NO").toString();
        if (tblNo.trimmed().isEmpty())
            continue;
        if (!used.contains(tblNo))
            used.append(tblNo);
        benchmark::DoNotOptimize(db.query(tables::statements::tagItems(
            tags.field(r, u"SAL_YMD").toString(), tags.field(r, u"SAL_SEQ").toString(),
            tags.field(r, u"WAIT_NO").toString(), QString::fromLatin1(station))));
        ++statements;
    }
    if (tags.rowCount() - used.size() >= 1) {
        benchmark::DoNotOptimize(db.query(tables::statements::waitingGuests(date)));
        ++statements;
    }
    return statements;
}

// A line of the first waiting order marked done (the same line every time).
orders::ItemAction doneAction(db::Connection& db) {
    const QString date = QString::fromLatin1(businessDate);
    const QString kitchen = QString::fromLatin1(station);
    const db::ResultSet orders = db::firstRead(
        db, board::statements::orderList(BoardMode::Prepaid, date, kitchen, false, 1, 1));
    orders::ItemAction action;
    action.salYmd = date;
    action.salSeq = orders.field(0, u"sal_seq").toString();
    const db::ResultSet lines =
        db.query(board::statements::orderLines(BoardMode::Prepaid, kitchen, date, action.salSeq));
    action.lineFilter = orders::statements::lineFilter(
        orders::statements::ItemCode::Done, board::StoreKind::Prepaid,
        lines.field(0, u"Prod_Cd").toString(), QString());
    return action;
}

int refresh(db::Connection& db, Mode mode, Series series, const orders::ItemAction& action) {
    switch (mode) {
    case Mode::Totals: {
        const QString date = QString::fromLatin1(businessDate);
        benchmark::DoNotOptimize(db::firstRead(
            db, orders::statements::orderTotals(date, board::StoreKind::Prepaid,
                                                QString::fromLatin1(station), totalsPlanIndex())));
        return 1 + boardRefresh(db, mode, series, false);
    }
    case Mode::TableBoard:
        return tableRefresh(db);
    case Mode::ItemAction:
        if (const auto error = orders::runItemAction(db, action).error)
            throw std::runtime_error(error->toStdString());
        return 1;
    default:
        return boardRefresh(db, mode, series, true);
    }
}

struct Result {
    double refreshMs = 0;
    double floorMs = 0;
    double fetches = 0;
    int statements = 0;
};

// mode, series, lines -> what the run measured; printed as tables at the end.
std::map<std::tuple<Mode, Series, int>, Result>& results() {
    static std::map<std::tuple<Mode, Series, int>, Result> all;
    return all;
}

void statementsBench(benchmark::State& state, Mode mode, Series series) {
    const int lines = static_cast<int>(state.range(0));
    try {
        useDay(lines, series);
        db::Connection& db = connection();
        const orders::ItemAction action =
            mode == Mode::ItemAction ? doneAction(db) : orders::ItemAction{};
        // Also the first reads of the plan and the pages.
        const int perRefresh = refresh(db, mode, series, action);

        // The floor runs beside every refresh, so that both see the same load of the machine:
        // as many trivial statements, under the same transaction discipline.
        const QString trivial = QStringLiteral("select 1 one from rdb$database");
        const auto floorRound = [&] {
            if (mode == Mode::ItemAction) {
                // A write of one row through its key, committed: the commit's flush included.
                db::executeWrite(db, u"update oc_register set oc_gb = oc_gb where sal_ymd = " +
                                         db::sql::quoted(QString::fromLatin1(businessDate)) +
                                         u" and oc_gb = '1'");
                return;
            }
            for (int statement = 0; statement < perRefresh; ++statement)
                benchmark::DoNotOptimize(statement == 0 ? db::firstRead(db, trivial)
                                                        : db.query(trivial));
        };
        qint64 floorNs = 0;
        qint64 refreshNs = 0;
        qint64 fetches = 0;
        QElapsedTimer clock;
        for (auto _ : state) {
            state.PauseTiming();
            clock.start();
            floorRound();
            floorNs += clock.nsecsElapsed();
            // The reading of the counter costs the same few fetches at every refresh; they
            // are taken off with the floor's reading of it below.
            const qint64 fetchesBefore = pageFetches(db);
            state.ResumeTiming();
            clock.start();
            refresh(db, mode, series, action);
            refreshNs += clock.nsecsElapsed();
            state.PauseTiming();
            fetches += pageFetches(db) - fetchesBefore;
            state.ResumeTiming();
        }
        const double iterations = double(state.iterations());
        // The fetches of the counter's own reading, measured around nothing.
        const qint64 counterBefore = pageFetches(db);
        const qint64 counterCost = pageFetches(db) - counterBefore;
        Result result;
        result.floorMs = double(floorNs) / 1e6 / iterations;
        result.refreshMs = double(refreshNs) / 1e6 / iterations;
        result.fetches = double(fetches) / iterations - double(counterCost);
        result.statements = perRefresh;
        results()[{mode, series, lines}] = result;

        state.counters["statements"] = perRefresh;
        state.counters["floor_ms"] = result.floorMs;
        state.counters["refresh_ms"] = result.refreshMs;
        state.counters["ratio"] = result.refreshMs / result.floorMs;
        state.counters["fetches"] = result.fetches;
    } catch (const db::DbError& error) {
        state.SkipWithError(qPrintable(error.message()));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

constexpr int sizes[] = {1000, 10000, 100000};

const char* seriesName(Series series) {
    switch (series) {
    case Series::Keys:
        return "keys";
    case Series::Advice:
        return "advice";
    case Series::Original:
        return "original";
    case Series::Unweighed:
        return "unweighed";
    }
    return "?";
}

void registerAll() {
    for (int lines : sizes) {
        for (Series series : {Series::Keys, Series::Advice, Series::Original, Series::Unweighed}) {
            for (Mode mode : allModes) {
                if (series == Series::Original && !hasOriginal(mode))
                    continue;
                // The original completed-view list reads the day once per completed sale: a
                // single refresh at 100,000 lines takes about half a second.
                const bool slowOriginal = series == Series::Original && mode == Mode::Completed;
                const std::string name = std::string(modeName(mode)) + "/" + seriesName(series);
                auto* bench =
                    benchmark::RegisterBenchmark(name.c_str(), statementsBench, mode, series)
                        ->Arg(lines)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime();
                if (slowOriginal && lines == 100000)
                    bench->Iterations(1);
                else
                    bench->MinTime(2); // past the first reads of the plans and pages
            }
        }
    }
}

QString number(double value, int decimals) {
    return QLocale(QLocale::English).toString(value, 'f', decimals);
}

// The run's figures as Markdown: every mode and size in the three series, and the growth of
// the page fetches from the smallest to the largest day.
void printTables() {
    const auto find = [](Mode mode, Series series, int lines) -> const Result* {
        const auto it = results().find({mode, series, lines});
        return it == results().end() ? nullptr : &it->second;
    };
    const auto cell = [](const Result* result, const std::function<QString(const Result&)>& show,
                         bool none) {
        return result ? show(*result) : (none ? QStringLiteral("same") : QStringLiteral("-"));
    };
    constexpr Series series[] = {Series::Keys, Series::Advice, Series::Original, Series::Unweighed};
    std::printf("\n| Mode | Lines | Statements ours / original | Keys | Advice | Original | "
                "Unweighed | Floor ours | Ratio keys | Ratio advice | Ratio original | Ratio "
                "unweighed | Fetches keys | Fetches advice | Fetches original | Fetches unweighed "
                "|\n|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (Mode mode : allModes) {
        for (int lines : sizes) {
            const Result* advice = find(mode, Series::Advice, lines);
            if (!advice)
                continue;
            QStringList times;
            QStringList ratios;
            QStringList fetches;
            for (Series s : series) {
                const Result* r = find(mode, s, lines);
                const bool none = s == Series::Original && !hasOriginal(mode);
                times.append(cell(
                    r,
                    [](const Result& x) {
                        // Appended, not concatenated: GCC's sanitizer build warns of the
                        // concatenation's temporary.
                        QString text = number(x.refreshMs, 1);
                        text += u" ms";
                        return text;
                    },
                    none));
                ratios.append(cell(
                    r, [](const Result& x) { return number(x.refreshMs / x.floorMs, 2); }, none));
                fetches.append(cell(
                    r, [](const Result& x) { return number(x.fetches, 0); }, none));
            }
            const Result* original = find(mode, Series::Original, lines);
            std::printf(
                "| %s | %s | %d / %s | %s | %s ms | %s | %s |\n", modeName(mode),
                qPrintable(number(lines, 0)), advice->statements,
                qPrintable(original ? QString::number(original->statements) : QStringLiteral("-")),
                qPrintable(times.join(u" | ")), qPrintable(number(advice->floorMs, 1)),
                qPrintable(ratios.join(u" | ")), qPrintable(fetches.join(u" | ")));
        }
    }
    std::printf("\nPage fetches per refresh, 1,000 -> 10,000 -> 100,000 lines, and the growth "
                "with the advice and unweighed (100,000 / 1,000):\n\n| Mode | Keys | Advice | "
                "Growth advice | Original | Unweighed | Growth unweighed |\n|---|---|---|---|---|"
                "---|---|\n");
    for (Mode mode : allModes) {
        QStringList cells;
        for (Series s : series) {
            QStringList row;
            for (int lines : sizes) {
                const Result* r = find(mode, s, lines);
                row.append(r ? number(r->fetches, 0) : QStringLiteral("-"));
            }
            cells.append(s == Series::Original && !hasOriginal(mode) ? QStringLiteral("same")
                                                                     : row.join(u" -> "));
        }
        const auto growth = [&](Series s) {
            const Result* small = find(mode, s, sizes[0]);
            const Result* large = find(mode, s, sizes[std::size(sizes) - 1]);
            return small && large && small->fetches > 0
                       ? u"x" + number(large->fetches / small->fetches, 2)
                       : QStringLiteral("-");
        };
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", modeName(mode), qPrintable(cells[0]),
                    qPrintable(cells[1]), qPrintable(growth(Series::Advice)), qPrintable(cells[2]),
                    qPrintable(cells[3]), qPrintable(growth(Series::Unweighed)));
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    printTables();
    restoreIndexes();
    benchmark::Shutdown();
    return 0;
}
