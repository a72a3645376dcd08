// The report window: styling, save and print.
#include "data/ReportRows.h"
#include "platform/ui/Window.h"
#include "reference/ClientsFixture.h"
#include "reports/ReportChecks.h"
#include "reports/ReportFixture.h"
#include "reports/ui/ReportForm.h"
#include "support/FullDisk.h"
#include "support/MessageChecks.h"
#include "support/Seed.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QBarSet>
#include <QChartView>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFragment>

// Drives the report window as a user would, with scripted dialogs in place of real ones, and
// checks the styled text, the saved files, the printed PDFs and the chart. All tests but two start
// from a ReportFixture, which fixes the clock, stores known entries, shows the window and waits
// until its cover is gone; the two about the database itself build on a bare TestEnvironment.
// Answers for the dialogs are queued before the action that opens them, since the window asks for
// them while the action runs. Afterwards the recorded calls show what was asked and in what order,
// and the files on disk show what was written.
Q_DECLARE_METATYPE(platform::Answer)
Q_DECLARE_METATYPE(testing::FakeDialogs::PrintAnswer)

using namespace tempolog;
using platform::Answer;
using testing::addEntry;

namespace {

// The window's clock and expectedReport() both use this moment, so whatever the report derives
// from the current time is the same on both sides and on any day the tests run.
const QDateTime kNow(QDate(2026, 12, 18), QTime(9, 0));

// The range runs to the last second of December 31, so entries on the last day belong to it. The
// fixture's entries fall between December 2 and 14, well inside.
ReportRequest december()
{
    ReportRequest r;
    r.selection.start = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    r.selection.end = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    return r;
}

// A report window over two clients' entries (and `moreEntries` of a third,
// one a day), shown and styled.
class ReportFixture {
public:
    // The order matters: clock and entries are in place before the window is shown, because the
    // window loads its rows on its own and would miss what is added later. When the constructor
    // has succeeded the text is loaded and styled, so tests can read it at once.
    explicit ReportFixture(int moreEntries = 0)
    {
        env.clock.set(kNow);
        // Several tests compare the current directory with the data directory after a save, to
        // show that saving does not move it; this sets the starting point.
        QDir::setCurrent(env.dataDirectory());
        Database &db = env.context().db();
        const QDate day(2026, 12, 14);
        // The hours are chosen for their rounding: 3.42 shows as 3.50 and 0.12 as 0.00 in the
        // report, the CSV and the chart, so a mix-up of exact and rounded hours is noticed. This
        // entry names no task; the helper's default appears later as "Ledger".
        addEntry(db, { "Acme", day, QTime(9, 5), QTime(12, 30), 3.42, "Audit #2" });
        addEntry(db, { "Baker", day, QTime(13, 0), QTime(13, 7), 0.12, "Taxes", "Forms" });
        // The minus binds before the remainder, so the offset runs 0, -1 ... -12 and then starts
        // again: i = 12 gives December 2, i = 13 December 14 once more. Starts move on a minute
        // each, so 120 entries begin between 8:00 and 9:59, ahead of the 16:00 end.
        for (int i = 0; i < moreEntries; ++i)
            addEntry(db,
                { "Carter", day.addDays(-i % 13), QTime(8, 0).addSecs(60 * i), QTime(16, 0), 1.0 });
        window = std::make_unique<ReportForm>(env.context(), december());
        window->show();
        testing::waitForActivation(*window, "report window");
        // Being active is not enough: RichTextBox2 lies over the report until the loading and
        // styling are done, so its disappearance is the sign that the text can be checked. The
        // limit is 20 seconds.
        QVERIFY(QTest::qWaitFor([this] { return !cover()->isVisible(); }, 20000));
    }

    QTextEdit *box() const
    {
        return window->findChild<QTextEdit *>(QStringLiteral("RichTextBox1"));
    }
    QTextEdit *cover() const
    {
        return window->findChild<QTextEdit *>(QStringLiteral("RichTextBox2"));
    }
    QString reportsFolder() const { return QDir(env.dataDirectory()).filePath("Reports"); }
    // Built afresh from the same request, time and rows as the window's report, so the tests
    // compare against the data and not against text copied from the window. The rows are read at
    // the time of the call.
    Report expectedReport()
    {
        return buildReport(december(), kNow, reportRows(env.context().db(), december().selection));
    }
    // The default printer: one that writes a PDF file, A4 its paper.
    void printTo(const QString &pdfPath)
    {
        // The path is captured by value because the window calls this function later, when
        // printing, after the argument is gone. Each call makes a new printer, so settings changed
        // in one print dialog do not carry over to the next.
        window->setPrinterSource([pdfPath] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdfPath);
            printer->setPageSize(QPageSize(QPageSize::A4));
            return printer;
        });
    }
    // Selects the line of the first entry.
    QString selectFirstEntry()
    {
        // Block numbers count from 0, so this is the seventh line of the report. A change to the
        // heading lines moves the entry and needs a new number here.
        const QTextBlock acme = box()->document()->findBlockByNumber(6);
        QTextCursor selection(acme);
        // KeepAnchor leaves the anchor at the start of the block while the position moves to its
        // end; without it the caret would move and nothing be selected. The selection stops short
        // of the line break, so it equals the returned text.
        selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        box()->setTextCursor(selection);
        return acme.text();
    }

    // Declared before the window, so it is destroyed after it: members go in reverse order, and
    // the window works on this environment's context to the end.
    testing::TestEnvironment env;
    std::unique_ptr<ReportForm> window;
};

