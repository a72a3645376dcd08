#pragma once

#include "platform/ActivationFilter.h"
#include "platform/Services.h"
#include "platform/ui/ActivationStep.h"

#include <QDialog>
#include <QVector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tempolog {

struct AppContext;
class AppError;
class BoundDataView;
class DataNavigator;
class MainWindowLink;
struct ValidateEvent;

// "Employees": one employee record at a time, edited in place, browsed,
// added, found by part of any field and deleted with the employee's tasks.
// Closing it refills the main window's employee list.
class EmployeeForm : public QDialog {
    Q_OBJECT
public:
    // Throws AppError when the Employees table cannot be read.
    EmployeeForm(AppContext &context, MainWindowLink &link, QWidget *parent = nullptr);
    ~EmployeeForm() override;

    static inline const QString kNameRule = QStringLiteral(
        "An employee record must have at least, both a last name and a first name.");
    // The status hint while the table holds no employee.
    static inline const QString kFirstEmployeeHint
        = QStringLiteral("Press Ctrl+N to add an employee.");
    static inline const QString kDeleteQuestion
        = QStringLiteral("Warning!  All tasks recorded for this employee will also be deleted.")
        + QLatin1Char('\r') + QStringLiteral("Do you wish to continue?");

    // The New button and File > New: an empty record, the last name's box focused.
    void newRecord();
    // Edit > Delete: asks, then deletes the shown employee with the employee's tasks.
    void deleteRecord();
    // Edit > Find: asks for part of the focused box's field and goes to the
    // first record whose field holds it.
    void find();
    // Runs every time the window becomes active: counts the rows, first record, last-name box.
    void onActivated();

    BoundDataView &view() const { return *m_view; }

protected:
    void showEvent(QShowEvent *event) override;
    // Every way of closing ends here: write back, then refill the main window's list.
    void done(int result) override;

private:
    void buildControls();
    void buildMenus();
    void buildStatusBar();

    // Before a move or write-back: both names or neither.
    void validateRecord(ValidateEvent &event);
    void showPosition();
    // The field whose box has the focus; the last name's when no box has it.
    int focusedField() const;

    // Each field's label and box, in the order of the window's field table.
    struct FieldControls {
        QLabel *label;
        QWidget *box;
    };
    QVector<FieldControls> m_fields;
    QLineEdit *m_lastNameBox = nullptr;
    QLineEdit *m_firstNameBox = nullptr;
    QPushButton *m_newButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    DataNavigator *m_navigator = nullptr;

    AppContext &m_context;
    MainWindowLink &m_link;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    platform::Services m_services; // the context's, with the boxes above
    platform::ActivationStep m_activation; // onActivated() after each activation
    BoundDataView *m_view = nullptr;
    QWidget *m_surface = nullptr;
    bool m_unloaded = false;
};

} // namespace tempolog
