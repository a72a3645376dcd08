#include "reports/ui/ReportForm.h"

#include "data/EmployeesTable.h"
#include "data/ReportRows.h"
#include "platform/ErrorReport.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/BusyPointer.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Window.h"
#include "reports/ReportCsv.h"
#include "reports/ReportFile.h"
#include "reports/RtfWriter.h"
#include "reports/StyledReport.h"
#include "reports/ui/HoursChartDrawing.h"
#include "reports/ui/ReportPrinting.h"
#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"

#include <QApplication>
#include <QBoxLayout>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace tempolog {

using platform::placeTwips;

namespace {

constexpr int kWindowWidthTwips = 8880;
constexpr int kWindowHeightTwips = 5955;
constexpr Qt::WindowFlags kWindowFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
    | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

QTextEdit *addRichTextBox(QWidget *surface, const char *name)
{
    // The surface owns the box, so the form's two pointers never delete it.
    auto *box = new QTextEdit(surface);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(QObject::tr("Report")); // the cover shows the same report
    box->setFont(platform::designFont(platform::FontFace::SansSerif, 10));
    return box;
}

// Makes `directory` the current one until the scope ends, then the start-up
// directory again, however the scope ends.
class CurrentDirectory {
public:
    CurrentDirectory(const QString &directory, QString back)
        : m_back(std::move(back))
    {
        QDir::setCurrent(directory);
    }
    ~CurrentDirectory() { QDir::setCurrent(m_back); }
    CurrentDirectory(const CurrentDirectory &) = delete;
    CurrentDirectory &operator=(const CurrentDirectory &) = delete;

private:
    QString m_back;
};

} // namespace

ReportForm::ReportForm(AppContext &context, const ReportRequest &request, QWidget *parent)
    : QDialog(parent, kWindowFlags)
    , m_context(context)
    , m_boxes(
          context.services.dialogs, platform::ActivationFilter::Returns::FromProgramWindows, this)
    , m_activation(m_boxes, *this, [this] { activate(); })
    , m_printerSource(defaultPrinter)
    , m_request(request)
{
    setObjectName(QStringLiteral("ReportForm"));
    setWindowTitle(tr("Tempolog Report"));
    setModal(true);
    buildControls();
    QMenuBar *bar = buildMenus();
    // The controls' surface has the window's designed size, the menu bar and
    // the pages' tabs above it.
    resize(platform::twipsSize(kWindowWidthTwips, kWindowHeightTwips)
        + QSize(0, bar->sizeHint().height() + m_pages->tabBar()->sizeHint().height()));
    load(request);
    platform::centerForm(this);
    platform::makeAccessible(this);
}

ReportForm::~ReportForm() = default;

void ReportForm::buildControls()
{
    QWidget *surface = addSurface(this);
    m_report1 = addRichTextBox(surface, "RichTextBox1");
    placeTwips(m_report1, 0, 240, 8864, 4695);
    m_cover = addRichTextBox(surface, "RichTextBox2");
    placeTwips(m_cover, 0, 120, 8865, 4815);

    struct ButtonPlace {
        QPushButton *ReportForm::*member;
        const char *icon;
        const char *toolTip;
        int left;
        void (ReportForm::*command)();
    };
    const ButtonPlace places[3] = {
        { &ReportForm::m_printButton, ":/icons/print.svg", "Print", 240, &ReportForm::printReport },
        { &ReportForm::m_saveButton, ":/icons/save.svg", "Save", 4080, &ReportForm::saveReport },
        { &ReportForm::m_closeButton, ":/icons/close.svg", "Close", 7920,
            &ReportForm::closeReport },
    };
    for (int i = 0; i < 3; ++i) {
        auto *button = new QPushButton(surface);
        button->setObjectName(QStringLiteral("SSCommand1_%1").arg(i));
        button->setIcon(QIcon(QString::fromLatin1(places[i].icon)));
        button->setIconSize(platform::twipsSize(420, 420));
        button->setToolTip(tr(places[i].toolTip));
        button->setAutoDefault(false);
        placeTwips(button, places[i].left, 5160, 615, 615);
        connect(button, &QPushButton::clicked, this, places[i].command);
        this->*places[i].member = button;
    }
    buildPages(surface);
}

