#pragma once

#include "platform/Sound.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {

class WavPlayer;

// WAV files through the sound module, loaded at the first sound. The call
// returns at once; a missing file, a directory, a file that is not audio, or
// no sound module gives the beep instead.
class QtSound final : public Sound {
public:
    // Tests count the beeps instead of hearing them, and may name another module.
    explicit QtSound(
        std::function<void()> beep = defaultBeep(), QString modulePath = defaultModulePath());
    ~QtSound() override;
    void play(const QString &wavPath) override;
    void stop() override;

    static std::function<void()> defaultBeep();
    static QString defaultModulePath();

private:
    WavPlayer *player();

    std::function<void()> m_beep;
    QString m_modulePath;
    bool m_moduleTried = false;
    std::unique_ptr<WavPlayer> m_player;
};

} // namespace platform
