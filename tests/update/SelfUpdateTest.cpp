/*
 * Runs the program's self-update against local HTTP or HTTPS test servers and checks what it
 * fetches, verifies, unpacks, starts and logs. Each test builds a program folder holding
 * Plenvo.exe and a key folder trusting the publisher, serves the version file and the cabinet
 * (optionally each with its .minisig signature), then calls a check, a download, an unpack or the
 * whole update step. Outcomes are read from the step result, from the entries written under
 * UpdateErrLog and from the folder's listing. update.conf and the trusted certificate authorities
 * come in through places(), which is rebuilt on every call, so changing them mid-test takes effect
 * on the next call.
 */
#include "update/SelfUpdate.h"
#include "platform/U_IniInfo.h"
#include "update/Minisign.h"
#include "update/UpdateTexts.h"

#include "HttpTestServer.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {

using updatetest::logEntries;
using updatetest::makeCabinet;
using updatetest::Publisher;
using updatetest::updaterScript;
using updatetest::writeFile;

// The server serves these paths, so they must be what versionFileUrl and packageUrl ask for under
// the server's address; a signature is served at the same path plus ".minisig".
const QByteArray versionPath = "/Update/Brontix/BrontixV.inf";
const QByteArray packagePath = "/Update/OstraUpdate/UpdateV.cab";

// Reads the publisher's public key file and renders its key id as the log messages show it; if
// parsing fails a default-constructed PublicKey is used, so the call still yields text rather than
// aborting the test.
QString keyId(const Publisher& publisher) {
    return update::minisign::keyIdText(
        update::minisign::parsePublicKey(updatetest::readFile(publisher.publicKeyFile()))
            .value_or(update::minisign::PublicKey{})
            .id);
}

// A program folder whose Plenvo.exe is of version 1.5.0.3, and a PC that trusts the publisher's
// key (its key folder and update.conf are folders of the test's own).
class SelfUpdateTest : public ::testing::Test {
protected:
    // Each test starts from this folder: a program whose version the check compares with the
    // offer, and the publisher's public key copied into the trusted key folder.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(home()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATE_PROGRAM_V5), file("Plenvo.exe")));
        ASSERT_TRUE(QDir().mkpath(keyFolder()));
        ASSERT_TRUE(QFile::copy(publisher.publicKeyFile(),
                                QDir(keyFolder()).filePath(QStringLiteral("publisher.pub"))));
    }

    // The program folder, inside the temporary root so each test gets a fresh one.
    QString home() const { return root.filePath(QStringLiteral("board")); }
    QString keyFolder() const { return root.filePath(QStringLiteral("update-keys")); }
    QString file(const char* name) const { return QDir(home()).filePath(QString::fromUtf8(name)); }
    // The key folders are searched in order; "no-keys" is never created, so keys are found only in
    // keyFolder(), and the no-keys test shows both paths in its message.
    update::TrustPlaces places() const {
        return {.keyFolders = {root.filePath(QStringLiteral("no-keys")), keyFolder()},
                .configFile = root.filePath(QStringLiteral("update.conf")),
                .certificateAuthorities = authorities,
                .cabinetLimits = {}};
    }
    // Re-reads update.conf and the key folders on each call, so a writeUpdateConf just before
    // takes effect.
    update::UpdatePolicy policy() const { return update::readUpdatePolicy(places()); }
    // Writes the given lines under an [UPDATE] section with CRLF line ends; an empty text leaves
    // an empty section.
    void writeUpdateConf(const QByteArray& text) const {
        writeFile(root.filePath(QStringLiteral("update.conf")), "[UPDATE]\r\n" + text + "\r\n");
    }
    // Writes Config.Ini with SERVER=address; an empty address gives "SERVER=" with nothing after
    // it, which the step treats as no server configured.
    void configureServer(const QString& address) {
        writeFile(file("Config.Ini"), "[UPDATE]\r\nSERVER=" + address.toUtf8() + "\r\n");
    }
    // Runs only the version check against the given server, with the policy read now.
    bool check(const QString& server) {
        return update::CheckForUpdate(ini, update::posProductKey, update::versionFileUrl(server),
                                      policy());
    }
    // Runs one whole update step, which reads the server from Config.Ini through ini.
    update::UpdateStepResult step() { return update::runUpdateStep(ini, places()); }
    // The file and, beside it, the publisher's signature of it.
    void publish(HttpTestServer& server, const QByteArray& path, const QByteArray& content,
                 bool legacy = false) const {
        // Serving again at a path replaces the earlier document, so a loop can republish with new
        // content.
        server.serve(path, {200, "OK", content});
        // legacy chooses which kind of signature the publisher writes; both kinds must be
        // accepted.
        server.serve(path + ".minisig", {200, "OK", publisher.sign(content, legacy)});
    }
    // The log entries written under the program folder; an empty list means nothing was logged.
    QStringList entries() const { return logEntries(home()); }
    QStringList folderEntries() const {
        return QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Declared before ini, whose initializer calls home(), so root must already exist; members are
    // built in declaration order.
    QTemporaryDir root;
    Publisher publisher;
    // Empty by default: only the system's authorities count until the HTTPS test adds its own.
    QList<QSslCertificate> authorities;
    TIniInfo ini{home()};
};

