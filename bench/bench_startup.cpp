// From exec to the main window shown on an X server: Tempolog on databases of
// 0, 10,000 and 1,000,000 Times rows, side by side with a bare QMainWindow
// program, started the same way, and with that window holding a line edit
// (the fonts any window with text needs). Shown is the window's first paint; the
// time it was mapped is printed beside it, since a window can be mapped
// long before its program has drawn anything into it.
#include "lib/BenchProgram.h"
#include "lib/DatabaseCache.h"
#include "lib/Measurements.h"
#include "settings/SettingsStore.h"
#include "startup/XServer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kWarmUpRounds = 2;
constexpr int kShowTimeoutMs = 30000;
const QString kMainWindowTitle = QStringLiteral("Tempolog 96");
const QString kBareWindowTitle = QStringLiteral("Bare window");

// One program to start: what it is called in the table, the window that
// counts as shown, and for Tempolog a data directory and settings of its own.
struct Subject {
    QString name;
    QString program;
    QStringList arguments;
    QString title;
    std::unique_ptr<bench::DataDirectoryCopy> data;
    std::unique_ptr<QTemporaryDir> configHome;
    QVector<double> mappedMs = {}; // of the kept rounds
};

Subject bareWindow(const QString &name, const QStringList &arguments)
{
    return { name, QStringLiteral(BARE_WINDOW_PROGRAM), arguments, kBareWindowTitle, nullptr,
        nullptr };
}

Subject tempolog(qint64 timesRows, const QString &database)
{
    Subject subject { QStringLiteral("Tempolog, %L1 Times rows").arg(timesRows),
        QStringLiteral(TEMPOLOG_PROGRAM), {}, kMainWindowTitle,
        std::make_unique<bench::DataDirectoryCopy>(database), std::make_unique<QTemporaryDir>() };
    tempolog::SettingsStore settings(
        QDir(subject.configHome->path()).filePath(QStringLiteral("Tempolog/Tempolog.conf")));
    settings.createSettingsKey(tempolog::SettingsStore::kKeyPath);
    settings.write(QStringLiteral("DataDir"), subject.data->path());
    return subject;
}

// Starts the program, times it to its window, and ends it as a session's end would.
bench::XServer::Shown timedStart(bench::XServer &server, const Subject &subject)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("DISPLAY"), server.display());
    if (subject.configHome)
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), subject.configHome->path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (subject.data)
        process.setWorkingDirectory(subject.data->path());
    server.discardEvents();
    QElapsedTimer since;
    since.start();
    process.start(subject.program, subject.arguments);
    const bench::XServer::Shown shown = server.waitForWindow(subject.title, since, kShowTimeoutMs);
    ::kill(pid_t(process.processId()), SIGTERM);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        throw std::runtime_error(subject.name.toStdString() + " did not end on SIGTERM");
    }
    return shown;
}

void timeStarts(const bench::BenchCommandLine &options, QTextStream &out)
{
    bench::XServer server;
    std::vector<Subject> subjects;
    subjects.push_back(bareWindow(QStringLiteral("bare QMainWindow"), {}));
    subjects.push_back(bareWindow(
        QStringLiteral("bare QMainWindow, a line edit"), { QStringLiteral("--line-edit") }));
    for (const qint64 rows : { qint64(0), qint64(10'000), qint64(1'000'000) })
        subjects.push_back(tempolog(
            rows, bench::cachedDatabase(options.cacheDirectory, bench::benchDatabase(rows), out)));
    const QVector<QVector<double>> times = bench::timeRounds(
        subjects, kWarmUpRounds, options.runs, [&](Subject &subject, int round) {
            const bench::XServer::Shown shown = timedStart(server, subject);
            if (round >= kWarmUpRounds)
                subject.mappedMs.append(shown.mappedMs);
            return shown.paintedMs;
        });

    const bench::Summary bare = bench::summarize(times.first());
    QList<QStringList> table;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        const bench::Summary s = bench::summarize(times[qsizetype(i)]);
        const bench::Summary mapped = bench::summarize(subjects[i].mappedMs);
        table.append({ subjects[i].name, QString::number(s.runs),
            bench::milliseconds(mapped.medianMs), bench::milliseconds(s.medianMs),
            bench::milliseconds(s.minMs), QString::number(s.medianMs / bare.medianMs, 'f', 2),
            QString::number(s.minMs / bare.minMs, 'f', 2) });
    }
    out << "\nFrom exec to the main window shown (first painted) on " << server.display()
        << (server.hasWindowManager() ? " (with openbox)" : " (no window manager)") << "\n\n";
    bench::printTable(out,
        { QStringLiteral("program"), QStringLiteral("runs"), QStringLiteral("mapped, median ms"),
            QStringLiteral("painted, median ms"), QStringLiteral("painted, min ms"),
            QStringLiteral("median / bare"), QStringLiteral("min / bare") },
        table);
}

} // namespace

int main(int argc, char *argv[])
{
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("Times the program's start, from exec to its main window shown, beside a "
                       "bare Qt window."),
        20, timeStarts);
}
