#include "update/SelfUpdate.h"
#include "platform/U_IniInfo.h"
#include "update/UpdateTexts.h"

#include "HttpTestServer.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using updatetest::logEntries;
using updatetest::makeCabinet;
using updatetest::updaterScript;
using updatetest::writeFile;

const QByteArray versionPath = "/Update/Brontix/BrontixV.inf";
const QByteArray packagePath = "/Update/OstraUpdate/UpdateV.cab";

// A program folder whose Plenvo.exe is of version 1.5.0.3.
class SelfUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(home()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATE_PROGRAM_V5), file("Plenvo.exe")));
    }

    QString home() const { return root.filePath(QStringLiteral("board")); }
    QString file(const char* name) const { return QDir(home()).filePath(QString::fromUtf8(name)); }
    void configureServer(const QString& address) {
        writeFile(file("Config.Ini"), "[UPDATE]\r\nSERVER=" + address.toUtf8() + "\r\n");
    }
    bool check(const QString& server) {
        return update::CheckForUpdate(ini, update::posProductKey, update::versionFileUrl(server));
    }
    QStringList entries() const { return logEntries(home()); }

    QTemporaryDir root;
    TIniInfo ini{home()};
};

TEST_F(SelfUpdateTest, TheVersionFileAgainstTheProgramsVersion) {
    const struct {
        QByteArray versionFile;
        bool update;
    } cases[] = {
        {"#version=5\r\n", false},
        {"#version=6\r\n", true},
        {"#version=9\r\n#version=5\r\n", false},
        {"#version=5\r\n  #version=6  \r\n", true},
        {"#version=six\r\n", false},
        {"no version here\r\n", false},
    };
    HttpTestServer server;
    for (const auto& c : cases) {
        server.serve(versionPath, {200, "OK", c.versionFile});
        EXPECT_EQ(check(server.address()), c.update) << c.versionFile.toStdString();
    }
    // Every request asked to keep the connection.
    for (const QByteArray& request : server.requests())
        EXPECT_TRUE(request.toLower().contains("connection: keep-alive")) << request.toStdString();
    EXPECT_EQ(entries(), QStringList());

    // A program without version information never updates.
    ASSERT_TRUE(QFile::remove(file("Plenvo.exe")));
    writeFile(file("Plenvo.exe"), "MZ");
    server.serve(versionPath, {200, "OK", "#version=6\r\n"});
    EXPECT_FALSE(check(server.address()));
}

TEST_F(SelfUpdateTest, FailuresOfTheCheckAreLoggedAndOfferNothing) {
    HttpTestServer server;
    server.serve(versionPath, {503, "Service Unavailable", "#version=6\r\n"});
    EXPECT_FALSE(check(server.address()));
    EXPECT_FALSE(check(server.address() + u"/elsewhere"));
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("[ERROR] 업데이트 체크 503 Service Unavailable"),
                           QStringLiteral("[ERROR] 업데이트 체크 404 Not Found")}));

    // A server that accepts and never answers: given up at the check's bound, not the server's.
    QDir(home()).removeRecursively();
    HttpTestServer silent(true);
    // The wait runs the event loop: the windows keep painting and the timers keep running.
    bool timerRan = false;
    QTimer::singleShot(100, &silent, [&timerRan] { timerRan = true; });
    EXPECT_FALSE(check(silent.address()));
    EXPECT_TRUE(timerRan);
    // A port where nobody listens.
    EXPECT_FALSE(check(QStringLiteral("http://127.0.0.1:1")));
    const QStringList logged = entries();
    ASSERT_EQ(logged.size(), 2);
    EXPECT_EQ(
        logged.at(0),
        QStringLiteral("[ERROR] HTTPMethod Exception Read timed out (no answer within 2000 ms)"));
    EXPECT_TRUE(logged.at(1).startsWith(update::texts::checkException))
        << logged.at(1).toStdString();
    EXPECT_GT(logged.at(1).size(), update::texts::checkException.size());
}