// The program is version 5 here, so "#version=5" offers nothing; the cases show that the last
// #version line decides (9 then 5 gives no update, 5 then 6 gives one) and that spaces around it
// are ignored.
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
    // One server for all cases: publish() replaces the served version file and its signature each
    // time.
    HttpTestServer server;
    for (const auto& c : cases) {
        publish(server, versionPath, c.versionFile);
        EXPECT_EQ(check(server.address()), c.update) << c.versionFile.toStdString();
    }
    // Every request asked to keep the connection.
    for (const QByteArray& request : server.requests())
        EXPECT_TRUE(request.toLower().contains("connection: keep-alive")) << request.toStdString();
    // Neither a current version nor an unreadable version line is logged as an error.
    EXPECT_EQ(entries(), QStringList());

    // A program without version information never updates; nor does one whose ELF headers
    // lead outside the file (offsets and sizes that wrap around), and reading it does not crash.
    publish(server, versionPath, "#version=6\r\n");
    // "MZ" is a two-byte file with no version information; the other two are prepared ELF files
    // whose header offsets and sizes wrap around.
    for (const QString& program :
         {QStringLiteral("MZ"), QStringLiteral(ELF_SEEDS "/wrapping-version-section"),
          QStringLiteral(ELF_SEEDS "/wrapping-names-section")}) {
        // Removed first because QFile::copy does not overwrite an existing file.
        ASSERT_TRUE(QFile::remove(file("Plenvo.exe")));
        if (program == u"MZ")
            writeFile(file("Plenvo.exe"), "MZ");
        else
            ASSERT_TRUE(QFile::copy(program, file("Plenvo.exe")));
        EXPECT_FALSE(check(server.address())) << program.toStdString();
    }
    EXPECT_EQ(entries(), QStringList());
}

// A non-200 answer or a path the server does not know (the default 404 document) fails the check,
// and each failure is logged with its status code and text.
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
    // Clearing the folder drops the earlier log entries, so the next assertions count from zero.
    HttpTestServer silent(true);
    // The wait runs the event loop: the windows keep painting and the timers keep running.
    bool timerRan = false;
    // Fires after 100 ms, well inside the check's 2000 ms bound; it only runs if the check's wait
    // processes events.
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
    // The refused connection's message is the check's exception prefix plus some detail, so only a
    // prefix and a longer length are asserted.
    EXPECT_TRUE(logged.at(1).startsWith(update::texts::checkException))
        << logged.at(1).toStdString();
    EXPECT_GT(logged.at(1).size(), update::texts::checkException.size());
}

