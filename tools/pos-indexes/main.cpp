/*
 * Command-line tool that takes one command (check, apply or drop) and the server from --server or
 * from Config.Ini. It then connects with the POS connection settings, with the database replaced
 * by --database, and runs the command. check reports each recommended index as missing or serving.
 * apply creates only the missing ones, asking for the database's name unless --yes is given. drop
 * removes only the indexes that posindex::isOurs accepts. A failed statement is reported and
 * counted without stopping the rest, while a database error outside those per-statement catches
 * ends the run through main's handler.
 */
#include "app/ServerConnection.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "platform/IniProfile.h"
#include "platform/U_IniInfo.h"
#include "posindex/IndexCheck.h"
#include "posindex/RecommendedIndexes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

#include <unistd.h>

// plenvo-pos-indexes: the installer's tool for the indexes that keep the kitchen boards' reads
// of the POS database flat over the day.
//   check (default)  lists the recommended indexes, present or missing; changes nothing
//   apply            creates the missing ones under our own names, after confirmation
//   drop             drops the indexes that apply created, and no other
// Exit codes: 0 done (check: all present), 1 check found some missing or a statement failed,
// 2 a usage error or no server.
namespace {

// Also returned when apply or drop had a statement fail.
constexpr int exitMissing = 1;
// Also returned when apply is not confirmed or any database error reaches main.
constexpr int exitUsage = 2;

void say(const QString& text) {
    // qPrintable converts to the local 8-bit encoding, and each call prints exactly one line.
    std::fputs(qPrintable(text + u'\n'), stdout);
}

void complain(const QString& text) {
    std::fputs(qPrintable(u"plenvo-pos-indexes: " + text + u'\n'), stderr);
}

// The server named on the command line or, without it, by Config.Ini in the given folder (the
// tool's own by default, where the board keeps it). The file is only read: the INI component
// would write the defaults of absent keys into it.
QString serverName(const QCommandLineParser& parser) {
    // --server takes precedence, so Config.Ini is not opened at all when it is given.
    if (parser.isSet(QStringLiteral("server")))
        return parser.value(QStringLiteral("server")).trimmed();
    const QString folder = parser.isSet(QStringLiteral("config"))
                               ? parser.value(QStringLiteral("config"))
                               : QCoreApplication::applicationDirPath();
    // The file name comes from TIniInfo's constant, so the tool looks for the same file name as
    // the board.
    const platform::IniProfile config(
        platform::IniProfile::resolve(folder, QString::fromLatin1(TIniInfo::configFileName)));
    // Only the trimmed value is used; main treats an empty result as no server and exits with the
    // usage code.
    return config.read(u"SERVER", u"SERVERNAME").value.trimmed();
}

int check(db::Connection& connection) {
    int missing = 0;
    for (const posindex::IndexFinding& finding : posindex::checkIndexes(connection)) {
        const posindex::RecommendedIndex& wanted = finding.wanted;
        // With no serving index, the CREATE statement is printed so the installer can run it by
        // hand.
        if (!finding.serving) {
            ++missing;
            say(u"missing  " + posindex::keyText(wanted) + u": " + wanted.purpose);
            say(u"         " + posindex::createStatement(wanted) + u';');
            continue;
        }
        const posindex::ExistingIndex& index = *finding.serving;
        say(u"present  " + posindex::keyText(wanted) + u" as " + index.name + u", selectivity " +
            QString::number(index.selectivity, 'g', 6));
        // A selectivity of exactly 0 is taken to mean statistics were never computed, and the SET
        // STATISTICS statement is offered.
        if (index.selectivity == 0)
            say(u"         statistics never computed: " +
                posindex::setStatisticsStatement(index.name) + u';');
    }
    // The summary counts against the full recommended list, for example "2 of 5 recommended
    // indexes missing".
    say(missing == 0 ? QStringLiteral("All recommended indexes are present.")
                     : QStringLiteral("%1 of %2 recommended indexes missing; "
                                      "`plenvo-pos-indexes apply` creates them.")
                           .arg(missing)
                           .arg(posindex::recommendedIndexes().size()));
    return missing == 0 ? 0 : exitMissing;
}

bool confirmed(const QString& database, qsizetype count) {
    say(QStringLiteral("Creating %1 indexes in %2 waits for the transactions that use its tables "
                       "and locks them while each index is built: run it with the POS and the "
                       "kitchen boards closed, after the day is closed.")
            .arg(count)
            .arg(database));
    std::fputs(qPrintable(u"Type the database's name (" + database + u") to go on: "), stdout);
    std::fflush(stdout);
    QTextStream in(stdin);
    // The comparison below is exact after trimming, so a different case or a partial name does not
    // confirm.
    const QString typed = in.readLine().trimmed();
    // Typed at a terminal, the answer ended its line; piped in, it did not.
    if (isatty(fileno(stdin)) == 0)
        std::fputs("\n", stdout);
    return typed == database;
}

int apply(db::Connection& connection, const QString& database, bool yes) {
    const QList<posindex::RecommendedIndex> missing = posindex::missingIndexes(connection);
    // Nothing is asked when nothing is missing, so a second apply is harmless and returns 0.
    if (missing.isEmpty()) {
        say(QStringLiteral("All recommended indexes are present; nothing to create."));
        return 0;
    }
    // --yes skips the prompt; a refusal returns the usage code, not the missing code.
    if (!yes && !confirmed(database, missing.size())) {
        say(QStringLiteral("Not confirmed; nothing created."));
        return exitUsage;
    }
    int failed = 0;
    for (const posindex::RecommendedIndex& index : missing) {
        QElapsedTimer clock;
        clock.start();
        try {
            // Each index gets its own write, so one failure leaves the others to be tried.
            db::executeWrite(connection, posindex::createStatement(index));
            say(QStringLiteral("created  %1 on %2 in %3 s")
                    .arg(index.name, posindex::keyText(index))
                    .arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1));
        } catch (const db::DbError& error) {
            ++failed;
            say(u"failed   " + index.name + u": " + error.message());
        }
    }
    return failed == 0 ? 0 : exitMissing;
}

