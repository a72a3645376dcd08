// The report window: styling, save and print.
#include "data/ReportRows.h"
#include "platform/ui/Window.h"
#include "reference/ClientsFixture.h"
#include "reports/ReportChecks.h"
#include "reports/ReportFixture.h"
#include "reports/ui/ReportForm.h"
#include "support/MessageChecks.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFragment>

Q_DECLARE_METATYPE(platform::Answer)

using namespace tempolog;
using platform::Answer;
using testing::addEntry;

namespace {

const QDateTime kNow(QDate(2026, 12, 18), QTime(9, 0));

ReportRequest december()
{
    ReportRequest r;
    r.selection.start = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    r.selection.end = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    return r;
}

// A report window over two clients' entries, shown and styled.
class ReportFixture {
public:
    ReportFixture()
    {
        env.clock.set(kNow);
        QDir::setCurrent(env.dataDirectory());
        const Database &db = env.context().db();
        const QDate day(2026, 12, 14);
        addEntry(db, { "Acme", day, QTime(9, 5), QTime(12, 30), 3.42, "Audit #2" });
        addEntry(db, { "Baker", day, QTime(13, 0), QTime(13, 7), 0.12, "Taxes", "Forms" });
        window = std::make_unique<ReportForm>(env.context(), december());
        window->show();
        testing::waitForActivation(*window, "report window");
        QVERIFY(QTest::qWaitFor([this] { return !cover()->isVisible(); }));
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
    Report expectedReport()
    {
        return buildReport(december(), kNow, reportRows(env.context().db(), december().selection));
    }
    void printTo(const QString &pdfPath)
    {
        window->setPrinterSource([pdfPath] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdfPath);
            return printer;
        });
    }

    testing::TestEnvironment env;
    std::unique_ptr<ReportForm> window;
};

QString family(platform::FontFace face)
{
    return platform::designFont(face, 10).family();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const platform::MessageRequest kPrintFailedNoPrinter {
    "The report could not be printed.  Printer error. No printer is set up.\r"
    "Do you want to save it as a PDF file instead?",
    "Tempolog", platform::Icon::Exclamation, platform::Buttons::YesNo, Answer::Yes
};

} // namespace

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
    void saveCancelledWritesNothing();
    void saveReplacesAnExistingFile();
    void saveFailureReported();
    void reportsFolderThatCannotBeMade();
    void printWholeReport();
    void printSelectionOnly();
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
    QCOMPARE(w.findChild<QWidget *>("Surface")->size(), platform::twipsSize(8880, 5955));
    QCOMPARE(f.box()->geometry(), platform::twipsRect(0, 240, 8864, 4695));
    for (int i = 0; i < 3; ++i) {
        const auto *button = w.findChild<QPushButton *>(QStringLiteral("SSCommand1_%1").arg(i));
        QVERIFY(button);
        QVERIFY(button->text().isEmpty());
        QVERIFY(!button->icon().isNull());
        QVERIFY(button->geometry().bottom() < button->parentWidget()->height());
    }
    QVERIFY(w.findChild<QPushButton *>("SSCommand1_0")->hasFocus());
}

void TestReportForm::menus_data()
{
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
    QTest::newRow("about") << "HelpMenu"
                           << "&Help"
                           << "AboutMenuItem"
                           << "&About Tempolog..." << QKeySequence();
}