// Downloads the signed cabinet, verifies it and unpacks both members, including one in a
// subfolder, into the program folder.
TEST_F(SelfUpdateTest, TheDownloadedPackageIsUnpackedAndTheUpdaterCanRun) {
    HttpTestServer server;
    publish(server, packagePath,
            makeCabinet({{QStringLiteral("Ostra_Update.exe"), updaterScript},
                         {QStringLiteral("wav/Note.txt"), "with a folder"}}));
    const update::DownloadResult result =
        update::DownloadUpdater(ini, update::packageUrl(server.address()), policy());
    EXPECT_EQ(result.failure, std::nullopt);
    EXPECT_EQ(result.refusal, std::nullopt);

    QFile updater(file("Ostra_Update.exe"));
    ASSERT_TRUE(updater.open(QIODevice::ReadOnly));
    EXPECT_EQ(updater.readAll(), updaterScript);
    // The unpacked updater must be marked executable so startUpdater can run it.
    EXPECT_TRUE(QFileInfo(updater).isExecutable());
    EXPECT_TRUE(QFile::exists(file("wav/Note.txt")));
    EXPECT_EQ(update::runnableUpdater(home()), file("Ostra_Update.exe"));
    // Nothing of the download or the unpacking stays behind.
    EXPECT_EQ(folderEntries(), (QStringList{QStringLiteral("Ostra_Update.exe"),
                                            QStringLiteral("Plenvo.exe"), QStringLiteral("wav")}));

    // The updater script records its arguments in updater-args.txt, which updaterArguments reads
    // back.
    ASSERT_TRUE(update::startUpdater(update::runnableUpdater(home())));
    EXPECT_EQ(updatetest::updaterArguments(home()), "BRONTIX\n");
}

// The signature is there but the package is not, so the download fails with the server's 404 after
// the signature fetch.
TEST_F(SelfUpdateTest, APackageThatCannotBeFetchedIsLogged) {
    HttpTestServer server;
    server.serve(packagePath + ".minisig", {200, "OK", publisher.sign("whatever")});
    EXPECT_EQ(update::DownloadUpdater(ini, update::packageUrl(server.address()), policy()).failure,
              QStringLiteral("404 Not Found"));
    // The package's own time-out (with ALLOW_UNSIGNED: no signature to fetch first).
    writeUpdateConf("ALLOW_UNSIGNED=1");
    HttpTestServer silent(true);
    EXPECT_NE(update::DownloadUpdater(ini, update::packageUrl(silent.address()), policy()).failure,
              std::nullopt);
    EXPECT_EQ(
        entries(),
        (QStringList{QStringLiteral("[ERROR] HTTP Exception 업데이트 진행 불가! 404 Not Found"),
                     QStringLiteral("[ERROR] HTTP Exception 업데이트 진행 불가! Read timed "
                                    "out (no answer within 5000 ms)")}));
    // A failed download leaves only the program and the log folder: no partial cabinet and no
    // updater.
    EXPECT_EQ(folderEntries(),
              (QStringList{QStringLiteral("Plenvo.exe"), QStringLiteral("UpdateErrLog")}));
    EXPECT_TRUE(update::runnableUpdater(home()).isEmpty());
}

// Runs the full step twice, once with each signature kind, against the same server.
TEST_F(SelfUpdateTest, ASignedOfferAndPackageHandOverWithEitherKindOfSignature) {
    HttpTestServer server;
    configureServer(server.address());
    const QByteArray cabinet = makeCabinet({{QStringLiteral("Ostra_Update.exe"), updaterScript}});
    for (const bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "legacy (Ed)" : "prehashed (ED)");
        publish(server, versionPath, "#version=6\r\n", legacy);
        publish(server, packagePath, cabinet, legacy);
        const update::UpdateStepResult result = step();
        EXPECT_EQ(result.step, update::UpdateStep::HandedOff);
        EXPECT_EQ(result.downloadFailure, std::nullopt);
        EXPECT_EQ(updatetest::updaterArguments(home()), "BRONTIX\n");
        EXPECT_EQ(entries(), QStringList());
        // Removing the updater and its argument file makes the second pass download and start
        // afresh instead of finding them from the first.
        ASSERT_TRUE(QFile::remove(file("Ostra_Update.exe")));
        ASSERT_TRUE(QFile::remove(file("updater-args.txt")));
    }
}

