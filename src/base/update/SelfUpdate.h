#pragma once

#include "update/Cabinet.h"
#include "update/HttpGet.h"
#include "update/UpdateTrust.h"

#include <QString>
#include <QStringView>
#include <QUrl>

#include <chrono>
#include <optional>

class TIniInfo;

// The self-update at start-up: ask the update server whether a newer version exists, make sure
// the external updater "Ostra_Update.exe" is in the program folder (fetching and unpacking its
// package when it is not), and start it. Every failure of the check is written to the update
// log (UpdateLog.h) and start-up goes on. The program folder is the INI component's home.
//
// Nothing from the server is used before its signature verifies (UpdateSignature.h) against
// the keys this PC trusts (UpdateTrust.h): not the version on offer, not a byte of the package.
// A refused file is logged, shows no box, and start-up goes on.
namespace update {

// The version file and its signature together within 2 s; the package's signature within 5 s;
// the package given up after 5 s without data (or a minute in all).
inline constexpr HttpBounds checkBounds{std::chrono::milliseconds(2000),
                                        std::chrono::milliseconds(2000)};
inline constexpr HttpBounds packageSignatureBounds{std::chrono::milliseconds(5000),
                                                   std::chrono::milliseconds(5000)};
inline constexpr HttpBounds downloadBounds{std::chrono::milliseconds(5000),
                                           std::chrono::milliseconds(60000)};
inline constexpr qint64 maxVersionFileBytes = 64 * 1024;

inline constexpr QStringView posProductKey = u"PosUpdate";
inline constexpr QStringView updaterFileName = u"Ostra_Update.exe";
inline constexpr QStringView updaterParameter = u"BRONTIX";
inline constexpr QStringView packageFileName = u"UpdateV.cab";

[[nodiscard]] QUrl versionFileUrl(const QString& server);
[[nodiscard]] QUrl packageUrl(const QString& server);

// True when the server offers a newer version than the program file's, in a version file
// whose signature verifies (or, with ALLOW_UNSIGNED, in any version file). productKey
// "OstraUpdate" compares the running executable, any other key the program file in the program
// folder (FileVersion.h).
[[nodiscard]] bool CheckForUpdate(TIniInfo& ini, QStringView productKey, const QUrl& versionFile,
                                  const UpdatePolicy& policy);

struct DownloadResult {
    // The package could not be fetched (logged); the caller shows texts::downloadFailed.
    std::optional<QString> failure;
    // The package was refused: too large, not signed by a trusted key, or not unpackable
    // (logged; no box).
    std::optional<QString> refusal;
};

// Fetches the updater's package into a temporary file (stopped at MAX_CABINET_MB), checks its
// signature and unpacks it into the program folder.
[[nodiscard]] DownloadResult DownloadUpdater(TIniInfo& ini, const QUrl& package,
                                             const UpdatePolicy& policy);

// Only for a name that contains ".CAB" in any letter case: unpacks it into the program folder
// and deletes it; the updater unpacked gets its run bit. Nothing is reported to the cook; the
// result says what happened.
CabinetUnpack UnpackUpdater(const QString& programFolder, const QString& fileName,
                            const CabinetLimits& limits = {});

// The updater in the program folder, whatever its letter case, when it is a file this system
// can run (a program or a script with its run bit); empty otherwise.
[[nodiscard]] QString runnableUpdater(const QString& programFolder);
// Starts the updater with "BRONTIX"; false when it did not start.
[[nodiscard]] bool startUpdater(const QString& updater);

enum class UpdateStep {
    Continue,       // no update on offer (or no update server): start-up goes on
    HandedOff,      // the updater runs: the program ends without connecting
    UpdaterMissing, // an update is on offer but the updater could not be run
    Refused,        // the package was refused (logged): start-up goes on without a box
};

struct UpdateStepResult {
    UpdateStep step = UpdateStep::Continue;
    // The package could not be fetched (logged).
    std::optional<QString> downloadFailure;
};

// The whole step, against the server of Config.Ini's [UPDATE] SERVER (UpdateConfig.h), with the
// trust of this PC (TrustPlaces' defaults) or, in tests, of other places.
[[nodiscard]] UpdateStepResult runUpdateStep(TIniInfo& ini);
[[nodiscard]] UpdateStepResult runUpdateStep(TIniInfo& ini, const TrustPlaces& places);

} // namespace update
