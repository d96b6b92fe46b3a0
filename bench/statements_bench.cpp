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
#include "tables/TableStatements.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <tuple>

// What the board asks of the POS server, on business days of 1,000, 10,000 and 100,000 lines:
// one refresh of the prepaid board (also in a store with table tags), the postpaid board, the
// completed view, the prepaid board with the totals panel on, the table board, and one item
// action. The board's own statements ("ours") run beside the original texts ("original"; the
// table board and the item action run the same texts in both, so once), each against the floor
// of the same number of trivial statements on the same connection, with the page fetches of
// the connection per refresh (MON$IO_STATS). A board refresh: the order list, then the check
// and the lines of each order listed, on the prepaid board the new-order count, with the totals
// panel the totals first. At the end the run prints its figures as Markdown tables.
//
// PLENVO_BENCH_KEYS_ONLY=1 runs with the schema's primary keys alone: the other indexes of the
// POS tables are made inactive for the run and active again at its end.
// PLENVO_BENCH_OPEN_LINES_INDEX=1 adds an index on os_order (sal_ymd, bill_no) for the run, as a
// site may for the totals panel, and drops it at the end. Needs the private
// server (scripts/fbserver.sh start; PLENVO_TEST_SERVER names another one); rewrites its day.
namespace {

using board::BoardMode;

constexpr auto station = "BENCH";
constexpr auto businessDate = "20240131";

QString server() {
    const QString configured = qEnvironmentVariable("PLENVO_TEST_SERVER");
    return configured.isEmpty() ? QStringLiteral("127.0.0.1/3057") : configured;
}

// An index that a site may add for the order totals: the line table by day and bill_no.
bool openLinesIndex() {
    return qEnvironmentVariable("PLENVO_BENCH_OPEN_LINES_INDEX") == u"1";
}

void setOpenLinesIndex(db::Connection& connection, bool present) {
    db::executeWrite(connection, present ? QStringLiteral("create index ix_bench_open_lines on "
                                                          "os_order (sal_ymd, bill_no)")
                                         : QStringLiteral("drop index ix_bench_open_lines"));
}

bool keysOnly() {
    return qEnvironmentVariable("PLENVO_BENCH_KEYS_ONLY") == u"1";
}

// The indexes of scripts/pos-schema.sql beside the primary keys.
constexpr const char* secondaryIndexes[] = {"ix_os_order_h_state", "ix_os_order_prod",
                                            "ix_os_table_tag_open", "ix_kitchen_history_sale",
                                            "ix_set_kitchen_history_sale"};

void setSecondaryIndexes(db::Connection& connection, bool active) {
    db::inWriteTransaction(connection, [&] {
        for (const char* index : secondaryIndexes)
            connection.execute(u"alter index " + QLatin1StringView(index) +
                               (active ? u" active" : u" inactive"));
    });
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

// The benchmarks run size by size: a day is written once for all the modes on it.
void seedDay(int lines) {
    static int seeded = 0;
    if (seeded == lines)
        return;
    seed::Options options;
    options.businessDate = QString::fromLatin1(businessDate);
    options.lines = lines;
    options.station = QString::fromLatin1(station);
    seed::seedBusinessDay(connection(), options);
    sweepGarbage(connection());
    updateStatistics(connection());
    seeded = lines;
}

qint64 pageFetches(db::Connection& db) {
    const db::ResultSet rows =
        db::firstRead(db, QStringLiteral("select s.mon$page_fetches fetches from mon$attachments a "
                                         "join mon$io_stats s on s.mon$stat_id = a.mon$stat_id "
                                         "where a.mon$attachment_id = current_connection"));
    return rows.field(0, u"fetches").toInteger().value_or(0);
}

enum class Series { Ours, Original };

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

// The panels of one board refresh: the list of the page, then the check and the lines of each
// order listed, and on the prepaid board the new-order count. Returns the statements run.
int boardRefresh(db::Connection& db, Mode mode, Series series, bool first) {
    const QString date = QString::fromLatin1(businessDate);
    const QString kitchen = QString::fromLatin1(station);
    const BoardMode board = boardMode(mode);
    const int lastRow = mode == Mode::Totals ? 5 : 6;
    const bool tags = mode == Mode::PrepaidTags;
    const QString list = series == Series::Ours
                             ? board::statements::orderList(board, date, kitchen, tags, 1, lastRow)
                             : reference::orderList(board, date, kitchen, tags, 1, lastRow);
    const db::ResultSet orders = first ? db::firstRead(db, list) : db.query(list);
    int statements = 1;
    for (qsizetype row = 0; row < orders.rowCount(); ++row) {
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
        benchmark::DoNotOptimize(db.query(series == Series::Ours
                                              ? board::statements::newOrderCount(date)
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
        benchmark::DoNotOptimize(
            db::firstRead(db, orders::statements::orderTotals(date, board::StoreKind::Prepaid,
                                                              QString::fromLatin1(station))));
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
        seedDay(lines);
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

void registerAll() {
    for (int lines : sizes) {
        for (Mode mode : allModes) {
            for (Series series : {Series::Ours, Series::Original}) {
                if (series == Series::Original && !hasOriginal(mode))
                    continue;
                // The original completed-view list reads the day once per completed sale: a
                // single refresh at 100,000 lines can take minutes. With the primary keys alone
                // it reads the whole history for each sale, so it runs on the smallest day only.
                const bool slowOriginal = series == Series::Original && mode == Mode::Completed;
                if (slowOriginal && keysOnly() && lines > 1000)
                    continue;
                const std::string name =
                    std::string(modeName(mode)) + (series == Series::Ours ? "/ours" : "/original");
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

// The run's figures as Markdown: every mode and size, ours beside the original texts, and the
// growth of the page fetches from the smallest to the largest day.
void printTables() {
    const auto find = [](Mode mode, Series series, int lines) -> const Result* {
        const auto it = results().find({mode, series, lines});
        return it == results().end() ? nullptr : &it->second;
    };
    std::printf(
        "\n| Mode | Lines | Statements | Ours | Original | Floor | Ratio ours | Ratio "
        "original | Fetches ours | Fetches original |\n|---|---|---|---|---|---|---|---|---|"
        "---|\n");
    for (Mode mode : allModes) {
        for (int lines : sizes) {
            const Result* ours = find(mode, Series::Ours, lines);
            if (!ours)
                continue;
            const Result* original = find(mode, Series::Original, lines);
            const QString same = hasOriginal(mode) ? QStringLiteral("-") : QStringLiteral("same");
            std::printf(
                "| %s | %s | %d | %s ms | %s | %s ms | %s | %s | %s | %s |\n", modeName(mode),
                qPrintable(number(lines, 0)), ours->statements,
                qPrintable(number(ours->refreshMs, 1)),
                qPrintable(original ? number(original->refreshMs, 1) + u" ms" : same),
                qPrintable(number(ours->floorMs, 1)),
                qPrintable(number(ours->refreshMs / ours->floorMs, 2)),
                qPrintable(original ? number(original->refreshMs / original->floorMs, 2) : same),
                qPrintable(number(ours->fetches, 0)),
                qPrintable(original ? number(original->fetches, 0) : same));
        }
    }
    std::printf("\nPage fetches per refresh, 1,000 -> 10,000 -> 100,000 lines:\n\n| Mode | Ours | "
                "Original |\n|---|---|---|\n");
    for (Mode mode : allModes) {
        QStringList ours;
        QStringList original;
        for (int lines : sizes) {
            const Result* o = find(mode, Series::Ours, lines);
            const Result* r = find(mode, Series::Original, lines);
            ours.append(o ? number(o->fetches, 0) : QStringLiteral("-"));
            original.append(r ? number(r->fetches, 0) : QStringLiteral("-"));
        }
        std::printf(
            "| %s | %s | %s |\n", modeName(mode), qPrintable(ours.join(u" -> ")),
            qPrintable(hasOriginal(mode) ? original.join(u" -> ") : QStringLiteral("same")));
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    if (keysOnly())
        setSecondaryIndexes(connection(), false);
    if (openLinesIndex())
        setOpenLinesIndex(connection(), true);
    benchmark::RunSpecifiedBenchmarks();
    printTables();
    if (keysOnly() || openLinesIndex()) {
        // On a connection of its own: a failed benchmark may have lost the shared one, whose
        // prepared statements would hold the indexes in use anyway.
        connection().disconnect();
        db::Connection restore;
        restore.connect(app::posConnectionSettings(server()));
        if (keysOnly())
            setSecondaryIndexes(restore, true);
        if (openLinesIndex())
            setOpenLinesIndex(restore, false);
    }
    benchmark::Shutdown();
    return 0;
}
