#pragma once

#include "platform/StationName.h"

#include <QCommandLineOption>

// The command-line options that the POS tools share.
namespace seed {

// --server: the POS database server, the private one by default.
inline QCommandLineOption serverOption() {
    return {QStringLiteral("server"), QStringLiteral("POS database server, host or host/port."),
            QStringLiteral("server"), QStringLiteral("127.0.0.1/3057")};
}

// --station: the kitchen PC whose excluded products the day is written for.
inline QCommandLineOption stationOption() {
    return {QStringLiteral("station"), QStringLiteral("The kitchen PC's name."),
            QStringLiteral("name"), platform::computerName()};
}

} // namespace seed
