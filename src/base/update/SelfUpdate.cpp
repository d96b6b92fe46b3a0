/*
 * Runs the update step at start-up. runUpdateStep reads the server and lets CheckForUpdate decide
 * whether a newer version is offered. Only when no runnable updater is present does it fetch the
 * updater package through DownloadUpdater; then it looks for the updater again and starts it. The
 * version file and the package are each used only after their minisign signature verifies against
 * the policy's keys, unless the policy allows unsigned files. The package goes to a temporary file
 * outside the program folder, is verified from disk, and is then unpacked into the program folder
 * by UnpackUpdater, which deletes it.
 */
#include "update/SelfUpdate.h"

#include "platform/IniProfile.h"
#include "platform/U_IniInfo.h"
#include "update/FileVersion.h"
#include "update/UpdateConfig.h"
#include "update/UpdateLog.h"
#include "update/UpdateSignature.h"
#include "update/UpdateTexts.h"
#include "update/VersionCompare.h"
#include "update/VersionFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>

#include <algorithm>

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

bool CheckForUpdate(TIniInfo& ini, QStringView productKey, const QUrl& versionFile,
                    const UpdatePolicy& policy) {
    const QString program = productKey == u"OstraUpdate" ? QCoreApplication::applicationFilePath()
                                                         : programFile(ini.homeFolder());
    // -1 when the file carries no readable version; offersUpdate receives it as is.
    const int local = fileMinorVersion(program);

    // One bound for the version file and its signature together.
    const QDeadlineTimer deadline(checkBounds.total);
    // What is left of the shared deadline, at least 1 ms: with 2000 ms in all and 1700 ms spent on
    // the version file, the signature gets 300 ms.
    const auto left = [&] {
        return HttpBounds{checkBounds.silence,
                          std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime()))};
    };
    const HttpAnswer answer = httpGet(
        versionFile, {left(), maxVersionFileBytes, nullptr, policy.places.certificateAuthorities});
    // No answer at all (refused, timed out or too large) is logged and counts as no update.
    if (answer.failure) {
        (void)WriteUpdateLog(ini, texts::checkException + answer.failure->trimmed());
        return false;
    }
    if (answer.status != 200) {
        (void)WriteUpdateLog(ini, texts::checkStatus + QString::number(answer.status) + u' ' +
                                      answer.statusText);
        return false;
    }
    if (!policy.allowUnsigned) {
        const FetchedSignature fetched = fetchSignature(versionFile, policy, left());
        std::optional<QString> refused = fetched.refusal;
        // A fetched signature replaces the fetch's own refusal with whatever refusal makes of its
        // verdict on the body.
        if (fetched.signature)
            refused = refusal(minisign::verifyBytes(*fetched.signature, policy.keys, answer.body),
                              versionFile.fileName(), *fetched.signature, policy);
        if (refused) {
            (void)WriteUpdateLog(ini, texts::refused + *refused);
            return false;
        }
    }
    // The body is read as a version only after the checks above.
    return offersUpdate(local, remoteVersion(QString::fromUtf8(answer.body)));
}

