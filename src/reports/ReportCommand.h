#pragma once

#include "common/Command.h"
#include "reports/HoursChart.h"
#include "reports/StyledReport.h"

#include <QStringList>
#include <functional>

class QIODevice;

namespace platform {
class Clock;
}

namespace tempolog {

class SettingsStore;

// What "tempolog report" needs from the program around it.
struct ReportCommandEnvironment {
    QIODevice &out; // standard output
    QIODevice &err; // standard error: one line per failure
    const platform::Clock &clock;
    const SettingsStore &settings; // read only: the data directory
    // Writes the styled report as a PDF file; throws AppError. (Page layout
    // needs the GUI library, which this core code does not link.)
    std::function<void(const QVector<StyledParagraph> &, const QString &filePath)> writePdf;
    // The picture of the hours as an SVG document (drawn by the GUI library).
    std::function<QByteArray(const HoursChart &)> drawSvg;
};

// Runs "tempolog report" with its arguments (those after "report"). Opens
// the database read-only and never writes it. Returns the exit status.
int runReportCommand(const QStringList &arguments, ReportCommandEnvironment &environment);

// Whether the arguments ask for a PDF file or an SVG picture, the outputs
// the GUI library draws (and so need a GUI application object).
bool reportNeedsDrawing(const QStringList &arguments);

// The text "tempolog --help" prints, and the one of "tempolog report --help";
// the usage lines a refused command line ends with.
QString programHelp();
QString programUsage();
QString reportCommandHelp();

} // namespace tempolog
