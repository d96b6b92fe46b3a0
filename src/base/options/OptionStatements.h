#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The statements on SS_Option_Kitchen, joined from their fixed pieces. The station is named by
// its first 30 characters, as the column holds it.
namespace options::statements {

// The station's option rows, by option number.
QString readOptions(QStringView stationName);
// Deletes the listed options of the station; the numbers go in unquoted ("100,104").
QString deleteOptions(QStringView stationName, const QStringList& optionNumbers);
// One option row stamped with the server's clock.
QString insertOption(QStringView optionNumber, QStringView stationName, qint32 intValue,
                     QStringView strValue);

} // namespace options::statements
