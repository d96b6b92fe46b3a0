/*
 * Builds the update log's folder, daily file name and per-entry section name from a timestamp.
 * WriteUpdateLog writes one entry by pointing the shared INI component at that file while
 * IniFileSwitch is alive.
 */
#include "update/UpdateLog.h"

#include "platform/U_IniInfo.h"

#include <QDir>

namespace update {

QString updateLogFolder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("UpdateErrLog"));
}

QString updateLogFileName(const QDateTime& at) {
    return at.toString(u"yyyyMMdd") + u"_POS.Log";
}

QString updateLogSection(const QDateTime& at) {
    return at.toString(u"yyyy-MM-dd hh:mm:ss.zzz");
}

bool WriteUpdateLog(TIniInfo& ini, const QString& message, const QDateTime& at) {
    const QString folder = updateLogFolder(ini.homeFolder());
    // mkpath also creates missing parents. Its result is not checked, so a folder that cannot be
    // made shows up as a failed write.
    QDir().mkpath(folder);
    const IniFileSwitch log(ini, updateLogFileName(at));
    ini.setFilePath(folder);
    return ini.WriteString(updateLogSection(at), QStringLiteral("Log"), message);
}

} // namespace update
