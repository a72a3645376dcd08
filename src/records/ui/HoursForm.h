#pragma once

#include "data/TimesSelection.h"
#include "platform/ActivationFilter.h"

#include <QDialog>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QListView;
class QMenu;
class QPushButton;

namespace tempolog {

struct AppContext;
class AppError;
class HoursListModel;
struct HoursEntry;
struct TimeEntry;

// "Hours": the entries the report options picked, one line each, to total,
// show in detail, delete, correct in the entry editor, or report on.
class HoursForm : public QDialog {
    Q_OBJECT
public:
    // Opens the report for the same choices over the given window.
    using OpenReport = std::function<void(QWidget *owner)>;

    // Fills the list; a failure is reported and leaves the lines read so far.
    HoursForm(AppContext &context, const TimesSelection &selection, OpenReport openReport,
        QWidget *parent = nullptr);
    ~HoursForm() override;

    static inline const QString kNoTasksToDelete = QStringLiteral("No tasks to delete.");
    static inline const QString kNoTasksToEdit = QStringLiteral("No tasks to edit.");
    static inline const QString kDeleteQuestion
        = QStringLiteral("Are you sure you wish to delete this record?");
    static inline const QString kEntryGone
        = QStringLiteral("This entry is no longer in the file: it was deleted in another copy of "
                         "Tempolog.")
        + QLatin1Char('\r') + QStringLiteral("The list is shown afresh.");

    // The buttons' commands; the View and File menus' items run them too.
    // An error is reported with the standard error report.
    void openReport();
    // The raw hours of the selected lines added up.
    void showTotal();
    void closeWindow();
    // Edit > Delete: the entry of the current line, after a question.
    void deleteEntry();
    // An Alt+left click on a line, or Edit > Task: the entry editor.
    void editEntry();
    // Edit > New Entry, Ctrl+N: the entry editor on hours that were not
    // timed, for the employee, client and Billable the report options chose;
    // the list is read again once it is saved.
    void newEntry();

    // The view's pixels from its left edge to where the client names start.
    int clientColumnPixels() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildMenus();

    void fillHoursList();
    void refill();
    // The current line's entry, read afresh by its ID; when it is gone, says
    // so and shows the list afresh. No value then, or with no current line.
    std::optional<TimeEntry> currentEntry();
    int currentLine() const;
    void position();
    void showDetails();
    // The editor's entry as written; none when it was gone.
    void rewriteLine(int line, const std::optional<HoursEntry> &entry);
    // The list read again, the new entry's line current where it is listed.
    void showNewEntry(const std::optional<HoursEntry> &entry);
    void entryGone();
    void information(const QString &text);

    AppContext &m_context;
    TimesSelection m_selection;
    OpenReport m_openReport;
    platform::ActivationFilter m_boxes; // every box of this window passes through it

    HoursListModel *m_lines = nullptr;
    QListView *m_timeList = nullptr;
    QPushButton *m_reportButton = nullptr;
    QPushButton *m_totalButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_newEntryButton = nullptr;
};

} // namespace tempolog
