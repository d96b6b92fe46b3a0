#include "app/SkinImages.h"
#include "board/AlertSound.h"

#include "QtPrinters.h"
#include "RecordingMessageSink.h"
#include "RecordingSoundPlayer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// The installation's files are found as Windows finds them, whatever their letter case, and a
// new alert sound never costs the old one.
namespace {

using namespace Qt::Literals::StringLiterals;

// Root reads every file whatever its permissions; while this lives, the calling thread reads
// only what the permissions allow, as any other user.
class PermissionsApplyToRoot final {
public:
    PermissionsApplyToRoot() {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~PermissionsApplyToRoot() {
        if (m_active)
            syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionsApplyToRoot(const PermissionsApplyToRoot&) = delete;
    PermissionsApplyToRoot& operator=(const PermissionsApplyToRoot&) = delete;

    [[nodiscard]] bool active() const { return m_active || geteuid() != 0; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

class WindowsFileNames : public ::testing::Test {
protected:
    void write(const QString& name, const QByteArray& content) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList soundFolderFiles() const {
        return QDir(board::soundFolder(folder.path()))
            .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    // The start-up's housekeeping, then the alert of a new order: what it played.
    QString startAndAlert() {
        board::PrepareSoundFolder(folder.path());
        RecordingSoundPlayer player;
        board::PlayAlertSound(folder.path(), QString::fromLatin1(board::alertSoundName), player);
        return player.plays.value(0);
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(WindowsFileNames, ALooseSoundInAnyLetterCaseBecomesTheAlert) {
    struct Case {
        QString oldSound;   // in the sound folder before the start, "old"
        QString looseSound; // beside the program, "new"
        QString alert;      // the file that plays
    };
    const Case cases[] = {
        {{}, u"SOUND.WAV"_s, u"SOUND.WAV"_s},
        {u"Sound.wav"_s, u"SOUND.WAV"_s, u"Sound.wav"_s},
        {u"sound.WAV"_s, u"Sound.wav"_s, u"sound.WAV"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.looseSound.toStdString() + " over " + c.oldSound.toStdString());
        QDir(folder.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder.filePath(u"wav"_s)));
        if (!c.oldSound.isEmpty())
            write(u"wav/"_s + c.oldSound, "old");
        write(c.looseSound, "new");

        const QString alert = startAndAlert();
        EXPECT_EQ(alert, QDir(board::soundFolder(folder.path())).filePath(c.alert));
        EXPECT_EQ(read(alert), "new");
        // One file of that name, nothing left beside the program or half-written.
        EXPECT_EQ(soundFolderFiles(), QStringList{c.alert});
        EXPECT_FALSE(QFile::exists(folder.filePath(c.looseSound)));
    }
}

TEST_F(WindowsFileNames, ANewSoundThatCannotBeReadLeavesTheOldAlertInPlace) {
    ASSERT_TRUE(QDir().mkpath(folder.filePath(u"wav"_s)));
    write(u"wav/Sound.wav"_s, "old");
    write(u"Sound.wav"_s, "new");
    write(u"Bell.wav"_s, "bell");
    ASSERT_TRUE(QFile::setPermissions(folder.filePath(u"Sound.wav"_s), QFileDevice::WriteOwner));
    QString alert;
    {
        const PermissionsApplyToRoot asAnyUser;
        if (!asAnyUser.active())
            GTEST_SKIP() << "root's right to read every file cannot be set aside here";
        alert = startAndAlert();
    }
    EXPECT_EQ(read(alert), "old");
    EXPECT_EQ(soundFolderFiles(), (QStringList{u"Bell.wav"_s, u"Sound.wav"_s}));
    // The unreadable file waits beside the program for the next start.
    EXPECT_TRUE(QFile::exists(folder.filePath(u"Sound.wav"_s)));
}

TEST_F(WindowsFileNames, TheResourceLibraryIsFoundInAnyLetterCase) {
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(PLENVO_SKIN_LIBRARY), folder.filePath(u"IMAGELOAD.dll"_s)));
    RecordingMessageSink messages;
    app::SkinImages holders;
    app::LoadSkinImages(folder.path(), holders, messages);
    EXPECT_TRUE(messages.boxes.isEmpty()) << messages.texts().join(u'\n').toStdString();
    EXPECT_FALSE(holders.frameBase0.isNull());
    EXPECT_FALSE(holders.frameType2.isNull());
}
