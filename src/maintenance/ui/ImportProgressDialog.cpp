#include "maintenance/ui/ImportProgressDialog.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace tempolog {
namespace {
constexpr int kShowAfterMs = 1000;
// QProgressDialog counts in int; a table's rows are counted in thousandths.
constexpr int kSteps = 1000;
} // namespace

ImportProgressDialog::ImportProgressDialog(QWidget *window)
    : m_dialog(new QProgressDialog(window))
{
    m_dialog->setObjectName(QStringLiteral("ImportProgress"));
    m_dialog->setWindowTitle(platform::kProgramTitle);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    // A table's append cannot be stopped halfway, so there is nothing to cancel.
    m_dialog->setCancelButton(nullptr);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(kShowAfterMs);
    m_dialog->setRange(0, kSteps);
}

ImportProgressDialog::~ImportProgressDialog()
{
    delete m_dialog;
}

QString ImportProgressDialog::labelText(const QString &table, qint64 done, qint64 total)
{
    return QStringLiteral("Importing %1: %2 of %3 rows").arg(table).arg(done).arg(total);
}

void ImportProgressDialog::show(const QString &table, qint64 done, qint64 total)
{
    m_dialog->setLabelText(labelText(table, done, total));
    m_dialog->setValue(total > 0 ? int(done * kSteps / total) : kSteps);
    QCoreApplication::processEvents();
}

} // namespace tempolog
