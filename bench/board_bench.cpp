#include "PosSeeder.h"
#include "TcpRelay.h"

#include "app/ServerConnection.h"
#include "app/U_OrderMain.h"
#include "db/Connection.h"
#include "db/Transaction.h"
#include "platform/MessageSink.h"
#include "platform/SoundPlayer.h"

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

// One board refresh (OrderWaitDataShow: the order list, then the lines of the six orders shown
// in one statement; the new-order count is off) on business days of 100, 10,000 and 100,000
// lines, against the floor: the same number of trivial statements on the same connection. The
// refresh runs once a second; it must stay far below that at any size. Needs the private server
// (scripts/fbserver.sh start; PLENVO_TEST_SERVER names another one).
namespace {

constexpr auto station = "BENCH";
constexpr int statementsPerRefresh = 2;

QString server() {
    const QString configured = qEnvironmentVariable("PLENVO_TEST_SERVER");
    return configured.isEmpty() ? QStringLiteral("127.0.0.1/3057") : configured;
}

// A refresh must not stop on a box; none is expected, any is reported.
class CountingSink final : public platform::MessageSink {
public:
    void show(platform::MessageIcon, const QString& text) override {
        std::fprintf(stderr, "board_bench: message: %s\n", qPrintable(text));
        ++boxes;
    }
    bool askOkCancel(platform::MessageIcon icon, const QString& text) override {
        show(icon, text);
        return false;
    }
    // The outage notice is left open, as a kitchen with nobody at the board leaves it: the
    // board heals behind it.
    void showNotice(platform::MessageIcon, const QString&) override {
        ++notices;
        noticeOpen = true;
    }
    void withdrawNotice() override { noticeOpen = false; }
    [[nodiscard]] bool noticeShown() const override { return noticeOpen; }
    int boxes = 0;
    int notices = 0;
    bool noticeOpen = false;
};

// Reseeding leaves the former day's rows behind as garbage that the next readers clean up; one
// full read of every table does it before anything is measured.
void sweepGarbage(db::Connection& connection) {
    for (const char* table :
         {"os_order_h", "os_order", "os_order_setitem", "os_order_msg", "os_pay", "os_master",
          "os_table_tag", "os_order_kitchen_history", "os_order_set_kitchen_history"})
        (void)db::firstRead(connection, u"select count(*) from " + QLatin1StringView(table));
}

// Adds up the time the window thread's event loop is awake.
class WindowThreadClock final {
public:
    WindowThreadClock() {
        auto* dispatcher = QAbstractEventDispatcher::instance();
        m_awake.start();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, &m_context,
                         [this] { m_awake.restart(); });
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &m_context,
                         [this] { m_busyNs += m_awake.nsecsElapsed(); });
    }
    [[nodiscard]] double busyMs() const { return double(m_busyNs) / 1e6; }

private:
    QObject m_context;
    QElapsedTimer m_awake;
    qint64 m_busyNs = 0;
};

class SilentPlayer final : public platform::SoundPlayer {
public:
    void play(const QString&) override {}
};