// What the window says after a Save.
platform::MessageRequest savedAs(const QString &path)
{
    // The path follows a carriage return, not a newline, and is shown with the platform's
    // separators, while the tests build their paths with forward slashes.
    return { "The report has been saved as\r" + QDir::toNativeSeparators(path),
        QStringLiteral("Tempolog"), platform::Icon::Information, platform::Buttons::Ok,
        Answer::Ok };
}

QString family(platform::FontFace face)
{
    // Asks the same function for the family instead of naming a font, so the comparison holds
    // whatever family the machine supplies for the face. The size 10 has no part in the result.
    return platform::designFont(face, 10).family();
}

// A file that cannot be opened gives an empty array, the same as an empty file. Checks on the
// start of the contents then fail in the ordinary way when nothing was written.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The width of a PDF file's first page, in points (A4 595, Letter 612).
int pageWidthOf(const QByteArray &pdf)
{
    // Takes the first MediaBox whose origin is 0 0: "/MediaBox [0 0 612 792]" captures 612.
    // Latin-1 turns each byte into one character, so the binary parts of the PDF do not disturb
    // the search. A fraction is rounded to whole points, and no match gives 0, which no real page
    // has.
    const QRegularExpressionMatch box
        = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) "))
              .match(QString::fromLatin1(pdf));
    return box.hasMatch() ? qRound(box.captured(1).toDouble()) : 0;
}

// The user at the print dialog.
using PrintAnswer = testing::FakeDialogs::PrintAnswer;
// Returning true stands for pressing Print, false for cancelling. The printer is left as the
// window prepared it.
const PrintAnswer kPrintAsOffered = [](QPrinter &) { return true; };

// Also the pattern for other printer failures: printFailureOffersPdf() swaps the sentence "No
// printer is set up." for the reason it expects, so that sentence must stay here word for word.
const platform::MessageRequest kPrintFailedNoPrinter {
    "The report could not be printed.  Printer error. No printer is set up.\r"
    "Do you want to save it as a PDF file instead?",
    "Tempolog", platform::Icon::Exclamation, platform::Buttons::YesNo, Answer::Yes
};

} // namespace

// Qt Test finds the tests as private slots and runs them in the order declared here; a slot ending
// in _data fills the table for the test of the same name and is not a test itself. No state is
// kept between tests, as each one, and each row of a table, makes its own environment.
class TestReportForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowAndControls();
    void menus_data();
    void menus();
    void stylesReadBackLineByLine();
    void activationAgainChangesNothing();
    void readOnlyButSelectable();
    void loadFailureShownAndReportEmpty();
    void readsTheReportDatabaseWhenSet();
    void saveCreatesTheFolderOnceAndKeepsTheName();
    void saveAsEachType_data();
    void saveAsEachType();
    void reportsFolderBesideTheData();
    void saveCancelledWritesNothing();
    void saveReplacesAnExistingFile();
    void saveFailureReported_data();
    void saveFailureReported();
    void reportsFolderThatCannotBeMade();
    void printWholeReport();
    void printSelectionOnly();
    void printAsChosenInTheDialog_data();
    void printAsChosenInTheDialog();
    void chartPageShowsTheHours();
    void chartSaved_data();
    void chartSaved();
    void printFailureOffersPdf_data();
    void printFailureOffersPdf();
};