TEST_F(SelfUpdateTest, TheDownloadedPackageIsUnpackedAndTheUpdaterCanRun) {
    HttpTestServer server;
    server.serve(packagePath, {200, "OK",
                               makeCabinet({{QStringLiteral("Ostra_Update.exe"), updaterScript},
                                            {QStringLiteral("wav/Note.txt"), "with a folder"}})});
    EXPECT_EQ(update::DownloadUpdater(ini, update::packageUrl(server.address())), std::nullopt);

    QFile updater(file("Ostra_Update.exe"));
    ASSERT_TRUE(updater.open(QIODevice::ReadOnly));
    EXPECT_EQ(updater.readAll(), updaterScript);
    EXPECT_TRUE(QFileInfo(updater).isExecutable());
    EXPECT_TRUE(QFile::exists(file("wav/Note.txt")));
    EXPECT_FALSE(QFile::exists(file("UpdateV.cab")));
    EXPECT_EQ(update::runnableUpdater(home()), file("Ostra_Update.exe"));
    // Nothing of the unpacking stays behind.
    EXPECT_EQ(QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Ostra_Update.exe"), QStringLiteral("Plenvo.exe"),
                           QStringLiteral("wav")}));

    ASSERT_TRUE(update::startUpdater(update::runnableUpdater(home())));
    EXPECT_EQ(updatetest::updaterArguments(home()), "BRONTIX\n");
}

TEST_F(SelfUpdateTest, APackageThatCannotBeFetchedIsLogged) {
    HttpTestServer server;
    EXPECT_EQ(update::DownloadUpdater(ini, update::packageUrl(server.address())),
              QStringLiteral("404 Not Found"));
    HttpTestServer silent(true);
    EXPECT_NE(update::DownloadUpdater(ini, update::packageUrl(silent.address())), std::nullopt);
    EXPECT_EQ(
        entries(),
        (QStringList{QStringLiteral("[ERROR] HTTP Exception 업데이트 진행 불가! 404 Not Found"),
                     QStringLiteral("[ERROR] HTTP Exception 업데이트 진행 불가! Read timed "
                                    "out (no answer within 5000 ms)")}));
    EXPECT_FALSE(QFile::exists(file("UpdateV.cab")));
    EXPECT_TRUE(update::runnableUpdater(home()).isEmpty());
}

TEST_F(SelfUpdateTest, ABadCabinetWritesNothingIntoTheProgramFolder) {
    const QByteArray good = makeCabinet({{QStringLiteral("Ostra_Update.exe"), updaterScript},
                                         {QStringLiteral("big.bin"), QByteArray(200000, 'x')}});
    QByteArray damaged = good;
    damaged.replace(damaged.size() / 2, 64, QByteArray(64, '\x55'));
    const struct {
        const char* what;
        QByteArray cabinet;
        const char* error;
    } cases[] = {
        {"not a cabinet", QByteArray(4096, 'x'), "not a cabinet"},
        {"cut short", good.left(good.size() - 200), "cannot read"},
        {"damaged data", damaged, "damaged"},
        {"..\\..\\x", makeCabinet({{QStringLiteral("AAAAAAA"), "x"}}, {"AAAAAAA", "..\\..\\x"}),
         "refused"},
        {"../x", makeCabinet({{QStringLiteral("AAAA"), "x"}}, {"AAAA", "../x"}), "refused"},
        {"/tmp/x", makeCabinet({{QStringLiteral("AAAAAA"), "x"}}, {"AAAAAA", "/tmp/x"}), "refused"},
        {"C:\\x", makeCabinet({{QStringLiteral("AAAA"), "x"}}, {"AAAA", "C:\\x"}), "refused"},
        {"a good name beside a bad one",
         makeCabinet({{QStringLiteral("Ostra_Update.exe"), updaterScript},
                      {QStringLiteral("BBBBBBB"), "x"}},
                     {"BBBBBBB", "..\\..\\x"}),
         "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString cabinet = file("UpdateV.cab");
        writeFile(cabinet, c.cabinet);
        const update::CabinetUnpack unpacked = update::UnpackUpdater(home(), cabinet);
        EXPECT_TRUE(unpacked.error.value_or(QString()).contains(QLatin1StringView(c.error)))
            << unpacked.error.value_or(QString()).toStdString();
        EXPECT_EQ(unpacked.files, QStringList());
        EXPECT_FALSE(QFile::exists(cabinet));
        EXPECT_EQ(QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Plenvo.exe")});
        EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("x"))));
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/x")));
    }
}

