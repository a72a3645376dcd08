// The sound module: WAV files through Qt Multimedia, loaded by QtSound at
// its first sound.
#include "platform/ui/WavPlayer.h"

#include <QObject>
#include <QSoundEffect>
#include <QUrl>

namespace {

class MultimediaWavPlayer final : public QObject, public platform::WavPlayer {
public:
    void play(const QString &absolutePath, std::function<void()> failed) override
    {
        m_effect.reset();
        m_failed = std::move(failed);
        m_effect = std::make_unique<QSoundEffect>();
        // Loading is asynchronous; a file that is not audio reports an error later.
        connect(m_effect.get(), &QSoundEffect::statusChanged, this,
            &MultimediaWavPlayer::reportIfFailed);
        m_effect->setSource(QUrl::fromLocalFile(absolutePath));
        m_effect->play();
    }

    void stop() override
    {
        if (m_effect)
            m_effect->stop();
    }

private:
    void reportIfFailed()
    {
        if (m_effect && m_effect->status() == QSoundEffect::Error) {
            m_effect.release()
                ->deleteLater(); // it is the sender: not deleted inside its own signal
            m_failed();
        }
    }

    std::unique_ptr<QSoundEffect> m_effect;
    std::function<void()> m_failed;
};

class MultimediaWavPlayerModule final : public QObject, public platform::WavPlayerModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TEMPOLOG_WAV_PLAYER_MODULE_IID)
    Q_INTERFACES(platform::WavPlayerModule)
public:
    std::unique_ptr<platform::WavPlayer> createPlayer() override
    {
        return std::make_unique<MultimediaWavPlayer>();
    }
};

} // namespace

#include "MultimediaWavPlayer.moc"
