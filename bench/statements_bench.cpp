#include "PosSeeder.h"
#include "ReferenceStatements.h"

#include "app/ServerConnection.h"
#include "board/OrderStatements.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

// The statements of one refresh in every mode (prepaid board, postpaid board, completed view)
// on business days of 1,000, 10,000 and 100,000 lines: the board's own order lists and
// new-order count ("ours") beside the original texts ("original"), each against the floor of
// the same number of trivial statements on the same connection, with the page fetches of the
// connection per refresh (MON$IO_STATS). A refresh: the order list, then the check and the
// lines of each order listed, and in the prepaid board the new-order count.
//
// PLENVO_BENCH_KEYS_ONLY=1 runs with the schema's primary keys alone: the other indexes of the
// POS tables are made inactive for the run and active again at its end. Needs the private
// server (scripts/fbserver.sh start; PLENVO_TEST_SERVER names another one); rewrites its day.
namespace {

using board::BoardMode;

constexpr auto station = "BENCH";
constexpr auto businessDate = "20240131";

QString server() {
    const QString configured = qEnvironmentVariable("PLENVO_TEST_SERVER");
    return configured.isEmpty() ? QStringLiteral("127.0.0.1/3057") : configured;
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

// One refresh as the board reads it; returns the number of statements it ran.
int refresh(db::Connection& db, BoardMode mode, Series series) {
    const QString date = QString::fromLatin1(businessDate);
    const QString kitchen = QString::fromLatin1(station);
    const QString list = series == Series::Ours
                             ? board::statements::orderList(mode, date, kitchen, false, 1, 6)
                             : reference::orderList(mode, date, kitchen, false, 1, 6);
    const db::ResultSet orders = db::firstRead(db, list);
    int statements = 1;
    for (qsizetype row = 0; row < orders.rowCount(); ++row) {
        const QString salYmd = orders.field(row, u"sal_ymd").toString();
        const QString salSeq = orders.field(row, u"sal_seq").toString();
        const db::ResultSet check =
            db.query(board::statements::orderCheck(mode, kitchen, salYmd, salSeq));
        ++statements;
        if (check.field(0, u"cnt").toInteger().value_or(0) <= 0)
            continue;
        benchmark::DoNotOptimize(
            db.query(board::statements::orderLines(mode, kitchen, salYmd, salSeq)));
        ++statements;
    }
    if (mode == BoardMode::Prepaid) {
        benchmark::DoNotOptimize(db::firstRead(db, series == Series::Ours
                                                       ? board::statements::newOrderCount(date)
                                                       : reference::newOrderCount(date)));
        ++statements;
    }
    return statements;
}

void statementsBench(benchmark::State& state, BoardMode mode, Series series) {
    const int lines = static_cast<int>(state.range(0));
    try {
        seedDay(lines);
        db::Connection& db = connection();
        const int perRefresh = refresh(db, mode, series); // also the first reads of the plan

        // The floor runs beside every refresh, so that both see the same load of the machine.
        const auto floorRound = [&] {
            for (int statement = 0; statement < perRefresh; ++statement) {
                benchmark::DoNotOptimize(
                    statement == 0
                        ? db::firstRead(db, QStringLiteral("select 1 one from rdb$database"))
                        : db.query(QStringLiteral("select 1 one from rdb$database")));
            }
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
            refresh(db, mode, series);
            refreshNs += clock.nsecsElapsed();
            state.PauseTiming();
            fetches += pageFetches(db) - fetchesBefore;
            state.ResumeTiming();
        }
        const double iterations = double(state.iterations());
        const double floorMs = double(floorNs) / 1e6 / iterations;
        const double refreshMs = double(refreshNs) / 1e6 / iterations;
        // The fetches of the counter's own reading, measured around nothing.
        const qint64 counterBefore = pageFetches(db);
        const qint64 counterCost = pageFetches(db) - counterBefore;

        state.counters["statements"] = perRefresh;
        state.counters["floor_ms"] = floorMs;
        state.counters["refresh_ms"] = refreshMs;
        state.counters["ratio"] = refreshMs / floorMs;
        state.counters["fetches"] = double(fetches) / iterations - double(counterCost);
    } catch (const db::DbError& error) {
        state.SkipWithError(qPrintable(error.message()));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

const char* modeName(BoardMode mode) {
    switch (mode) {
    case BoardMode::Prepaid:
        return "prepaid";
    case BoardMode::Postpaid:
        return "postpaid";
    case BoardMode::CompletedView:
        return "completed";
    }
    return "?";
}

void registerAll() {
    for (int lines : {1000, 10000, 100000}) {
        for (BoardMode mode : {BoardMode::Prepaid, BoardMode::Postpaid, BoardMode::CompletedView}) {
            for (Series series : {Series::Ours, Series::Original}) {
                // The original completed-view list reads the day once per completed sale: a
                // single refresh at 100,000 lines can take minutes. Without the history's index
                // (sal_ymd, sal_seq) every completed-view statement reads the whole history for
                // each sale, so that mode runs only on the smallest day there.
                const bool completed = mode == BoardMode::CompletedView;
                if (completed && keysOnly() && lines > 1000)
                    continue;
                const bool slowOriginal =
                    series == Series::Original && completed && lines == 100000;
                const std::string name =
                    std::string(modeName(mode)) + (series == Series::Ours ? "/ours" : "/original");
                auto* bench =
                    benchmark::RegisterBenchmark(name.c_str(), statementsBench, mode, series)
                        ->Arg(lines)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime();
                if (slowOriginal)
                    bench->Iterations(1);
                else
                    bench->MinTime(2); // past the first reads of the plans and pages
            }
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    if (keysOnly())
        setSecondaryIndexes(connection(), false);
    benchmark::RunSpecifiedBenchmarks();
    if (keysOnly()) {
        // On a connection of its own: a failed benchmark may have lost the shared one.
        db::Connection restore;
        restore.connect(app::posConnectionSettings(server()));
        setSecondaryIndexes(restore, true);
    }
    benchmark::Shutdown();
    return 0;
}
