// The report as a Rich Text Format file, read back by a reader of its own
// and, where LibreOffice is installed, by LibreOffice.
#include "reports/ReportChecks.h"
#include "reports/StyledReport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace tempolog;

class TestReportRtf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void stylesLineByLine_data();
    void stylesLineByLine();
    void charactersEscaped_data();
    void charactersEscaped();
    void libreOfficeOpensIt();
};

void TestReportRtf::stylesLineByLine_data()
{
    QTest::addColumn<bool>("amountsByProject");
    QTest::newRow("plain") << false;
    QTest::newRow("with amounts by project: project subtotals, the note") << true;
}

void TestReportRtf::stylesLineByLine()
{
    QFETCH(bool, amountsByProject);
    const Report report = testing::sampleReport(QStringLiteral("Acme"), amountsByProject);
    // The same report is both the source of the file and the measure for it, so the expected
    // styles need no second copy here.
    testing::compareRtfWithReport(toRtf(styleReport(report)), report);
}

void TestReportRtf::charactersEscaped_data()
{
    QTest::addColumn<QString>("client");
    // Braces and the backslash are RTF's own control characters and would change the file's
    // structure if written as they are. The client's name here is {A}\B, with one backslash.
    QTest::newRow("braces and backslash") << QStringLiteral("{A}\\B");
    QTest::newRow("accents") << QStringLiteral("Crème Brûlée");
    QTest::newRow("beyond the basic plane") << QStringLiteral("Ace 😀");
    QTest::newRow("above 0x8000") << QStringLiteral("東京");
}

void TestReportRtf::charactersEscaped()
{
    QFETCH(QString, client);
    const Report report = testing::sampleReport(client);
    const QByteArray rtf = toRtf(styleReport(report));
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // as less than 0x80.
    for (const char c : rtf)
        QVERIFY2(uchar(c) < 0x80, "the file is plain ASCII");
    const testing::RtfReader reader(rtf);
    // Paragraphs and report lines share their index, one paragraph to a line.
    QCOMPARE(reader.paragraphs().at(6).text(), report.lines.at(6).text);
    QVERIFY(reader.paragraphs().at(7).text().endsWith(client + QStringLiteral(":    3.50")));
}

void TestReportRtf::libreOfficeOpensIt()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");
    QTemporaryDir dir;
    const QString rtfPath = dir.filePath(QStringLiteral("report.rtf"));
    QFile file(rtfPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(toRtf(styleReport(testing::sampleReport())));
    // Closing flushes the text, so that the other process finds the whole file.
    file.close();
    // LibreOffice's own reading, written out again as HTML, keeps the styles it understood.
    QProcess p;
    // A profile inside the temporary directory keeps the run apart from a LibreOffice already
    // open, which would otherwise take over the job. The output takes its name from the input,
    // hence report.html below.
    p.start(soffice,
        { QStringLiteral("--headless"),
            QStringLiteral("-env:UserInstallation=file://")
                + dir.filePath(QStringLiteral("profile")),
            QStringLiteral("--convert-to"), QStringLiteral("html"), QStringLiteral("--outdir"),
            dir.path(), rtfPath });
    // Two minutes instead of Qt's usual 30 seconds, as a first start has to build the new profile.
    QVERIFY(p.waitForFinished(120000));
    QFile html(dir.filePath(QStringLiteral("report.html")));
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    QVERIFY(text.contains(QStringLiteral("Tempolog 96")));
    QVERIFY(text.contains(QStringLiteral("Times New Roman")));
    QVERIFY(text.contains(QStringLiteral("Courier New")));
    QVERIFY(text.contains(QStringLiteral("#0000ff"), Qt::CaseInsensitive));
    QVERIFY(text.contains(QStringLiteral("center"), Qt::CaseInsensitive));
    // Italic and bold may be written as a tag or as a style, so either form counts.
    QVERIFY(text.contains(QStringLiteral("<i>")) || text.contains(QStringLiteral("italic")));
    QVERIFY(text.contains(QStringLiteral("<b>")) || text.contains(QStringLiteral("bold")));
}

QTEST_GUILESS_MAIN(TestReportRtf)
#include "tst_reportrtf.moc"
