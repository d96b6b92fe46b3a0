#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

using platform::SingleInstance;

TEST(SingleInstance, ASecondCopyIsRefusedUntilTheFirstEnds) {
    QTemporaryDir folder;
    {
        const SingleInstance first(QStringLiteral("plenvo"), folder.path());
        EXPECT_TRUE(first.isFirst());
        const SingleInstance second(QStringLiteral("plenvo"), folder.path());
        EXPECT_FALSE(second.isFirst());
        const SingleInstance otherProgram(QStringLiteral("other"), folder.path());
        EXPECT_TRUE(otherProgram.isFirst());
    }
    EXPECT_TRUE(SingleInstance(QStringLiteral("plenvo"), folder.path()).isFirst());
}

TEST(SingleInstance, ALockLeftByACrashedCopyDoesNotBlock) {
    QTemporaryDir folder;
    // What a copy killed while running leaves behind: its pid, name and host.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    gone.waitForFinished();
    QFile lock(folder.filePath(QStringLiteral("plenvo.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(gone.processId() ? gone.processId() : 999999) + "\nplenvo\n" +
               QSysInfo::machineHostName().toUtf8() + '\n');
    lock.close();

    EXPECT_TRUE(SingleInstance(QStringLiteral("plenvo"), folder.path()).isFirst());
}

// The program itself: a second start ends at once with nothing on its outputs, and the first
// copy keeps running. The copies run from a folder of their own, so that the first one's
// start-up (which asks for a server there) leaves the build's Config.Ini alone.
TEST(SingleInstance, TheProgramsSecondCopyEndsSilently) {
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("plenvo"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLENVO_EXECUTABLE), program));
    QProcess first;
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // Wait until the first copy holds the lock (a lock left by an earlier run may be there).
    QFile lock(QDir::temp().filePath(QStringLiteral("plenvo.lock")));
    for (int i = 0; i < 100 && first.state() == QProcess::Running; ++i) {
        if (lock.open(QIODevice::ReadOnly)) {
            const bool held = lock.readLine().trimmed().toLongLong() == first.processId();
            lock.close();
            if (held)
                break;
        }
        QThread::msleep(50);
    }

    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAll().trimmed(), QByteArray());
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}
