// The alarm check and idle monitoring: one employee's 1,000 alarms in a
// table of 100,000 (100 employees), checked on every tick with nothing due
// and with the last of them due; then the program's processor use over a
// minute with monitoring on and nothing due.
#include "alarms/ui/AlarmSwitch.h"
#include "data/Database.h"
#include "lib/BenchProgram.h"
#include "lib/MainWindowRun.h"
#include "lib/Measurements.h"
#include "timing/ui/TimerForm.h"

#include <QComboBox>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>
#include <sys/resource.h>

namespace {

constexpr int kEmployees = 100;
constexpr int kAlarmsEach = 1000;
// These calls run ahead of the samples and their times are dropped, so first-use costs stay out of
// the medians.
constexpr int kWarmUpRuns = 20;
constexpr int kIdleSeconds = 60;
// The clock stands at 8:30 AM; no alarm is at that minute unless made so.
const QTime kNow(8, 30);

// Every employee's alarms, interleaved as they would be added over the
// years: one of each employee in turn.
void fillAlarms(tempolog::Database &db)
{
    // One transaction holds all 100,100 inserts; a commit after each would make the filling far
    // slower.
    db.inTransaction([&db] {
        for (int e = 1; e <= kEmployees; ++e)
            db.write(QStringLiteral("INSERT INTO Employees (LastName, FirstName) VALUES (?, ?)"),
                { QStringLiteral("Staff%1").arg(e, 3, 10, QLatin1Char('0')),
                    QStringLiteral("Pat") });
        // section('/', -1) below cuts the stored path to its last part: "/home/pat/bell.wav" gives
        // "bell.wav", while "BeepBeep.wav", having no slash, stays whole.
        const QStringList sounds
            = { QStringLiteral("BeepBeep.wav"), QStringLiteral("/home/pat/bell.wav") };
        for (int n = 0; n < kAlarmsEach; ++n) {
            for (int e = 1; e <= kEmployees; ++e) {
                // The step of 7 shares no factor with the 1,440 minutes of a day, so one
                // employee's 1,000 alarms first land on different minutes: employee 1 gets 00:01,
                // 00:08, 00:15. Employee 6 at n = 72 would get 504 + 6 = 510, which is 8:30, and
                // the next lines move that alarm to 8:31.
                QTime time = QTime(0, 0).addSecs(60 * ((n * 7 + e) % 1440));
                if (time == kNow)
                    time = time.addSecs(60);
                db.write(
                    QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription, AlarmTime, "
                                   "AlarmSound, SoundName, Recurrence, WeekDay, MonthDay) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    { e, QStringLiteral("Reminder %1").arg(n),
                        time.toString(QStringLiteral("HH:mm")), sounds[n % 2],
                        sounds[n % 2].section(QLatin1Char('/'), -1), n % 4, n % 8, n % 32 });
            }
        }
    });
}

// User and system time of the whole process so far, in seconds: 1 s and 250,000 microseconds of
// user time with 500,000 microseconds of system time give 1.75. The caller takes the difference of
// two readings.
double processorSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Makes kWarmUpRuns + runs calls and keeps the times of the last ones: with runs at 500, 520
// checks give 500 times.
QVector<double> timeChecks(tempolog::AlarmSwitch &alarms, int runs)
{
    QVector<double> times;
    for (int run = 0; run < kWarmUpRuns + runs; ++run) {
        const double ms = bench::millisecondsOf([&] { alarms.checkAlarms(); });
        if (run >= kWarmUpRuns)
            times.append(ms);
    }
    return times;
}

QStringList row(const QString &what, const QVector<double> &times)
{
    const bench::Summary s = bench::summarize(times);
    return { what, QString::number(s.runs), bench::milliseconds(s.medianMs),
        bench::milliseconds(s.minMs) };
}

// The nothing-due checks and the idle minute have to come before the UPDATE, since both need a
// table in which no alarm matches the clock.
void measure(const bench::BenchCommandLine &options, QTextStream &out)
{
    // Declared before the program, so the directory outlives the window that works in it.
    QTemporaryDir data;
    {
        // db lives only in this block, so the filling connection is closed before the program
        // opens the same file.
        const auto db = tempolog::Database::create(tempolog::Database::filePathIn(data.path()));
        fillAlarms(*db);
    }
    bench::MainWindowRun program(data.path(), QDateTime(QDate(2026, 12, 18), kNow));
    tempolog::TimerForm &window = program.open();
    // Staff001, the first added.
    window.findChild<QComboBox *>(QStringLiteral("EmployeeList"))->setCurrentIndex(0);
    window.show();
    tempolog::AlarmSwitch &alarms = window.alarmSwitch();
    alarms.toggleAlarms();
    program.requireNoMessages();
    if (!program.context().state.alarmsOn)
        throw std::runtime_error("monitoring did not switch on");

    const QVector<double> nothingDue = timeChecks(alarms, options.runs);
    if (alarms.notice())
        throw std::runtime_error("an alarm was due");

    // Idle: the event loop with every timer running, nothing due.
    QEventLoop idle;
    QTimer::singleShot(kIdleSeconds * 1000, &idle, &QEventLoop::quit);
    const double before = processorSeconds();
    QElapsedTimer wall;
    wall.start();
    idle.exec();
    // Divided by the time measured, not by kIdleSeconds, as the quit may come late: 0.03 s of
    // processor time over 60 s is 0.0005, printed as 0.050 %.
    const double cpuShare = (processorSeconds() - before) / (double(wall.elapsed()) / 1000.0);
    program.requireNoMessages();

    // The employee's last alarm made due (every day, at this minute).
    const qint64 last
        = program.context()
              .db()
              .scalar(QStringLiteral("SELECT MAX(AlarmID) FROM ALARMS WHERE EmployeeID = 1"))
              .toLongLong();
    // The row is changed straight in the table while the window is open; the notice required below
    // shows that the checks picked the change up.
    program.context().db().write(
        QStringLiteral("UPDATE ALARMS SET AlarmTime = ?, Recurrence = 1 WHERE AlarmID = ?"),
        { kNow.toString(QStringLiteral("HH:mm")), last });
    const QVector<double> lastDue = timeChecks(alarms, options.runs);
    if (!alarms.notice())
        throw std::runtime_error("the due alarm was not notified");

    out << "\nAlarm check, " << kAlarmsEach << " alarms of one employee among "
        << kEmployees * kAlarmsEach << "\n\n";
    bench::printTable(out,
        { QStringLiteral("check"), QStringLiteral("runs"), QStringLiteral("median ms"),
            QStringLiteral("min ms") },
        { row(QStringLiteral("nothing due"), nothingDue),
            row(QStringLiteral("the last-added alarm due (notice shown)"), lastDue) });
    out << "\nIdle with monitoring on, nothing due, " << kIdleSeconds
        << " s: " << QString::number(cpuShare * 100.0, 'f', 3) << " % of one core\n";
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("The alarm check over 1,000 alarms of one employee among 100,000, and the "
                       "processor use of a minute's idle monitoring."),
        500, measure);
}
