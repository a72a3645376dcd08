#pragma once

#include "reports/StyledReport.h"

#include <QString>
#include <QVector>
#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QTextCharFormat;
class QTextDocument;

namespace tempolog {

// The report's paragraphs as a document, in the fonts the program shows
// (the installed twins of Times New Roman and Courier New).
void fillDocument(QTextDocument &document, const QVector<StyledParagraph> &paragraphs);
QTextCharFormat charFormatFor(const TextStyle &style);

// Which pages go to the device, and how often: pages numbered from 1, `last`
// 0 for the last page; copies collated (the whole run again) or each page so
// many times in a row.
struct PagesToPrint {
    int first = 1;
    int last = 0;
    int copies = 1;
    bool collate = true;
};

// Lays the document out on the device's paper (0.75-inch margins) and paints
// the pages asked for on the printer or PDF writer, page by page. Throws
// AppError (printer error) when the device does not take it.
void printDocument(
    const QTextDocument &document, QPagedPaintDevice &device, const PagesToPrint &pages = {});

// Turns the paper sideways when the report's widest line (a report with
// amounts) does not fit across it upright.
void orientToFit(const QTextDocument &document, QPagedPaintDevice &device);

// The pages and copies chosen in the print dialog; the copies the printer
// makes itself are not painted again.
PagesToPrint pagesChosen(const QPrinter &printer);

// The system's default printer; none when no printer is set up.
std::unique_ptr<QPrinter> defaultPrinter();

// The document as a PDF file on Letter pages, sideways where it is too wide: written whole, or not
// at all. Throws AppError.
void writePdf(const QTextDocument &document, const QString &filePath);
void writeReportPdf(const QVector<StyledParagraph> &paragraphs, const QString &filePath);

} // namespace tempolog
