#pragma once

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Processes.h"
#include "platform/Sound.h"

#include <QStringList>

namespace bench {

// Answers every box with its default button and keeps its text, so that a
// benchmark can refuse figures measured around an error report.
class SilentDialogs final : public platform::Dialogs {
public:
    platform::Answer message(const platform::MessageRequest &request) override
    {
        shown.append(request.text);
        return request.defaultButton;
    }
    std::optional<QString> input(const platform::InputRequest &) override { return std::nullopt; }
    std::optional<QString> openFile(const platform::FileRequest &) override { return std::nullopt; }
    std::optional<QString> saveFile(const platform::FileRequest &) override { return std::nullopt; }
    std::optional<QString> chooseDirectory(const platform::FileRequest &) override
    {
        return std::nullopt;
    }
    bool choosePrinter(QPrinter &, const platform::PrintRequest &) override { return false; }
    QStringList shown;
};

class SilentSound final : public platform::Sound {
public:
    void play(const QString &) override { }
    void stop() override { }
};

class NoProcesses final : public platform::Processes {
public:
    bool startDetached(const QString &, const QStringList &) override { return false; }
};

// Time moves only when the benchmark moves it.
class SteppingClock final : public platform::Clock {
public:
    explicit SteppingClock(QDateTime now)
        : m_now(std::move(now))
    {
    }
    QDateTime now() const override { return m_now; }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

} // namespace bench
