#pragma once

#include <QDate>
#include <QString>

namespace bench {

// What a generated database holds. One seed always gives the same rows.
struct GeneratorOptions {
    qint64 timesRows = 0;
    int employees = 12;
    int clients = 40;
    int years = 0; // 0: just as long as gives each employee about six entries a working day
    quint64 seed = 1;
};

// What was written.
struct GeneratedDatabase {
    qint64 timesRows = 0;
    int employees = 0;
    int clients = 0;
    int alarms = 0;
    QDate firstDay;
    QDate lastDay;
};

// The entries end on this day whatever today is, so a file can be made again
// byte for byte; a clock set after it makes new entries the latest.
QDate lastGeneratedDay();

// Writes a new database file (the program's full schema) with employees,
// clients, their alarms and Times rows over working days, all in one
// transaction. Refuses a file that exists; throws AppError when the database
// refuses a write, std::invalid_argument for options it cannot meet.
GeneratedDatabase generateDatabase(const QString &filePath, const GeneratorOptions &options);

} // namespace bench
