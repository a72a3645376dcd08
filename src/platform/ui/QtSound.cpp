/*
 * Plays a WAV file through a player from a separately loaded module, and falls back to the beep
 * when the file or the module won't do.
 */
#include "platform/ui/QtSound.h"

#include "platform/ProgramFiles.h"
#include "platform/WavFile.h"
#include "platform/ui/WavPlayer.h"

#include <QApplication>
#include <QFileInfo>

namespace platform {

QtSound::QtSound(std::function<void()> beep, QString modulePath)
    : m_beep(std::move(beep))
    , m_modulePath(std::move(modulePath))
{
}

// Defined here, where WavPlayer is a complete type, as the unique_ptr needs to delete it.
QtSound::~QtSound() = default;

std::function<void()> QtSound::defaultBeep()
{
    return [] { QApplication::beep(); };
}

QString QtSound::defaultModulePath()
{
    return ProgramFiles::modulePath(QStringLiteral("tempolog_sound"));
}

void QtSound::play(const QString &wavPath)
{
    // A new sound replaces whatever is still playing.
    stop();
    const QFileInfo file(wavPath);
    // player() comes last, so a bad path beeps without loading the module.
    WavPlayer *wavPlayer
        = wavPath.isEmpty() || !file.isFile() || !isWavFile(wavPath) ? nullptr : player();
    if (!wavPlayer) {
        m_beep();
        return;
    }
    wavPlayer->play(file.absoluteFilePath(), m_beep);
}

void QtSound::stop()
{
    if (m_player)
        m_player->stop();
}

WavPlayer *QtSound::player()
{
    if (!m_moduleTried) {
        // Set before loading, so a failed load isn't repeated at every sound.
        m_moduleTried = true;
        if (WavPlayerModule *module = loadWavPlayerModule(m_modulePath))
            m_player = module->createPlayer();
    }
    return m_player.get();
}

} // namespace platform
