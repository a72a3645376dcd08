#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace tempolog {

class SettingsStore;

// A task left running far longer than anyone works at a stretch, most often
// over night, is asked about once, so that a forgotten Stop does not bill
// the night.
namespace longtask {

inline const QString kSetting = QStringLiteral("LongTaskHours");
constexpr int kDefaultHours = 10;

// The limit in whole hours from the settings; 0 switches the notice off. A
// missing or unreadable value gives the default.
int limitHours(const SettingsStore &settings);
// Whether a task started at `start` has run past the limit at `now`.
bool isOverLimit(const QDateTime &start, const QDateTime &now, int limitHours);
// The end typed for a forgotten task: a date and a time ("12/18/26 6:30 PM")
// or a time alone, on the start's day. None when it cannot be read, lies
// before the start or after now.
std::optional<QDateTime> typedEnd(
    const QString &text, const QDateTime &start, const QDateTime &now);

} // namespace longtask
} // namespace tempolog
