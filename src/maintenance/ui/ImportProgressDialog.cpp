#include "maintenance/ui/ImportProgressDialog.h"

#include "maintenance/ImportMerge.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>

namespace tempolog {
namespace {
const QString kProgressText = QStringLiteral("Importing %1: %2 of %3 rows");
// QProgressDialog counts in int; a table's rows are counted in thousandths.
constexpr int kSteps = 1000;

// The dialog's one control. It takes the focus, so that a screen reader reads
// it, with how far the import has come, when the dialog appears.
QProgressBar *progressBar()
{
    auto *bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("ImportProgressBar"));
    bar->setAccessibleName(QObject::tr("Import progress"));
    bar->setFocusPolicy(Qt::TabFocus);
    return bar;
}
} // namespace

ImportProgressDialog::ImportProgressDialog(QWidget *window)
    : m_window(window)
{
}

ImportProgressDialog::~ImportProgressDialog() = default;

void ImportProgressDialog::show(const QString &table, qint64 done, qint64 total)
{
    if (!m_dialog && total > kImportBatchRows) {
        m_dialog = std::make_unique<QProgressDialog>(m_window);
        m_dialog->setObjectName(QStringLiteral("ImportProgress"));
        m_dialog->setWindowTitle(platform::kProgramTitle);
        m_dialog->setAccessibleName(QObject::tr("Import"));
        m_dialog->setBar(progressBar());
        m_dialog->setWindowModality(Qt::ApplicationModal);
        // A table's append cannot be stopped halfway, so there is nothing to
        // cancel or close.
        m_dialog->setCancelButton(nullptr);
        m_dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setRange(0, kSteps);
        m_dialog->show();
    }
    if (m_dialog) {
        m_dialog->setLabelText(kProgressText.arg(table).arg(done).arg(total));
        m_dialog->setValue(total > 0 ? int(done * kSteps / total) : kSteps);
    }
    QCoreApplication::processEvents();
}

} // namespace tempolog
