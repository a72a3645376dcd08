/*
 * Checks the running task on a timer and, once it is over the limit from the settings, asks in a
 * notice whether to stop it. The task is read and stopped only through the two functions given at
 * construction. The start last asked about is remembered, and an open notice stays until an answer
 * settles it or the task's stop is reported.
 */
#include "timing/ui/LongTaskWatch.h"

#include "alarms/AlarmRules.h"
#include "alarms/ui/AlarmMessageForm.h"
#include "common/Formats.h"
#include "shell/AppContext.h"
#include "timing/LongTask.h"

namespace tempolog {
namespace {

// Carriage returns part the lines for the notice; check() turns them into line feeds for the
// desktop notification. Without a client the work line is the project alone.
QString noticeText(const WatchedTask &task, int limitHours)
{
    const QChar cr(u'\r');
    const QString work
        = task.client.isEmpty() ? task.project : task.client + QStringLiteral(" - ") + task.project;
    return QObject::tr("Still timing after %1 hours:").arg(limitHours) + cr + task.employee + cr
        + work + cr + task.task + cr + QObject::tr("started ")
        + formats::shownDate(task.start.date()) + QLatin1Char(' ')
        + formats::timeAmPm(task.start.time());
}

} // namespace

LongTaskWatch::LongTaskWatch(AppContext &context, platform::Dialogs &boxes, QObject *owner,
    std::function<std::optional<WatchedTask>()> running,
    std::function<bool(const QDateTime &)> stopAt)
    : QObject(owner)
    , m_context(context)
    , m_boxes(boxes)
    , m_running(std::move(running))
    , m_stopAt(std::move(stopAt))
{
    m_timer.setInterval(kCheckMs);
    connect(&m_timer, &QTimer::timeout, this, &LongTaskWatch::check);
    m_timer.start();
}

LongTaskWatch::~LongTaskWatch()
{
    delete m_notice;
}

AlarmMessageForm *LongTaskWatch::notice() const
{
    return m_notice;
}

void LongTaskWatch::check()
{
    const std::optional<WatchedTask> task = m_running();
    // The start stands for the task: after "Keep running" the same start is not asked about again,
    // while a task with another start is.
    if (!task || m_askedFor == task->start)
        return;
    const int limit = longtask::limitHours(m_context.settings);
    if (!longtask::isOverLimit(task->start, m_context.services.clock.now(), limit))
        return;
    m_askedFor = task->start; // once for each task
    const QString text = noticeText(*task, limit);
    m_notice = new AlarmMessageForm(m_context.services.sound, alarms::kDefaultSound,
        { tr("&Stop now"), tr("&Keep running"), tr("Stop &at...") });
    connect(m_notice, &AlarmMessageForm::answered, this, &LongTaskWatch::answer);
    m_notice->setMessage(text);
    m_notice->present();
    if (platform::Notifications *desktop = m_context.services.notifications) {
        QString body = text;
        desktop->notify(
            QStringLiteral("Tempolog"), body.replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
}

void LongTaskWatch::answer(int answer)
{
    switch (Answer(answer)) {
    case StopNow:
        // A stop that returns false leaves the notice open, so the question can be answered again.
        if (m_stopAt(m_context.services.clock.now()))
            closeNotice();
        break;
    case KeepRunning:
        closeNotice();
        break;
    case StopAt:
        stopAtTypedEnd();
        break;
    }
}

// The box opens over the notice it answers. A time it cannot take is said
// so, and the box comes back with the text as typed, to be corrected.
void LongTaskWatch::stopAtTypedEnd()
{
    QString typedBefore;
    // The task is read anew for each round, so one that has stopped meanwhile ends the loop
    // instead of being asked about again.
    while (const std::optional<WatchedTask> task = m_running()) {
        const std::optional<QString> typed
            = m_boxes.input({ kEndPrompt.arg(formats::shownDate(task->start.date())), kEndTitle,
                typedBefore, m_notice.data() });
        if (!typed)
            return; // the question stays open
        // The clock is read after the box returns, so the time spent typing counts towards now.
        if (const std::optional<QDateTime> end
            = longtask::typedEnd(*typed, task->start, m_context.services.clock.now())) {
            if (m_stopAt(*end))
                closeNotice();
            return;
        }
        m_boxes.message({ kEndRefused, platform::kProgramTitle, platform::Icon::Exclamation,
            platform::Buttons::Ok, platform::Answer::Ok, m_notice.data() });
        typedBefore = *typed;
    }
}

void LongTaskWatch::taskStopped()
{
    closeNotice();
}

void LongTaskWatch::closeNotice()
{
    if (AlarmMessageForm *notice = m_notice) {
        // Cleared first, so that a call arriving during unload() finds no notice to close again.
        // The deletion is deferred because answer() runs from the notice's own signal, and
        // deleting the sender there would pull it away while it is still emitting.
        m_notice = nullptr;
        notice->unload();
        notice->deleteLater();
    }
}

} // namespace tempolog
