#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QTextStream>
#include <QVector>
#include <iterator>

namespace bench {

// Wall time of one call, in milliseconds.
template <class Work> double millisecondsOf(Work &&work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Times `operation(subject, n)` (n counting every call on that subject from 0)
// round by round over the subjects, so that every subject meets the machine
// in the same state. The first `warmUpRounds` rounds are not kept. Returns
// the kept milliseconds of each subject, in the subjects' order.
template <class Subjects, class Operation>
QVector<QVector<double>> timeRounds(
    Subjects &subjects, int warmUpRounds, int runs, Operation operation)
{
    QVector<QVector<double>> times(qsizetype(std::size(subjects)));
    for (int round = 0; round < warmUpRounds + runs; ++round) {
        qsizetype i = 0;
        for (auto &subject : subjects) {
            const double ms = operation(subject, round);
            if (round >= warmUpRounds)
                times[i].append(ms);
            ++i;
        }
    }
    return times;
}

struct Summary {
    double medianMs = 0;
    double minMs = 0;
    int runs = 0;
};

Summary summarize(QVector<double> milliseconds);

// A plain-text table with right-aligned columns after the first.
void printTable(QTextStream &out, const QStringList &header, const QList<QStringList> &rows);

// The process's peak resident memory so far, in megabytes, or since the
// last resetPeakMegabytes().
double peakMegabytes();
void resetPeakMegabytes();

// The three decimals that show sub-millisecond operations.
QString milliseconds(double value);

} // namespace bench
