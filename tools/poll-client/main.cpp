#include "ToolOptions.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cstdio>

// plenvo-poll-client: a client that asks the POS server the least a board can ask, one trivial
// statement a second under the board's transaction discipline (a read in the read-only
// transaction kept from one tick to the next), until it is ended. The stations benchmark runs many
// of them to measure what any client polling the server once a second costs it, beside what a board
// costs.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Asks the server one trivial statement a second, as a board's tick."));
    parser.addHelpOption();
    const QCommandLineOption server = seed::serverOption();
    const QCommandLineOption database = seed::databaseOption();
    const QCommandLineOption every(QStringLiteral("every"),
                                   QStringLiteral("Milliseconds from the end of one statement to "
                                                  "the next, as the board's timer."),
                                   QStringLiteral("ms"), QStringLiteral("1000"));
    parser.addOptions({server, database, every});
    parser.process(app);
    const unsigned long pause = std::max(1, parser.value(every).toInt());

    try {
        db::Connection connection;
        connection.connect(seed::toolConnectionSettings(parser));
        const QString trivial = QStringLiteral("select 1 one from rdb$database");
        for (;;) {
            (void)db::firstRead(connection, trivial);
            QThread::msleep(pause);
        }
    } catch (const db::DbError& error) {
        std::fprintf(stderr, "plenvo-poll-client: %s\n", qPrintable(error.message()));
        return 1;
    }
}
