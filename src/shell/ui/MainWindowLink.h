#pragma once

#include <QString>

namespace tempolog {

// What the other windows do to the main window's controls. The main window
// implements it; tests of those windows can record the calls instead.
class MainWindowLink {
public:
    virtual ~MainWindowLink() = default;
    // Empties the client drop-down and refills it, sorted, from the Clients
    // table; the chosen client stays chosen, unless it is gone.
    virtual void refillClients() = 0;
    // Shows this client in the drop-down as a user's choice would, which runs
    // the client selection (latest project and task).
    virtual void chooseClient(const QString &clientName) = 0;
    // Takes back On Top if it was given up for a child window.
    virtual void restoreOnTop() = 0;
    // Refills the employee drop-down and shows the chosen employee chosen
    // again (by EmployeeID, wherever the refill lists them) without running
    // the employee selection; one that is gone is chosen no more.
    virtual void refillEmployeesKeepingChoice() = 0;
    // Status panel 2: the alarm state.
    virtual void setAlarmPanel(const QString &text) = 0;
    // The alarm editor hides the main window while it is active and shows it
    // again when it closes.
    virtual void setMainWindowShown(bool shown) = 0;
    // The chosen employee's name as the employee list shows it.
    virtual QString employeeName() const = 0;
};

} // namespace tempolog
