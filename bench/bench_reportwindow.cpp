// The report window with a screen reader listening: from the window's
// construction (the report built) until its styled report can be read, on
// an X server, with the accessibility bridge off, on with nobody listening,
// and on with a reader taking the bridge's events.
//
// Each window is opened in a program of its own (this one, started with
// --window), since the bridge is chosen once, at a program's start. The
// reader is this program too (--listen): it registers for the events a
// screen reader asks for and takes every one the bus delivers.
#include "app/ui/Resources.h"
#include "lib/BenchProgram.h"
#include "lib/DatabaseCache.h"
#include "lib/MainWindowRun.h"
#include "lib/Measurements.h"
#include "reports/ReportRequest.h"
#include "reports/ui/ReportForm.h"
#include "timing/ui/TimerForm.h"

#include <QAccessible>
#include <QApplication>
#include <QCommandLineParser>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextDocument>
#include <QTextEdit>
#include <QtCore/qtestsupport_core.h>
#include <cstdio>
#include <stdexcept>
#include <unistd.h>

namespace {

// Measures how long a report window takes to become readable in three accessibility settings. The
// one executable plays three parts, chosen in main: the benchmark, a window process that prints
// its figures, and a reader process that counts events. The benchmark starts a fresh window
// process per measurement, with a reader before it where the setting asks for one, and reads the
// results from their standard output. What the children print is therefore a protocol: a change to
// a printed line needs the matching change where runWindow, startReader or stopReader parses it.
constexpr qint64 kTableRows = 10'000;
constexpr int kWantedEntries = 4'900; // with the subtotals and the heading about 5,000 lines

// ---- The reader ---------------------------------------------------------

// The events a screen reader registers for, and the interfaces they come on.
const char *const kReaderEvents[] = { "object:", "window:", "focus:", "document:" };
// D-Bus matches signals by interface and member, so the reader subscribes to the interfaces here
// separately from the event names it gives the registry.
const char *const kEventInterfaces[] = { "org.a11y.atspi.Event.Object",
    "org.a11y.atspi.Event.Window", "org.a11y.atspi.Event.Focus", "org.a11y.atspi.Event.Document" };
// listen pairs these with each of the four interfaces, 64 subscriptions in total. A pair that no
// program emits just stays silent, so the list need not say which member belongs where.
const char *const kEventMembers[]
    = { "TextChanged", "ChildrenChanged", "PropertyChange", "StateChanged", "TextCaretMoved",
          "TextSelectionChanged", "VisibleDataChanged", "ActiveDescendantChanged", "BoundsChanged",
          "Activate", "Deactivate", "Create", "Destroy", "Focus", "LoadComplete", "Reload" };

// The environment variable wins; without it the session bus is asked for the address. An empty
// string means there is no accessibility bus, and timeReportWindow relies on that to stop before
// doing any work.
QString accessibilityBusAddress()
{
    const QString address = qEnvironmentVariable("ATSPI_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    QDBusInterface bus(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QDBusConnection::sessionBus());
    const QDBusReply<QString> reply = bus.call(QStringLiteral("GetAddress"));
    return reply.isValid() ? reply.value() : QString();
}

// Counts delivered signals. QDBusConnection::connect finds the slot by its name at run time, so
// the class needs Q_OBJECT and the signature must match the SLOT text in listen.
class Reader : public QObject {
    Q_OBJECT
public:
    qint64 events = 0;
public Q_SLOTS:
    void take(const QDBusMessage &) { ++events; }
};

// Listens until its standard input ends, then prints how many events it took.
int listen(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // A connection of its own under the name "reader", since the accessibility bus is not the
    // session bus that Qt connects to by default.
    QDBusConnection bus = QDBusConnection::connectToBus(accessibilityBusAddress(), "reader");
    if (!bus.isConnected()) {
        std::fputs("no accessibility bus\n", stderr);
        return 1;
    }
    Reader reader;
    // Subscribing comes before registering, so events that start to flow after the registration
    // already have a receiver. The empty service and path match any sender and any object.
    for (const char *interface : kEventInterfaces) {
        for (const char *member : kEventMembers)
            bus.connect(QString(), QString(), QString::fromLatin1(interface),
                QString::fromLatin1(member), &reader, SLOT(take(QDBusMessage)));
    }
    QDBusInterface registry(QStringLiteral("org.a11y.atspi.Registry"),
        QStringLiteral("/org/a11y/atspi/registry"), QStringLiteral("org.a11y.atspi.Registry"), bus);
    for (const char *event : kReaderEvents) {
        const QDBusMessage reply = registry.call(QStringLiteral("RegisterEvent"),
            QString::fromLatin1(event), QStringList(), QString()); // from every program
        // A refused registration ends the process before it says "listening", so startReader fails
        // with this message instead of measuring a reader that hears nothing.
        if (reply.type() == QDBusMessage::ErrorMessage) {
            std::fprintf(
                stderr, "the registry refused %s: %s\n", event, qPrintable(reply.errorMessage()));
            return 1;
        }
    }
    // The flush is needed because output to a pipe is buffered: without it startReader would wait
    // for a line that is still in this process.
    std::puts("listening");
    std::fflush(stdout);
    // The end of input is the signal to stop. stopReader closes the pipe, read returns 0 and the
    // event loop quits; bytes that do arrive are read and ignored.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    app.exec();
    // Printed only after the loop has ended, so the count is the one line that follows
    // "listening".
    std::printf("%lld\n", static_cast<long long>(reader.events));
    return 0;
}

// ---- One window ---------------------------------------------------------

// The first days, counted back from the last, that hold `entries` entries.
QDate firstDayHolding(const QString &databaseFile, int entries)
{
    QDate first;
    {
        // The inner block makes the query and the connection object go before removeDatabase is
        // called; Qt warns that the connection is still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "count");
        db.setDatabaseName(databaseFile);
        db.open();
        QSqlQuery days(QStringLiteral("SELECT DateToday, COUNT(*) FROM Times GROUP BY DateToday "
                                      "ORDER BY DateToday DESC"),
            db);
        int held = 0;
        // Whole days are added from the newest back until enough entries are held. With 2,000
        // entries a day and 4,900 wanted, the sums are 2,000, 4,000 and 6,000, so the third day
        // from the end is returned. A table with fewer entries gives its oldest day, an empty one
        // an invalid date.
        while (held < entries && days.next()) {
            first = days.value(0).toDate();
            held += days.value(1).toInt();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return first;
}

// The end is the last generated day, the same end firstDayHolding counts back from, so the range
// holds at least the wanted entries if the table has them.
tempolog::ReportRequest requestFrom(const QDate &first)
{
    tempolog::ReportRequest request;
    request.selection.start = QDateTime(first, QTime(0, 0));
    request.selection.end = QDateTime(bench::lastGeneratedDay(), QTime(23, 59, 59));
    return request;
}

// Milliseconds from the window's construction until its report is styled
// and every event that followed has been handled.
double openUntilReadable(
    bench::MainWindowRun &run, const tempolog::ReportRequest &request, qsizetype &lines)
{
    QElapsedTimer timer;
    // Started before the window is constructed, because the constructor builds the report and that
    // is part of the wait being measured.
    timer.start();
    tempolog::ReportForm window(run.context(), request);
    window.show();
    // This widget is visible until the styled report is ready, so its disappearance marks the end
    // of the styling. qWaitFor keeps handling events meanwhile, which the window needs to get
    // there; after 60 seconds the run fails.
    const auto *cover = window.findChild<QWidget *>(QStringLiteral("RichTextBox2"));
    if (!QTest::qWaitFor([cover] { return !cover->isVisible(); }, 60'000))
        throw std::runtime_error("the report was never styled");
    QCoreApplication::processEvents();
    // The clock is read before the lines are counted, so the count is not in the time. Nanoseconds
    // divided by 1e6 give milliseconds.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Each text block is a line of the report, which lets the table show that the settings were
    // compared on reports of equal length.
    lines = window.findChild<QTextEdit *>(QStringLiteral("RichTextBox1"))->document()->blockCount();
    run.requireNoMessages();
    return ms;
}

// Prints the bridge's state, the report's lines and one time per run.
int openWindows(int argc, char *argv[], const QString &dataDirectory, const QDate &first, int runs)
{
    QApplication app(argc, argv);
    tempolog::initResources();
    bench::MainWindowRun run(dataDirectory, bench::morningAfterGeneratedDays());
    run.open();
    // The bridge may become active a little after start, so it gets up to 3 seconds. With the
    // bridge off the whole wait passes, but before the first window and so outside the times.
    const bool bridge = QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000);
    std::printf("%s\n", bridge ? "bridge" : "no bridge");
    const tempolog::ReportRequest request = requestFrom(first);
    qsizetype lines = 0;
    // One round more than asked: with runs = 1 the window opens twice and only the second time is
    // printed, as "lines milliseconds".
    for (int i = 0; i <= runs; ++i) { // the first warms up
        const double ms = openUntilReadable(run, request, lines);
        if (i > 0)
            std::printf("%lld %.3f\n", static_cast<long long>(lines), ms);
    }
    return 0;
}

// ---- The benchmark ------------------------------------------------------

enum class Mode { NoBridge, BridgeAlone, ReaderListening };

struct Subject {
    Mode mode;
    QString label;
};

QProcessEnvironment environmentFor(Mode mode)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // main sets this variable to offscreen for the benchmark itself and children inherit it, so it
    // has to be taken out again for the window to open on the X server.
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // on the X server
    if (mode == Mode::NoBridge) {
        // Removed and not just left unset, since the session the benchmark runs in may have them
        // switched on.
        env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
        env.remove(QStringLiteral("QT_ACCESSIBILITY"));
    } else {
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("1"));
    }
    return env;
}

// Starts the reader; it is listening once it says so.
std::unique_ptr<QProcess> startReader()
{
    auto reader = std::make_unique<QProcess>();
    reader->start(QCoreApplication::applicationFilePath(), { QStringLiteral("--listen") });
    // Waits at most 10 seconds for the first output and accepts only the exact greeting. Reading
    // that line here also leaves the event count as the remaining output for stopReader.
    if (!reader->waitForReadyRead(10'000)
        || reader->readLine().trimmed() != QByteArrayLiteral("listening"))
        throw std::runtime_error(
            "the reader could not listen: " + reader->readAllStandardError().toStdString());
    return reader;
}

qint64 stopReader(QProcess &reader)
{
    // Closing the pipe tells the reader to quit. Its output is complete once it has finished, so
    // it is read only after the wait; text that is not a number would count as 0.
    reader.closeWriteChannel();
    reader.waitForFinished(10'000);
    return reader.readAll().trimmed().toLongLong();
}

struct WindowRun {
    double ms = 0;
    qsizetype lines = 0;
    qint64 events = 0;
};

WindowRun runWindow(const Subject &s, const QString &dataDirectory, const QDate &first)
{
    // Started before the window's process, so the reader is already registered when the bridge
    // comes up there.
    std::unique_ptr<QProcess> reader;
    if (s.mode == Mode::ReaderListening)
        reader = startReader();
    QProcess window;
    window.setProcessEnvironment(environmentFor(s.mode));
    window.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--window"), dataDirectory, QStringLiteral("--first"),
            first.toString(Qt::ISODate) });
    window.waitForFinished(120'000);
    // Exactly two lines are expected, the bridge's state and one figure line, because main asks
    // openWindows for a single recorded run.
    const QList<QByteArray> lines = window.readAllStandardOutput().trimmed().split('\n');
    if (window.exitCode() != 0 || lines.size() != 2)
        throw std::runtime_error(
            "the window's run failed: " + window.readAllStandardError().toStdString());
    // Checks that the setting took effect. A bridge that stayed off, or came on unasked, would
    // otherwise be timed under the wrong label.
    if ((lines[0] == "bridge") != (s.mode != Mode::NoBridge))
        throw std::runtime_error("the bridge was not as asked: " + lines[0].toStdString());
    // The line count comes first and the time second: "5012 340.125" gives 5012 lines and 340.125
    // ms.
    const QList<QByteArray> figures = lines[1].split(' ');
    WindowRun result { figures.value(1).toDouble(), figures.value(0).toLongLong(), 0 };
    if (reader)
        result.events = stopReader(*reader);
    return result;
}

void timeReportWindow(const bench::BenchCommandLine &options, QTextStream &out)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        throw std::runtime_error("an X server is needed (run under the atspi session script)");
    if (accessibilityBusAddress().isEmpty())
        throw std::runtime_error("no accessibility bus (run under the atspi session script)");
    const QString cached
        = bench::cachedDatabase(options.cacheDirectory, bench::benchDatabase(kTableRows), out);
    const bench::DataDirectoryCopy data(cached);
    // The day is found once in the cached file and passed to each window process, so the three
    // settings show the same report.
    const QDate first = firstDayHolding(cached, kWantedEntries);

    // The order is relied on below: the first entry is the baseline of the ratios and the third is
    // the one with a reader.
    std::vector<Subject> subjects { { Mode::NoBridge, QStringLiteral("bridge off") },
        { Mode::BridgeAlone, QStringLiteral("bridge on, nobody listening") },
        { Mode::ReaderListening, QStringLiteral("bridge on, a reader listening") } };
    QVector<qsizetype> lines(3);
    QVector<qint64> events(3);
    // No warm-up rounds are needed here, because each window process opens one unrecorded window
    // of its own first.
    const auto times = bench::timeRounds(subjects, 0, options.runs, [&](Subject &s, int) {
        const WindowRun r = runWindow(s, data.path(), first);
        // The position is worked out from the address, which holds because the step receives a
        // reference to the element inside subjects and not to a copy.
        const qsizetype i = qsizetype(&s - subjects.data());
        lines[i] = r.lines;
        events[i] += r.events;
        return r.ms;
    });
    QList<QStringList> table;
    // The median with the bridge off divides the others: 150 ms against 120 ms prints 1.25, and
    // the first row itself prints 1.00.
    const double alone = bench::summarize(times[0]).medianMs;
    for (qsizetype i = 0; i < qsizetype(subjects.size()); ++i) {
        const bench::Summary m = bench::summarize(times[i]);
        table << QStringList { subjects[size_t(i)].label, QString::number(lines[i]),
            QString::number(m.runs), bench::milliseconds(m.medianMs), bench::milliseconds(m.minMs),
            QString::number(m.medianMs / alone, 'f', 2) };
    }
    out << "\nThe report window, from " << first.toString(Qt::ISODate)
        << ": built, shown and styled until readable (" << options.runs << " runs)\n\n";
    bench::printTable(out,
        { QStringLiteral("accessibility"), QStringLiteral("lines"), QStringLiteral("runs"),
            QStringLiteral("median ms"), QStringLiteral("min ms"), QStringLiteral("/ off") },
        table);
    out << "\nEvents the reader took: " << events[2] / options.runs << " a window\n";
}

} // namespace

int main(int argc, char *argv[])
{
    // The child roles are handled before the benchmark is set up, as each creates its own
    // application object. For --window the directory follows at i + 1 and the date at i + 3; the
    // word between them is passed over unread, so the order runWindow writes them in is fixed.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--listen")
            return listen(argc, argv);
        if (arg == "--window" && i + 3 < argc)
            return bench::runReportingFailures([&] {
                const QString dir = QString::fromLocal8Bit(argv[i + 1]);
                const QDate first
                    = QDate::fromString(QString::fromLatin1(argv[i + 3]), Qt::ISODate);
                if (openWindows(argc, argv, dir, first, 1) != 0)
                    throw std::runtime_error("the window failed");
            });
    }
    // The windows are opened by the programs this one starts, on the X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return bench::runWindowBenchmark(argc, argv,
        QStringLiteral("The report window of about 5,000 lines, with and without a screen reader."),
        10, timeReportWindow);
}

#include "bench_reportwindow.moc"