void ReportForm::buildPages(QWidget *reportPage)
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("ReportPages"));
    m_pages->setDocumentMode(true); // no frame: the report's page keeps its designed place
    delete layout()->replaceWidget(reportPage, m_pages); // the surface's item, now empty
    m_pages->addTab(reportPage, tr("&Report"));

    auto *chartPage = new QWidget;
    chartPage->setObjectName(QStringLiteral("ChartPage"));
    auto *column = new QVBoxLayout(chartPage);
    m_chartView = new QChartView(chartPage);
    m_chartView->setObjectName(QStringLiteral("ChartView"));
    m_chartView->setAccessibleName(tr("Chart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    column->addWidget(m_chartView, 1);
    auto *save = new QPushButton(tr("&Save Chart..."), chartPage);
    save->setObjectName(QStringLiteral("ChartSaveButton"));
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &ReportForm::saveChart);
    column->addWidget(save, 0, Qt::AlignRight);
    m_pages->addTab(chartPage, tr("&Chart"));
    // The tabs stand above the report: Tab reaches them first.
    QWidget *previous = m_pages->tabBar();
    for (QWidget *next : { static_cast<QWidget *>(m_report1), static_cast<QWidget *>(m_cover),
             static_cast<QWidget *>(m_printButton), static_cast<QWidget *>(m_saveButton),
             static_cast<QWidget *>(m_closeButton) }) {
        setTabOrder(previous, next);
        previous = next;
    }
    connect(m_pages, &QTabWidget::currentChanged, this, [this, chartPage] {
        if (m_pages->currentWidget() == chartPage)
            showChart();
    });
}

QMenuBar *ReportForm::buildMenus()
{
    QMenuBar *bar = addMenuBar(this);
    QMenu *file = platform::addMenu(bar, tr("&File"), "FileMenu");
    platform::addMenuItem(file, tr("&Save"), "SaveMenuItem", QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { saveReport(); });
    platform::addMenuItem(file, tr("&Print"), "PrintMenuItem", QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { printReport(); });
    file->addSeparator();
    platform::addMenuItem(file, tr("&Close"), "CloseMenuItem", QKeySequence(Qt::CTRL | Qt::Key_F4),
        [this] { closeReport(); });
    addHelpMenu(bar, this, m_context, "report");
    return bar;
}

// ---- Load and styling -------------------------------------------------------

void ReportForm::load(const ReportRequest &request)
{
    platform::BusyPointer busy;
    try {
        m_rows = reportRows(m_context.reportDb(), request.selection);
        m_report = buildReport(request, m_context.services.clock.now(), m_rows);
        m_chart = hoursChart(request, m_report, m_rows);
    } catch (const AppError &error) {
        m_loadError = error; // the window opens all the same, its report empty
    }
    // Its columns with amounts run wider than the window: scrolled across, never wrapped.
    if (request.withAmounts)
        m_report1->setLineWrapMode(QTextEdit::NoWrap);
    // The box stays empty until the styled report replaces its document whole.
}

void ReportForm::activate()
{
    // The cover doubles as the flag for "not styled yet": applyStyles() hides it and nothing shows
    // it again. A load error is therefore shown while the report is still covered.
    if (!m_cover->isVisible())
        return; // styled already: a later activation changes nothing
    if (m_loadError)
        platform::showPlainError(m_boxes, *m_loadError);
    applyStyles();
}

// Styled under the cover, so only the finished report is ever seen.
void ReportForm::applyStyles()
{
    m_cover->raise();
    // Built aside and given to the box in one piece: written into the box,
    // every piece would be laid out anew and sent to a screen reader alone.
    auto *styled = new QTextDocument(m_report1);
    fillDocument(*styled, styleReport(m_report));
    m_report1->setDocument(styled);
    m_report1->moveCursor(QTextCursor::Start);
    m_cover->hide();
    // The Hours window shows the hourglass from its Report until the report is ready.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    m_report1->setReadOnly(true);
    m_report1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_printButton->setFocus();
}

// ---- Save ---------------------------------------------------------------

// Reports stay with the data: a new data location takes them along, and a
// start from the menu (in the data directory) finds the reports saved before.
QString ReportForm::reportsFolder() const
{
    const QDir data(m_context.state.dataDirectory);
    const QString folder = data.filePath(kReportsFolder);
    if (!QFileInfo(folder).isDir() && !data.mkdir(kReportsFolder)) // a file of that name too
        throw AppError(ErrorCode::CannotWriteFile,
            QStringLiteral("The folder '%1' could not be created.").arg(folder));
    return folder;
}

void ReportForm::saveReport()
{
    QString type = kRtfType;
    saveIntoReports(
        { kSaveTitle, QString(), kSaveFilter, QString(), nullptr, QStringLiteral("rtf"), &type },
        kSavedMessage, [this, &type](const QString &fileName) { writeReport(fileName, type); });
}

// Every file of this window goes into Reports the same way: the dialog opens
// there, the start-up directory is the current one again afterwards however
// it ends, the user is told where the file went, and a failure is shown as
// its description alone.
void ReportForm::saveIntoReports(platform::FileRequest request, const QString &savedMessage,
    const std::function<void(const QString &fileName)> &write)
{
    try {
        request.directory = reportsFolder();
        const CurrentDirectory inFolder(request.directory, m_context.state.startupDirectory);
        const auto fileName = m_boxes.saveFile(request);
        if (fileName) {
            write(*fileName);
            tellSaved(*fileName, savedMessage);
        }
    } catch (const AppError &error) {
        platform::showErrorMessage(m_boxes, error);
    }
}