TEST_F(SelfUpdateTest, ALinkPlantedInTheFolderIsReplacedNeverFollowed) {
    const QString victim = root.filePath(QStringLiteral("victim"));
    writeFile(victim, "keep me");
    ASSERT_TRUE(QFile::link(victim, file("Ostra_Update.exe")));
    writeFile(file("UpdateV.cab"),
              makeCabinet({{QStringLiteral("Ostra_Update.exe"), updaterScript}}));
    EXPECT_EQ(update::UnpackUpdater(home(), file("UpdateV.cab")).error, std::nullopt);
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
    EXPECT_FALSE(QFileInfo(file("Ostra_Update.exe")).isSymLink());

    // A linked folder is never written through.
    const QString outside = root.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QFile::link(outside, file("wav")));
    writeFile(file("UpdateV.cab"), makeCabinet({{QStringLiteral("wav/Sound.wav"), "RIFF"}}));
    EXPECT_NE(update::UnpackUpdater(home(), file("UpdateV.cab")).error, std::nullopt);
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(SelfUpdateTest, OnlyACabinetsNameIsUnpacked) {
    const QByteArray cabinet = makeCabinet({{QStringLiteral("Ostra_Update.exe"), updaterScript}});
    writeFile(file("UpdateV.zip"), cabinet);
    EXPECT_NE(update::UnpackUpdater(home(), file("UpdateV.zip")).error, std::nullopt);
    EXPECT_TRUE(QFile::exists(file("UpdateV.zip")));
    writeFile(file("package.Cab.1"), cabinet);
    EXPECT_EQ(update::UnpackUpdater(home(), file("package.Cab.1")).files,
              QStringList{QStringLiteral("Ostra_Update.exe")});
}

TEST_F(SelfUpdateTest, TheStepHandsOverOnlyToAnUpdaterThatRuns) {
    HttpTestServer server;
    configureServer(server.address());
    server.serve(versionPath, {200, "OK", "#version=5\r\n"});
    EXPECT_EQ(update::runUpdateStep(ini).step, update::UpdateStep::Continue);

    // Newer version, no updater, no package: the download failure, then missing.
    server.serve(versionPath, {200, "OK", "#version=6\r\n"});
    update::UpdateStepResult result = update::runUpdateStep(ini);
    EXPECT_EQ(result.step, update::UpdateStep::UpdaterMissing);
    EXPECT_EQ(result.downloadFailure, QStringLiteral("404 Not Found"));

    // An updater that cannot be run counts as missing: the package is fetched and replaces it.
    writeFile(file("ostra_update.EXE"), "not runnable");
    server.serve(packagePath,
                 {200, "OK", makeCabinet({{QStringLiteral("ostra_update.EXE"), updaterScript}})});
    result = update::runUpdateStep(ini);
    EXPECT_EQ(result.step, update::UpdateStep::HandedOff);
    EXPECT_EQ(result.downloadFailure, std::nullopt);
    EXPECT_EQ(updatetest::updaterArguments(home()), "BRONTIX\n");

    // No server configured: no request, no log.
    const qsizetype asked = server.requests().size();
    configureServer(QString());
    EXPECT_EQ(update::runUpdateStep(ini).step, update::UpdateStep::Continue);
    EXPECT_EQ(server.requests().size(), asked);
    EXPECT_EQ(entries().size(), 1); // the 404 of the package
}

} // namespace
