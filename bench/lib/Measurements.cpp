/*
 * Condenses timings into a median and a minimum, prints results as a Markdown table, and reads the
 * process's peak memory from Linux's /proc. For the peak of a single step, resetPeakMegabytes must
 * run before it and peakMegabytes after it.
 */
#include "lib/Measurements.h"

#include <QFile>
#include <algorithm>

namespace bench {

Summary summarize(QVector<double> milliseconds)
{
    Summary s;
    s.runs = milliseconds.size();
    if (milliseconds.isEmpty())
        return s;
    // Sorts the function's own copy, so the caller's runs keep their order.
    std::sort(milliseconds.begin(), milliseconds.end());
    const qsizetype mid = milliseconds.size() / 2;
    // With an even count, the mean of the middle two: 1, 2, 4, 9 gives 3.
    s.medianMs = milliseconds.size() % 2 ? milliseconds[mid]
                                         : (milliseconds[mid - 1] + milliseconds[mid]) / 2;
    s.minMs = milliseconds.first();
    return s;
}

void printTable(QTextStream &out, const QStringList &header, const QList<QStringList> &rows)
{
    QVector<qsizetype> widths(header.size());
    for (qsizetype c = 0; c < header.size(); ++c) {
        widths[c] = header[c].size();
        // value() gives an empty cell where a row is shorter than the header.
        for (const QStringList &row : rows)
            widths[c] = std::max(widths[c], row.value(c).size());
    }
    auto line = [&](const QStringList &cells) {
        out << "| ";
        for (qsizetype c = 0; c < header.size(); ++c) {
            const QString cell = cells.value(c);
            out << (c == 0 ? cell.leftJustified(widths[c]) : cell.rightJustified(widths[c]));
            out << (c + 1 < header.size() ? " | " : " |");
        }
        out << '\n';
    };
    line(header);
    // Markdown's rule: the number columns aligned right.
    for (qsizetype c = 0; c < header.size(); ++c)
        out << '|' << QString(widths[c] + 1, QLatin1Char('-')) << (c == 0 ? '-' : ':');
    out << "|\n";
    for (const QStringList &row : rows)
        line(row);
    out.flush();
}

QString milliseconds(double value)
{
    return QString::number(value, 'f', 3);
}

double peakMegabytes()
{
    // VmHWM, unlike getrusage's maximum, starts again at resetPeakMegabytes().
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The figure is in kB: "VmHWM: 20480 kB" gives 20.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void resetPeakMegabytes()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 resets the peak to the current use; if the file cannot be opened, the old peak
    // stays.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace bench
