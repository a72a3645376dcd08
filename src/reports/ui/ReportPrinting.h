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

// Lays the document out for Letter pages (8.5 inches across, 0.75-inch
// margins) and paints it on the printer or PDF writer, page by page.
// Throws AppError (printer error) when the device does not take it.
void printDocument(const QTextDocument &document, QPagedPaintDevice &device);

// The system's default printer; none when no printer is set up.
std::unique_ptr<QPrinter> defaultPrinter();

// The document as a PDF file: written whole, or not at all. Throws AppError.
void writePdf(const QTextDocument &document, const QString &filePath);
void writeReportPdf(const QVector<StyledParagraph> &paragraphs, const QString &filePath);

} // namespace tempolog
