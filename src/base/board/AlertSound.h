#pragma once

#include <QString>

namespace platform {
class SoundPlayer;
}

// The new-order sound: WAVE files live in the folder "wav" beside the program.
namespace board {

inline constexpr auto alertSoundName = "Sound.wav";

// programFolder + "/wav"
QString soundFolder(const QString& programFolder);

// Creates the sound folder when missing and moves loose *.wav files of the program folder into
// it, replacing files of the same name. File names match regardless of letter case, as on
// Windows. A replaced file stays whole until its successor is completely in place. Silent: a
// file that cannot be read stays where it is and replaces nothing.
void PrepareSoundFolder(const QString& programFolder);

// Plays the named file (in any letter case) from the sound folder; a missing file plays
// nothing.
void PlayAlertSound(const QString& programFolder, const QString& name,
                    platform::SoundPlayer& player);

} // namespace board