void TestReportForm::windowAndControls()
{
    ReportFixture f;
    const ReportForm &w = *f.window;
    QCOMPARE(w.objectName(), QStringLiteral("ReportForm"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Tempolog Report"));
    QVERIFY(w.isModal());
    QVERIFY(w.windowFlags() & Qt::WindowMaximizeButtonHint); // an ordinary resizable window
    for (int i = 0; i < 3; ++i) {
        // The three buttons are told apart by the number in their object name: 0 prints and 1
        // saves, as the later tests use them. They carry icons and no text, so a missing icon
        // would leave a blank button.
        const auto *button = w.findChild<QPushButton *>(QStringLiteral("SSCommand1_%1").arg(i));
        QVERIFY(button);
        QVERIFY(button->text().isEmpty());
        QVERIFY(!button->icon().isNull());
        // The button must end inside its parent, or its lower edge would be cut off.
        QVERIFY(button->geometry().bottom() < button->parentWidget()->height());
    }
    QVERIFY(w.findChild<QPushButton *>("SSCommand1_0")->hasFocus());
}

void TestReportForm::menus_data()
{
    // The helper declares the columns, so each row must follow its order: menu name, menu title,
    // item name, item text, shortcut.
    testing::menuItemColumns();
    const auto ctrl = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    QTest::newRow("save") << "FileMenu"
                          << "&File"
                          << "SaveMenuItem"
                          << "&Save" << ctrl(Qt::Key_S);
    QTest::newRow("print") << "FileMenu"
                           << "&File"
                           << "PrintMenuItem"
                           << "&Print" << ctrl(Qt::Key_P);
    QTest::newRow("close") << "FileMenu"
                           << "&File"
                           << "CloseMenuItem"
                           << "&Close" << ctrl(Qt::Key_F4);
    QTest::newRow("help") << "HelpMenu"
                          << "&Help"
                          << "HelpMenuItem"
                          << "&Help" << QKeySequence(Qt::Key_F1);
    // An empty key sequence means that the item has no shortcut.
    QTest::newRow("about") << "HelpMenu"
                           << "&Help"
                           << "AboutMenuItem"
                           << "&About Tempolog..." << QKeySequence();
}

void TestReportForm::menus()
{
    ReportFixture f;
    // Runs for each row; the two checks below it apply to single rows, picked by tag.
    testing::compareMenuItem(*f.window);
    // The tag is a plain C string, so one side is made a QByteArray: that compares the characters,
    // where two char pointers would compare addresses.
    if (QTest::currentDataTag() == QByteArray("help"))
        QCOMPARE(testing::helpPageShownBy(*f.window), QStringLiteral("report.html"));
    if (QTest::currentDataTag() == QByteArray("close")) {
        f.window->findChild<QAction *>("CloseMenuItem")->trigger();
        QVERIFY(!f.window->isVisible());
    }
}

void TestReportForm::stylesReadBackLineByLine()
{
    ReportFixture f;
    const Report report = f.expectedReport();
    const auto expected = testing::sampleStyles(report);
    const QTextDocument *document = f.box()->document();
    // The counts must agree before the loop, which uses the same index for the expected styles,
    // the report's lines and the document's blocks.
    QCOMPARE(document->blockCount(), expected.size());
    QTextBlock block = document->begin();
    for (qsizetype i = 0; i < expected.size(); ++i, block = block.next()) {
        QCOMPARE(block.text(), report.lines[i].text); // the markers are gone
        // Both sides are booleans, so this checks two things at once: the first line is centered,
        // and no other line is.
        QCOMPARE(block.blockFormat().alignment() == Qt::AlignHCenter, i == 0);
        QVector<QTextFragment> fragments;
        // A fragment is a run of text in one format. Neighbouring pieces with equal formats would
        // come back as one fragment, so the number of fragments also shows that the styles change
        // exactly where expected.
        for (auto it = block.begin(); !it.atEnd(); ++it)
            fragments.append(it.fragment());
        QCOMPARE(fragments.size(), expected[i].size());
        for (qsizetype j = 0; j < fragments.size(); ++j) {
            const QTextCharFormat format = fragments[j].charFormat();
            const testing::ExpectedPiece &want = expected[i][j];
            QCOMPARE(fragments[j].text(), want.text);
            QCOMPARE(format.font().family(),
                family(want.font == testing::kTimes ? platform::FontFace::Serif
                                                    : platform::FontFace::Monospace));
            QCOMPARE(format.font().pointSizeF(), want.points);
            QCOMPARE(format.font().bold(), want.bold);
            QCOMPARE(format.font().italic(), want.italic);
            QCOMPARE(format.foreground().color(), QColor::fromRgb(want.rgb));
        }
    }
    QVERIFY(document->toPlainText().contains(QStringLiteral("Audit #2")));
    // Styling must leave the caret at the top, so that the report opens at its title.
    QCOMPARE(f.box()->textCursor().position(), 0);
}

void TestReportForm::activationAgainChangesNothing()
{
    ReportFixture f;
    QTextCursor caret = f.box()->textCursor();
    // Any place away from 0 would do: a window that loaded or styled its text again would be
    // likely to lose the caret, and the HTML compared below would show changed formats.
    caret.setPosition(40);
    f.box()->setTextCursor(caret);
    const QString before = f.box()->document()->toHtml();
    QWidget other;
    other.show();
    other.activateWindow();
    // The other window must really have become active first; otherwise the report window never
    // loses activation and the second activation would test nothing.
    QVERIFY(QTest::qWaitFor([&other] { return other.isActiveWindow(); }));
    f.window->activateWindow();
    testing::waitForActivation(*f.window, "report window again");
    QCOMPARE(f.box()->textCursor().position(), 40);
    QCOMPARE(f.box()->document()->toHtml(), before);
}

void TestReportForm::readOnlyButSelectable()
{
    ReportFixture f;
    const QString text = f.box()->toPlainText();
    f.box()->setFocus();
    QTest::keyClicks(f.box(), QStringLiteral("xyz"));
    QTest::keyClick(f.box(), Qt::Key_Delete);
    QCOMPARE(f.box()->toPlainText(), text);
    // Shift+End selects from the caret to the end of the line. The caret is still at 0, so the
    // selection is the whole title line, which also shows that the keyboard can select in the
    // read-only text.
    QTest::keyClick(f.box(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(f.box()->textCursor().selectedText(), QStringLiteral("Tempolog 96"));
}

void TestReportForm::loadFailureShownAndReportEmpty()
{
    testing::TestEnvironment env;
    // Dropping the open database comes before removing its file, so that the window has to open it
    // again and finds nothing there.
    env.context().database.reset(); // the database could not be opened...
    QVERIFY(QFile::remove(env.databasePath())); // ...and is still missing
    // Queued before the window is shown, because the message comes from the loading that showing
    // the window sets off.
    env.dialogs.answer(Answer::Ok);
    ReportForm window(env.context(), december());
    window.show();
    testing::waitForActivation(window, "report window");
    // The message does not have to be there as soon as the window is active, so the test waits for
    // it before reading it.
    QVERIFY(QTest::qWaitFor([&env] { return !env.dialogs.messages().isEmpty(); }));
    testing::compareMessage(env.dialogs.lastMessage(),
        { "Error 3024 has ocurred.  The database file could not be found. '" + env.databasePath()
                + "'",
            "Tempolog", platform::Icon::None, platform::Buttons::Ok, Answer::Ok });
    QCOMPARE(env.dialogs.lastMessage().owner, &window);
    QCOMPARE(window.findChild<QTextEdit *>("RichTextBox1")->toPlainText(), QString());
}

// The rows come from "ReportDatabase" (a standby, say); the store itself,
// which the hours list reads and every write goes to, is left alone.
void TestReportForm::readsTheReportDatabaseWhenSet()
{
    // An empty string means that the server can be used; otherwise the text says why not and
    // becomes the reason for the skip.
    if (const QString why = testing::unavailable(testing::kPostgres); !why.isEmpty())
        QSKIP(qPrintable(why));
    testing::TestEnvironment env;
    env.clock.set(kNow);
    addEntry(env.context().db(), { "Acme", QDate(2026, 12, 14), QTime(9, 0), QTime(10, 0) });
    // The two databases hold one entry each under different client names, so the name in the
    // report tells which one was read. The setting is written before the window is made.
    const QString standby = testing::newServerDatabase(testing::kPostgres);
    addEntry(*Database::openServer(standby),
        { "Standby", QDate(2026, 12, 15), QTime(9, 0), QTime(11, 0), 2.0 });
    env.settings.write(QStringLiteral("ReportDatabase"), standby);
    ReportForm window(env.context(), december());
    window.show();
    testing::waitForActivation(window, "report window");
    const QString shown = window.findChild<QTextEdit *>("RichTextBox1")->toPlainText();
    QVERIFY2(shown.contains(QLatin1String("Standby")), qPrintable(shown));
    QVERIFY2(!shown.contains(QLatin1String("Acme")), qPrintable(shown));
    // The report's connection refuses writes while the main one still takes them, so the setting
    // must not turn the store itself read-only.
    QVERIFY(env.context().reportDb().readsOnly());
    QVERIFY(!env.context().db().readsOnly());
}

void TestReportForm::saveCreatesTheFolderOnceAndKeepsTheName()
{
    ReportFixture f;
    // Makes sure that the folder found after the save was created by it, and not by opening the
    // window.
    QVERIFY(!QFileInfo::exists(f.reportsFolder()));
    f.env.dialogs.answerText(QStringLiteral("june")); // the name the dialog gives back
    f.env.dialogs.answer(Answer::Ok);
    f.window->findChild<QPushButton *>("SSCommand1_1")->click();
    // The calls are kept in order, file dialog first and message box after it, so index 0 is the
    // Save dialog.
    const auto request = f.env.dialogs.calls().at(0);
    QCOMPARE(request.kind, testing::FakeDialogs::Kind::SaveFile);
    QCOMPARE(request.file.title, QStringLiteral("Save Report"));
    QCOMPARE(request.file.filter,
        QStringLiteral("Rich Text Format (*.rtf);;PDF (*.pdf);;CSV, one line per entry (*.csv)"));
    QCOMPARE(request.openedOnType, QStringLiteral("Rich Text Format (*.rtf)"));
    QCOMPARE(request.file.directory, f.reportsFolder());
    QCOMPARE(request.file.defaultName, QString());
    QCOMPARE(request.file.defaultSuffix, QStringLiteral("rtf")); // for a name typed without one
    // The name stays "june" with no suffix added: adding the default suffix is left to the dialog,
    // and the window writes to the name it is given. The contents are still RTF, the type the
    // dialog opened on.
    QCOMPARE(QDir(f.reportsFolder()).entryList(QDir::Files), QStringList({ "june" }));
    // The current path comes back with symbolic links resolved, so the expected one is made
    // canonical too; a linked temporary folder would otherwise fail the comparison.
    QCOMPARE(QDir::currentPath(), QDir(f.env.dataDirectory()).canonicalPath());
    testing::compareRtfWithReport(
        contentsOf(QDir(f.reportsFolder()).filePath("june")), f.expectedReport());
    // The window says where the file went (a bare name lands in the Reports folder).
    testing::compareMessage(
        f.env.dialogs.lastMessage(), savedAs(QDir(f.reportsFolder()).filePath("june")));
    QCOMPARE(f.env.dialogs.lastMessage().owner, f.window.get());
    // The second Save finds the folder.
    f.env.dialogs.answerText(QDir(f.reportsFolder()).filePath("july.rtf"));
    f.env.dialogs.answer(Answer::Ok);
    f.window->findChild<QAction *>("SaveMenuItem")->trigger();
    // The list is sorted by name, so "july.rtf" comes before "june". Both files are there, which
    // shows that the second save left the first alone.
    QCOMPARE(QDir(f.reportsFolder()).entryList(QDir::Files), QStringList({ "july.rtf", "june" }));
    testing::compareMessage(
        f.env.dialogs.lastMessage(), savedAs(QDir(f.reportsFolder()).filePath("july.rtf")));
    // An answer left over would mean that a dialog the test expected never opened.
    QVERIFY(f.env.dialogs.scriptUsedUp());
}

// Reports stay with the data when Tempolog starts elsewhere or the data location moves.
void TestReportForm::reportsFolderBesideTheData()
{
    ReportFixture f;
    const QTemporaryDir elsewhere;
    // The fixture has made the data directory the current one, so both the startup directory and
    // the current directory are moved away here. A Reports folder derived from either would turn
    // up in the wrong place.
    f.env.context().state.startupDirectory = elsewhere.path();
    QDir::setCurrent(elsewhere.path());
    f.env.dialogs.answerText(QStringLiteral("june.rtf"));
    f.env.dialogs.answer(Answer::Ok);
    f.window->saveReport();
    QCOMPARE(f.env.dialogs.calls().at(0).file.directory, f.reportsFolder());
    QVERIFY(QFileInfo::exists(QDir(f.reportsFolder()).filePath("june.rtf")));
    QVERIFY(!QFileInfo::exists(QDir(elsewhere.path()).filePath("Reports")));
    QCOMPARE(QDir::currentPath(), QDir(elsewhere.path()).canonicalPath());
}

void TestReportForm::saveAsEachType_data()
{
    // The rows together fix the rule: an extension that names a known type decides, in any letter
    // case, and the type chosen in the dialog counts only when the extension names none.
    QTest::addColumn<QString>("type"); // chosen in the dialog; empty: the one it opened on
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("written"); // rtf, pdf or csv
    const QString pdf = QStringLiteral("PDF (*.pdf)");
    const QString csv = QStringLiteral("CSV, one line per entry (*.csv)");
    QTest::newRow("RTF") << QString() << "june.rtf"
                         << "rtf";
    QTest::newRow("PDF") << pdf << "june.pdf"
                         << "pdf";
    QTest::newRow("CSV") << csv << "june.csv"
                         << "csv";
    // "txt" names none of the three types, so the chosen CSV is written and the name is kept.
    QTest::newRow("CSV under another extension") << csv << "june.txt"
                                                 << "csv";
    QTest::newRow("the extension names another type") << csv << "june.RTF"
                                                      << "rtf";
    QTest::newRow("a CSV name, the type left at RTF") << QString() << "june.csv"
                                                      << "csv";
}

// The chosen type is written, through the same whole-or-nothing file.
void TestReportForm::saveAsEachType()
{
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(QString, written);
    ReportFixture f;
    // Added after the window has loaded its report, so the name in the CSV rows below has to be
    // looked up when saving.
    testing::addEmployee(f.env.context().db(), "Lee", "Ann"); // the entries' employee
    if (!type.isEmpty())
        f.env.dialogs.answerType(type);
    const QString path = QDir(f.reportsFolder()).filePath(name);
    f.env.dialogs.answerText(path);
    f.env.dialogs.answer(Answer::Ok);
    f.window->saveReport();
    QVERIFY(f.env.dialogs.scriptUsedUp());
    testing::compareMessage(f.env.dialogs.lastMessage(), savedAs(path));
    // One file under exactly the given name: no extension was added and no temporary file was left
    // in the folder.
    QCOMPARE(QDir(f.reportsFolder()).entryList(QDir::Files), QStringList { name });
    const QByteArray file = contentsOf(path);
    // RTF is compared in full with the report, while a PDF is checked at both ends, as a file cut
    // short would lack the closing marker. The CSV is compared byte for byte: lines end in CR LF,
    // the name is quoted because it holds a comma, and 3.42 stands beside its rounded 3.50.
    if (written == QLatin1String("rtf"))
        testing::compareRtfWithReport(file, f.expectedReport());
    else if (written == QLatin1String("pdf"))
        QVERIFY(file.startsWith("%PDF") && file.trimmed().endsWith("%%EOF"));
    else
        QCOMPARE(file,
            QByteArray("Client,Project,Task,Date,Start,End,Hours,RoundedHours,Employee,Billable\r\n"
                       "Acme,Audit #2,Ledger,2026-12-14,09:05,12:30,3.42,3.50,\"Lee, Ann\",Yes\r\n"
                       "Baker,Taxes,Forms,2026-12-14,13:00,13:07,0.12,0.00,\"Lee, Ann\",Yes\r\n"));
}

void TestReportForm::saveCancelledWritesNothing()
{
    ReportFixture f;
    // No value stands for a cancelled dialog, as opposed to an empty name.
    f.env.dialogs.answerText(std::nullopt);
    f.window->saveReport();
    // The list is empty whether or not the folder was made before the dialog opened, so this
    // checks files alone.
    QCOMPARE(QDir(f.reportsFolder()).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir::currentPath(), QDir(f.env.dataDirectory()).canonicalPath());
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestReportForm::saveReplacesAnExistingFile()
{
    ReportFixture f;
    QDir().mkpath(f.reportsFolder());
    const QString path = QDir(f.reportsFolder()).filePath("june.rtf");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The old file is large so that writing over its start without cutting off the rest would
    // leave a tail of x's behind the report and fail the comparison.
    old.write(QByteArray(100000, 'x'));
    old.close();
    f.env.dialogs.answerText(path);
    f.env.dialogs.answer(Answer::Ok);
    f.window->saveReport();
    testing::compareRtfWithReport(contentsOf(path), f.expectedReport());
    testing::compareMessage(f.env.dialogs.lastMessage(), savedAs(path));
}

void TestReportForm::saveFailureReported_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("reason");
    // The reasons are the system's own error texts, which the window adds to its message.
    QTest::newRow("a missing folder") << false << "No such file or directory";
    QTest::newRow("a full disk, over an older report") << true << "No space left on device";
}

// Told, and an older report of the name stays as it was.
void TestReportForm::saveFailureReported()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, reason);
    ReportFixture f;
    const testing::FullDisk disk;
    // Saving makes the Reports folder but not a "missing" folder inside it, so the file cannot be
    // created there.
    QString path = QDir(f.reportsFolder()).filePath("missing/june.rtf");
    const QByteArray older = "the May report";
    if (fullDisk) {
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs as the full disk needs root");
        path = disk.filePath("june.rtf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(older);
        // Closed before the disk is filled, so the older report is completely written while there
        // is still room.
        file.close();
        disk.fill();
    }
    f.env.dialogs.answerText(path);
    f.env.dialogs.answer(Answer::Ok);
    f.window->saveReport();
    const platform::MessageRequest shown = f.env.dialogs.lastMessage();
    QCOMPARE(shown.text, "The file could not be written. '" + path + "': " + reason);
    // The new report has failed for lack of space, yet the older one is intact: the file of that
    // name may be replaced only once the new contents are complete.
    if (fullDisk)
        QCOMPARE(contentsOf(path), older);
    QCOMPARE(shown.title, QStringLiteral("Tempolog"));
    QCOMPARE(shown.icon, platform::Icon::None);
    QCOMPARE(shown.buttons, platform::Buttons::Ok);
    QCOMPARE(QDir::currentPath(), QDir(f.env.dataDirectory()).canonicalPath());
}

void TestReportForm::reportsFolderThatCannotBeMade()
{
    ReportFixture f;
    // Opening for writing creates an empty file of the folder's name, so a folder can no longer be
    // made there.
    QFile blocker(f.reportsFolder()); // a file where the folder belongs
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.env.dialogs.answer(Answer::Ok);
    f.window->saveReport();
    testing::compareMessage(f.env.dialogs.lastMessage(),
        { "The file could not be written. The folder '" + f.reportsFolder()
                + "' could not be created.",
            "Tempolog", platform::Icon::None, platform::Buttons::Ok, Answer::Ok });
    QCOMPARE(f.env.dialogs.calls().size(), 1); // no Save dialog
    QCOMPARE(QDir::currentPath(), QDir(f.env.dataDirectory()).canonicalPath());
}

void TestReportForm::printWholeReport()
{
    ReportFixture f;
    const QString pdf = QDir(f.env.dataDirectory()).filePath("printed.pdf");
    f.printTo(pdf);
    f.env.dialogs.answerPrint(kPrintAsOffered);
    f.window->findChild<QPushButton *>("SSCommand1_0")->click();
    // The print dialog is the last call because a successful print shows no message after it.
    const platform::PrintRequest shown = f.env.dialogs.calls().last().print;
    QCOMPARE(shown.title, QStringLiteral("Print Report"));
    QVERIFY(!shown.hasSelection);
    QCOMPARE(shown.owner, f.window.get());
    QVERIFY(contentsOf(pdf).startsWith("%PDF"));
    QCOMPARE(pageWidthOf(contentsOf(pdf)), 595); // the printer's own paper
    QVERIFY(f.env.dialogs.messages().isEmpty());
    // Empty text is taken to mean that the tool is not there, so the test is skipped instead of
    // failed. The checks above have run by then and need no tool.
    const QString text = testing::pdfText(pdf);
    if (text.isEmpty())
        QSKIP("pdftotext is not installed: the printed text is not read back");
    const QString words = text.simplified(); // the PDF keeps no exact blanks
    QVERIFY2(words.startsWith("Tempolog 96 ___"), qPrintable(text));
    // The entry's 3.42 hours appear as 3.50, and the client's total is the same, as it has no
    // other entry. Baker's 0.12 counts as 0.00, which is why the total below is 3.50 too.
    QVERIFY(words.contains("Acme Audit #2 Ledger 12/14/26 9:05a 12:30p 3.50 Acme: 3.50"));
    QVERIFY(words.contains("Baker: 0.00 Total: 3.50"));
}

void TestReportForm::printSelectionOnly()
{
    ReportFixture f;
    const QString selected = f.selectFirstEntry();
    const QString pdf = QDir(f.env.dataDirectory()).filePath("selection.pdf");
    f.printTo(pdf);
    // The answer runs inside the window's print and must return a bool, so it cannot use QVERIFY,
    // which returns nothing on failure. It notes what it saw, and the test checks that afterwards.
    bool offeredSelected = false;
    f.env.dialogs.answerPrint([&offeredSelected](QPrinter &printer) {
        offeredSelected = printer.printRange() == QPrinter::Selection;
        return true;
    });
    f.window->findChild<QAction *>("PrintMenuItem")->trigger();
    QVERIFY(f.env.dialogs.calls().last().print.hasSelection);
    QVERIFY(offeredSelected);
    QVERIFY(contentsOf(pdf).startsWith("%PDF"));
    const QString text = testing::pdfText(pdf);
    if (text.isEmpty())
        QSKIP("pdftotext is not installed: the printed text is not read back");
    // The whole printed text is compared, so a title or any other line printed along with the
    // selection would fail.
    QCOMPARE(text.trimmed().simplified(), selected.simplified());
}

void TestReportForm::printAsChosenInTheDialog_data()
{
    QTest::addColumn<int>("moreEntries");
    QTest::addColumn<bool>("select");
    // A function can be a column because its type is declared to Qt's meta-type system at the top;
    // Answer is declared there for the same reason.
    QTest::addColumn<PrintAnswer>("answer");
    QTest::addColumn<int>("pages"); // 0: nothing printed
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<bool>("startsWithTitle");
    QTest::newRow("cancelled") << 0 << false << PrintAnswer([](QPrinter &) { return false; }) << 0
                               << 0 << false;
    QTest::newRow("the whole report over a selection")
        << 0 << true << PrintAnswer([](QPrinter &printer) {
               // With text selected the dialog opens on the selection; this stands for a user who
               // switches back to the whole report, so the title must be printed.
               printer.setPrintRange(QPrinter::AllPages);
               return true;
           })
        << 1 << 595 << true;
    QTest::newRow("Letter paper") << 0 << false << PrintAnswer([](QPrinter &printer) {
        printer.setPageSize(QPageSize(QPageSize::Letter));
        return true;
    }) << 1 << 612 << true;
    // The copies go into the same PDF file: a report of one page printed twice gives 2 pages.
    QTest::newRow("two copies") << 0 << false << PrintAnswer([](QPrinter &printer) {
        printer.setCopyCount(2);
        return true;
    }) << 2 << 595 << true;
    // 120 more entries make the report longer than one page. With the range 2 to 2 a single page
    // is printed, and it does not begin with the title.
    QTest::newRow("the second page alone") << 120 << false << PrintAnswer([](QPrinter &printer) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        return true;
    }) << 1 << 595 << false;
}

void TestReportForm::printAsChosenInTheDialog()
{
    QFETCH(int, moreEntries);
    QFETCH(bool, select);
    QFETCH(PrintAnswer, answer);
    QFETCH(int, pages);
    QFETCH(int, pageWidth);
    QFETCH(bool, startsWithTitle);
    ReportFixture f(moreEntries);
    if (select)
        f.selectFirstEntry();
    const QString pdf = QDir(f.env.dataDirectory()).filePath("chosen.pdf");
    f.printTo(pdf);
    f.env.dialogs.answerPrint(answer);
    f.window->printReport();
    // Cancelling is not a failure: the row that cancels must end with no message, just like the
    // rows that print.
    QVERIFY(f.env.dialogs.messages().isEmpty());
    QVERIFY(f.env.dialogs.scriptUsedUp());
    // For the cancelled row the file must not even exist; an empty file would mean that the
    // printer had been started.
    QCOMPARE(QFileInfo::exists(pdf), pages > 0);
    if (pages == 0)
        return;
    const QByteArray printed = contentsOf(pdf);
    QCOMPARE(testing::pdfPages(printed), pages);
    QCOMPARE(pageWidthOf(printed), pageWidth);
    const QString text = testing::pdfText(pdf);
    if (text.isEmpty())
        QSKIP("pdftotext is not installed: the printed text is not read back");
    QCOMPARE(text.simplified().startsWith(QStringLiteral("Tempolog 96 ___")), startsWithTitle);
}

void TestReportForm::printFailureOffersPdf_data()
{
    QTest::addColumn<bool>("printerSetUp");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no printer, saved as PDF") << false << Answer::Yes << "No printer is set up.";
    QTest::newRow("no printer, declined") << false << Answer::No << "No printer is set up.";
    QTest::newRow("the printer fails")
        << true << Answer::Yes << "The printer could not start the document.";
}

void TestReportForm::printFailureOffersPdf()
{
    QFETCH(bool, printerSetUp);
    QFETCH(Answer, answer);
    QFETCH(QString, reason);
    ReportFixture f;
    // A printer writing into a folder that does not exist gets as far as the dialog and then
    // cannot start, so a print answer is queued. With no printer the source returns null and no
    // print answer is queued: the window has to report the failure without opening the dialog.
    if (printerSetUp) {
        f.printTo(QDir(f.env.dataDirectory()).filePath("no/such/folder/out.pdf"));
        f.env.dialogs.answerPrint(kPrintAsOffered);
    } else
        f.window->setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    // The answers follow the order of the questions: first the offer to save as PDF, then, if
    // accepted, the file name and the message that says where the file went. Declining ends after
    // the first.
    f.env.dialogs.answer(answer);
    const QString pdf = QDir(f.env.dataDirectory()).filePath("instead.pdf");
    if (answer == Answer::Yes) {
        f.env.dialogs.answerText(pdf);
        f.env.dialogs.answer(Answer::Ok);
    }
    f.window->printReport();
    platform::MessageRequest expected = kPrintFailedNoPrinter;
    expected.text.replace("No printer is set up.", reason);
    testing::compareMessage(f.env.dialogs.messages().at(0), expected);
    // Two messages when the offer is accepted, the failure and the saved path; just the failure
    // when it is declined.
    QCOMPARE(f.env.dialogs.messages().size(), answer == Answer::Yes ? 2 : 1);
    if (answer == Answer::Yes)
        testing::compareMessage(f.env.dialogs.lastMessage(), savedAs(pdf));
    QVERIFY(f.env.dialogs.scriptUsedUp());
    QCOMPARE(QFileInfo::exists(pdf), answer == Answer::Yes);
    if (answer == Answer::Yes) {
        // The file dialog comes before the box that says where the file went.
        const auto request = f.env.dialogs.calls().at(f.env.dialogs.calls().size() - 2).file;
        QCOMPARE(request.title, QStringLiteral("Save Report as PDF"));
        QCOMPARE(request.filter, QStringLiteral("PDF (*.pdf)"));
        QCOMPARE(request.defaultSuffix, QStringLiteral("pdf"));
        QVERIFY(contentsOf(pdf).startsWith("%PDF"));
    }
}

// The report's own page keeps its designed size beside the Chart page, whose
// picture is drawn when the page is first shown.
void TestReportForm::chartPageShowsTheHours()
{
    ReportFixture f;
    QCOMPARE(f.window->findChild<QWidget *>("Surface")->size(), platform::twipsSize(8880, 5955));
    auto *pages = f.window->findChild<QTabWidget *>("ReportPages");
    QCOMPARE(pages->tabText(0), QStringLiteral("&Report"));
    QCOMPARE(pages->tabText(1), QStringLiteral("&Chart"));
    QCOMPARE(pages->currentIndex(), 0);
    auto *view = f.window->findChild<QChartView *>("ChartView");
    // Hidden at first because its page is not the current one; the change of page below is what
    // brings it up.
    QVERIFY(!view->isVisible());
    pages->setCurrentIndex(1);
    QVERIFY(view->isVisible());
    QVERIFY(f.window->findChild<QPushButton *>("ChartSaveButton")->isVisible());
    QCOMPARE(view->chart()->title(),
        QStringLiteral("Task Hours: December 1 to December 31, 2026 (hours per day), total 3.50"));
    const auto *bars = qobject_cast<QStackedBarSeries *>(view->chart()->series().at(0));
    QVERIFY(bars);
    // One set of bars for each client, stacked. Baker has its own set although its hours round to
    // 0.00.
    QCOMPARE(bars->count(), 2);
    QCOMPARE(bars->barSets().at(0)->label(), QStringLiteral("Acme&nbsp;&nbsp;3.50"));
    QCOMPARE(bars->barSets().at(1)->label(), QStringLiteral("Baker&nbsp;&nbsp;0.00"));
    // One value for each day of the range, with or without entries. Positions count from 0, so
    // December 14 is at 13, and its value is the rounded 3.5 and not 3.42.
    QCOMPARE(bars->barSets().at(0)->count(), 31);
    QCOMPARE(bars->barSets().at(0)->at(13), 3.5); // December 14
    // Compares the chart object itself: drawing again on the second visit would put another chart
    // in the view.
    const QChart *shown = view->chart();
    pages->setCurrentIndex(0);
    pages->setCurrentIndex(1);
    QCOMPARE(view->chart(), shown); // drawn once
}

void TestReportForm::chartSaved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    // The escape ends at the P, which is no hexadecimal digit, so this is the byte 0x89 followed
    // by PNG, the start of a PNG file.
    QTest::newRow("PNG") << "june.png" << QByteArray("\x89PNG");
    QTest::newRow("SVG") << "june.svg" << QByteArray("<?xml");
    QTest::newRow("SVG in capitals") << "JUNE.SVG" << QByteArray("<?xml");
    // Without an extension the picture is a PNG, and the file keeps the bare name.
    QTest::newRow("another name: PNG") << "june" << QByteArray("\x89PNG");
}

// Into the Reports folder, as the report is saved; the name tells the kind.
void TestReportForm::chartSaved()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    ReportFixture f;
    auto *pages = f.window->findChild<QTabWidget *>("ReportPages");
    // The picture is drawn when its page is first shown, so the page is opened before the button
    // on it is clicked.
    pages->setCurrentIndex(1);
    f.env.dialogs.answerText(name);
    f.env.dialogs.answer(Answer::Ok);
    f.window->findChild<QPushButton *>("ChartSaveButton")->click();
    const auto request = f.env.dialogs.calls().at(0);
    QCOMPARE(request.kind, testing::FakeDialogs::Kind::SaveFile);
    QCOMPARE(request.file.title, QStringLiteral("Save Chart"));
    QCOMPARE(request.file.filter, QStringLiteral("PNG image (*.png);;SVG image (*.svg)"));
    QCOMPARE(request.file.directory, f.reportsFolder());
    QCOMPARE(request.file.defaultSuffix, QStringLiteral("png"));
    // The dialog gave back a bare name, so the file is looked for in the Reports folder and not in
    // the current directory.
    const QString path = QDir(f.reportsFolder()).filePath(name);
    QVERIFY(contentsOf(path).startsWith(start));
    testing::compareMessage(f.env.dialogs.lastMessage(),
        { "The chart has been saved as\r" + QDir::toNativeSeparators(path),
            QStringLiteral("Tempolog"), platform::Icon::Information, platform::Buttons::Ok,
            Answer::Ok });
    QCOMPARE(f.env.dialogs.lastMessage().owner, f.window.get());
    QCOMPARE(QDir::currentPath(), QDir(f.env.dataDirectory()).canonicalPath());
    QVERIFY(f.env.dialogs.scriptUsedUp());
}

// Supplies main() with the application object that the windows need. The moc file is included
// after it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestReportForm)
#include "tst_reportform.moc"
