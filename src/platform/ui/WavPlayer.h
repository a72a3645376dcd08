#pragma once

#include <QString>
#include <QtPlugin>
#include <functional>
#include <memory>

namespace platform {

// One WAV file at a time through the desktop's sound system. It lives in a
// module of its own (tempolog_sound), so that Qt Multimedia and the sound
// system's libraries are loaded at the first sound, not at every start.
class WavPlayer {
public:
    virtual ~WavPlayer() = default;
    // Starts the file, replacing any sound still playing; failed is called
    // later, from the event loop, when the file turns out not to be playable.
    virtual void play(const QString &absolutePath, std::function<void()> failed) = 0;
    virtual void stop() = 0;
};

// The module's root object: it makes the players.
class WavPlayerModule {
public:
    virtual ~WavPlayerModule() = default;
    virtual std::unique_ptr<WavPlayer> createPlayer() = 0;
};

// The module at that path (without the file's suffix), loaded once and kept
// for the life of the program; nullptr when it is missing or is no module.
WavPlayerModule *loadWavPlayerModule(const QString &path);

} // namespace platform

#define TEMPOLOG_WAV_PLAYER_MODULE_IID "org.tempolog.WavPlayerModule/1"
Q_DECLARE_INTERFACE(platform::WavPlayerModule, TEMPOLOG_WAV_PLAYER_MODULE_IID)
