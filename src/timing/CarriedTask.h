#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace tempolog {

class SettingsStore;

// A running task carried over the end of a desktop session in the settings
// store, as the texts the main window shows.
struct CarriedTask {
    QString user; // "LastName, FirstName"
    QString client;
    QString project;
    QString task;
    QString startTime; // "m/d/yy h:mm AM/PM"
    QString startDate; // "m/d/yy"
    QString billable; // "0" or "1"

    // The settings values a carry writes, in the order it writes them:
    // "Cancelled" = "True", then the seven values above.
    QList<std::pair<QString, QString>> values() const;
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
