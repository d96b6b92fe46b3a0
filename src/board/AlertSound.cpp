/*
 * Finds the program's wav folder, moves loose WAVE files into it at start-up, and plays a named
 * file from it through the given player. Both sides build the path with soundFolder, so they look
 * in the same place.
 */
#include "board/AlertSound.h"

#include "platform/SoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace board {

QString soundFolder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("wav"));
}

void PrepareSoundFolder(const QString& programFolder) {
    const QString folder = soundFolder(programFolder);
    // mkdir's result is ignored. If it failed, the first rename fails and the loop ends.
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    const QDir program(programFolder);
    const QFileInfoList sounds = program.entryInfoList(
        {QStringLiteral("*.wav")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& sound : sounds) {
        const QString target = QDir(folder).filePath(sound.fileName());
        // Replace only once the file can be moved; a failure ends the housekeeping silently.
        if (QFileInfo::exists(target) && !QFile::remove(target))
            return;
        if (!QFile::rename(sound.filePath(), target))
            return;
    }
}

void PlayAlertSound(const QString& programFolder, const QString& name,
                    platform::SoundPlayer& player) {
    const QString path = QDir(soundFolder(programFolder)).filePath(name);
    if (!QFileInfo(path).isFile())
        return;
    player.play(path);
}

} // namespace board
