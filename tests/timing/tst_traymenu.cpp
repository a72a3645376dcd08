// What the tray icon offers and tells, without the icon: the recent tasks
// read from Times, the menu's entries from the session, the tooltip, and the
// recent task chosen to start again.
#include "data/ClientsTable.h"
#include "data/TimesTable.h"
#include "support/TestServer.h"
#include "timing/TimingFixture.h"
#include "timing/TimingSession.h"
#include "timing/TrayMenu.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace tempolog;
using testing::at;

namespace {

// Ann and Bob, and three clients, on a store of the kind.
struct TrayFixture {
    // The members below are initialised in the order they are declared, before this body runs. The
    // clients are therefore added last, to the store already chosen.
    explicit TrayFixture(const QString &store = testing::kSqlite)
        : storeKind(store)
    {
        // R&D is there for its ampersand, which a menu would otherwise take as a shortcut mark.
        for (const char *client : { "Acme", "Beta", "R&D" })
            f.addClient(QString::fromLatin1(client));
    }

    // Declared first because the store, the session and the employees all use it or its context.
    testing::TimerFixture f;
    QString storeKind;
    // Its place matters: after storeKind, which it reads, and before the session and the
    // employees, so that they meet the chosen store.
    const Database &store = testing::useStore(f.context, storeKind);
    // Declared before records, which takes its path, and so destroyed after records and session;
    // the directory goes last.
    QTemporaryDir recordsDir;
    RunningTaskRecords records { recordsDir.path() };
    TimingSession session { f.context, records };
    qint64 ann = f.addEmployee("Lee", "Ann");
    qint64 bob = f.addEmployee("Ross", "Bob");

    // One string for each task, newest first. The billable flag is appended because
    // recentTaskText() leaves it out.
    QStringList recent(int count = tray::kRecentTasks) const
    {
        QStringList shown;
        for (const RecentTask &t : TimesTable(f.context.db()).recentTasks(count))
            shown.append(tray::recentTaskText(t) + (t.billable ? " (billable)" : ""));
        return shown;
    }

    // Flattens the menu to strings: "-" for a separator and " (off)" for a disabled entry.
    // Shortcut marks stay in, so they are compared too.
    QStringList entries(bool blocked = false) const
    {
        QStringList shown;
        for (const tray::MenuEntry &e : tray::menuEntries(
                 session, TimesTable(f.context.db()).recentTasks(tray::kRecentTasks), blocked))
            shown.append(e.act == tray::MenuEntry::Act::Separator
                    ? QStringLiteral("-")
                    : e.text + (e.enabled ? QString() : QStringLiteral(" (off)")));
        return shown;
    }
};

} // namespace