int drop(db::Connection& connection) {
    // Only a warning is printed; drop asks for no confirmation.
    say(QStringLiteral("The kitchen boards keep their statements prepared, which holds the "
                       "indexes in use: close every board before dropping."));
    int failed = 0;
    int dropped = 0;
    for (const posindex::ExistingIndex& index : posindex::readExistingIndexes(connection)) {
        // Indexes that isOurs does not accept are never touched, whatever they cover.
        if (!posindex::isOurs(index.name))
            continue;
        try {
            db::executeWrite(connection, posindex::dropStatement(index.name));
            say(u"dropped  " + index.name);
            ++dropped;
        } catch (const db::DbError& error) {
            ++failed;
            say(u"failed   " + index.name + u": " + error.message());
        }
    }
    // The message appears only when nothing matched, not when every drop failed.
    if (dropped == 0 && failed == 0)
        say(QStringLiteral("No index of ours to drop."));
    return failed == 0 ? 0 : exitMissing;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Checks, creates or drops the indexes that keep the kitchen boards' reads of the POS "
        "database flat. check (the default) changes nothing."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("check (default), apply or drop."));
    const QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("POS database server, host or host/port; by default Config.Ini's."),
        QStringLiteral("server"));
    const QCommandLineOption config(
        QStringLiteral("config"),
        QStringLiteral("Folder of the Config.Ini to read the server from; the tool's own by "
                       "default. The file is only read."),
        QStringLiteral("folder"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("Database on the server, an alias or a "
                                                     "path on the server."),
                                      QStringLiteral("database"), QStringLiteral("qpax_svr"));
    const QCommandLineOption yes(QStringLiteral("yes"),
                                 QStringLiteral("apply: do not ask for the database's name."));
    parser.addOptions({server, config, database, yes});
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    // With no positional argument the command defaults to check, the one that changes nothing.
    const QString command = positional.isEmpty() ? QStringLiteral("check") : positional.first();
    // Extra positional arguments are refused rather than ignored.
    if (positional.size() > 1 ||
        (command != u"check" && command != u"apply" && command != u"drop")) {
        complain(QStringLiteral("unknown command; use check, apply or drop"));
        return exitUsage;
    }
    const QString host = serverName(parser);
    if (host.isEmpty()) {
        complain(QStringLiteral("no server: give --server or a Config.Ini with [SERVER] "
                                "SERVERNAME (--config names its folder)"));
        return exitUsage;
    }
    db::ConnectionSettings settings = app::posConnectionSettings(host);
    // The connection settings come from the POS defaults, and only the database is overridden; it
    // defaults to qpax_svr.
    settings.database = parser.value(database);
    try {
        db::Connection connection;
        connection.connect(settings);
        say(u"POS database " + host + u':' + settings.database);
        if (command == u"apply")
            return apply(connection, settings.database, parser.isSet(yes));
        if (command == u"drop")
            return drop(connection);
        return check(connection);
    } catch (const db::DbError& error) {
        complain(error.message());
        return exitUsage;
    }
}
