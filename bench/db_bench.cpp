#include "PosSeeder.h"

#include "app/ServerConnection.h"
#include "db/Connection.h"
#include "db/Transaction.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

// The cost of the database layer itself on the private server (scripts/fbserver.sh start;
// PLENVO_TEST_SERVER names another one): one trivial statement is the floor that every board
// refresh stands on, and fetching a business day's lines as text shows the per-row cost.
namespace {

QString server() {
    const QString configured = qEnvironmentVariable("PLENVO_TEST_SERVER");
    return configured.isEmpty() ? QStringLiteral("127.0.0.1/3057") : configured;
}

void trivialStatement(benchmark::State& state) {
    db::Connection connection;
    connection.connect(app::posConnectionSettings(server()));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            db::firstRead(connection, QStringLiteral("select 1 one from rdb$database")));
}
BENCHMARK(trivialStatement)->Unit(benchmark::kMicrosecond);

void fetchLines(benchmark::State& state) {
    db::Connection connection;
    connection.connect(app::posConnectionSettings(server()));
    seed::Options options;
    options.businessDate = QStringLiteral("20240131");
    options.lines = static_cast<int>(state.range(0));
    options.station = QStringLiteral("BENCH");
    seed::seedBusinessDay(connection, options);
    for (auto _ : state) {
        const db::ResultSet rows = db::firstRead(
            connection, QStringLiteral("select sal_ymd, sal_seq, prod_cd, kic_send_nm, qty, "
                                       "unit_price, upd_dt from os_order"));
        benchmark::DoNotOptimize(rows.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(fetchLines)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
