#pragma once

#include "reports/Report.h"
#include "reports/RtfReader.h"
#include "reports/RtfWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace testing {

// A report of two clients over December 2026, printed on December 18; with
// amounts by project, the first bills $85.55 an hour and the second is named in the note.
inline tempolog::Report sampleReport(
    const QString &firstClient = QStringLiteral("Acme"), bool amountsByProject = false)
{
    using tempolog::ReportRow;
    tempolog::ReportRequest request;
    request.withAmounts = amountsByProject;
    request.byProject = amountsByProject;
    request.selection.start = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    request.selection.end = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    const QDate day(2026, 12, 14);
    return tempolog::buildReport(request, QDateTime(QDate(2026, 12, 18), QTime(9, 0)),
        { ReportRow { firstClient, "Audit #2", "Ledger", day, QTime(9, 5), QTime(12, 30), 3.42, 0,
              false, {}, 8555 },
            ReportRow { "Baker", "Taxes", "Forms", day, QTime(13, 0), QTime(13, 7), 0.12 } },
        QLocale(QLocale::English, QLocale::UnitedStates));
}

// What a line of the finished report looks like, piece by piece.
struct ExpectedPiece {
    QString text;
    QString font;
    double points;
    bool bold;
    bool italic;
    // Laid out as 0xRRGGBB, the way RtfReader packs its colours; 0x0000FF is blue.
    quint32 rgb;
};

inline const QString kTimes = QStringLiteral("Times New Roman");
inline const QString kCourier = QStringLiteral("Courier New");

// The sample report's lines as they must be styled (empty lines aside).
inline QVector<QVector<ExpectedPiece>> sampleStyles(const tempolog::Report &report)
{
    QVector<QVector<ExpectedPiece>> lines;
    for (const tempolog::ReportLine &line : report.lines) {
        using K = tempolog::ReportLineKind;
        switch (line.kind) {
        case K::Title:
            lines.append({ { line.text, kTimes, 16, true, false, 0x0000FF } });
            break;
        case K::Rule:
            lines.append({ { line.text, kTimes, 12, true, false, 0 } });
            break;
        case K::Range:
            lines.append({ { QStringLiteral("Task Hours: "), kTimes, 14, true, false, 0 },
                { line.text.mid(12), kTimes, 12, true, false, 0 } });
            break;
        case K::PrintDate:
            lines.append({ { line.text, kTimes, 12, true, true, 0 } });
            break;
        case K::Heading:
        case K::Subtotal:
        case K::Total:
            lines.append({ { line.text, kCourier, 10, true, false, 0 } });
            break;
        case K::ProjectSubtotal:
            lines.append({ { line.text, kCourier, 10, true, true, 0 } });
            break;
        case K::Detail:
        case K::Note:
            lines.append({ { line.text, kCourier, 10, false, false, 0 } });
            break;
        case K::Empty:
            lines.append(QVector<ExpectedPiece>());
            break;
        }
    }
    return lines;
}

// The RTF, read back by the independent reader, holds the report styled
// line by line; only the title is centred.
inline void compareRtfWithReport(const QByteArray &rtf, const tempolog::Report &report)
{
    const RtfReader reader(rtf);
    // A failed check returns from this helper only; the calling test function runs on.
    QVERIFY(reader.wellFormed());
    const auto expected = sampleStyles(report);
    QCOMPARE(reader.paragraphs().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const RtfParagraph &p = reader.paragraphs()[i];
        QCOMPARE(p.centred, i == 0);
        // Holds however the writer splits its runs, since the reader joins neighbouring characters
        // of one style.
        QCOMPARE(p.pieces.size(), expected[i].size());
        for (qsizetype j = 0; j < expected[i].size(); ++j) {
            const RtfPiece &got = p.pieces[j];
            const ExpectedPiece &want = expected[i][j];
            QCOMPARE(got.text, want.text);
            QCOMPARE(got.font, want.font);
            QCOMPARE(got.points, want.points);
            QCOMPARE(got.bold, want.bold);
            QCOMPARE(got.italic, want.italic);
            QCOMPARE(got.rgb, want.rgb);
        }
    }
}

// Text of a PDF file as poppler reads it; empty when pdftotext is missing.
inline QString pdfText(const QString &pdfPath)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    p.start(tool, { QStringLiteral("-layout"), pdfPath, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Tells a page by the byte after the name: "/Type /Pages", a node of the page tree, has an "s"
// there and is not counted. The page objects have to be uncompressed for this.
inline int pdfPages(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "));
}

} // namespace testing
