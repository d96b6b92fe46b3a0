#pragma once

#include <QString>

#include <memory>

class QSoundEffect;

namespace platform {

// Plays a sound file without waiting for its end; a new play cuts the previous one short.
// Every failure (no sound device, unreadable file) is silent.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& path) = 0;
};

// The real player, through QtMultimedia.
class QtSoundPlayer final : public SoundPlayer {
public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;
    QtSoundPlayer(const QtSoundPlayer&) = delete;
    QtSoundPlayer& operator=(const QtSoundPlayer&) = delete;

    void play(const QString& path) override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace platform
