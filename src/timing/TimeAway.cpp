/*
 * Finds out from readings of the desktop's idle time when the user left a running task and came
 * back, and words the question and its answers. Each reading becomes the moment of the last input;
 * Rule remembers that moment and, once the limit is reached or the computer sleeps, the start of
 * the time away. The first clearly later input ends it and yields the Span, which effectOf() turns
 * into a stop time.
 */
#include "timing/TimeAway.h"

#include "common/Formats.h"
#include "settings/SettingsStore.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <utility>

namespace tempolog::away {
namespace {

constexpr qint64 kMsPerMinute = 60000;
// A reading taken this much after the limit could be reached sees it reached.
constexpr int kReadingMarginMs = 50;

QString moment(const QDateTime &at, bool withDate)
{
    const QString time = formats::timeAmPm(at.time());
    return withDate ? formats::shownDate(at.date()) + QLatin1Char(' ') + time : time;
}

} // namespace

qint64 limitMs(const SettingsStore &settings)
{
    bool isNumber = false;
    const double minutes
        = QLocale::c().toDouble(settings.read(kSetting).text().trimmed(), &isNumber);
    // The upper bound keeps the product below at 6e13 ms or less, well inside 64 bits.
    if (!isNumber || !std::isfinite(minutes) || minutes < 0 || minutes > 1e9)
        return kDefaultMinutes * kMsPerMinute;
    return qint64(std::llround(minutes * kMsPerMinute));
}

QString question(const Span &span)
{
    const bool withDates = span.from.date() != span.to.date();
    return QObject::tr("You were away from %1 to %2.")
        .arg(moment(span.from, withDates), moment(span.to, withDates));
}

QStringList answerCaptions(const Span &span)
{
    const QString left = formats::timeAmPm(span.from.time());
    return { QObject::tr("&Keep the time"), QObject::tr("&Stop at %1").arg(left),
        QObject::tr("Stop at %1 and start &again now").arg(left) };
}

Effect effectOf(Answer answer, const Span &span)
{
    switch (answer) {
    case Answer::KeepTime:
        return {};
    case Answer::Stop:
        return { span.from, false };
    case Answer::StopAndStartAgain:
        return { span.from, true };
    }
    return {};
}

std::optional<Span> Rule::reading(
    const QDateTime &now, qint64 idleMs, const std::optional<QDateTime> &taskStart, qint64 limitMs)
{
    const QDateTime input = now.addMSecs(-idleMs);
    const std::optional<QDateTime> before = std::exchange(m_lastInput, input);
    if (!taskStart || limitMs <= 0) {
        m_awaySince.reset(); // only a running task's time is asked about
        return std::nullopt;
    }
    // Idle for 15 minutes at 10:57 sets the start to 10:42. A reading at 11:30:01, idle for one
    // second, then gives the span 10:42 to 11:30.
    if (!m_awaySince) {
        if (idleMs >= limitMs)
            m_awaySince = input;
        return std::nullopt;
    }
    if (!before || before->msecsTo(input) <= kNewInputMs)
        return std::nullopt; // still away
    // Back: the time away counts only from the task's start.
    const Span span { std::max(*std::exchange(m_awaySince, std::nullopt), *taskStart), input };
    // Needed after sleeping(), which marks the user away without looking at the limit, and for a
    // task started during the time away.
    if (span.from.msecsTo(span.to) < limitMs)
        return std::nullopt;
    return span;
}

void Rule::sleeping(const QDateTime &now, std::optional<qint64> idleMs)
{
    // An absence already noticed keeps its earlier start.
    if (!m_awaySince)
        m_awaySince = idleMs ? now.addMSecs(-*idleMs) : m_lastInput.value_or(now);
}

void Rule::woke(const QDateTime &now, std::optional<qint64> idleMs)
{
    // m_awaySince stays, so the next new input ends the absence that began before the sleep.
    m_lastInput = idleMs ? now.addMSecs(-*idleMs) : now;
}

int Rule::nextReadingMs(qint64 idleMs, bool taskRuns, qint64 limitMs) const
{
    if (limitMs <= 0)
        return kLongestWaitMs;
    // Readings no further apart than the limit see every time away.
    if (!taskRuns)
        return int(std::clamp<qint64>(limitMs, kShortestWaitMs, kLongestWaitMs));
    if (m_awaySince)
        return kAwayReadingMs;
    // With 10 seconds left to the limit the next reading is due in 10050 ms.
    return int(
        std::clamp<qint64>(limitMs - idleMs + kReadingMarginMs, kShortestWaitMs, kLongestWaitMs));
}

} // namespace tempolog::away
