#pragma once

#include "platform/SoundPlayer.h"

#include <QStringList>

// Stands in for the sound card: records the path of every play.
class RecordingSoundPlayer final : public platform::SoundPlayer {
public:
    void play(const QString& path) override { plays.append(path); }

    QStringList plays;
};
