#pragma once

#include "update/Cabinet.h"
#include "update/HttpGet.h"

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
namespace update {

// Nothing comes back from the version file within 2 s, or from the package for 5 s (the
// package also within a minute in all): the request is given up.
inline constexpr HttpBounds checkBounds{std::chrono::milliseconds(2000),
                                        std::chrono::milliseconds(2000)};
inline constexpr HttpBounds downloadBounds{std::chrono::milliseconds(5000),
                                           std::chrono::milliseconds(60000)};

inline constexpr QStringView posProductKey = u"PosUpdate";
inline constexpr QStringView updaterFileName = u"Ostra_Update.exe";
inline constexpr QStringView updaterParameter = u"BRONTIX";
inline constexpr QStringView packageFileName = u"UpdateV.cab";

[[nodiscard]] QUrl versionFileUrl(const QString& server);
[[nodiscard]] QUrl packageUrl(const QString& server);

// True when the server offers a newer version than the program file's. productKey
// "OstraUpdate" compares the running executable, any other key the program file in the program
// folder (FileVersion.h).
[[nodiscard]] bool CheckForUpdate(TIniInfo& ini, QStringView productKey, const QUrl& versionFile);

// Fetches the updater's package into the program folder ("UpdateV.cab", replacing an older one)
// and unpacks it. The failure, already logged, when it could not be fetched; the caller shows
// texts::downloadFailed.
[[nodiscard]] std::optional<QString> DownloadUpdater(TIniInfo& ini, const QUrl& package);

// Only for a name that contains ".CAB" in any letter case: unpacks it into the program folder
// and deletes it; the updater unpacked gets its run bit. Nothing is reported to the cook; the
// result says what happened.
CabinetUnpack UnpackUpdater(const QString& programFolder, const QString& fileName);

// The updater in the program folder, whatever its letter case, when it is a file this system
// can run (a program or a script with its run bit); empty otherwise.
[[nodiscard]] QString runnableUpdater(const QString& programFolder);
// Starts the updater with "BRONTIX"; false when it did not start.
[[nodiscard]] bool startUpdater(const QString& updater);

enum class UpdateStep {
    Continue,       // no update on offer (or no update server): start-up goes on
    HandedOff,      // the updater runs: the program ends without connecting
    UpdaterMissing, // an update is on offer but the updater could not be run
};

struct UpdateStepResult {
    UpdateStep step = UpdateStep::Continue;
    // The package could not be fetched (logged).
    std::optional<QString> downloadFailure;
};

// The whole step, against the server of Config.Ini's [UPDATE] SERVER (UpdateConfig.h).
[[nodiscard]] UpdateStepResult runUpdateStep(TIniInfo& ini);

} // namespace update