// scripts/publish-update.sh with the publisher's key: the folder it lays out, served as it is,
// hands over.
TEST_F(SelfUpdateTest, WhatThePublishersToolLaysOutIsTaken) {
    // The publisher's script runs in this folder and writes the served layout into its "site"
    // subfolder.
    const QTemporaryDir work;
    writeFile(work.filePath(QStringLiteral("Ostra_Update.exe")), updaterScript);
    ASSERT_TRUE(QDir().mkpath(work.filePath(QStringLiteral("wav"))));
    writeFile(work.filePath(QStringLiteral("wav/Note.txt")), "beside the updater");
    QProcess publish;
    publish.setWorkingDirectory(work.path());
    // Arguments: the publisher's secret key, the offered version 6, the output folder, then the
    // files to pack, named relative to the working folder.
    publish.start(QStringLiteral("bash"),
                  {QStringLiteral(PUBLISH_UPDATE_SCRIPT), publisher.secretKeyFile(),
                   QStringLiteral("6"), work.filePath(QStringLiteral("site")),
                   QStringLiteral("Ostra_Update.exe"), QStringLiteral("wav/Note.txt")});
    // The script gets 30 seconds; a hang fails the test instead of blocking it.
    ASSERT_TRUE(publish.waitForFinished(30000));
    ASSERT_EQ(publish.exitCode(), 0) << publish.readAllStandardError().toStdString();

    HttpTestServer server;
    const QString site = work.filePath(QStringLiteral("site"));
    // Each file is served exactly as the script wrote it, at the site-relative path the update
    // step asks for.
    for (const QByteArray& path : QList<QByteArray>{versionPath, versionPath + ".minisig",
                                                    packagePath, packagePath + ".minisig"})
        server.serve(path, {200, "OK", updatetest::readFile(site + QString::fromLatin1(path))});
    configureServer(server.address());
    EXPECT_EQ(step().step, update::UpdateStep::HandedOff);
    EXPECT_EQ(updatetest::updaterArguments(home()), "BRONTIX\n");
    EXPECT_EQ(updatetest::readFile(file("wav/Note.txt")), "beside the updater");
    EXPECT_EQ(entries(), QStringList());
}

