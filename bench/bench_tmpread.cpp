/*
 * Times four reads of the Times table on one read-only connection, in three rounds: stepping
 * through the rows, also turning each value into text, reportRows, and a plain count. Comparing
 * the figures separates the cost of the query from that of fetching values and building rows.
 */
#include "data/Database.h"
#include "data/ReportRows.h"
#include "lib/Measurements.h"
#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    auto db = tempolog::Database::openReadOnly("/tmp/issue11-perf/TEMPODAT.MDB");
    // INDEXED BY makes SQLite fail the statement rather than fall back to another plan.
    const QString sql = "SELECT Client, DateToday, [Start Time], Project, Task, [End Time], Hours FROM Times INDEXED BY TimesByDate WHERE DateToday >= ? AND DateToday < ? ORDER BY DateToday, [Start Time]";
    for (int round = 0; round < 3; ++round) {
        double a = bench::millisecondsOf([&] { QSqlQuery q = db->run(sql, {"2025-01-01", "2027-01-01"}); int n = 0; while (q.next()) ++n; });
        // Summing the text lengths makes all seven columns be fetched and converted.
        double b = bench::millisecondsOf([&] { QSqlQuery q = db->run(sql, {"2025-01-01", "2027-01-01"}); qint64 n = 0; while (q.next()) for (int i = 0; i < 7; ++i) n += q.value(i).toString().size(); });
        tempolog::TimesSelection s; s.start = QDateTime(QDate(2025,1,1), QTime(0,0)); s.end = QDateTime(QDate(2026,12,31), QTime(0,0));
        double c = bench::millisecondsOf([&] { auto rows = tempolog::reportRows(*db, s); });
        double d = bench::millisecondsOf([&] { QSqlQuery q = db->run("SELECT count(*) FROM Times"); q.next(); });
        std::printf("next only %.0f  values %.0f  reportRows %.0f count %.0f\n", a, b, c, d);
    }
}
