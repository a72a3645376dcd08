#pragma once

#include "platform/Sound.h"

#include <QObject>
#include <functional>
#include <memory>

class QSoundEffect;

namespace platform {

// WAV files through Qt Multimedia. The call returns at once; a missing file,
// a directory or a file that is not audio gives the beep instead.
class QtSound final : public QObject, public Sound {
    Q_OBJECT
public:
    // Tests count the beeps instead of hearing them.
    explicit QtSound(std::function<void()> beep = defaultBeep());
    ~QtSound() override;
    void play(const QString &wavPath) override;
    void stop() override;

    static std::function<void()> defaultBeep();

private:
    void beepIfFailed();
    std::function<void()> m_beep;
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace platform
