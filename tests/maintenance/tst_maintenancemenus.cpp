/*
 * Drives the main window's menu actions against scripted dialogs, a settable clock and recorded
 * process starts, then compares the window and its database with what they held before. One test
 * moves the database while a task is running; the other imports a colleague's file. Both queue the
 * dialog answers before triggering the action, because trigger() runs its handler at once and the
 * checks follow directly.
 */
#include "support/MainWindowControls.h"
#include "support/OfficeFile.h"
#include "timing/TimingFixture.h"

#include <QAction>
#include <QComboBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tempolog;
using platform::Answer;
using testing::at;

namespace {

// Keeps order and duplicates, so comparing two results also catches a reordered or repeated item.
QStringList items(const QComboBox *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names.append(list->itemText(i));
    return names;
}

} // namespace

// The main window's two commands on the database file as a whole.
class TestMaintenanceMenus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moveWhileATaskRunsEndsAtOnceUnrecorded();
    void importLeavesTheListsAsTheyAre();
};

void TestMaintenanceMenus::moveWhileATaskRunsEndsAtOnceUnrecorded()
{
    testing::TimerFixture f;
    f.addEmployee(QStringLiteral("Lee"), QStringLiteral("Ann"));
    f.addClient(QStringLiteral("Acme"));
    TimerForm &form = f.open();
    f.selectEmployee(QStringLiteral("Lee, Ann"));
    f.selectClient(QStringLiteral("Acme"));
    // Gives the closing steps something to store: had they run, OnTop would not still read False
    // at the end.
    testing::ui(form).onTop->trigger();
    f.clickStartStopAt(at(9, 0));
    QVERIFY(form.isRunning());
    // Taken after the start, so the later count shows only what the move itself adds.
    const auto rows = f.rows();
    // A spy records only signals emitted after it is built, so it must exist before the trigger.
    QSignalSpy ending(&form, &TimerForm::programEnding);

    f.env.dialogs.clear();
    f.env.dialogs.answerText(QStringLiteral("/srv/Moved/TEMPODAT.MDB"));
    f.env.dialogs.answer(Answer::Yes);
    f.env.dialogs.answer(Answer::Ok);
    f.env.clock.set(at(9, 30));
    testing::control<QAction>(form, QStringLiteral("OptionsSubMenu"))->trigger();

    // The question and the notice only: nothing about the running task.
    QCOMPARE(f.env.dialogs.messages().size(), 2);
    QCOMPARE(ending.count(), 1);
    // Only the folder of the chosen path is stored, without TEMPODAT.MDB.
    QCOMPARE(f.setting(QStringLiteral("DataDir")), QStringLiteral("/srv/Moved"));
    QCOMPARE(f.env.processes.started.size(), 1);
    QCOMPARE(f.rows().size(), rows.size());
    // The closing steps did not run: On Top is not stored.
    QCOMPARE(f.setting(QStringLiteral("OnTop")), QStringLiteral("False"));
}

void TestMaintenanceMenus::importLeavesTheListsAsTheyAre()
{
    testing::TimerFixture f;
    f.addEmployee(QStringLiteral("Lee"), QStringLiteral("Ann"));
    f.addClient(QStringLiteral("Acme"));
    TimerForm &form = f.open();
    const QStringList employees = items(testing::ui(form).employeeList);
    const QStringList clients = items(testing::ui(form).clientList);

    QTemporaryDir dir;
    testing::OfficeFile theirs(QDir(dir.path()).filePath(QStringLiteral("Tempodat.mdb")));
    const qint64 kim
        = testing::addEmployee(theirs.db(), QStringLiteral("Moss"), QStringLiteral("Kim"));
    testing::addClient(theirs.db(), QStringLiteral("Initech"));
    // The -1 is a day offset: the entry starts on 2026-12-17 at 08:00, as the expected text below
    // has it.
    testing::addEntry(theirs.db(), kim, QStringLiteral("Initech"), QStringLiteral("Web"),
        QStringLiteral("Build"), at(8, 0, 0, -1));
    theirs.close();

    f.env.dialogs.clear();
    f.env.dialogs.answerText(theirs.filePath());
    f.env.dialogs.answer(Answer::Ok);
    testing::control<QAction>(form, QStringLiteral("ImportMenuItem"))->trigger();

    QCOMPARE(f.env.dialogs.lastMessage().icon, platform::Icon::Information);
    QCOMPARE(f.env.dialogs.calls().first().file.owner, &form);
    QVERIFY(testing::entriesByName(f.context.db())
                .contains(QStringLiteral("Moss, Kim|Initech|Web|Build|2026-12-17 08:00:00|"
                                         "2026-12-17 09:00:00")));
    // Kim and Initech are now in the database through the imported entry, yet the open lists must
    // still match the copies taken before.
    QCOMPARE(items(testing::ui(form).employeeList), employees);
    QCOMPARE(items(testing::ui(form).clientList), clients);
}

QTEST_MAIN(TestMaintenanceMenus)
#include "tst_maintenancemenus.moc"