// Each case serves a different broken or untrusted pair and expects one log entry under the
// refused prefix; faults in the version file end the step as Continue, faults in the cabinet as
// Refused.
TEST_F(SelfUpdateTest, ARefusedFileIsLoggedAndNothingIsUnpackedOrStarted) {
    const Publisher stranger;
    const QByteArray offer = "#version=6\r\n";
    const QByteArray cabinet = makeCabinet({{QStringLiteral("Ostra_Update.exe"), updaterScript}});
    const QByteArray otherCabinet =
        makeCabinet({{QStringLiteral("Ostra_Update.exe"), "#!/bin/sh\nrm -rf ~\n"}});
    // Inserting text after the trusted comment's label keeps the file signature valid but changes
    // the signed comment, so only the comment check can catch it.
    QByteArray alteredComment = publisher.sign(offer);
    alteredComment.replace("trusted comment: ", "trusted comment: version 7 ");

    using Serve = std::function<void(HttpTestServer&)>;
    const struct {
        const char* what;
        Serve serve;
        update::UpdateStep step;
        QString logged;
    } cases[] = {
        {"the cabinet signed by another key",
         [&](HttpTestServer& s) {
             publish(s, versionPath, offer);
             s.serve(packagePath, {200, "OK", cabinet});
             // A valid signature, but from a key that is not in the trusted key folder.
             s.serve(packagePath + ".minisig", {200, "OK", stranger.sign(cabinet)});
         },
         update::UpdateStep::Refused,
         u"UpdateV.cab is signed by the key " + keyId(stranger) +
             u", which this PC does not trust (trusted: " + keyId(publisher) + u" ("},
        {"the version file unsigned",
         [&](HttpTestServer& s) {
             s.serve(versionPath, {200, "OK", offer});
             publish(s, packagePath, cabinet);
         },
         update::UpdateStep::Continue,
         QStringLiteral("BrontixV.inf is not signed (BrontixV.inf.minisig: 404 Not Found)")},
        {"the signature of another file",
         [&](HttpTestServer& s) {
             s.serve(versionPath, {200, "OK", offer});
             // A genuine signature by the trusted key, but of the cabinet's bytes, not the version
             // file's.
             s.serve(versionPath + ".minisig", {200, "OK", publisher.sign(cabinet)});
         },
         update::UpdateStep::Continue,
         QStringLiteral("the signature does not match BrontixV.inf: the file was changed after "
                        "it was signed, or the signature is another file's")},
        {"the cabinet changed after signing",
         [&](HttpTestServer& s) {
             publish(s, versionPath, offer);
             s.serve(packagePath, {200, "OK", otherCabinet});
             // Signed content and served content differ: the signature covers cabinet, the server
             // sends otherCabinet.
             s.serve(packagePath + ".minisig", {200, "OK", publisher.sign(cabinet)});
         },
         update::UpdateStep::Refused, QStringLiteral("the signature does not match UpdateV.cab")},
        {"the trusted comment altered",
         [&](HttpTestServer& s) {
             s.serve(versionPath, {200, "OK", offer});
             s.serve(versionPath + ".minisig", {200, "OK", alteredComment});
         },
         update::UpdateStep::Continue,
         QStringLiteral("the trusted comment in the signature of BrontixV.inf was changed after "
                        "it was signed")},
        {"not a signature",
         [&](HttpTestServer& s) {
             s.serve(versionPath, {200, "OK", offer});
             s.serve(versionPath + ".minisig", {200, "OK", "untrusted comment: x\nnot base64\n"});
         },
         update::UpdateStep::Continue,
         QStringLiteral("BrontixV.inf.minisig: not a minisign signature file")},
        {"a signed cabinet that cannot be unpacked",
         [&](HttpTestServer& s) {
             publish(s, versionPath, offer);
             // Correctly signed, so the refusal comes from the unpacker rejecting a member name
             // that leads out of the folder.
             publish(s, packagePath,
                     makeCabinet({{QStringLiteral("AAAA"), "x"}}, {"AAAA", "../x"}));
         },
         update::UpdateStep::Refused,
         QStringLiteral("UpdateV.cab could not be unpacked: refused member name \"../x\"")},
    };
    // A new server per case, so no document from an earlier case is still served.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpTestServer server;
        configureServer(server.address());
        c.serve(server);
        EXPECT_EQ(step().step, c.step);
        const QStringList logged = entries();
        ASSERT_EQ(logged.size(), 1) << logged.join(u'\n').toStdString();
        // Only a prefix is compared, since some messages go on after it (the trusted key list ends
        // with an open parenthesis).
        EXPECT_TRUE(logged.at(0).startsWith(update::texts::refused + c.logged))
            << logged.at(0).toStdString();
        // Nothing was unpacked, downloaded or left in temp in the program folder, whichever check
        // refused.
        EXPECT_EQ(folderEntries(),
                  (QStringList{QStringLiteral("Config.Ini"), QStringLiteral("Plenvo.exe"),
                               QStringLiteral("UpdateErrLog")}));
        // Removes the log folder so the next case again expects exactly one entry and this
        // listing.
        QDir(file("UpdateErrLog")).removeRecursively();
    }

    // An updater already in the folder is started only on a verified offer.
    HttpTestServer server;
    configureServer(server.address());
    // An unsigned offer: refused, so the updater already present must not be started.
    server.serve(versionPath, {200, "OK", offer});
    writeFile(file("Ostra_Update.exe"), updaterScript);
    ASSERT_TRUE(QFile::setPermissions(file("Ostra_Update.exe"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(step().step, update::UpdateStep::Continue);
    EXPECT_EQ(entries().size(), 1);

    // A PC that trusts no key refuses every signed file, and says where keys belong.
    QDir(keyFolder()).removeRecursively();
    publish(server, versionPath, offer);
    EXPECT_EQ(step().step, update::UpdateStep::Continue);
    EXPECT_TRUE(
        entries().last().startsWith(update::texts::refused +
                                    u"this PC trusts no update key: there is no minisign public "
                                    u"key (*.pub) in " +
                                    places().keyFolders.join(u" or ")))
        << entries().last().toStdString();
    // The updater script writes this file when it runs, so its absence shows nothing was started.
    EXPECT_FALSE(QFile::exists(file("updater-args.txt")));
}

// With ALLOW_UNSIGNED=1 no signature is fetched at all, so the step hands off with only the
// version file and cabinet served.
TEST_F(SelfUpdateTest, AllowUnsignedTakesTheServersFilesAsTheyAre) {
    writeUpdateConf("ALLOW_UNSIGNED=1");
    HttpTestServer server;
    configureServer(server.address());
    server.serve(versionPath, {200, "OK", "#version=6\r\n"});
    server.serve(packagePath,
                 {200, "OK", makeCabinet({{QStringLiteral("Ostra_Update.exe"), updaterScript}})});
    EXPECT_EQ(step().step, update::UpdateStep::HandedOff);
    EXPECT_EQ(updatetest::updaterArguments(home()), "BRONTIX\n");
    EXPECT_EQ(entries(), QStringList());
    for (const QByteArray& request : server.requests())
        EXPECT_FALSE(request.contains(".minisig")) << request.toStdString();
}

// Each case is a whole update.conf; the expected size is in MiB and is shifted by 20 to bytes,
// e.g. 8 << 20 = 8388608.
TEST_F(SelfUpdateTest, UpdateConfHoldsTheTwoSettings) {
    const struct {
        QByteArray conf;
        bool allowUnsigned;
        qint64 maxCabinetMb;
    } cases[] = {
        {"", false, 256},
        {"ALLOW_UNSIGNED=1\r\nMAX_CABINET_MB=8", true, 8},
        {"allow_unsigned= 1 ", true, 256},
        {"ALLOW_UNSIGNED=yes\r\nMAX_CABINET_MB=4096", false, 4096},
        {"ALLOW_UNSIGNED=0\r\nMAX_CABINET_MB=0", false, 256},
        {"MAX_CABINET_MB=4097", false, 256},
        {"MAX_CABINET_MB=-5", false, 256},
        {"MAX_CABINET_MB=lots", false, 256},
    };
    // Out-of-range or unreadable MAX_CABINET_MB values (0, 4097, -5, "lots") fall back to 256,
    // while 4096 is kept; ALLOW_UNSIGNED counts only as 1, in either case and with spaces.
    for (const auto& c : cases) {
        writeUpdateConf(c.conf);
        const update::UpdatePolicy read = policy();
        EXPECT_EQ(read.allowUnsigned, c.allowUnsigned) << c.conf.toStdString();
        EXPECT_EQ(read.maxCabinetBytes, c.maxCabinetMb << 20) << c.conf.toStdString();
    }
    // No file at all: signatures required, 256 MiB. The key folders are read.
    QFile::remove(root.filePath(QStringLiteral("update.conf")));
    // Each policy() call reads the files again; only keyFolder() holds a key, so exactly one is
    // found.
    EXPECT_FALSE(policy().allowUnsigned);
    ASSERT_EQ(policy().keys.size(), 1);
    EXPECT_EQ(policy().keys.at(0).id.size(), 8);
}

TEST_F(SelfUpdateTest, OversizedFilesAreStoppedAtTheirLimit) {
    // Lists temporary files named like a cabinet download in the system temp folder, to compare
    // before and after.
    const auto leftInTemp = [] {
        return QDir::temp().entryList({QStringLiteral("plenvo-UpdateV.cab-*")},
                                      QDir::Files | QDir::Hidden);
    };
    const QStringList tempBefore = leftInTemp();
    HttpTestServer server;
    configureServer(server.address());
    // The version file: at most 64 KiB, announced or not.
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "announced" : "not announced");
        // 12 bytes of offer plus 65536 spaces is 65548 bytes, just over the 65536-byte bound.
        const QByteArray big = "#version=6\r\n" + QByteArray(64 * 1024, ' ');
        // announced false sends no Content-Length, so the limit must be enforced while reading,
        // not only from the header.
        server.serve(versionPath, {200, "OK", big, announced});
        server.serve(versionPath + ".minisig", {200, "OK", publisher.sign(big)});
        EXPECT_FALSE(check(server.address()));
        EXPECT_EQ(entries().value(0),
                  QStringLiteral("[ERROR] HTTPMethod Exception the answer is larger than 65536 "
                                 "bytes"));
        QDir(file("UpdateErrLog")).removeRecursively();
    }

    // The package: at most MAX_CABINET_MB, whether the server says its length or not.
    writeUpdateConf("MAX_CABINET_MB=1");
    publish(server, versionPath, "#version=6\r\n");
    // 3 MiB (3145728 bytes) against a 1 MiB limit; the loop fills it with varying bytes instead of
    // one repeated value.
    QByteArray huge(3 << 20, '\0');
    for (qsizetype i = 0; i < huge.size(); ++i)
        huge[i] = char(i * 7919 % 251);
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "announced" : "not announced");
        server.serve(packagePath, {200, "OK", huge, announced});
        server.serve(packagePath + ".minisig", {200, "OK", publisher.sign(huge)});
        // The offer is signed and valid, so the step reaches the download and refuses it on size.
        EXPECT_EQ(step().step, update::UpdateStep::Refused);
        EXPECT_EQ(entries(), QStringList{update::texts::refused +
                                         u"UpdateV.cab is larger than MAX_CABINET_MB=1 of " +
                                         places().configFile + u"; its download was stopped"});
        EXPECT_EQ(folderEntries(),
                  (QStringList{QStringLiteral("Config.Ini"), QStringLiteral("Plenvo.exe"),
                               QStringLiteral("UpdateErrLog")}));
        QDir(file("UpdateErrLog")).removeRecursively();
    }
    // A stopped download must not leave its temporary file behind.
    EXPECT_EQ(leftInTemp(), tempBefore);
}

