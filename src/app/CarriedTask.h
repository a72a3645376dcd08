#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tempolog {

class SettingsStore;

// A running task carried over the end of a desktop session in the settings
// store, as the texts the main window shows.
struct CarriedTask {
    QString user;      // "LastName, FirstName"
    QString client;
    QString project;
    QString task;
    QString startTime; // "m/d/yy h:mm AM/PM"
    QString startDate; // "m/d/yy"
    QString billable;  // "0" or "1"

    // Writes "Cancelled" = "True", then the seven values, in that order.
    void write(SettingsStore &settings) const;
    static CarriedTask read(const SettingsStore &settings);

    // The carried start, read back to the day that was written (two-digit
    // years to the century nearest today); no value when it cannot be read.
    std::optional<QDateTime> start(const QDate &today) const;
    std::optional<QDate> date(const QDate &today) const;
    bool isBillable() const;
};

// "Cancelled": whether a carried task awaits resumption.
bool carriedTaskPending(const SettingsStore &settings);
void clearCarriedTask(SettingsStore &settings);

} // namespace tempolog
