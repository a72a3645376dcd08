#pragma once

#include "common/Errors.h"
#include "platform/ActivationFilter.h"
#include "platform/Dialogs.h"
#include "platform/ui/ActivationStep.h"
#include "reports/HoursChart.h"
#include "reports/Report.h"
#include "reports/ReportRequest.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QMenuBar;
class QPrinter;
class QChartView;
class QPushButton;
class QTabWidget;
class QTextDocument;
class QTextEdit;

namespace tempolog {

struct AppContext;

// "Tempolog Report": the hours report, styled as rich text at the window's
// first activation, to read, save into the Reports folder of the data
// directory (RTF, PDF or CSV), or print; beside it the Chart page, its hours
// as a picture to save as PNG or SVG.
// Open it modally: ReportForm(context, request, parent).exec().
class ReportForm : public QDialog {
    Q_OBJECT
public:
    ReportForm(AppContext &context, const ReportRequest &request, QWidget *parent = nullptr);
    ~ReportForm() override;

    // The commands of the three buttons and the File menu.
    void printReport();
    void saveReport();
    void closeReport();
    void saveChart(); // the Chart page's button

    // Where Print prints: the default printer unless told otherwise (tests
    // print to PDF files). No printer from it means none is set up.
    using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;
    void setPrinterSource(PrinterSource source) { m_printerSource = std::move(source); }

    static inline const QString kSaveTitle = QStringLiteral("Save Report");
    // The types Save offers; the first is the one it opens on.
    static inline const QString kRtfType = QStringLiteral("Rich Text Format (*.rtf)");
    static inline const QString kPdfFilter = QStringLiteral("PDF (*.pdf)");
    static inline const QString kCsvType = QStringLiteral("CSV, one line per entry (*.csv)");
    static inline const QString kSaveFilter
        = QStringLiteral("Rich Text Format (*.rtf);;PDF (*.pdf);;CSV, one line per entry (*.csv)");
    static inline const QString kPdfTitle = QStringLiteral("Save Report as PDF");
    static inline const QString kPrintTitle = QStringLiteral("Print Report");
    static inline const QString kReportsFolder = QStringLiteral("Reports");
    static inline const QString kPrintFailedMessage = QStringLiteral(
        "The report could not be printed.  %1\rDo you want to save it as a PDF file instead?");
    static inline const QString kNoPrinter = QStringLiteral("No printer is set up.");
    static inline const QString kSavedMessage = QStringLiteral("The report has been saved as\r%1");
    static inline const QString kChartSavedMessage
        = QStringLiteral("The chart has been saved as\r%1");
    static inline const QString kChartSaveTitle = QStringLiteral("Save Chart");
    static inline const QString kChartSaveFilter
        = QStringLiteral("PNG image (*.png);;SVG image (*.svg)");

private:
    void buildControls();
    QMenuBar *buildMenus();
    // The report's controls become its first page, the chart the second.
    void buildPages(QWidget *reportPage);
    void showChart(); // drawn when its page is first shown
    void load(const ReportRequest &request);
    void activate();
    void applyStyles();

    QString reportsFolder() const;
    // Asks for a file in Reports (the request's folder is filled in here),
    // writes it and says where it went.
    void saveIntoReports(platform::FileRequest request, const QString &savedMessage,
        const std::function<void(const QString &fileName)> &write);
    // As the file's extension names a type of Save's, else as the type chosen.
    void writeReport(const QString &fileName, const QString &chosenType) const;
    // Where the file went, since the dialog may have led elsewhere than Reports.
    void tellSaved(const QString &fileName, const QString &message);
    // The selection alone when asked for and there is one, else the whole report.
    std::unique_ptr<QTextDocument> documentToPrint(bool selectionOnly) const;
    void offerPdf(const QTextDocument &document, const AppError &failure);

    AppContext &m_context;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    platform::ActivationStep m_activation; // activate() after each activation
    PrinterSource m_printerSource;
    ReportRequest m_request;
    QVector<ReportRow> m_rows; // the entries the report was built from, for the CSV
    Report m_report;
    HoursChart m_chart;
    std::optional<AppError> m_loadError; // shown at the first activation

    QTextEdit *m_report1 = nullptr; // RichTextBox1: the report
    QTextEdit *m_cover = nullptr; // RichTextBox2: hides the report until it is styled
    QPushButton *m_printButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QTabWidget *m_pages = nullptr;
    QChartView *m_chartView = nullptr;
};

} // namespace tempolog
