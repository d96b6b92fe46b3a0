#include "update/UpdateTexts.h"

#include "BoardFixture.h"
#include "HttpTestServer.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

namespace {

// The update step as the board's start-up runs it, against a real HTTP server.
class UpdateStartUpTest : public BoardFixture {
protected:
    QString file(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

    // Config.Ini with the POS server and the update server; Plenvo.exe of version 1.5.0.3.
    void prepare(const QString& updateServer) {
        writeConfig(testdb::serverName());
        QFile config(file("Config.Ini"));
        ASSERT_TRUE(config.open(QIODevice::Append));
        config.write("[UPDATE]\r\nSERVER=" + updateServer.toUtf8() + "\r\n");
        config.close();
        installSkinLibrary();
        openStore(businessDay);
        ASSERT_TRUE(QFile::copy(QStringLiteral(UPDATE_PROGRAM_V5), file("Plenvo.exe")));
    }
};

TEST_F(UpdateStartUpTest, AnUnansweringUpdateServerIsLoggedAndTheBoardStarts) {
    HttpTestServer silent(true);
    prepare(silent.address());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(board().FormCreate());
    // Shown in the test's output, not asserted: the update step costs the check's bound.
    RecordProperty("start_up_ms", int(clock.elapsed()));
    EXPECT_TRUE(board().connection().isConnected());
    EXPECT_FALSE(board().updateHandOff());
    EXPECT_EQ(messages.boxes, QList<RecordingMessageSink::Box>());
    EXPECT_EQ(updatetest::logEntries(folder.path()),
              QStringList{QStringLiteral(
                  "[ERROR] HTTPMethod Exception Read timed out (no answer within 2000 ms)")});
    board().show();
    settleGateway();
    EXPECT_TRUE(board().timerData()->isActive());
}

// The board trusts the keys of this PC's own folders, which hold none of the test's: an offer is
// refused whether it is unsigned or signed by a key the PC does not know. An updater already in
// the folder is not started, no box shows, and the board starts normally.
TEST_F(UpdateStartUpTest, ARefusedOfferShowsNoBoxAndTheBoardStarts) {
    const updatetest::Publisher stranger;
    const QByteArray offer = "#version=6\r\n";
    for (const bool signedByStranger : {false, true}) {
        SCOPED_TRACE(signedByStranger ? "signed by an unknown key" : "unsigned");
        HttpTestServer server;
        server.serve("/Update/Brontix/BrontixV.inf", {200, "OK", offer});
        if (signedByStranger)
            server.serve("/Update/Brontix/BrontixV.inf.minisig", {200, "OK", stranger.sign(offer)});
        if (signedByStranger)
            resetBoard(); // and a fresh folder
        prepare(server.address());
        updatetest::writeFile(file("Ostra_Update.exe"), updatetest::updaterScript);
        ASSERT_TRUE(QFile::setPermissions(file("Ostra_Update.exe"),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        ASSERT_TRUE(board().FormCreate());
        EXPECT_FALSE(board().updateHandOff());
        EXPECT_TRUE(board().connection().isConnected());
        EXPECT_EQ(messages.boxes, QList<RecordingMessageSink::Box>());
        const QStringList logged = updatetest::logEntries(folder.path());
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged.at(0).startsWith(update::texts::refused)) << logged.at(0).toStdString();
        EXPECT_FALSE(QFile::exists(file("updater-args.txt")));
    }
}

} // namespace