// Compares the tray's texts and choices as strings, each test on a new TrayFixture or
// TimerFixture. The tests of recent tasks run once for each store, as their queries must give the
// same answer on all of them; the others use the default store.
class TestTrayMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each task once, by its latest start; a client in another case is the same
    // client; no employee no more, no task; five at most.
    void recentTasks_data() { testing::addStoreColumn(); }
    void recentTasks()
    {
        QFETCH(QString, store);
        if (const QString why = testing::unavailable(store); !why.isEmpty())
            QSKIP(qPrintable(why));
        TrayFixture t(store);
        t.f.addWork(t.ann, "Acme", "Audit", "Ledgers", at(8, 0, 0, -3));
        t.f.addWork(t.bob, "Beta", "Build", "Roof", at(9, 0, 0, -3));
        // The later row stands for the task, so it is listed as ACME and takes its place by this
        // start, behind the four newer tasks.
        t.f.addWork(t.ann, "ACME", "Audit", "Ledgers", at(8, 0, 0, -2)); // the same task again
        // Without a client the text starts at the project, with no stray separator: "Admin -
        // Mail".
        t.f.addWork(t.ann, "", "Admin", "Mail", at(10, 0, 0, -2));
        t.f.addWork(t.ann, "R&D", "Lab", "Tests", at(11, 0, 0, -2));
        t.f.addWork(t.bob, "Acme", "Audit", "Ledgers", at(12, 0, 0, -2)); // another's, another task
        t.f.addWork(t.ann, "Beta", "Build", "Walls", at(9, 0, 0, -1));
        t.f.context.db().write(QStringLiteral("INSERT INTO Times DEFAULT VALUES")); // never started
        // Marks the later row of Ann's task but must leave Bob's Acme row alone, so it relies on
        // the store telling case apart here. The list then shows the flag of the latest row.
        t.f.context.db().write(
            QStringLiteral("UPDATE Times SET Billable = 1 WHERE Client = 'ACME'"));
        // Six tasks qualify; Bob's Beta - Build - Roof has the oldest latest start and falls off
        // the end.
        QCOMPARE(t.recent(),
            QStringList({ "Lee, Ann: Beta - Build - Walls", "Ross, Bob: Acme - Audit - Ledgers",
                "Lee, Ann: R&D - Lab - Tests", "Lee, Ann: Admin - Mail",
                "Lee, Ann: ACME - Audit - Ledgers (billable)" }));
        QCOMPARE(t.recent(2).size(), 2);

        // Takes away both of Bob's tasks, including the Roof one that would have moved up to fifth
        // place, so four remain.
        t.f.context.db().write(
            QStringLiteral("DELETE FROM Employees WHERE EmployeeID = ?"), { t.bob });
        QCOMPARE(t.recent(),
            QStringList({ "Lee, Ann: Beta - Build - Walls", "Lee, Ann: R&D - Lab - Tests",
                "Lee, Ann: Admin - Mail", "Lee, Ann: ACME - Audit - Ledgers (billable)" }));
    }

    // Only the newest rows are read: one task repeated over them hides older ones.
    void recentTasksReadOnlyTheNewestRows_data() { testing::addStoreColumn(); }
    void recentTasksReadOnlyTheNewestRows()
    {
        QFETCH(QString, store);
        if (const QString why = testing::unavailable(store); !why.isEmpty())
            QSKIP(qPrintable(why));
        TrayFixture t(store);
        t.f.addWork(t.ann, "Acme", "Audit", "Ledgers", at(8, 0, 0, -600));
        // Counts down from the oldest day to yesterday, filling the whole span read with one task.
        // The Ledgers row is older than these only while kRecentRowsRead is at most 600.
        for (int day = TimesTable::kRecentRowsRead; day > 0; --day)
            t.f.addWork(t.ann, "Beta", "Build", "Walls", at(9, 0, 0, -day));
        // One entry though five are allowed: rows are limited before repeats are merged, and the
        // reading does not go on to fill the list.
        QCOMPARE(t.recent(), QStringList({ "Lee, Ann: Beta - Build - Walls" }));
    }

    void menuEntries()
    {
        TrayFixture t;
        t.f.addWork(t.ann, "R&D", "Lab", "Tests", at(9, 0, 0, -1));
        // Takes the latest stored work into the session, so that start() below has an employee and
        // a task.
        t.session.showLatest();
        // A single ampersand marks a shortcut key in a Qt menu, so the one in R&D is doubled to be
        // shown as typed.
        const QStringList idle { "&Start", "-", "Lee, Ann: R&&D - Lab - Tests", "-",
            "Show &Tempolog", "E&xit" };
        QCOMPARE(t.entries(), idle);
        // Blocking turns off whatever would change the task or end the program; showing the window
        // stays possible.
        QCOMPARE(t.entries(true),
            QStringList({ "&Start (off)", "-", "Lee, Ann: R&&D - Lab - Tests (off)", "-",
                "Show &Tempolog", "E&xit (off)" }));
        // While a task runs, Stop takes the place of Start and the recent tasks are off, but Exit
        // stays on.
        QVERIFY(t.session.start(at(10, 0)));
        QCOMPARE(t.entries(),
            QStringList({ "S&top", "-", "Lee, Ann: R&&D - Lab - Tests (off)", "-", "Show &Tempolog",
                "E&xit" }));

        // With no work stored, the recent tasks go together with one of the separators, so two
        // never stand side by side.
        TrayFixture empty;
        QCOMPARE(empty.entries(), QStringList({ "&Start", "-", "Show &Tempolog", "E&xit" }));
    }

    void toolTip_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QDateTime>("start"); // none: idle
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("employeeRemoved"); // while the task runs
        // A task is chosen in this row too but never started, so the tip must not name it.
        QTest::newRow("idle") << "Acme" << QDateTime() << at(10, 0)
                              << "Tempolog: no task is running." << false;
        // Both times are cut to the minute before subtracting: 10:30 less 9:05 is 1:25, though
        // only 84 minutes and 2 seconds have passed.
        QTest::newRow("minutes passed, not seconds")
            << "Acme" << at(9, 5, 59) << at(10, 30, 1)
            << "Tempolog: timing 1:25 since 9:05 AM\nLee, Ann\nAcme - Audit\nLedgers" << false;
        // Whose task it is, though no name in the list stands for them any more.
        QTest::newRow("its employee removed")
            << "Acme" << at(9, 5) << at(9, 10)
            << "Tempolog: timing 0:05 since 9:05 AM\nLee, Ann\nAcme - Audit\nLedgers" << true;
        // The start gets its date as it is not on the day of now. From 4:00 PM to 9:30 AM is
        // 17:30, so hours run on past midnight.
        QTest::newRow("since yesterday")
            << "Acme" << at(16, 0, 0, -1) << at(9, 30)
            << "Tempolog: timing 17:30 since 12/17/26 4:00 PM\nLee, Ann\nAcme - Audit\nLedgers"
            << false;
        QTest::newRow("no client")
            << "" << at(9, 0) << at(9, 0)
            << "Tempolog: timing 0:00 since 9:00 AM\nLee, Ann\nAudit\nLedgers" << false;
        // Markup in a client's name must come through unescaped and unaltered, because the tip is
        // meant to be plain text.
        QTest::newRow("markup as typed")
            << "<b>Bold</b> &amp; Co" << at(9, 0) << at(9, 1)
            << "Tempolog: timing 0:01 since 9:00 AM\nLee, Ann\n<b>Bold</b> &amp; Co - "
               "Audit\nLedgers"
            << false;
    }

    void toolTip()
    {
        QFETCH(QString, client);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        QFETCH(QString, tip);
        QFETCH(bool, employeeRemoved);
        TrayFixture t;
        // chooseRecent() refuses a client that is not listed, so one the fixture lacks is added
        // first. Acme is there already, and an empty client needs no entry.
        if (!client.isEmpty() && !ClientsTable(t.f.context.db()).listedName(client))
            t.f.addClient(client);
        t.session.chooseRecent({ t.ann, "Lee, Ann", client, "Audit", "Ledgers", false });
        if (start.isValid())
            QVERIFY(t.session.start(start));
        if (employeeRemoved) {
            // Done after the start, so the session loses its employee while the task runs. The tip
            // must still give the name the task was started with.
            t.f.context.db().write(
                QStringLiteral("DELETE FROM Employees WHERE EmployeeID = ?"), { t.ann });
            t.session.refreshEmployee();
            QVERIFY(!t.session.employee());
        }
        const QString shown = tray::toolTip(t.session, now);
        QCOMPARE(shown, tip);
        // A tooltip whose first line holds no markup is shown as plain text.
        QVERIFY(!Qt::mightBeRichText(shown));
    }

    // The task as it was timed; a client or employee gone refuses it and changes nothing.
    void chooseRecent_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("employeeGone");
        QTest::addColumn<QString>("chosen"); // employee | client | project | task | billable
        // The chosen client takes the spelling of the client list, not that of the recent task:
        // beta becomes Beta.
        QTest::newRow("listed in another case") << "beta" << false << "Lee, Ann|Beta|Build|Walls|1";
        QTest::newRow("no client") << "" << false << "Lee, Ann||Build|Walls|1";
        // Zeta is in no client list here, so what showLatest() chose, Bob's task, must still
        // stand.
        QTest::newRow("client gone") << "Zeta" << false << "Ross, Bob|Acme|Audit|Ledgers|0";
        QTest::newRow("employee gone") << "Beta" << true << "Ross, Bob|Acme|Audit|Ledgers|0";
    }

    void chooseRecent()
    {
        QFETCH(QString, client);
        QFETCH(bool, employeeGone);
        QFETCH(QString, chosen);
        TrayFixture t;
        t.f.addWork(t.bob, "Acme", "Audit", "Ledgers", at(9, 0, 0, -1));
        // Gives the session a known choice first, so that a refusal can be seen to leave it alone.
        t.session.showLatest();
        // The fixture adds two employees, and 999 is taken to be the id of neither. Every field
        // differs from Bob's row, billable included, so a choice made only in part would show.
        const RecentTask recent { employeeGone ? 999 : t.ann, "Lee, Ann", client, "Build", "Walls",
            true };
        // Accepted and refused rows share the checks below. An AppError may only be ItemNotFound,
        // and the chosen column decides what the session must hold.
        try {
            t.session.chooseRecent(recent);
        } catch (const AppError &error) {
            QCOMPARE(error.code(), ErrorCode::ItemNotFound);
        }
        const ChosenEmployee employee = t.session.employee().value_or(ChosenEmployee {});
        QCOMPARE(QStringList({ employee.name, t.session.client(), t.session.project(),
                                 t.session.task(), t.session.billable() ? "1" : "0" })
                     .join('|'),
            chosen);
        // The shared state must name the same employee as the session, after a refusal as well as
        // after a choice.
        QCOMPARE(t.f.context.state.currentEmployeeId, employee.id);
    }

    void closeToTraySetting_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("closes");
        // A null QString means the setting is not written at all, which the test tells by
        // isNull(). The window then closes as usual, not into the tray.
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("1") << "1" << true;
        // A value that is not recognised counts as no, so only a clear yes such as True or 1 turns
        // this on.
        QTest::newRow("not a yes") << "sometimes" << false;
    }

    void closeToTraySetting()
    {
        QFETCH(QString, value);
        QFETCH(bool, closes);
        testing::TimerFixture f;
        if (!value.isNull())
            f.env.settings.write(tray::kCloseToTraySetting, value);
        QCOMPARE(tray::closesToTray(f.env.settings), closes);
    }
};

QTEST_MAIN(TestTrayMenu)
#include "tst_traymenu.moc"
