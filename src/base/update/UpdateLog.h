#pragma once

#include <QDateTime>
#include <QString>

class TIniInfo;

// The update error log: the folder "UpdateErrLog" in the program folder, one file per day
// ("20240131_POS.Log"), one section per entry named by the local time with milliseconds
// ("2024-01-31 06:05:04.321") holding the key "Log".
namespace update {

[[nodiscard]] QString updateLogFolder(const QString& programFolder);
[[nodiscard]] QString updateLogFileName(const QDateTime& at);
[[nodiscard]] QString updateLogSection(const QDateTime& at);

// Writes one entry through the INI component, which is pointed at Config.Ini again afterwards,
// also when the write failed; false when it failed. Two entries within the same millisecond
// share their section: the later one stays.
bool WriteUpdateLog(TIniInfo& ini, const QString& message,
                    const QDateTime& at = QDateTime::currentDateTime());

} // namespace update