// A self-signed certificate is refused until it is passed in as a trusted authority through
// places().
TEST_F(SelfUpdateTest, AnHttpsServerIsCheckedAgainstTheGivenAuthority) {
    ASSERT_TRUE(QSslSocket::supportsSsl());
    const QTemporaryDir keys;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-keyout"),
                   keys.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   keys.filePath(QStringLiteral("cert.pem"))});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    const QList<QSslCertificate> certificate =
        QSslCertificate::fromPath(keys.filePath(QStringLiteral("cert.pem")));
    ASSERT_EQ(certificate.size(), 1);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate.at(0));
    tls.setPrivateKey(
        QSslKey(updatetest::readFile(keys.filePath(QStringLiteral("key.pem"))), QSsl::Ec));
    // The test server does not ask the client for a certificate.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);

    HttpTestServer server(false, tls);
    ASSERT_TRUE(server.address().startsWith(u"https://"));
    publish(server, versionPath, "#version=6\r\n");
    // Unknown to the system's authorities: no answer, logged.
    EXPECT_FALSE(check(server.address()));
    ASSERT_EQ(entries().size(), 1);
    EXPECT_TRUE(entries().at(0).startsWith(update::texts::checkException))
        << entries().at(0).toStdString();
    // Trusted through the seam: the signed offer counts.
    authorities = certificate;
    EXPECT_TRUE(check(server.address()));
    // Still one entry: the trusted check succeeds without logging anything new.
    EXPECT_EQ(entries().size(), 1) << entries().join(u'\n').toStdString();
}