void ReportForm::writeReport(const QString &fileName, const QString &chosenType) const
{
    enum class Type { Rtf, Pdf, Csv };
    const struct {
        QLatin1String extension;
        const QString &name;
        Type type;
    } types[] = { { QLatin1String("rtf"), kRtfType, Type::Rtf },
        { QLatin1String("pdf"), kPdfFilter, Type::Pdf },
        { QLatin1String("csv"), kCsvType, Type::Csv } };
    const QString extension = QFileInfo(fileName).suffix();
    Type type = Type::Rtf;
    for (const auto &known : types)
        if (known.name == chosenType)
            type = known.type;
    for (const auto &known : types)
        if (extension.compare(known.extension, Qt::CaseInsensitive) == 0)
            type = known.type; // "june.pdf" is a PDF, whichever type was chosen
    // Each is written through a ReportFile: whole, or not at all.
    switch (type) {
    case Type::Rtf:
        writeReportFile(fileName, toRtf(styleReport(m_report)));
        break;
    case Type::Pdf:
        writeReportPdf(styleReport(m_report), fileName);
        break;
    case Type::Csv:
        writeReportFile(
            fileName, reportCsv(m_rows, EmployeesTable(m_context.db()).names(), m_request));
        break;
    }
}

void ReportForm::tellSaved(const QString &fileName, const QString &message)
{
    m_boxes.message({ message.arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())),
        platform::kProgramTitle, platform::Icon::Information, platform::Buttons::Ok,
        platform::Answer::Ok });
}

// ---- Chart --------------------------------------------------------------

void ReportForm::showChart()
{
    QChart *blank = m_chartView->chart(); // the view's own, until the picture is made
    if (!blank->series().isEmpty())
        return;
    m_chartView->setChart(newHoursChart(m_chart)); // the view owns it now, not the blank one
    delete blank;
}

// Saved as the report is, into Reports; a name typed without an extension
// is a PNG picture.
void ReportForm::saveChart()
{
    saveIntoReports(
        { kChartSaveTitle, QString(), kChartSaveFilter, QString(), nullptr, QStringLiteral("png") },
        kChartSavedMessage, [this](const QString &fileName) {
            writeReportFile(fileName, hoursChartFile(m_chart, fileName));
        });
}

// ---- Print --------------------------------------------------------------

std::unique_ptr<QTextDocument> ReportForm::documentToPrint(bool selectionOnly) const
{
    const QTextCursor cursor = m_report1->textCursor();
    if (!selectionOnly || !cursor.hasSelection())
        return std::unique_ptr<QTextDocument>(m_report1->document()->clone());
    auto selected = std::make_unique<QTextDocument>();
    QTextCursor(selected.get()).insertFragment(cursor.selection());
    return selected;
}

// The print dialog opens on the default printer with its own paper, and the
// selection chosen when there is one; it prints what the user chose there.
void ReportForm::printReport()
{
    const bool hasSelection = m_report1->textCursor().hasSelection();
    std::unique_ptr<QTextDocument> document = documentToPrint(hasSelection);
    try {
        const std::unique_ptr<QPrinter> printer = m_printerSource();
        if (!printer)
            throw AppError(ErrorCode::PrinterError, kNoPrinter);
        if (hasSelection)
            printer->setPrintRange(QPrinter::Selection);
        orientToFit(*document, *printer); // the dialog offers it so; the user may turn it back
        if (!m_boxes.choosePrinter(*printer, { kPrintTitle, hasSelection }))
            return;
        if (hasSelection && printer->printRange() != QPrinter::Selection)
            document = documentToPrint(false);
        printDocument(*document, *printer, pagesChosen(*printer));
    } catch (const AppError &failure) {
        offerPdf(*document, failure);
    }
}

// A report that did not print is not lost: it can go to a PDF file instead.
void ReportForm::offerPdf(const QTextDocument &document, const AppError &failure)
{
    const platform::Answer answer
        = m_boxes.message({ kPrintFailedMessage.arg(failure.description()), platform::kProgramTitle,
            platform::Icon::Exclamation, platform::Buttons::YesNo, platform::Answer::Yes });
    if (answer != platform::Answer::Yes)
        return;
    saveIntoReports({ kPdfTitle, QString(), kPdfFilter, QString(), nullptr, QStringLiteral("pdf") },
        kSavedMessage, [&document](const QString &fileName) { writePdf(document, fileName); });
}

void ReportForm::closeReport()
{
    // Ends exec() and hides the window; the object itself belongs to whoever created it.
    reject();
}

} // namespace tempolog
