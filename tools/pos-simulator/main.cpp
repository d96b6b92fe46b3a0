/*
 * Runs a seed::LiveDay against the database chosen by the shared tool options, using today's local
 * date as the business day. It reads the pause, backlog and sale-count options, connects, and
 * seeds a full day first only when today has no opening row. Then each round places one sale,
 * finishes the oldest waiting sales beyond the backlog, and prints both. A database without the
 * scratch marker ends the run with seed::exitNotScratchDatabase, any other database error with 1.
 */
#include "PosSeeder.h"
#include "ToolOptions.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QThread>

#include <cstdio>
#include <random>

// plenvo-pos-simulator: plays the POS terminals of a busy service against the demo database.
// It opens the store for today when nobody has, then keeps placing sales (prepaid and
// postpaid, lines for several stations, set menus, messages, returns) every few seconds and
// finishes the oldest waiting ones, so that orders arrive on the board, page and leave.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Places POS sales every few seconds."));
    parser.addHelpOption();
    const QCommandLineOption server = seed::serverOption();
    const QCommandLineOption database = seed::databaseOption();
    const QCommandLineOption station = seed::stationOption();
    const QCommandLineOption every(QStringLiteral("every"),
                                   QStringLiteral("Seconds between two sales, at most."),
                                   QStringLiteral("seconds"), QStringLiteral("8"));
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("Waiting sales left before the oldest finish."),
                                  QStringLiteral("count"), QStringLiteral("15"));
    const QCommandLineOption count(QStringLiteral("count"),
                                   QStringLiteral("Sales to place before ending (0: forever)."),
                                   QStringLiteral("count"), QStringLiteral("0"));
    parser.addOptions({server, database, station, every, keep, count});
    parser.process(app);

    seed::Options options;
    options.businessDate = QDate::currentDate().toString(u"yyyyMMdd");
    options.station = parser.value(station);
    // Only used when the day has to be seeded at start; live sales are not limited by it in
    // practice.
    options.lines = 300;
    // Seeded from the clock, so each run places different sales; the same seed also drives the
    // pause generator below.
    options.randomSeed = static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch());
    // At least one second, so the pause distribution below always has an upper bound of at least
    // 1000 ms; negative keep or count values become 0.
    const int longestPause = std::max(1, parser.value(every).toInt());
    const int keepWaiting = std::max(0, parser.value(keep).toInt());
    const int sales = std::max(0, parser.value(count).toInt());
    std::mt19937 random(options.randomSeed);

    try {
        db::Connection connection;
        connection.connect(seed::toolConnectionSettings(parser));
        seed::LiveDay day(connection, options);
        // seedBusinessDay runs with emptyFirst left at true, so a day without an opening row
        // starts from emptied POS tables.
        if (!day.storeOpen()) {
            const seed::Summary summary = seed::seedBusinessDay(connection, options);
            std::printf("opened the store for %s with %d sales\n", qPrintable(options.businessDate),
                        summary.sales);
        }
        // With count 0 the condition stays true and the loop ends only through an exception.
        for (int placed = 0; sales == 0 || placed < sales; ++placed) {
            const QString salSeq = day.placeSale();
            // Runs after every placement, so the new sale counts toward the backlog; with keep 15
            // and 17 waiting, the two oldest are finished.
            const QStringList finished = day.finishOldest(keepWaiting);
            std::printf("sale %s placed%s%s\n", qPrintable(salSeq),
                        finished.isEmpty() ? "" : ", finished ", qPrintable(finished.join(u' ')));
            // Flushed each round so the lines appear at once when stdout is a pipe.
            std::fflush(stdout);
            // No pause after the last of a fixed count; otherwise it lasts a whole number of
            // milliseconds between 1 s and the limit, e.g. every 8 gives 1000 to 8000 ms.
            if (sales == 0 || placed + 1 < sales)
                QThread::msleep(std::uniform_int_distribution<unsigned>(
                    1000, unsigned(longestPause) * 1000)(random));
        }
    } catch (const seed::NotScratchDatabase& error) {
        std::fprintf(stderr, "plenvo-pos-simulator: %s\n", error.what());
        return seed::exitNotScratchDatabase;
    } catch (const db::DbError& error) {
        std::fprintf(stderr, "plenvo-pos-simulator: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
