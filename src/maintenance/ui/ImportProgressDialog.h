#pragma once

#include <QString>

class QProgressDialog;
class QWidget;

namespace tempolog {

// The progress of a long import over its window: the table and the rows done.
// It appears only when the import runs long enough to need it, and lets the
// program's events through at each step, so the windows keep painting. No
// other window takes input meanwhile: nothing may write into the import's
// open transaction.
class ImportProgressDialog {
public:
    explicit ImportProgressDialog(QWidget *window);
    ~ImportProgressDialog();
    ImportProgressDialog(const ImportProgressDialog &) = delete;
    ImportProgressDialog &operator=(const ImportProgressDialog &) = delete;

    void show(const QString &table, qint64 done, qint64 total);

    static QString labelText(const QString &table, qint64 done, qint64 total);

private:
    QProgressDialog *m_dialog;
};

} // namespace tempolog
