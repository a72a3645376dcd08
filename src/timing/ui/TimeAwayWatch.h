#pragma once

#include "timing/TimeAway.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

namespace tempolog {

struct AppContext;
class AlarmMessageForm;
struct WatchedTask;

// Watches the desktop's input while a task runs: back after "IdleMinutes"
// without input, or after a sleep, one notice (the notice window, topmost)
// asks whether to keep the time away, stop the task when the user left, or
// stop it then and start it again now. Without an answer the time is kept.
// Without a desktop that tells its idle time nothing is watched.
class TimeAwayWatch : public QObject {
    Q_OBJECT
public:
    // `running` is the task running now, if any; `stopAt` stops and saves it
    // with that end, false when it could not be saved; `startAgain` starts
    // the task the window shows, from now.
    TimeAwayWatch(AppContext &context, QObject *owner,
        std::function<std::optional<WatchedTask>()> running,
        std::function<bool(const QDateTime &)> stopAt, std::function<void()> startAgain);
    ~TimeAwayWatch() override;

    // One reading of the desktop; the next is planned from it.
    void check();
    // The task was stopped some other way: its question is moot.
    void taskStopped();
    AlarmMessageForm *notice() const;

private:
    void sleeping();
    void woke();
    void ask(const away::Span &span);
    void answer(int answer);
    void closeNotice();
    std::optional<QDateTime> runningStart() const;

    AppContext &m_context;
    std::function<std::optional<WatchedTask>()> m_running;
    std::function<bool(const QDateTime &)> m_stopAt;
    std::function<void()> m_startAgain;
    away::Rule m_rule;
    QTimer m_timer;
    std::optional<away::Span> m_asked; // the span the open notice asks about
    QPointer<AlarmMessageForm> m_notice;
};

} // namespace tempolog