void TestReportForm::menus()
{
    ReportFixture f;
    testing::compareMenuItem(*f.window);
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
    QCOMPARE(document->blockCount(), expected.size());
    QTextBlock block = document->begin();
    for (qsizetype i = 0; i < expected.size(); ++i, block = block.next()) {
        QCOMPARE(block.text(), report.lines[i].text); // the markers are gone
        QCOMPARE(block.blockFormat().alignment() == Qt::AlignHCenter, i == 0);
        QVector<QTextFragment> fragments;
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
    QCOMPARE(f.box()->textCursor().position(), 0);
}

void TestReportForm::activationAgainChangesNothing()
{
    ReportFixture f;
    QTextCursor caret = f.box()->textCursor();
    caret.setPosition(40);
    f.box()->setTextCursor(caret);
    const QString before = f.box()->document()->toHtml();
    QWidget other;
    other.show();
    other.activateWindow();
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
    QTest::keyClick(f.box(), Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(f.box()->textCursor().selectedText(), QStringLiteral("Tempolog 96"));
}

void TestReportForm::loadFailureShownAndReportEmpty()
{
    testing::TestEnvironment env;
    env.context().database.reset(); // the database could not be opened...
    QVERIFY(QFile::remove(env.databasePath())); // ...and is still missing
    env.dialogs.answer(Answer::Ok);
    ReportForm window(env.context(), december());
    window.show();
    testing::waitForActivation(window, "report window");
    QVERIFY(QTest::qWaitFor([&env] { return !env.dialogs.messages().isEmpty(); }));
    testing::compareMessage(env.dialogs.lastMessage(),
        { "Error 3024 has occurred.  The database file could not be found. '" + env.databasePath()
                + "'",
            "Tempolog", platform::Icon::None, platform::Buttons::Ok, Answer::Ok });
    QCOMPARE(env.dialogs.lastMessage().owner, &window);
    QCOMPARE(window.findChild<QTextEdit *>("RichTextBox1")->toPlainText(), QString());
}

// The rows come from "ReportDatabase" (a standby, say); the store itself,
// which the hours list reads and every write goes to, is left alone.
void TestReportForm::readsTheReportDatabaseWhenSet()
{
    if (const QString why = testing::unavailable(testing::kPostgres); !why.isEmpty())
        QSKIP(qPrintable(why));
    testing::TestEnvironment env;
    env.clock.set(kNow);
    addEntry(env.context().db(), { "Acme", QDate(2026, 12, 14), QTime(9, 0), QTime(10, 0) });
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
    QVERIFY(env.context().reportDb().readsOnly());
    QVERIFY(!env.context().db().readsOnly());
}

void TestReportForm::saveCreatesTheFolderOnceAndKeepsTheName()
{
    ReportFixture f;
    QVERIFY(!QFileInfo::exists(f.reportsFolder()));
    f.env.dialogs.answerText(QStringLiteral("june")); // typed without an extension
    f.window->findChild<QPushButton *>("SSCommand1_1")->click();
    const auto request = f.env.dialogs.calls().last();
    QCOMPARE(request.kind, testing::FakeDialogs::Kind::SaveFile);
    QCOMPARE(request.file.title, QStringLiteral("Save Report"));
    QCOMPARE(request.file.filter, QStringLiteral("Rich Text Format (*.rtf)"));
    QCOMPARE(request.file.directory, f.reportsFolder());
    QCOMPARE(request.file.defaultName, QString());
    QCOMPARE(QDir(f.reportsFolder()).entryList(QDir::Files), QStringList({ "june" }));
    QCOMPARE(QDir::currentPath(), QDir(f.env.dataDirectory()).canonicalPath());
    testing::compareRtfWithReport(
        contentsOf(QDir(f.reportsFolder()).filePath("june")), f.expectedReport());
    // The second Save finds the folder.
    f.env.dialogs.answerText(QDir(f.reportsFolder()).filePath("july.rtf"));
    f.window->findChild<QAction *>("SaveMenuItem")->trigger();
    QCOMPARE(QDir(f.reportsFolder()).entryList(QDir::Files), QStringList({ "july.rtf", "june" }));
    QVERIFY(f.env.dialogs.messages().isEmpty());
}

void TestReportForm::saveCancelledWritesNothing()
{
    ReportFixture f;
    f.env.dialogs.answerText(std::nullopt);
    f.window->saveReport();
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
    old.write(QByteArray(100000, 'x'));
    old.close();
    f.env.dialogs.answerText(path);
    f.window->saveReport();
    testing::compareRtfWithReport(contentsOf(path), f.expectedReport());
}

void TestReportForm::saveFailureReported()
{
    ReportFixture f;
    const QString path = QDir(f.reportsFolder()).filePath("missing/june.rtf");
    f.env.dialogs.answerText(path);
    f.env.dialogs.answer(Answer::Ok);
    f.window->saveReport();
    const platform::MessageRequest shown = f.env.dialogs.lastMessage();
    QVERIFY2(shown.text.startsWith("The file could not be written. '" + path + "': "),
        qPrintable(shown.text));
    QCOMPARE(shown.title, QStringLiteral("Tempolog"));
    QCOMPARE(shown.icon, platform::Icon::None);
    QCOMPARE(shown.buttons, platform::Buttons::Ok);
    QCOMPARE(QDir::currentPath(), QDir(f.env.dataDirectory()).canonicalPath());
}

void TestReportForm::reportsFolderThatCannotBeMade()
{
    ReportFixture f;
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
    f.window->findChild<QPushButton *>("SSCommand1_0")->click();
    QVERIFY(contentsOf(pdf).startsWith("%PDF"));
    QVERIFY(f.env.dialogs.messages().isEmpty());
    const QString text = testing::pdfText(pdf);
    if (text.isEmpty())
        QSKIP("pdftotext is not installed: the printed text is not read back");
    const QString words = text.simplified(); // the PDF keeps no exact blanks
    QVERIFY2(words.startsWith("Tempolog 96 ___"), qPrintable(text));
    QVERIFY(words.contains("Acme Audit #2 Ledger 14/12/26 9:05a 12:30p 3.50 Acme: 3.50"));
    QVERIFY(words.contains("Baker: 0.00 Total: 3.50"));
}

void TestReportForm::printSelectionOnly()
{
    ReportFixture f;
    const QTextBlock acme = f.box()->document()->findBlockByNumber(6);
    QTextCursor selection(acme);
    selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    f.box()->setTextCursor(selection);
    const QString pdf = QDir(f.env.dataDirectory()).filePath("selection.pdf");
    f.printTo(pdf);
    f.window->findChild<QAction *>("PrintMenuItem")->trigger();
    QVERIFY(contentsOf(pdf).startsWith("%PDF"));
    const QString text = testing::pdfText(pdf);
    if (text.isEmpty())
        QSKIP("pdftotext is not installed: the printed text is not read back");
    QCOMPARE(text.trimmed().simplified(), acme.text().simplified());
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
    if (printerSetUp)
        f.printTo(QDir(f.env.dataDirectory()).filePath("no/such/folder/out.pdf"));
    else
        f.window->setPrinterSource([] { return std::unique_ptr<QPrinter>(); });
    f.env.dialogs.answer(answer);
    const QString pdf = QDir(f.env.dataDirectory()).filePath("instead.pdf");
    if (answer == Answer::Yes)
        f.env.dialogs.answerText(pdf);
    f.window->printReport();
    platform::MessageRequest expected = kPrintFailedNoPrinter;
    expected.text.replace("No printer is set up.", reason);
    testing::compareMessage(f.env.dialogs.messages().at(0), expected);
    QCOMPARE(f.env.dialogs.messages().size(), 1);
    QVERIFY(f.env.dialogs.scriptUsedUp());
    QCOMPARE(QFileInfo::exists(pdf), answer == Answer::Yes);
    if (answer == Answer::Yes) {
        const auto request = f.env.dialogs.calls().last().file;
        QCOMPARE(request.title, QStringLiteral("Save Report as PDF"));
        QCOMPARE(request.filter, QStringLiteral("PDF (*.pdf)"));
        QVERIFY(contentsOf(pdf).startsWith("%PDF"));
    }
}

QTEST_MAIN(TestReportForm)
#include "tst_reportform.moc"
