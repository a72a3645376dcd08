#include "platform/ui/QtSound.h"

#include "platform/WavFile.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

QtSound::QtSound(std::function<void()> beep) : m_beep(std::move(beep)) {}
QtSound::~QtSound() = default;

std::function<void()> QtSound::defaultBeep()
{
    return [] { QApplication::beep(); };
}

void QtSound::play(const QString &wavPath)
{
    // A new sound replaces whatever is still playing.
    m_effect.reset();
    const QFileInfo file(wavPath);
    if (wavPath.isEmpty() || !file.isFile() || !isWavFile(wavPath)) {
        m_beep();
        return;
    }
    m_effect = std::make_unique<QSoundEffect>();
    // Loading is asynchronous; a file that is not audio reports an error later.
    connect(m_effect.get(), &QSoundEffect::statusChanged, this, &QtSound::beepIfFailed);
    m_effect->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    m_effect->play();
}

void QtSound::stop()
{
    if (m_effect)
        m_effect->stop();
}

void QtSound::beepIfFailed()
{
    if (m_effect && m_effect->status() == QSoundEffect::Error) {
        m_effect.release()->deleteLater(); // it is the sender: not deleted inside its own signal
        m_beep();
    }
}

} // namespace platform
