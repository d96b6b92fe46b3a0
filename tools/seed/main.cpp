/*
 * Parses the command line into seed::Options and connects to the database named by the shared
 * --server and --database options. It then has seed::seedBusinessDay write one business day and
 * prints the counts from the returned Summary. Each kind of failure maps to its own exit code:
 * seed::exitNotScratchDatabase when the database is refused, 1 for a database error, 2 for an
 * invalid argument, and 0 on success.
 */
#include "PosSeeder.h"
#include "ToolOptions.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <stdexcept>

// plenvo-seed: fills the POS database with one business day for the demo and for measurements.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a realistic POS business day."));
    parser.addHelpOption();
    const QCommandLineOption server = seed::serverOption();
    const QCommandLineOption database = seed::databaseOption();
    // The default is computed at startup from the local clock, so a run without --date seeds today
    // in the same yyyyMMdd form.
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("Business day, yyyymmdd."),
                                  QStringLiteral("date"),
                                  QDate::currentDate().toString(u"yyyyMMdd"));
    const QCommandLineOption lines(QStringLiteral("lines"),
                                   QStringLiteral("Order lines to write (10 to 100000)."),
                                   QStringLiteral("count"), QStringLiteral("200"));
    const QCommandLineOption waiting(QStringLiteral("waiting"),
                                     QStringLiteral("Sales still waiting for the kitchen."),
                                     QStringLiteral("count"), QStringLiteral("12"));
    const QCommandLineOption scheduled(
        QStringLiteral("scheduled-times"),
        QStringLiteral("Waiting sales keep the day's scheduled times instead of times just before "
                       "the server's clock."));
    const QCommandLineOption station = seed::stationOption();
    parser.addOptions({server, database, date, lines, waiting, scheduled, station});
    // process() ends the program itself on --help or an unknown option, so no connection is opened
    // in those cases.
    parser.process(app);

    seed::Options options;
    options.businessDate = parser.value(date);
    // toInt yields 0 for text that is not a number, so input such as "abc" reaches seedBusinessDay
    // as 0 lines.
    options.lines = parser.value(lines).toInt();
    options.waitingSales = parser.value(waiting).toInt();
    options.station = parser.value(station);
    // The flag is inverted: waiting sales follow the server's clock unless --scheduled-times is
    // given.
    options.waitingOnServerClock = !parser.isSet(scheduled);
    try {
        // The connection exists only inside the try block, so it is destroyed before any handler
        // below prints its message.
        db::Connection connection;
        connection.connect(seed::toolConnectionSettings(parser));
        const seed::Summary summary = seed::seedBusinessDay(connection, options);
        std::printf("business day %s: %d sales, %d lines (%d waiting sales, %d set components, "
                    "%d returns, %d messages, %d table tags)\n",
                    qPrintable(options.businessDate), summary.sales, summary.lines,
                    summary.waitingSales, summary.setComponents, summary.returns, summary.messages,
                    summary.tableTags);
    } catch (const seed::NotScratchDatabase& error) {
        std::fprintf(stderr, "plenvo-seed: %s\n", error.what());
        return seed::exitNotScratchDatabase;
    } catch (const db::DbError& error) {
        std::fprintf(stderr, "plenvo-seed: %s\n", qPrintable(error.message()));
        return 1;
    } catch (const std::invalid_argument& error) {
        // Kept apart from database failures by its own exit code, 2, so a caller can tell a
        // rejected argument from a server problem.
        std::fprintf(stderr, "plenvo-seed: %s\n", error.what());
        return 2;
    }
    return 0;
}
