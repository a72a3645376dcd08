#pragma once

#include <QString>

namespace platform {

// Asynchronous WAV playback; a new sound replaces the one playing, and a file
// that cannot be played gives the desktop's beep instead.
class Sound {
public:
    virtual ~Sound() = default;
    virtual void play(const QString &wavPath) = 0;
    virtual void stop() = 0;
};

} // namespace platform
