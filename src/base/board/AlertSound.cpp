#include "board/AlertSound.h"

#include "platform/IniProfile.h"
#include "platform/SoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace board {

namespace {

// Puts a copy of source in place of target: the copy is written beside target under a
// temporary name and renamed over it once complete, so that target is never missing or
// half-written. False, with target untouched, when source cannot be read.
bool replaceWithCopy(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(content) != content.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace

QString soundFolder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("wav"));
}

void PrepareSoundFolder(const QString& programFolder) {
    const QString folder = soundFolder(programFolder);
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    const QDir program(programFolder);
    // The name filter ignores letter case: "SOUND.WAV" is a sound as on Windows.
    const QFileInfoList sounds = program.entryInfoList(
        {QStringLiteral("*.wav")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& sound : sounds) {
        // A file of the same name in any letter case is the one replaced, and keeps its name.
        const QString target = platform::IniProfile::resolve(folder, sound.fileName());
        // The loose file goes only once its copy is in place; one that cannot be copied stays,
        // and the file it would have replaced stays too.
        if (replaceWithCopy(sound.filePath(), target))
            QFile::remove(sound.filePath());
    }
}

void PlayAlertSound(const QString& programFolder, const QString& name,
                    platform::SoundPlayer& player) {
    const QString path = platform::IniProfile::resolve(soundFolder(programFolder), name);
    if (!QFileInfo(path).isFile())
        return;
    player.play(path);
}

} // namespace board
