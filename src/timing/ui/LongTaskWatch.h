#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

namespace platform {
class Dialogs;
}

namespace tempolog {

struct AppContext;
class AlarmMessageForm;

// What the main window tells of its running task.
struct WatchedTask {
    QDateTime start;
    QString employee;
    QString client;
    QString project;
    QString task;
};

// Watches the running task: once it has run past the "LongTaskHours" limit,
// one notice (the topmost notice window, and the desktop's notification)
// asks whether to stop it now, keep it running, or stop it at a time the
// user types. Nothing is saved without an answer, and the stopwatch goes on
// meanwhile.
class LongTaskWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kCheckMs = 60000;
    // %1: the task's start date, as every window shows dates.
    static inline const QString kEndPrompt = QStringLiteral(
        "When did the task end?  Type a time (5:30 PM) or a date and a time (%1 5:30 PM).");
    static inline const QString kEndTitle = QStringLiteral("Stop At");
    static inline const QString kEndRefused
        = QStringLiteral("The end must lie between the start of the task and now.");
    enum Answer { StopNow = 0, KeepRunning = 1, StopAt = 2 };

    // `running` is the task running now, if any; `stopAt` stops and saves it
    // with that end, false when it could not be saved.
    LongTaskWatch(AppContext &context, platform::Dialogs &boxes, QObject *owner,
        std::function<std::optional<WatchedTask>()> running,
        std::function<bool(const QDateTime &)> stopAt);
    ~LongTaskWatch() override;

    // One look at the running task (every minute).
    void check();
    // The task was stopped some other way: its question is moot.
    void taskStopped();
    AlarmMessageForm *notice() const;

private:
    void answer(int answer);
    void stopAtTypedEnd();
    void closeNotice();

    AppContext &m_context;
    platform::Dialogs &m_boxes;
    std::function<std::optional<WatchedTask>()> m_running;
    std::function<bool(const QDateTime &)> m_stopAt;
    QTimer m_timer;
    std::optional<QDateTime> m_askedFor; // the start of the task already asked about
    QPointer<AlarmMessageForm> m_notice;
};

} // namespace tempolog
