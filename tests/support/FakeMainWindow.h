#pragma once

#include "data/ClientsTable.h"
#include "data/Database.h"
#include "shell/ui/MainWindowLink.h"

#include <QStringList>
#include <algorithm>

namespace testing {

// Stands in for the main window: every call is logged in order, the alarm
// panel and whether the window is shown are kept, and, given a database, its
// client drop-down is refilled from the table, sorted as the real one.
class FakeMainWindow final : public tempolog::MainWindowLink {
public:
    FakeMainWindow() = default;
    explicit FakeMainWindow(const tempolog::Database &db)
        : m_db(&db)
    {
    }

    void refillClients() override
    {
        if (m_db) {
            clientList = tempolog::ClientsTable(*m_db).names();
            std::stable_sort(
                clientList.begin(), clientList.end(), [](const QString &a, const QString &b) {
                    return a.compare(b, Qt::CaseInsensitive) < 0;
                });
        }
        calls.append(QStringLiteral("refill"));
    }
    void chooseClient(const QString &clientName) override
    {
        calls.append(QStringLiteral("choose:") + clientName);
    }
    void restoreOnTop() override { calls.append(QStringLiteral("restoreOnTop")); }
    void refillEmployeesKeepingChoice() override { calls.append(QStringLiteral("employees")); }
    void setAlarmPanel(const QString &text) override
    {
        alarmPanel = text;
        calls.append(QStringLiteral("alarm:") + text);
    }
    void setMainWindowShown(bool shown) override
    {
        this->shown = shown;
        calls.append(shown ? QStringLiteral("shown") : QStringLiteral("hidden"));
    }
    QString employeeName() const override { return chosenEmployee; }

    QString chosenEmployee;
    QString alarmPanel = QStringLiteral("Alarm: Off");
    bool shown = true;
    QStringList clientList; // the drop-down's entries, in shown order
    QStringList calls;

private:
    const tempolog::Database *m_db = nullptr;
};

} // namespace testing
