#pragma once

#include "data/StoredForms.h"
#include "shell/AppContext.h"
#include "support/MainWindowControls.h"
#include "support/OtherCopy.h"
#include "support/Seed.h"
#include "support/TestEnvironment.h"
#include "timing/ui/TimerForm.h"

#include <QComboBox>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <memory>

namespace testing {

inline const QString kCancelQuestion = QStringLiteral(
    "You are about to cancel the timing of this task.  Do you really want to do this?");

// The day the fixtures work on: Friday, December 18, 2026.
inline QDateTime at(int hour, int minute, int second = 0, int dayOffset = 0)
{
    return QDateTime(QDate(2026, 12, 18).addDays(dayOffset), QTime(hour, minute, second));
}

inline QString enumName(platform::Icon icon)
{
    switch (icon) {
    case platform::Icon::None:
        return QStringLiteral("no icon");
    case platform::Icon::Critical:
        return QStringLiteral("critical");
    case platform::Icon::Question:
        return QStringLiteral("question");
    case platform::Icon::Exclamation:
        return QStringLiteral("exclamation");
    case platform::Icon::Information:
        return QStringLiteral("information");
    }
    return {};
}

inline QString enumName(platform::Buttons buttons)
{
    switch (buttons) {
    case platform::Buttons::Ok:
        return QStringLiteral("Ok");
    case platform::Buttons::OkCancel:
        return QStringLiteral("OkCancel");
    case platform::Buttons::YesNo:
        return QStringLiteral("YesNo");
    case platform::Buttons::YesNoCancel:
        return QStringLiteral("YesNoCancel");
    }
    return {};
}

inline QString enumName(platform::Answer answer)
{
    switch (answer) {
    case platform::Answer::Ok:
        return QStringLiteral("Ok");
    case platform::Answer::Cancel:
        return QStringLiteral("Cancel");
    case platform::Answer::Yes:
        return QStringLiteral("Yes");
    case platform::Answer::No:
        return QStringLiteral("No");
    }
    return {};
}

// One message box as one line, so a single comparison shows every difference.
inline QString describe(const platform::MessageRequest &m)
{
    return QStringLiteral("\"%1\" title \"%2\", %3, %4, default %5")
        .arg(m.text, m.title, enumName(m.icon), enumName(m.buttons), enumName(m.defaultButton));
}

inline QStringList describeAll(const QVector<platform::MessageRequest> &messages)
{
    QStringList lines;
    for (const platform::MessageRequest &m : messages)
        lines.append(describe(m));
    return lines;
}

inline QString cancelQuestion()
{
    return describe({ kCancelQuestion, QStringLiteral("Arbelon"), platform::Icon::Critical,
        platform::Buttons::YesNo, platform::Answer::No });
}

// The note of a Stop while no listed employee is chosen for the running task.
inline QString chooseNameToStop()
{
    return describe(
        { QStringLiteral(
              "Choose your name before you stop the task.  It keeps running until then."),
            QStringLiteral("Tempolog 96"), platform::Icon::Information, platform::Buttons::Ok,
            platform::Answer::Ok });
}

// One Times row as the file holds it, every field as SQLite gives it back as text.
struct StoredRow {
    QString dateToday, start, end, hours, hoursType, billable, employeeId, client, project, task;
};

// The rows that were timed (not a new database's blank row), oldest ID first,
// read over a connection of their own: what the file holds, not what a
// connection of the program may still have pending.
inline QVector<StoredRow> storedRows(const QString &databasePath)
{
    const QString name = QUuid::createUuid().toString();
    QVector<StoredRow> rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        if (!db.open())
            qWarning("cannot open %s", qPrintable(databasePath));
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral(
                "SELECT DateToday, [Start Time], [End Time], CAST(Hours AS TEXT), typeof(Hours), "
                "CAST(Billable AS TEXT), CAST(EmployeeID AS TEXT), Client, Project, Task "
                "FROM Times WHERE [Start Time] IS NOT NULL ORDER BY ID")))
            qWarning("%s", qPrintable(q.lastError().text()));
        while (q.next()) {
            StoredRow row;
            QString *fields[] = { &row.dateToday, &row.start, &row.end, &row.hours, &row.hoursType,
                &row.billable, &row.employeeId, &row.client, &row.project, &row.task };
            for (int i = 0; i < 10; ++i)
                *fields[i] = q.value(i).toString();
            rows.append(row);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

// The main window over a small seeded database, its clock, dialogs and settings fake.
class TimerFixture {
public:
    TimerFixture()
        : context(env.context())
    {
    }

    qint64 addEmployee(const QString &lastName, const QString &firstName) const
    {
        return testing::addEmployee(context.db(), lastName, firstName);
    }
    void addClient(const QString &name) const { testing::addClient(context.db(), name); }
    // A stopped task of an employee, one hour long.
    void addWork(qint64 employeeId, const QString &client, const QString &project,
        const QString &task, const QDateTime &start) const
    {
        using namespace tempolog::stored;
        context.db().write(
            QStringLiteral("INSERT INTO Times (EmployeeID, Client, Project, Task, "
                           "DateToday, \"Start Time\", \"End Time\", Hours, Billable) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 1.0, 0)"),
            { employeeId, client, project, task, fromDate(start.date()), fromDateTime(start),
                fromDateTime(start.addSecs(3600)) });
    }

    // A main window loaded over the file, as a new start of the program would.
    tempolog::TimerForm &open()
    {
        form.reset();
        form = std::make_unique<tempolog::TimerForm>(context);
        form->load();
        return *form;
    }

    void clickStartStopAt(const QDateTime &moment)
    {
        env.clock.set(moment);
        form->startStop();
    }
    void selectEmployee(const QString &name) const { select(ui(*form).employeeList, name); }
    void selectClient(const QString &name) const { select(ui(*form).clientList, name); }

    QVector<StoredRow> rows() const { return storedRows(env.databasePath()); }
    QString setting(const QString &name) const { return env.settings.read(name).text(); }
    bool hasSetting(const QString &name) const { return env.settings.read(name).hasValue(); }

    TestEnvironment env;
    tempolog::AppContext &context;
    std::unique_ptr<tempolog::TimerForm> form;

private:
    static void select(QComboBox *list, const QString &name)
    {
        const int index = list->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index < 0)
            qWarning("'%s' is not in %s", qPrintable(name), qPrintable(list->objectName()));
        list->setCurrentIndex(index);
    }
};

} // namespace testing
