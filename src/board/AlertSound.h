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
// it, replacing files of the same name. Silent: any failure leaves things as they are.
void PrepareSoundFolder(const QString& programFolder);

// Plays the named file from the sound folder; a missing file plays nothing.
void PlayAlertSound(const QString& programFolder, const QString& name,
                    platform::SoundPlayer& player);

} // namespace board
