#pragma once

#include "platform/ui/PanelStatusBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace testing {

// A window's control by its objectName; a missing one ends the test program,
// naming what was looked for.
template <class T> T *control(const QObject &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()),
            T::staticMetaObject.className(), qPrintable(name));
    return found;
}

// The main window's controls, found by their objectNames.
class MainWindowControls {
    const QObject &m_form; // first: the controls below are found through it

public:
    explicit MainWindowControls(const QObject &form)
        : m_form(form)
    {
    }

    QComboBox *const employeeList = control<QComboBox>(m_form, QStringLiteral("EmployeeList"));
    QComboBox *const clientList = control<QComboBox>(m_form, QStringLiteral("ClientList"));
    QLineEdit *const project = control<QLineEdit>(m_form, QStringLiteral("Project"));
    QLineEdit *const task = control<QLineEdit>(m_form, QStringLiteral("Task"));
    QLineEdit *const startTime = control<QLineEdit>(m_form, QStringLiteral("StartTime"));
    QLineEdit *const dateToday = control<QLineEdit>(m_form, QStringLiteral("DateToday"));
    QLineEdit *const endTime = control<QLineEdit>(m_form, QStringLiteral("EndTime"));
    QLineEdit *const hours = control<QLineEdit>(m_form, QStringLiteral("Hours"));
    QCheckBox *const billable = control<QCheckBox>(m_form, QStringLiteral("Billable"));
    QAction *const onTop = control<QAction>(m_form, QStringLiteral("FloatMenuItem"));
    platform::PanelStatusBar *const statusBar
        = control<platform::PanelStatusBar>(m_form, QStringLiteral("StatusBar1"));

    // The button array: SSCommand1_0 Start/Stop, 1 Clients, 2 Hours, 3 Exit, 4 Employees.
    QPushButton *button(int slot) const
    {
        return control<QPushButton>(m_form, QStringLiteral("SSCommand1_%1").arg(slot));
    }
};

inline MainWindowControls ui(const QObject &form)
{
    return MainWindowControls(form);
}

} // namespace testing