// A program folder for a board: Config.Ini naming the server, the panel pictures.
bool prepareFolder(const QTemporaryDir& folder, const QString& serverName) {
    QFile config(folder.filePath(QStringLiteral("Config.Ini")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write("[SERVER]\r\nSERVERNAME=" + serverName.toLatin1() + "\r\nORDERTYPE=0\r\n");
    config.close();
    QFile::copy(QStringLiteral(PLENVO_SKIN_LIBRARY),
                folder.filePath(QStringLiteral("ImageLoad.dll")));
    return true;
}

// A business day of the given size for the bench's station, swept of the former day's rows.
void seedDay(int lines) {
    db::Connection seeding;
    seeding.connect(app::posConnectionSettings(server()));
    seed::Options options;
    options.businessDate = QStringLiteral("20240131");
    options.lines = lines;
    options.station = QString::fromLatin1(station);
    seed::seedBusinessDay(seeding, options);
    sweepGarbage(seeding);
}

// A board in the folder, with a sink that counts boxes and no sound.
struct BenchBoard {
    explicit BenchBoard(const QTemporaryDir& folder)
        : board(app::MainWindowSeams{.programFolder = folder.path(),
                                     .messages = &messages,
                                     .runModal = {},
                                     .stationName = QString::fromLatin1(station),
                                     .soundPlayer = &sound}) {}
    CountingSink messages;
    SilentPlayer sound;
    TfmOrderMain board;
};

void refresh(benchmark::State& state) {
    QTemporaryDir folder;
    if (!prepareFolder(folder, server())) {
        state.SkipWithError("cannot write Config.Ini");
        return;
    }
    BenchBoard bench(folder);
    TfmOrderMain& board = bench.board;
    CountingSink& messages = bench.messages;
    if (!board.FormCreate()) {
        state.SkipWithError("the board did not start");
        return;
    }
    seedDay(static_cast<int>(state.range(0)));
    board.show(); // reads the options and the business day
    while (board.gateway().busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    board.btnStopClick(); // no ticks of its own in between the measured refreshes
    messages.boxes = 0;

    // The floor: as many trivial statements as one refresh runs, on the board's connection
    // (its own thread), one job per refresh.
    constexpr int floorRounds = 50;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < floorRounds; ++round) {
        bool answered = false;
        board.connection().post(
            [](db::Connection& connection) {
                for (int statement = 0; statement < statementsPerRefresh; ++statement)
                    (void)db::firstRead(connection,
                                        QStringLiteral("select 1 one from rdb$database"));
                return true;
            },
            [&answered](std::optional<bool>) { answered = true; });
        while (!answered)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double floorMs = double(clock.nsecsElapsed()) / 1e6 / floorRounds;

    // The window thread's own share: the time it is awake (not waiting for events) while a
    // refresh is out, from handing it over to painting its answer.
    WindowThreadClock windowThread;
    clock.restart();
    for (auto _ : state) {
        board.OrderWaitDataShow();
        while (board.refreshPending())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const double refreshMs = double(clock.nsecsElapsed()) / 1e6 / double(state.iterations());
    const double windowMs = windowThread.busyMs() / double(state.iterations());
    if (messages.boxes > 0)
        state.SkipWithError("the refresh reported an error");

    state.counters["floor_ms"] = floorMs;
    state.counters["refresh_ms"] = refreshMs;
    state.counters["ratio"] = refreshMs / floorMs;
    state.counters["window_ms"] = windowMs;
}
BENCHMARK(refresh)
    ->Arg(100)
    ->Arg(10000)
    ->Arg(100000)
    ->MinTime(4) // past the first reads of a freshly written day
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

bool runUntil(const std::function<bool()>& done, int boundMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The server stops (its connections cut, new ones refused) and comes back: the time from its
// return to the first good refresh, with the board's own once-a-second tick.
void recovery(benchmark::State& state) {
    QTemporaryDir folder;
    const quint16 serverPort = server().section(u'/', 1).toUShort();
    TcpRelay relay(QStringLiteral("127.0.0.1"), serverPort);
    if (!prepareFolder(folder, u"127.0.0.1/" + QString::number(relay.port()))) {
        state.SkipWithError("cannot write Config.Ini");
        return;
    }
    seedDay(300);
    BenchBoard bench(folder);
    TfmOrderMain& board = bench.board;
    if (!board.FormCreate()) {
        state.SkipWithError("the board did not start");
        return;
    }
    board.show();
    using Trouble = board::RefreshHealth::Trouble;
    const auto healthy = [&] { return board.refreshHealth().trouble() == Trouble::None; };
    if (!runUntil([&] { return board.refreshHealth().lastGood().isValid(); }, 10000)) {
        state.SkipWithError("no first refresh");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        relay.setRefusing(true);
        relay.cut();
        if (!runUntil([&] { return !healthy(); }, 10000)) {
            state.SkipWithError("the outage was not noticed");
            return;
        }
        relay.setRefusing(false);
        state.ResumeTiming();
        if (!runUntil(healthy, 10000)) {
            state.SkipWithError("the board did not come back");
            return;
        }
    }
}
BENCHMARK(recovery)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
