/*
 * Plans one desktop idle reading at a time, and turns a span away into a question whose answer is
 * carried out through the callbacks. Each check() feeds the idle time to m_rule, which may return
 * a span to ask about, and then sets the timer for the next reading. Sleep and wake signals feed
 * the same rule. m_asked and m_notice are set together in ask() and cleared together in
 * closeNotice().
 */
#include "timing/ui/TimeAwayWatch.h"

#include "alarms/AlarmRules.h"
#include "alarms/ui/AlarmMessageForm.h"
#include "platform/IdleSource.h"
#include "shell/AppContext.h"
#include "timing/ui/LongTaskWatch.h"

namespace tempolog {

TimeAwayWatch::TimeAwayWatch(AppContext &context, QObject *owner,
    std::function<std::optional<WatchedTask>()> running,
    std::function<bool(const QDateTime &)> stopAt, std::function<void()> startAgain)
    : QObject(owner)
    , m_context(context)
    , m_running(std::move(running))
    , m_stopAt(std::move(stopAt))
    , m_startAgain(std::move(startAgain))
{
    platform::IdleSource *idle = context.services.idle;
    if (!idle)
        return; // nothing to watch with
    // Each check() plans its successor, so a path that doesn't restart the timer ends the
    // readings.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire before the limit is reached
    connect(&m_timer, &QTimer::timeout, this, &TimeAwayWatch::check);
    connect(idle, &platform::IdleSource::sleeping, this, &TimeAwayWatch::sleeping);
    connect(idle, &platform::IdleSource::woke, this, &TimeAwayWatch::woke);
    m_timer.start(m_rule.nextReadingMs(0, false, away::limitMs(context.settings)));
}

TimeAwayWatch::~TimeAwayWatch()
{
    // The notice is created without being handed an owner, so it is deleted here; the QPointer is
    // null if it has already gone.
    delete m_notice;
}

AlarmMessageForm *TimeAwayWatch::notice() const
{
    return m_notice;
}

std::optional<QDateTime> TimeAwayWatch::runningStart() const
{
    const std::optional<WatchedTask> task = m_running();
    return task ? std::optional(task->start) : std::nullopt;
}

void TimeAwayWatch::check()
{
    platform::IdleSource *idle = m_context.services.idle;
    if (!idle)
        return; // nothing to watch with
    const std::optional<QDateTime> start = runningStart();
    const qint64 limit = away::limitMs(m_context.settings);
    if (!start || limit <= 0) {
        // The desktop is not asked until a task runs.
        m_rule = away::Rule();
        m_timer.start(m_rule.nextReadingMs(0, false, limit));
        return;
    }
    const std::optional<qint64> idleMs = idle->idleMs();
    if (!idleMs) {
        // A later wake starts the timer again, and with it another try.
        m_timer.stop(); // the desktop does not tell: nothing is watched
        return;
    }
    if (const std::optional<away::Span> span
        = m_rule.reading(m_context.services.clock.now(), *idleMs, start, limit))
        ask(*span);
    m_timer.start(m_rule.nextReadingMs(*idleMs, true, limit));
}

void TimeAwayWatch::sleeping()
{
    platform::IdleSource *idle = m_context.services.idle;
    m_rule.sleeping(m_context.services.clock.now(), idle->idleMs());
}

void TimeAwayWatch::woke()
{
    platform::IdleSource *idle = m_context.services.idle;
    m_rule.woke(m_context.services.clock.now(), idle->idleMs());
    // Replaces any reading already planned.
    m_timer.start(away::Rule::kAwayReadingMs);
}

void TimeAwayWatch::ask(const away::Span &span)
{
    // Must come before m_asked is set, because closing resets it.
    closeNotice(); // a later time away is the one to answer
    m_asked = span;
    m_notice = new AlarmMessageForm(
        m_context.services.sound, alarms::kDefaultSound, away::answerCaptions(span));
    connect(m_notice, &AlarmMessageForm::answered, this, &TimeAwayWatch::answer);
    m_notice->setMessage(away::question(span));
    m_notice->present();
}

void TimeAwayWatch::answer(int answer)
{
    if (!m_asked)
        return;
    // Worked out before m_stopAt runs: a successful stop comes back through taskStopped(), which
    // empties m_asked.
    const away::Effect effect = away::effectOf(away::Answer(answer), *m_asked);
    if (effect.stopAt && !m_stopAt(*effect.stopAt))
        return; // not saved: the question stays
    closeNotice();
    if (effect.startAgain)
        m_startAgain();
}

void TimeAwayWatch::taskStopped()
{
    closeNotice();
}

void TimeAwayWatch::closeNotice()
{
    m_asked.reset();
    if (AlarmMessageForm *notice = m_notice) {
        // Cleared before unload(), so a nested call finds no notice to close. Deletion is deferred
        // because this can run inside the notice's own answered signal.
        m_notice = nullptr;
        notice->unload();
        notice->deleteLater();
    }
}

} // namespace tempolog
