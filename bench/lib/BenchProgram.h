#pragma once

#include "lib/DatabaseGenerator.h"

#include <QDateTime>
#include <QString>
#include <functional>

class QTextStream;

namespace bench {

// What every timing benchmark takes on its command line.
struct BenchCommandLine {
    int runs = 0;
    QString cacheDirectory;
};

// The frame of a benchmark on the program's windows: an offscreen
// application (unless the caller chose a platform), the command line
// (--runs, --cache-dir), then `benchmark` with stdout; returns the exit status.
int runWindowBenchmark(int argc, char *argv[], const QString &description, int defaultRuns,
    const std::function<void(const BenchCommandLine &, QTextStream &)> &benchmark);

// The databases the benchmarks time: 50 employees, 60 clients, seed 1.
GeneratorOptions benchDatabase(qint64 timesRows);

// A working morning after every generated entry, so new entries are the latest.
QDateTime morningAfterGeneratedDays();

// Runs the benchmark; a failure is printed on stderr and gives exit status 1.
int runReportingFailures(const std::function<void()> &benchmark);

} // namespace bench
