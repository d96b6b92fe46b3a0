#pragma once

#include "app/ServerConnection.h"
#include "db/Connection.h"
#include "platform/StationName.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

// The command-line options that the POS tools share.
namespace seed {

// --server: the POS database server, the private one by default.
inline QCommandLineOption serverOption() {
    return {QStringLiteral("server"), QStringLiteral("POS database server, host or host/port."),
            QStringLiteral("server"), QStringLiteral("127.0.0.1/3057")};
}

// --database: the database on that server, an alias or a path; the POS's alias by default.
inline QCommandLineOption databaseOption() {
    return {QStringLiteral("database"),
            QStringLiteral("Database on the server, an alias or a path on the server."),
            QStringLiteral("database"), QStringLiteral("qpax_svr")};
}

// The database the tools write into; they refuse one without the scratch marker.
inline db::ConnectionSettings toolConnectionSettings(const QCommandLineParser& parser) {
    db::ConnectionSettings settings =
        app::posConnectionSettings(parser.value(QStringLiteral("server")));
    settings.database = parser.value(QStringLiteral("database"));
    return settings;
}

// Exit code of a tool that refused a database without the scratch marker.
inline constexpr int exitNotScratchDatabase = 3;

// --station: the kitchen PC whose excluded products the day is written for.
inline QCommandLineOption stationOption() {
    return {QStringLiteral("station"), QStringLiteral("The kitchen PC's name."),
            QStringLiteral("name"), platform::computerName()};
}

} // namespace seed
