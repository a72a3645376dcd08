// The timing workflow on databases of 10,000 and 1,000,000 Times rows with 50
// employees: one Start/Stop pair (the Stop saves a row) and the employee
// selection cascade. Both must cost the same at both sizes.
#include "data/EmployeesTable.h"
#include "lib/BenchProgram.h"
#include "lib/DatabaseCache.h"
#include "lib/MainWindowRun.h"
#include "lib/Measurements.h"
#include "timing/ui/TimerForm.h"

#include <QComboBox>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kWarmUpRounds = 5;

qint64 highestTimesId(tempolog::AppContext &context)
{
    return context.db().scalar(QStringLiteral("SELECT MAX(ID) FROM Times")).toLongLong();
}

// One main window open on its own copy of a database, and what was timed on it.
struct Subject {
    qint64 timesRows = 0;
    std::unique_ptr<bench::DataDirectoryCopy> data;
    std::unique_ptr<bench::MainWindowRun> program;
    QVector<tempolog::EmployeeName> employees;
    qint64 idBefore = 0;
    int pairsDone = 0;

    tempolog::TimerForm &window() const { return program->window(); }
};

// Start, 25 minutes of work, Stop: the two clicks are timed, not the wait.
double startStopPair(Subject &subject)
{
    bench::MainWindowRun &program = *subject.program;
    program.clock.advanceSeconds(60);
    double ms = bench::millisecondsOf([&] { subject.window().startStop(); });
    program.clock.advanceSeconds(25 * 60);
    ms += bench::millisecondsOf([&] { subject.window().startStop(); });
    ++subject.pairsDone;
    return ms;
}

// The n-th choice of employee: each differs from the one before, and every
// employee comes in turn: 0, n/2, 1, n/2+1, ...
int alternatingEmployee(int choice, int employees)
{
    const int half = employees / 2;
    return choice / 2 % half + choice % 2 * half;
}

double employeeSelection(Subject &subject, int choice)
{
    auto *list = subject.window().findChild<QComboBox *>(QStringLiteral("EmployeeList"));
    int index = alternatingEmployee(choice, int(subject.employees.size()));
    if (index == list->currentIndex()) // the load's own choice would not run the cascade
        index = alternatingEmployee(choice + 1, int(subject.employees.size()));
    const double ms = bench::millisecondsOf([&] { list->setCurrentIndex(index); });
    if (subject.program->context().state.currentEmployeeId != subject.employees[index].id)
        throw std::runtime_error("the selection did not choose the employee");
    return ms;
}

Subject openSubject(qint64 rows, const QString &cacheDirectory, QTextStream &log)
{
    Subject s;
    s.timesRows = rows;
    s.data = std::make_unique<bench::DataDirectoryCopy>(
        bench::cachedDatabase(cacheDirectory, bench::benchDatabase(rows), log));
    s.program = std::make_unique<bench::MainWindowRun>(
        s.data->path(), bench::morningAfterGeneratedDays());
    s.program->open();
    s.program->requireNoMessages();
    s.employees = tempolog::EmployeesTable(s.program->context().db()).names();
    if (s.employees.size() < 2)
        throw std::runtime_error("alternating employees needs at least two");
    s.idBefore = highestTimesId(s.program->context());
    return s;
}

void requireEveryStopSaved(const Subject &s)
{
    s.program->requireNoMessages();
    if (s.window().isRunning() || highestTimesId(s.program->context()) - s.idBefore != s.pairsDone)
        throw std::runtime_error("a Stop did not save its row");
}

QStringList tableRow(const QString &operation, qint64 rows, const QVector<double> &times)
{
    const bench::Summary s = bench::summarize(times);
    return { operation, QString::number(rows), QString::number(s.runs),
        bench::milliseconds(s.medianMs), bench::milliseconds(s.minMs) };
}

void timeWorkflow(const bench::BenchCommandLine &options, QTextStream &out)
{
    std::vector<Subject> subjects;
    for (const qint64 rows : { qint64(10'000), qint64(1'000'000) })
        subjects.push_back(openSubject(rows, options.cacheDirectory, out));
    const QVector<QVector<double>> pairs = bench::timeRounds(
        subjects, kWarmUpRounds, options.runs, [](Subject &s, int) { return startStopPair(s); });
    const QVector<QVector<double>> selections
        = bench::timeRounds(subjects, kWarmUpRounds, options.runs, employeeSelection);
    QList<QStringList> table;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const Subject &s = subjects[i];
        requireEveryStopSaved(s);
        table.append(tableRow(QStringLiteral("Start/Stop pair"), s.timesRows, pairs[qsizetype(i)]));
        table.append(
            tableRow(QStringLiteral("Employee selection"), s.timesRows, selections[qsizetype(i)]));
    }
    out << "\nTiming workflow on the main window, 50 employees, 60 clients\n\n";
    bench::printTable(out,
        { QStringLiteral("operation"), QStringLiteral("Times rows"), QStringLiteral("runs"),
            QStringLiteral("median ms"), QStringLiteral("min ms") },
        table);
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("Times Start/Stop and the employee selection on databases of growing size."),
        300, timeWorkflow);
}
