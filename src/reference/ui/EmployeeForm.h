#pragma once

#include "platform/ActivationFilter.h"
#include "platform/Services.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace platform {
class PanelStatusBar;
}

namespace tempolog {

struct AppContext;
class AppError;
class BoundDataView;
class DataNavigator;
class MainWindowLink;
class MaskedEdit;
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
    static inline const QString kDeleteQuestion =
        QStringLiteral("Warning!  All tasks recorded for this employee will also be deleted.") +
        QLatin1Char('\r') + QStringLiteral("Do you wish to continue?");

    // SSCommand1(index) clicked, or the menu item standing for it: 0 New, 1 Close.
    void SSCommand1_Click(int index);
    // Edit > Delete and Edit > Find.
    void EditDelete_Click();
    void EditFind_Click();
    // Runs every time the window becomes active: counts the rows, first record, last-name box.
    void Form_Activate();

    BoundDataView &view() const { return *m_view; }

    // Text1(11), the notes, takes several lines; the other boxes one.
    // Indices 6, 7 and 9 belong to the masked boxes and hold no text box.
    QWidget *Text1[12] = {};
    QLabel *Label1[12] = {};
    MaskedEdit *MaskEdBox1[3] = {};
    QPushButton *SSCommand1[2] = {};
    DataNavigator *Data1 = nullptr;
    platform::PanelStatusBar *StatusBar1 = nullptr;

    QMenu *FileMenu = nullptr;
    QAction *FileNew = nullptr;
    QAction *FileClose = nullptr;
    QMenu *EditMenu = nullptr;
    QAction *EditDelete = nullptr;
    QAction *EditFind = nullptr;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Every way of closing ends here: write back, then refill the main window's list.
    void done(int result) override;

private:
    void buildControls();
    void buildMenus();
    void buildStatusBar();
    void bindFields();

    void Data1_Validate(ValidateEvent &event);
    void Data1_Reposition();
    void newRecord();
    // The index of the box with the focus (its label's); the last name's
    // when no box has it.
    int focusedBoxLabel() const;
    void showError(const AppError &error);

    AppContext &m_context;
    MainWindowLink &m_link;
    platform::ActivationFilter m_boxes; // every box of this window passes through it
    platform::Services m_services;      // the context's, with the boxes above
    BoundDataView *m_view = nullptr;
    QWidget *m_surface = nullptr;
    bool m_unloaded = false;
};

} // namespace tempolog
