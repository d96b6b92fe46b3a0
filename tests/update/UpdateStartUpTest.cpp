#include "update/UpdateTexts.h"

#include "BoardFixture.h"
#include "HttpTestServer.h"
#include "UpdateTestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

namespace {

using Icon = platform::MessageIcon;
using updatetest::makeCabinet;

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

TEST_F(UpdateStartUpTest, ANewerVersionHandsOverToTheUpdaterWithoutConnecting) {
    HttpTestServer server;
    prepare(server.address());
    server.serve("/Update/Brontix/BrontixV.inf", {200, "OK", "#version=6\r\n"});
    server.serve("/Update/OstraUpdate/UpdateV.cab",
                 {200, "OK",
                  makeCabinet({{QStringLiteral("Ostra_Update.exe"), updatetest::updaterScript}})});
    EXPECT_FALSE(board().FormCreate());
    EXPECT_TRUE(board().updateHandOff());
    EXPECT_FALSE(board().connection().isConnected());
    EXPECT_EQ(messages.boxes, QList<RecordingMessageSink::Box>());
    EXPECT_EQ(updatetest::updaterArguments(folder.path()), "BRONTIX\n");
    EXPECT_EQ(updatetest::logEntries(folder.path()), QStringList());
}

TEST_F(UpdateStartUpTest, WithoutTheUpdaterTheCookIsToldAndTheBoardStarts) {
    HttpTestServer server;
    prepare(server.address());
    server.serve("/Update/Brontix/BrontixV.inf", {200, "OK", "#version=6\r\n"});
    ASSERT_TRUE(board().FormCreate());
    EXPECT_FALSE(board().updateHandOff());
    EXPECT_TRUE(board().connection().isConnected());
    EXPECT_EQ(messages.boxes,
              (QList<RecordingMessageSink::Box>{
                  {Icon::Error, update::texts::downloadFailed.toString(), false},
                  {Icon::Warning, update::texts::updaterMissing.toString(), false}}));
    EXPECT_EQ(
        updatetest::logEntries(folder.path()),
        QStringList{QStringLiteral("[ERROR] HTTP Exception 업데이트 진행 불가! 404 Not Found")});
}

} // namespace
