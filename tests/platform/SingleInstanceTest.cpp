#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// What a copy killed while running leaves behind in the folder: its pid (of a process that has
// ended), name and host.
bool leaveLockOfAKilledCopy(const QString& folder) {
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    if (!gone.waitForStarted())
        return false;
    const qint64 pid = gone.processId();
    gone.waitForFinished();
    QFile lock(QDir(folder).filePath(QStringLiteral("plenvo.lock")));
    return lock.open(QIODevice::WriteOnly) &&
           lock.write(QByteArray::number(pid) + "\nplenvo\n" +
                      QSysInfo::machineHostName().toUtf8() + '\n') > 0;
}

} // namespace

TEST(SingleInstance, ALockLeftByACrashedCopyDoesNotBlock) {
    QTemporaryDir folder;
    ASSERT_TRUE(leaveLockOfAKilledCopy(folder.path()));

    EXPECT_TRUE(SingleInstance(QStringLiteral("plenvo"), folder.path()).isFirst());
}

// The program itself: a second start ends at once with nothing on its outputs, and the first
// copy keeps running. The copies run from a folder of their own, so that the first one's
// start-up (which asks for a server there) leaves the build's Config.Ini alone, and under a
// file name of their own, which names their lock: the boards that the screen tests start beside
// this test hold /tmp/plenvo.lock.
TEST(SingleInstance, TheProgramsSecondCopyEndsSilently) {
    QTemporaryDir folder;
    const QString name = QStringLiteral("plenvo-single-instance-test");
    const QString program = folder.filePath(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLENVO_EXECUTABLE), program));
    QProcess first;
    first.setProcessChannelMode(QProcess::MergedChannels);
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted());
    // Wait until the first copy holds the lock (a lock left by an earlier run may be there).
    QFile lock(QDir::temp().filePath(name + u".lock"));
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
    EXPECT_FALSE(first.waitForFinished(200));

    first.kill();
    first.waitForFinished();
}

// Root tried the board once and the copy was killed: its lock stays in the shared temporary
// folder, where the sticky bit lets no other login remove it. The kitchen's login still gets
// its board (it did not: the board ended silently at every start, and the kiosk session with
// it), and a second copy of that login still ends silently.
TEST(SingleInstance, AnotherLoginsLeftoverLockKeepsNoBoardAway) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs root and setpriv to run the program as another login";
    QTemporaryDir shared;
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    ASSERT_TRUE(leaveLockOfAKilledCopy(shared.path()));

    QTemporaryDir folder;
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString program = folder.filePath(QStringLiteral("plenvo"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PLENVO_EXECUTABLE), program));
    const auto asNobody = [&](QProcess& copy) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), shared.path());
        environment.insert(QStringLiteral("HOME"), shared.path());
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QStringLiteral("setpriv"),
                   {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                    QStringLiteral("--clear-groups"), program});
    };

    QProcess first;
    asNobody(first);
    ASSERT_TRUE(first.waitForStarted());
    // Still running after two seconds, holding a lock of its login's own.
    EXPECT_FALSE(first.waitForFinished(2000)) << first.readAll().constData();
    EXPECT_TRUE(QFile::exists(shared.filePath(QStringLiteral("plenvo-65534.lock"))));

    QProcess second;
    asNobody(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(first.waitForFinished(200));

    first.kill();
    first.waitForFinished();
}
