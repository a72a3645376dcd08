/*
 * Saves a running task as separate text settings and reads it back. A "Cancelled" flag beside the
 * seven texts tells whether they await resumption; the texts are interpreted only when start, date
 * or isBillable is asked.
 */
#include "timing/CarriedTask.h"

#include "common/Formats.h"
#include "settings/SettingsStore.h"

namespace tempolog {
namespace {
const QString kCancelled = QStringLiteral("Cancelled");
const QString kUser = QStringLiteral("User");
const QString kClient = QStringLiteral("Client");
const QString kProject = QStringLiteral("Project");
const QString kTask = QStringLiteral("Task");
const QString kStartTime = QStringLiteral("StartTime");
const QString kStartDate = QStringLiteral("StartDate");
const QString kBillable = QStringLiteral("Billable");
} // namespace

QList<std::pair<QString, QString>> CarriedTask::values() const
{
    return { { kCancelled, QStringLiteral("True") }, { kUser, user }, { kClient, client },
        { kProject, project }, { kTask, task }, { kStartTime, startTime },
        { kStartDate, startDate }, { kBillable, billable } };
}

void CarriedTask::write(SettingsStore &settings) const
{
    for (const auto &[name, value] : values())
        settings.write(name, value);
}

CarriedTask CarriedTask::read(const SettingsStore &settings)
{
    // The values fill the struct by position, so their order must match the members' declaration.
    return CarriedTask { settings.read(kUser).text(), settings.read(kClient).text(),
        settings.read(kProject).text(), settings.read(kTask).text(),
        settings.read(kStartTime).text(), settings.read(kStartDate).text(),
        settings.read(kBillable).text() };
}

std::optional<QDateTime> CarriedTask::start(const QDate &today) const
{
    // The C locale keeps the reading independent of the user's regional settings.
    return formats::parseDateTime(startTime, today, QLocale::c());
}

std::optional<QDate> CarriedTask::date(const QDate &today) const
{
    return formats::parseDate(startDate, today, formats::TwoDigitYear::Nearest, QLocale::c());
}

bool CarriedTask::isBillable() const
{
    // Empty or non-numeric text converts to 0 and so counts as not billable.
    return billable.trimmed().toInt() != 0;
}

bool carriedTaskPending(const SettingsStore &settings)
{
    return settings.read(kCancelled).isTrue();
}

void clearCarriedTask(SettingsStore &settings)
{
    // Only the flag is reset; the seven texts stay until the next carry overwrites them.
    settings.write(kCancelled, QStringLiteral("False"));
}

} // namespace tempolog
