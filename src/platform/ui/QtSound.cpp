#include "platform/ui/QtSound.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

void QtSound::play(const QString &wavPath)
{
    // A fresh effect replaces whatever is still playing.
    m_effect = std::make_unique<QSoundEffect>();
    if (!QFileInfo(wavPath).isFile()) {
        QApplication::beep();
        return;
    }
    connect(m_effect.get(), &QSoundEffect::statusChanged, this, &QtSound::beepIfFailed);
    m_effect->setSource(QUrl::fromLocalFile(wavPath));
    m_effect->play();
}

void QtSound::stop()
{
    if (m_effect)
        m_effect->stop();
}

void QtSound::beepIfFailed()
{
    if (m_effect && m_effect->status() == QSoundEffect::Error)
        QApplication::beep();
}

} // namespace platform