DownloadResult DownloadUpdater(TIniInfo& ini, const QUrl& package, const UpdatePolicy& policy) {
    DownloadResult result;
    const auto refuse = [&](const QString& why) {
        result.refusal = why;
        (void)WriteUpdateLog(ini, texts::refused + why);
        return result;
    };
    // The signature first: without one, not a byte of the package is fetched.
    std::optional<minisign::Signature> signature;
    if (!policy.allowUnsigned) {
        FetchedSignature fetched = fetchSignature(package, policy, packageSignatureBounds);
        if (fetched.refusal)
            return refuse(*fetched.refusal);
        signature = std::move(fetched.signature);
    }

    // Outside the program folder: nothing of a package that is refused ever lands there.
    QTemporaryFile cabinet(
        QDir(QDir::tempPath()).filePath(u"plenvo-" + packageFileName + u"-XXXXXX"));
    // XXXXXX is replaced by a unique suffix; the file is removed when cabinet goes out of scope,
    // if it is still there.
    if (!cabinet.open()) {
        result.failure = cabinet.errorString();
        (void)WriteUpdateLog(ini, texts::downloadException + *result.failure);
        return result;
    }
    // The body is written into the temporary file as it arrives, up to maxCabinetBytes.
    const HttpAnswer answer = httpGet(package, {downloadBounds, policy.maxCabinetBytes, &cabinet,
                                                policy.places.certificateAuthorities});
    // An answer that is too large is a refusal, not a failure; >> 20 shows the bound in MiB, so
    // 52428800 bytes shows as 50.
    if (answer.tooLarge)
        return refuse(package.fileName() + u" is larger than MAX_CABINET_MB=" +
                      QString::number(policy.maxCabinetBytes >> 20) + u" of " +
                      policy.places.configFile + u"; its download was stopped");
    result.failure = answer.failure;
    if (!result.failure && answer.status != 200)
        result.failure = QString::number(answer.status) + u' ' + answer.statusText;
    // Flushed so that verifyFile, which reopens the file by name, reads every byte written.
    if (!result.failure && !cabinet.flush())
        result.failure = cabinet.errorString();
    if (result.failure) {
        (void)WriteUpdateLog(ini, texts::downloadException + result.failure->trimmed());
        return result;
    }
    if (signature) {
        const std::optional<QString> refused =
            refusal(minisign::verifyFile(*signature, policy.keys, cabinet.fileName()),
                    package.fileName(), *signature, policy);
        if (refused)
            return refuse(*refused);
    }
    // Unpacking happens only after the signature, if any, has verified; an unpack error counts as
    // a refusal.
    const CabinetUnpack unpacked =
        UnpackUpdater(ini.homeFolder(), cabinet.fileName(), policy.places.cabinetLimits);
    if (unpacked.error)
        return refuse(package.fileName() + u" could not be unpacked: " + *unpacked.error);
    return result;
}

CabinetUnpack UnpackUpdater(const QString& programFolder, const QString& fileName,
                            const CabinetLimits& limits) {
    if (!fileName.toUpper().contains(u".CAB"))
        return {{}, QStringLiteral("not a cabinet's name")};
    CabinetUnpack unpacked = extractCabinet(fileName, programFolder, limits);
    // The downloaded file is deleted whatever the extraction returned.
    QFile::remove(fileName);
    for (const QString& file : std::as_const(unpacked.files)) {
        // Only the file named like the updater, in any letter case, gets run bits for owner, group
        // and others.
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
    return runUpdateStep(ini, TrustPlaces{});
}

UpdateStepResult runUpdateStep(TIniInfo& ini, const TrustPlaces& places) {
    UpdateStepResult result;
    const QString server = readUpdateServer(ini);
    // No server is configured: the step ends as Continue without any request.
    if (server.isEmpty())
        return result;
    const UpdatePolicy policy = readUpdatePolicy(places);
    // No update on offer, or a check that failed and was logged, also ends as Continue.
    if (!CheckForUpdate(ini, posProductKey, versionFileUrl(server), policy))
        return result;
    const QString programFolder = ini.homeFolder();
    // An updater that is already present is run as it is; the package is fetched only when none
    // can be run.
    if (runnableUpdater(programFolder).isEmpty()) {
        const DownloadResult download = DownloadUpdater(ini, packageUrl(server), policy);
        if (download.refusal) {
            result.step = UpdateStep::Refused;
            return result;
        }
        // A failed download is only recorded; the updater is still looked for, and without one the
        // step ends as UpdaterMissing.
        result.downloadFailure = download.failure;
    }
    const QString updater = runnableUpdater(programFolder);
    // HandedOff only when an updater was found and startDetached reported success.
    result.step = !updater.isEmpty() && startUpdater(updater) ? UpdateStep::HandedOff
                                                              : UpdateStep::UpdaterMissing;
    return result;
}

} // namespace update
