#pragma once

#include "platform/Sound.h"

#include <QObject>
#include <memory>

class QSoundEffect;

namespace platform {

class QtSound final : public QObject, public Sound {
    Q_OBJECT
public:
    QtSound();
    ~QtSound() override;
    void play(const QString &wavPath) override;
    void stop() override;

private:
    void beepIfFailed();
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace platform
