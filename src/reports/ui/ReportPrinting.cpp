/*
 * Turns styled paragraphs into a text document and paints it page by page on a printer or into a
 * PDF file. fillDocument builds the document, orientToFit may turn the paper, and printDocument
 * lays the text out for the device and paints it. The turn has to come before printDocument, which
 * reads the page size once for the whole job. Both work on a clone, so the caller's document keeps
 * its own layout.
 */
#include "reports/ui/ReportPrinting.h"

#include "common/Errors.h"
#include "platform/ui/Window.h"
#include "reports/ReportFile.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace tempolog {
namespace {

constexpr double kMarginPoints = 54; // 0.75 inch

// A face other than Serif becomes Monospace.
platform::FontFace faceOf(TextStyle::Face face)
{
    return face == TextStyle::Face::Serif ? platform::FontFace::Serif
                                          : platform::FontFace::Monospace;
}

// Shared by orientToFit and printDocument, so the width that is measured is also the width that is
// printed.
void setReportMargins(QPagedPaintDevice &device)
{
    device.setPageMargins(
        QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints), QPageLayout::Point);
}

[[noreturn]] void printerError(const QString &detail)
{
    throw AppError(ErrorCode::PrinterError, detail);
}

} // namespace

QTextCharFormat charFormatFor(const TextStyle &style)
{
    QTextCharFormat format;
    format.setFont(platform::designFont(faceOf(style.face), style.points, style.bold));
    // Set after setFont, which writes the font's own italic setting into the format and would undo
    // this one.
    format.setFontItalic(style.italic);
    format.setForeground(QColor::fromRgb(style.rgb));
    return format;
}

void fillDocument(QTextDocument &document, const QVector<StyledParagraph> &paragraphs)
{
    // A cleared document still holds one empty block. The first paragraph takes it over below;
    // inserting a block for it would leave a blank line at the top.
    document.clear();
    QTextCursor cursor(&document);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const StyledParagraph &p = paragraphs[i];
        QTextBlockFormat block;
        block.setAlignment(p.centred ? Qt::AlignHCenter : Qt::AlignLeft);
        // An empty paragraph has no run to give it a font, so emptyStyle sets the height of its
        // blank line.
        const QTextCharFormat lead
            = charFormatFor(p.runs.isEmpty() ? p.emptyStyle : p.runs.first().style);
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(lead);
        } else {
            cursor.insertBlock(block, lead);
        }
        for (const StyledRun &run : p.runs)
            cursor.insertText(run.text, charFormatFor(run.style));
    }
}

void orientToFit(const QTextDocument &document, QPagedPaintDevice &device)
{
    setReportMargins(device);
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&device);
    // In device pixels, as is idealWidth() once the clone measures with the device. Upright Letter
    // paper is 612 points wide; less two margins of 54 that leaves 504, or 7 inches.
    const qreal across = device.pageLayout().paintRectPixels(device.logicalDpiX()).width();
    copy->markContentsDirty(0, copy->characterCount()); // measured again, in the device's units
    if (copy->idealWidth() > across)
        device.setPageOrientation(QPageLayout::Landscape);
}

void printDocument(
    const QTextDocument &document, QPagedPaintDevice &device, const PagesToPrint &pages)
{
    // Set before painting begins, so that the first page has the margins too.
    setReportMargins(device);
    QPainter painter;
    if (!painter.begin(&device))
        printerError(QStringLiteral("The printer could not start the document."));
    // Laid out with the printer's own measures, one page after another.
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&device);
    const QSizeF page = device.pageLayout().paintRectPixels(device.logicalDpiX()).size();
    copy->setPageSize(page);
    const int count = copy->pageCount();
    // Numbers outside the document are pulled in: pages 5 to 9 of a document of 3 print page 3. An
    // end before the start prints the start page alone.
    const int first = std::clamp(pages.first, 1, count);
    const int last = pages.last > 0 ? std::clamp(pages.last, first, count) : count;
    const int copies = std::max(1, pages.copies);
    QVector<int> order; // the pages, from 0, in the order they are painted
    // Pages 1 and 2 in two copies give 0, 1, 0, 1 collated and 0, 0, 1, 1 otherwise.
    const int runs = pages.collate ? copies : 1;
    const int eachPage = pages.collate ? 1 : copies;
    for (int run = 0; run < runs; ++run) {
        for (int i = first; i <= last; ++i) {
            for (int n = 0; n < eachPage; ++n)
                order.append(i - 1);
        }
    }
    for (qsizetype n = 0; n < order.size(); ++n) {
        // begin() has already opened the first page; asking for one there would put out a blank
        // sheet.
        if (n > 0 && !device.newPage())
            printerError(QStringLiteral("The printer could not start a new page."));
        painter.save();
        // The layout is one tall column of pages. Page index 2 is moved up by two page heights,
        // and the rectangle keeps its neighbours from being drawn.
        painter.translate(0, -order[n] * page.height());
        copy->drawContents(&painter, QRectF(QPointF(0, order[n] * page.height()), page));
        painter.restore();
    }
    // Ending the painter closes the job, so a failure may show only now. A PDF writer is no
    // QPrinter, and for it the result of end() alone decides.
    const bool ended = painter.end();
    const auto *printer = dynamic_cast<const QPrinter *>(&device);
    if (!ended || (printer && printer->printerState() == QPrinter::Error))
        printerError(QStringLiteral("The printer did not take the document."));
}

PagesToPrint pagesChosen(const QPrinter &printer)
{
    PagesToPrint pages;
    // A first page of 0 means that no range was entered; the defaults then print the whole
    // document.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        pages.first = printer.fromPage();
        pages.last = printer.toPage();
    }
    // A printer that repeats the job itself leaves copies at 1 here. Painting them as well would
    // turn 3 copies into 9.
    if (!printer.supportsMultipleCopies()) {
        pages.copies = printer.copyCount();
        pages.collate = printer.collateCopies();
    }
    return pages;
}

std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void writePdf(const QTextDocument &document, const QString &filePath)
{
    ReportFile file(filePath);
    {
        // The inner block ends the writer's life before commit() completes the file it writes to.
        // An error thrown while printing skips the commit.
        QPdfWriter pdf(&file.device());
        pdf.setCreator(QStringLiteral("Tempolog"));
        pdf.setTitle(kReportTitle);
        // The paper size comes first, since orientToFit measures the text against it.
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        orientToFit(document, pdf);
        printDocument(document, pdf);
    }
    file.commit();
}

void writeReportPdf(const QVector<StyledParagraph> &paragraphs, const QString &filePath)
{
    // A document of its own, so the paragraphs can be saved without a text box showing them.
    QTextDocument document;
    fillDocument(document, paragraphs);
    writePdf(document, filePath);
}

} // namespace tempolog
