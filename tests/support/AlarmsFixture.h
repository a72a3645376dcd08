#pragma once

#include "alarms/ui/AlarmForm.h"
#include "alarms/ui/AlarmMessageForm.h"
#include "alarms/ui/AlarmSwitch.h"
#include "data/Database.h"
#include "support/FakeMainWindow.h"
#include "support/Seed.h"
#include "support/TestEnvironment.h"

#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testing {

// Stands in for the main window: its alarm panel, whether it is shown, the
// chosen employee's name.
struct NewAlarm {
    QString description;
    QTime time;
    int recurrence = 0;
    int weekDay = 0;
    int monthDay = 0;
    QString sound = QStringLiteral("/sounds/ring.wav");
};

// An employee, their alarms, and the alarm switch of one run over a stand-in
// main window. The clock stands on Friday, December 18, 2026, 9:00 AM.
struct AlarmsFixture {
    TestEnvironment env;
    tempolog::AppContext &context = env.context();
    tempolog::Database &db = context.db();
    qint64 employee = addEmployee(db, QStringLiteral("Lee"), QStringLiteral("Ann"));
    FakeMainWindow link;
    QWidget mainWindow;
    tempolog::AlarmSwitch alarms { context, link, &mainWindow, env.dialogs };

    AlarmsFixture()
    {
        context.state.currentEmployeeId = employee;
        link.chosenEmployee = QStringLiteral("Lee, Ann");
    }

    qint64 addAlarm(const NewAlarm &alarm, qint64 owner = 0) const
    {
        return db
            .write(QStringLiteral("INSERT INTO ALARMS (EmployeeID, AlarmDescription, AlarmTime, "
                                  "AlarmSound, SoundName, Recurrence, WeekDay, MonthDay) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                { owner ? owner : employee, alarm.description, alarm.time.toString("HH:mm"),
                    alarm.sound, alarm.sound.section(QLatin1Char('/'), -1), alarm.recurrence,
                    alarm.weekDay, alarm.monthDay })
            .lastInsertId()
            .toLongLong();
    }

    QStringList descriptions() const
    {
        QStringList result;
        auto q = db.read(QStringLiteral("SELECT AlarmDescription FROM ALARMS WHERE EmployeeID = ? "
                                        "ORDER BY AlarmID"),
            { employee });
        while (q.next())
            result.append(q.value(0).toString());
        return result;
    }

    QVariant stored(qint64 alarmId, const QString &field) const
    {
        return db.scalar(
            QStringLiteral("SELECT %1 FROM ALARMS WHERE AlarmID = ?").arg(field), { alarmId });
    }

    void setNow(int hour, int minute, int second = 0, QDate day = QDate(2026, 12, 18))
    {
        env.clock.set(QDateTime(day, QTime(hour, minute, second)));
    }

    // The editor shown, as the main window's "&Alarms" opens it.
    tempolog::AlarmForm &openEditor()
    {
        alarms.showEditor();
        tempolog::AlarmForm *editor = alarms.editor();
        if (!QTest::qWaitFor([editor] { return editor->isActiveWindow(); }))
            qWarning("the editor did not become active");
        QTest::qWait(10);
        return *editor;
    }

    void switchOn()
    {
        alarms.toggleAlarms();
        QVERIFY(context.state.alarmsOn);
    }

    QString noticeText() const { return alarms.notice() ? alarms.notice()->message() : QString(); }

    // Closes the notice with its OK button and lets the check finish.
    void pressOk()
    {
        QVERIFY(alarms.notice());
        QTest::mouseClick(
            alarms.notice()->findChild<QWidget *>(QStringLiteral("Command1")), Qt::LeftButton);
        QTest::qWait(10);
    }
};

// Fires a window's timer as if its interval had passed.
inline void fire(QObject *window, const char *timerName)
{
    auto *timer = window->findChild<QTimer *>(QString::fromLatin1(timerName));
    QVERIFY(timer);
    QMetaObject::invokeMethod(timer, "timeout");
}

} // namespace testing
