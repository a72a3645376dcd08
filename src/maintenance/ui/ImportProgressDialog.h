#pragma once

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace tempolog {

// The progress of a long import over its window: the table and the rows done.
// It appears once a table has more rows than one step of the import takes,
// and lets the program's events through at each step, so the windows keep
// painting. No other window takes input meanwhile: nothing may write into
// the import's open transaction.
class ImportProgressDialog {
public:
    explicit ImportProgressDialog(QWidget *window);
    ~ImportProgressDialog();
    ImportProgressDialog(const ImportProgressDialog &) = delete;
    ImportProgressDialog &operator=(const ImportProgressDialog &) = delete;

    void show(const QString &table, qint64 done, qint64 total);

private:
    QWidget *m_window;
    std::unique_ptr<QProgressDialog> m_dialog;
};

} // namespace tempolog