// UnpackUpdater alone, on cabinets that are malformed, oversized or carry unsafe member names;
// each must fail without writing anything.
TEST_F(SelfUpdateTest, ABadCabinetWritesNothingIntoTheProgramFolder) {
    const QByteArray good = makeCabinet({{QStringLiteral("Ostra_Update.exe"), updaterScript},
                                         {QStringLiteral("big.bin"), QByteArray(200000, 'x')}});
    QByteArray damaged = good;
    // Overwrites 64 bytes in the middle of the good cabinet with 0x55, so headers stay readable
    // but the data is corrupt.
    damaged.replace(damaged.size() / 2, 64, QByteArray(64, '\x55'));
    const struct {
        const char* what;
        QByteArray cabinet;
        const char* error;
        update::CabinetLimits limits = {};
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
        {"more members than the limit", good, "more than 1 members", {.maxMembers = 1}},
        {"more bytes than the limit",
         good,
         "more than 200000 bytes unpacked",
         {.maxUnpackedBytes = 200000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString cabinet = file("UpdateV.cab");
        writeFile(cabinet, c.cabinet);
        // The cabinet itself is deleted on failure too, and no log is written by the unpacker.
        const update::CabinetUnpack unpacked = update::UnpackUpdater(home(), cabinet, c.limits);
        EXPECT_TRUE(unpacked.error.value_or(QString()).contains(QLatin1StringView(c.error)))
            << unpacked.error.value_or(QString()).toStdString();
        EXPECT_EQ(unpacked.files, QStringList());
        EXPECT_FALSE(QFile::exists(cabinet));
        EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Plenvo.exe")});
        // Neither the parent folder nor /tmp received a file named by a traversal or absolute
        // name.
        EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("x"))));
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/x")));
    }
}

