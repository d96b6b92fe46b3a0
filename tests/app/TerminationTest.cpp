#include "BoardFixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>
#include <QTimer>

// The system asks the running board to end (SIGTERM at shut-down): it closes as the close mark
// would and ends normally, instead of losing its connection and staying on screen.
namespace {

using TerminationTest = BoardFixture;

TEST_F(TerminationTest, ARequestToEndClosesTheBoard) {
    writeConfig(testdb::serverName());
    installSkinLibrary();
    openStore(businessDay);
    // A copy of its own, so that its single-instance lock is its own too.
    const QString program = folder.filePath(QStringLiteral("plenvo-termination"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLENVO_EXECUTABLE), program));
    QProcess board;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    board.setProcessEnvironment(environment);
    board.setProcessChannelMode(QProcess::MergedChannels);
    board.start(program, {});
    ASSERT_TRUE(board.waitForStarted());

    // Up once it has attached to the database.
    bool attached = false;
    for (int i = 0; i < 200 && !attached && board.state() == QProcess::Running; ++i) {
        const db::ResultSet rows = db::monitoringRead(
            pos,
            QStringLiteral("select count(*) cnt from mon$attachments where mon$remote_pid = %1")
                .arg(board.processId()));
        attached = rows.field(0, u"cnt").toInteger().value_or(0) > 0;
        if (!attached)
            QThread::msleep(50);
    }
    ASSERT_TRUE(attached) << board.readAll().toStdString();
    QThread::msleep(500);

    board.terminate();
    ASSERT_TRUE(board.waitForFinished(10000));
    EXPECT_EQ(board.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(board.exitCode(), 0);
}

// Closed while its first answers are still out (the request to end comes as the board appears):
// the answers the close cuts short open no box, which nobody would be left to close.
TEST_F(TerminationTest, AnswersCutShortByTheCloseOpenNoBox) {
    writeConfig(testdb::serverName());
    installSkinLibrary();
    openStore(businessDay);
    ASSERT_TRUE(board().FormCreate());
    board().show(); // the business date is asked for
    ASSERT_TRUE(board().gateway().busy());
    board().btnCloseClick();
    settleGateway();
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(board().timerData()->isActive());
}

} // namespace
