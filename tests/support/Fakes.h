#pragma once

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/IdleSource.h"
#include "platform/Notifications.h"
#include "platform/Processes.h"
#include "platform/Sound.h"

#include <QDateTime>
#include <QQueue>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>
#include <variant>

namespace testing {

class FakeClock final : public platform::Clock {
public:
    explicit FakeClock(QDateTime now = QDateTime(QDate(2026, 12, 18), QTime(9, 0)))
        : m_now(std::move(now))
    {
    }
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};

// Records every dialog call and answers from a script, in order. A call with
// no scripted answer left fails the running test (an unexpected question).
class FakeDialogs final : public platform::Dialogs {
public:
    enum class Kind { Message, Input, OpenFile, SaveFile, ChooseDirectory, Print };
    struct Call {
        Kind kind;
        platform::MessageRequest message; // for Message
        platform::InputRequest input; // for Input
        platform::FileRequest file; // for the file dialogs
        platform::PrintRequest print; // for Print
        QString openedOnType = {}; // for SaveFile: the type it opened on, if it offers several
    };
    // The user at the print dialog: changes the printer's settings as they
    // like, and says whether they chose Print.
    using PrintAnswer = std::function<bool(QPrinter &)>;

    // Answers for the next calls, in order.
    void answer(platform::Answer a) { m_answers.enqueue(a); }
    void answerText(std::optional<QString> text) { m_texts.enqueue(std::move(text)); }
    void answerPrint(PrintAnswer answer) { m_prints.enqueue(std::move(answer)); }
    // The type the user chooses in the next save dialog that offers several;
    // without one it stays at the type the dialog opened on.
    void answerType(QString type) { m_types.enqueue(std::move(type)); }

    platform::Answer message(const platform::MessageRequest &request) override;
    std::optional<QString> input(const platform::InputRequest &request) override;
    std::optional<QString> openFile(const platform::FileRequest &request) override;
    std::optional<QString> saveFile(const platform::FileRequest &request) override;
    std::optional<QString> chooseDirectory(const platform::FileRequest &request) override;
    bool choosePrinter(QPrinter &printer, const platform::PrintRequest &request) override;

    const QVector<Call> &calls() const { return m_calls; }
    QVector<platform::MessageRequest> messages() const;
    // The last message box shown (fails the test when there was none).
    platform::MessageRequest lastMessage() const;
    void clear() { m_calls.clear(); }
    bool scriptUsedUp() const
    {
        return m_answers.isEmpty() && m_texts.isEmpty() && m_prints.isEmpty() && m_types.isEmpty();
    }
    // Runs while a message box is up, before it is answered: what may happen
    // while a real box waits (a signal, another window).
    std::function<void(const platform::MessageRequest &)> whileShown;

private:
    std::optional<QString> nextText();
    QVector<Call> m_calls;
    QQueue<platform::Answer> m_answers;
    QQueue<std::optional<QString>> m_texts;
    QQueue<PrintAnswer> m_prints;
    QQueue<QString> m_types;
};

class FakeSound final : public platform::Sound {
public:
    void play(const QString &wavPath) override { played.append(wavPath); }
    void stop() override { ++stops; }
    QStringList played;
    int stops = 0;
};

class FakeNotifications final : public platform::Notifications {
public:
    void notify(const QString &summary, const QString &body) override
    {
        sent.append(summary + QLatin1Char('|') + body);
    }
    QStringList sent; // "summary|body"
};

// The desktop's idle time as the test sets it; sleeps as the test says.
class FakeIdleSource final : public platform::IdleSource {
public:
    std::optional<qint64> idleMs() override { return idle; }
    void sleep() { Q_EMIT sleeping(); }
    void wake() { Q_EMIT woke(); }
    std::optional<qint64> idle = 0; // none: the desktop does not tell
};

class FakeProcesses final : public platform::Processes {
public:
    struct Start {
        QString program;
        QStringList arguments;
    };
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started.append({ program, arguments });
        return succeed;
    }
    QVector<Start> started;
    bool succeed = true;
};

} // namespace testing