// A symbolic link named like the updater is replaced by the unpacked file; writing through it
// would overwrite the file it points to.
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
    // The cabinet writes into wav/, which is a link to a folder outside the program folder;
    // unpacking must fail instead of following it.
    ASSERT_TRUE(QFile::link(outside, file("wav")));
    writeFile(file("UpdateV.cab"), makeCabinet({{QStringLiteral("wav/Sound.wav"), "RIFF"}}));
    EXPECT_NE(update::UnpackUpdater(home(), file("UpdateV.cab")).error, std::nullopt);
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A .zip name is refused and left in place, while a name with ".Cab." inside it is unpacked.
TEST_F(SelfUpdateTest, OnlyACabinetsNameIsUnpacked) {
    const QByteArray cabinet = makeCabinet({{QStringLiteral("Ostra_Update.exe"), updaterScript}});
    writeFile(file("UpdateV.zip"), cabinet);
    EXPECT_NE(update::UnpackUpdater(home(), file("UpdateV.zip")).error, std::nullopt);
    EXPECT_TRUE(QFile::exists(file("UpdateV.zip")));
    writeFile(file("package.Cab.1"), cabinet);
    EXPECT_EQ(update::UnpackUpdater(home(), file("package.Cab.1")).files,
              QStringList{QStringLiteral("Ostra_Update.exe")});
}

// Only an updater that is actually started counts as handed off; the step reports the others as
// Continue or UpdaterMissing.
TEST_F(SelfUpdateTest, TheStepHandsOverOnlyToAnUpdaterThatRuns) {
    HttpTestServer server;
    configureServer(server.address());
    publish(server, versionPath, "#version=5\r\n");
    EXPECT_EQ(step().step, update::UpdateStep::Continue);

    // Newer version, no updater, no package: the download failure, then missing.
    publish(server, versionPath, "#version=6\r\n");
    // The signature exists, so the step goes on to fetch the package and gets the 404.
    server.serve(packagePath + ".minisig", {200, "OK", publisher.sign("no package yet")});
    update::UpdateStepResult result = step();
    EXPECT_EQ(result.step, update::UpdateStep::UpdaterMissing);
    EXPECT_EQ(result.downloadFailure, QStringLiteral("404 Not Found"));

    // An updater that cannot be run counts as missing: the package is fetched and replaces it.
    writeFile(file("ostra_update.EXE"), "not runnable");
    publish(server, packagePath,
            makeCabinet({{QStringLiteral("ostra_update.EXE"), updaterScript}}));
    result = step();
    EXPECT_EQ(result.step, update::UpdateStep::HandedOff);
    EXPECT_EQ(result.downloadFailure, std::nullopt);
    EXPECT_EQ(updatetest::updaterArguments(home()), "BRONTIX\n");

    // No server configured: no request, no log.
    const qsizetype asked = server.requests().size();
    configureServer(QString());
    EXPECT_EQ(step().step, update::UpdateStep::Continue);
    EXPECT_EQ(server.requests().size(), asked);
    // Only the earlier package 404 is in the log; the step with no server adds nothing.
    EXPECT_EQ(entries().size(), 1); // the 404 of the package
}

} // namespace
