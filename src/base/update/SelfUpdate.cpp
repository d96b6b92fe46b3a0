#include "update/SelfUpdate.h"

#include "platform/IniProfile.h"
#include "platform/U_IniInfo.h"
#include "update/FileVersion.h"
#include "update/UpdateConfig.h"
#include "update/UpdateLog.h"
#include "update/UpdateTexts.h"
#include "update/VersionCompare.h"
#include "update/VersionFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace update {

namespace {

QUrl serverUrl(const QString& server, QStringView path) {
    QString base = server.trimmed();
    if (!base.contains(u"://"))
        base = u"http://" + base;
    while (base.endsWith(u'/'))
        base.chop(1);
    return QUrl(base + path);
}

} // namespace

QUrl versionFileUrl(const QString& server) {
    return serverUrl(server, u"/Update/Brontix/BrontixV.inf");
}

QUrl packageUrl(const QString& server) {
    return serverUrl(server, u"/Update/OstraUpdate/UpdateV.cab");
}

bool CheckForUpdate(TIniInfo& ini, QStringView productKey, const QUrl& versionFile) {
    const QString program = productKey == u"OstraUpdate" ? QCoreApplication::applicationFilePath()
                                                         : programFile(ini.homeFolder());
    const int local = fileMinorVersion(program);

    const HttpAnswer answer = httpGet(versionFile, checkBounds);
    if (answer.failure) {
        (void)WriteUpdateLog(ini, texts::checkException + answer.failure->trimmed());
        return false;
    }
    int remote = 0;
    if (answer.status == 200)
        remote = remoteVersion(QString::fromUtf8(answer.body));
    else
        (void)WriteUpdateLog(ini, texts::checkStatus + QString::number(answer.status) + u' ' +
                                      answer.statusText);
    return offersUpdate(local, remote);
}

std::optional<QString> DownloadUpdater(TIniInfo& ini, const QUrl& package) {
    const QString programFolder = ini.homeFolder();
    const HttpAnswer answer = httpGet(package, downloadBounds);
    std::optional<QString> failure = answer.failure;
    if (!failure && answer.status != 200)
        failure = QString::number(answer.status) + u' ' + answer.statusText;
    const QString saved = QDir(programFolder).filePath(packageFileName.toString());
    if (!failure) {
        // Written under a temporary name and renamed when complete.
        QSaveFile file(saved);
        if (!file.open(QIODevice::WriteOnly) || file.write(answer.body) != answer.body.size() ||
            !file.commit())
            failure = file.errorString();
    }
    if (failure) {
        (void)WriteUpdateLog(ini, texts::downloadException + failure->trimmed());
        return failure;
    }
    (void)UnpackUpdater(programFolder, saved);
    return std::nullopt;
}

CabinetUnpack UnpackUpdater(const QString& programFolder, const QString& fileName) {
    if (!fileName.toUpper().contains(u".CAB"))
        return {{}, QStringLiteral("not a cabinet's name")};
    CabinetUnpack unpacked = extractCabinet(fileName, programFolder);
    QFile::remove(fileName);
    for (const QString& file : std::as_const(unpacked.files)) {
        if (file.compare(updaterFileName, Qt::CaseInsensitive) == 0) {
            QFile updater(QDir(programFolder).filePath(file));
            updater.setPermissions(updater.permissions() | QFile::ExeOwner | QFile::ExeUser |
                                   QFile::ExeGroup | QFile::ExeOther);
        }
    }
    return unpacked;
}

QString runnableUpdater(const QString& programFolder) {
    const QFileInfo updater(
        platform::IniProfile::resolve(programFolder, updaterFileName.toString()));
    return updater.isFile() && updater.isExecutable() ? updater.filePath() : QString();
}

bool startUpdater(const QString& updater) {
    // No working folder of its own: it runs where the program was started.
    return QProcess::startDetached(updater, {updaterParameter.toString()});
}

UpdateStepResult runUpdateStep(TIniInfo& ini) {
    UpdateStepResult result;
    const QString server = readUpdateServer(ini);
    if (server.isEmpty() || !CheckForUpdate(ini, posProductKey, versionFileUrl(server)))
        return result;
    const QString programFolder = ini.homeFolder();
    if (runnableUpdater(programFolder).isEmpty())
        result.downloadFailure = DownloadUpdater(ini, packageUrl(server));
    const QString updater = runnableUpdater(programFolder);
    result.step = !updater.isEmpty() && startUpdater(updater) ? UpdateStep::HandedOff
                                                              : UpdateStep::UpdaterMissing;
    return result;
}

} // namespace update
