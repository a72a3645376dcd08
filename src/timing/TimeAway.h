#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace tempolog {

class SettingsStore;

// A running task goes on counting while nobody is at the desktop. When the
// desktop has had no input for "IdleMinutes", or the computer slept, the
// first input afterwards asks once what the time away was.
namespace away {

inline const QString kSetting = QStringLiteral("IdleMinutes");
constexpr int kDefaultMinutes = 15;

// The limit from the settings, in milliseconds: a number of minutes, a
// fraction allowed; 0 switches the question off. A missing, unreadable or
// negative value gives the default.
qint64 limitMs(const SettingsStore &settings);

// From the last input before the user left to the first one after.
struct Span {
    QDateTime from;
    QDateTime to;
    bool operator==(const Span &) const = default;
};

// "You were away from 10:42 AM to 11:30 AM."; the dates too (as shown) when the days differ.
QString question(const Span &span);
// The answers, in the order of `Answer`.
QStringList answerCaptions(const Span &span);

enum class Answer { KeepTime = 0, Stop = 1, StopAndStartAgain = 2 };

// What an answer does to the running task.
struct Effect {
    std::optional<QDateTime> stopAt; // saved with this end; none: it runs on
    bool startAgain = false; // the same task starts again now
    bool operator==(const Effect &) const = default;
};
Effect effectOf(Answer answer, const Span &span);

// The rule over the desktop's readings: when the user was away long enough
// and came back. Input is seen as the moment of the last input moving on.
class Rule {
public:
    // An input this much after the one known before is new input; readings of
    // one moment differ by the time it takes to ask.
    static constexpr qint64 kNewInputMs = 1000;
    static constexpr int kAwayReadingMs = 1000; // while away, to ask soon after the return
    static constexpr int kLongestWaitMs
        = 60000; // a changed setting or a new task is seen within it
    static constexpr int kShortestWaitMs = 200;

    // One reading: no input for `idleMs` at `now`, with the running task's
    // start (none: no task runs) and the limit (0: off). The span to ask
    // about, when this reading is the user's return after at least the limit.
    std::optional<Span> reading(const QDateTime &now, qint64 idleMs,
        const std::optional<QDateTime> &taskStart, qint64 limitMs);
    // The computer goes to sleep at `now` (the user left at the last input),
    // and wakes: the desktop's count of idle time may have stood still meanwhile,
    // so what it tells at the wake is no input.
    void sleeping(const QDateTime &now, std::optional<qint64> idleMs);
    void woke(const QDateTime &now, std::optional<qint64> idleMs);

    bool isAway() const { return m_awaySince.has_value(); }
    // When the next reading is due after one of `idleMs` under `limitMs`: no
    // sooner than the limit could be reached.
    int nextReadingMs(qint64 idleMs, bool taskRuns, qint64 limitMs) const;

private:
    std::optional<QDateTime> m_lastInput;
    std::optional<QDateTime> m_awaySince;
};

} // namespace away
} // namespace tempolog
