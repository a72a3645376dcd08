// The durable record of a running task: written at Start, gone at Stop and at
// a cancel, offered at the next start when its copy no longer runs, never
// while it runs; and what a second copy of the program, a signal or a failed
// load may do to an offer.
#include "support/LoadContext.h"
#include "support/OrdinaryUser.h"
#include "timing/SessionFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tempolog;
using platform::Answer;
using testing::at;
using testing::describeAll;
using testing::recordFiles;
using testing::resumeQuestion;
using testing::RunningTask;
using testing::StoredRow;
using testing::ui;

namespace {

// Another copy of the program on the same settings file and database.
struct OtherCopy {
    std::unique_ptr<AppContext> context;
    // The form is built on the context, so it is declared after it: members are destroyed in
    // reverse order, and the form goes while its context still exists.
    std::unique_ptr<TimerForm> form;

    // Uses the fixture's environment, so both copies meet in the same settings file and database.
    // The form is loaded but not activated; a test calls onActivated() itself at the moment the
    // resume question may come up.
    explicit OtherCopy(testing::TimerFixture &f)
        : context(testing::contextBeforeLoad(f.env))
    {
        form = std::make_unique<TimerForm>(*context);
        form->load();
    }
    // The clock belongs to the shared environment: setting it here moves the time for the
    // fixture's own window too. It has to be set before startStop(), which takes the start of the
    // task from it.
    void startAt(testing::TimerFixture &f, const QDateTime &moment, const QString &employee)
    {
        // findText() gives -1 for a name that is not in the list, and that would clear the choice.
        // The employee must therefore be in the database before this copy is constructed and
        // loaded.
        ui(*form).employeeList->setCurrentIndex(ui(*form).employeeList->findText(employee));
        f.env.clock.set(moment);
        form->startStop();
    }
};

// Reads the folder anew on each call, so the result shows what is on disk at that moment,
// whichever copy wrote or removed it.
QVector<RunningTaskRecords::Record> records(const testing::TimerFixture &f)
{
    return RunningTaskRecords(RunningTaskRecords::directoryBeside(f.env.settings)).all();
}

// How the window with the running task is left. ExitYes and ExitNo take the same path and differ
// only in the answer to the cancel question.
enum class End { Stop, ExitYes, CloseBoxYes, ExitNo, Signal, DataLocation };

// Whose identity copyIsRunning() asks about. ReusedId, EarlierBoot and OtherMachine begin with the
// identity of a process that does run and then change one field of it.
enum class Copy {
    ThisWindow,
    GoneWindow,
    OtherProcess,
    ReusedId,
    EarlierBoot,
    OtherMachine,
    EndedProcess
};

// A record as another program (or an older copy) may have left it, in the documented form.
void writeRecord(const QString &directory, const QString &name, const QByteArray &content)
{
    // The folder may not exist yet, and QFile does not create missing folders.
    QDir().mkpath(directory);
    QFile file(QDir(directory).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qWarning("cannot write %s", qPrintable(file.fileName()));
}

// Names the test process as the owner and varies only the start and the window. The date is the
// first ten characters of the start: "2026-12-18 10:00:00" gives "2026-12-18", while "teatime"
// stays "teatime" and is no date either.
QByteArray recordText(const QString &start, const QString &window)
{
    const platform::ProcessIdentity self = platform::ProcessIdentity::ofThisProcess();
    return QJsonDocument(QJsonObject { { "host", self.host }, { "bootId", self.bootId },
                             { "pid", self.pid }, { "processStart", self.startTicks },
                             { "window", window }, { "carried", false }, { "employee", "Lee, Ann" },
                             { "client", "Acme" }, { "project", "Audit" }, { "task", "Ledgers" },
                             { "start", start }, { "date", start.left(10) }, { "billable", true } })
        .toJson();
}

// Full and ReadOnly mount a small tmpfs over the records' folder; ReadOnlyFolder mounts nothing
// and only changes permissions.
enum class Disk { Full, ReadOnly, ReadOnlyFolder };

// The records' folder on a disk of its own, or a folder only readable: what
// the machine allows (a mount needs root).
class RecordsDisk {
public:
    // Check ready() after construction: where the mount is refused the folder is still an ordinary
    // writable one, and a test that went on would see its record written.
    RecordsDisk(const QString &directory, Disk disk)
        : m_directory(directory)
    {
        // The folder has to exist before it can serve as a mount point or have its permissions
        // changed.
        QDir().mkpath(directory);
        if (disk == Disk::ReadOnlyFolder) {
            // The execute bits let the folder still be entered; only writing is refused, so the
            // failure comes from creating the record and not from reaching the folder.
            testing::setPermissionsAsOwner(
                directory, testing::kReadableByAll | QFile::ExeOwner | QFile::ExeOther);
            // Ready although nothing is mounted: m_mounted stays false, which makes the destructor
            // restore permissions instead of unmounting.
            m_ready = true;
            return;
        }
        // 16 KiB is enough for a mount that fill() uses up in a handful of writes. The read-only
        // one needs no filling.
        const QString options
            = disk == Disk::Full ? QStringLiteral("size=16k") : QStringLiteral("ro,size=16k");
        // execute() returns the exit code, or a negative number when the command could not be
        // started or crashed, so only 0 means that the folder is mounted.
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                        { "-t", "tmpfs", "-o", options, "tmpfs", directory })
            == 0;
        m_ready = m_mounted;
        if (m_mounted && disk == Disk::Full)
            fill();
    }
    // Leaves the folder usable again, so that it can be emptied and removed afterwards. A refused
    // mount also ends in the second branch, where opening the permissions does no harm.
    ~RecordsDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), { m_directory });
        else
            testing::openToEveryone(m_directory);
    }
    // Each object undoes its own mount once; a copy would run umount a second time on the same
    // folder.
    RecordsDisk(const RecordsDisk &) = delete;
    RecordsDisk &operator=(const RecordsDisk &) = delete;

    bool ready() const { return m_ready; }

private:
    // Takes up all the space, so that the next file written in the folder fails with "No space
    // left on device".
    void fill() const
    {
        QFile filler(QDir(m_directory).filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(1024, 'x');
        // QFile buffers, so write() alone can report success on a full disk. flush() pushes each
        // block out and returns false once there is no room, which ends the loop after at most 16
        // blocks of 1 KiB.
        while (filler.write(block) == block.size() && filler.flush()) { }
    }

    QString m_directory;
    // Decides how the destructor undoes the set-up. m_ready is separate because a read-only folder
    // is ready without a mount.
    bool m_mounted = false;
    bool m_ready = false;
};

} // namespace

// Everything but the helper processes runs inside the test process: a killed copy is a form
// destroyed without a Stop, a second copy is another form on the same environment. Answers to
// boxes are queued before the call that opens them, and the messages shown are counted afterwards.
class TestRunningTask : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The carried column is compared only where a record remains; in the rows that expect 0
    // records its value plays no part.
    void recordLivesWhileTheTaskRuns_data()
    {
        QTest::addColumn<End>("end");
        QTest::addColumn<int>("recordsAfter");
        QTest::addColumn<bool>("carried");
        QTest::newRow("Stop saves the row") << End::Stop << 0 << false;
        QTest::newRow("Exit, Yes to the cancel question") << End::ExitYes << 0 << false;
        QTest::newRow("close box, Yes to the cancel question") << End::CloseBoxYes << 0 << false;
        QTest::newRow("Exit, No: the task runs on") << End::ExitNo << 1 << false;
        QTest::newRow("a signal carries the task") << End::Signal << 1 << true;
        // Confirmed as "restarted without regard to any current tasks".
        QTest::newRow("Data Location restarts the program") << End::DataLocation << 0 << false;
    }

    void recordLivesWhileTheTaskRuns()
    {
        QFETCH(End, end);
        QFETCH(int, recordsAfter);
        QFETCH(bool, carried);
        // The counterpart to the running task: a window with an employee chosen but no Start must
        // leave the folder empty, so the record found below can only come from the Start.
        testing::TimerFixture idle;
        idle.addEmployee("Lee", "Ann");
        idle.open().onActivated();
        idle.selectEmployee(QStringLiteral("Lee, Ann")); // an idle window's choices write nothing
        QVERIFY(recordFiles(idle).isEmpty());

        RunningTask t;
        const QVector<RunningTaskRecords::Record> written = records(t.f);
        QCOMPARE(written.size(), 1);
        const RecordedTask &task = written[0].task;
        QCOMPARE((QStringList { task.employee, task.client, task.project, task.task }),
            (QStringList { "Lee, Ann", "Acme", "Year-end audit", "Inventory count" }));
        // The record keeps the seconds, which the window's "4:50 PM" does not show. A resumed task
        // needs them to be saved with its original start.
        QCOMPARE(task.start, at(16, 50, 37));
        QCOMPARE(task.date, at(16, 50, 37).date());
        QVERIFY(task.billable);
        QVERIFY(!written[0].carried);

        // Each case that opens boxes queues its answers first, in the order in which the boxes
        // come up.
        switch (end) {
        case End::Stop:
            t.f.clickStartStopAt(at(17, 0));
            break;
        case End::ExitYes:
            t.f.env.dialogs.answer(Answer::Yes);
            t.form().exitProgram();
            break;
        case End::CloseBoxYes:
            t.f.env.dialogs.answer(Answer::Yes);
            t.form().close();
            break;
        case End::ExitNo:
            t.f.env.dialogs.answer(Answer::No);
            t.form().exitProgram();
            break;
        case End::Signal:
            t.form().terminationRequested();
            break;
        case End::DataLocation:
            // Three boxes follow one another: the path, the confirmation and the notice. The path
            // given is that of the present database, so the restart is tested without a second
            // one.
            t.f.env.dialogs.answerText(t.f.env.databasePath());
            t.f.env.dialogs.answer(Answer::Yes); // the change and its restart
            t.f.env.dialogs.answer(Answer::Ok); // "The data location has been changed."
            testing::control<QAction>(t.form(), QStringLiteral("OptionsSubMenu"))->trigger();
            // The restart is only noted by the environment's list of started processes; one entry
            // means that it was asked for once.
            QCOMPARE(t.f.env.processes.started.size(), 1);
            break;
        }
        QCOMPARE(recordFiles(t.f).size(), recordsAfter);
        // Without this check the index 0 would reach into an empty vector in the rows that expect
        // no record.
        if (recordsAfter)
            QCOMPARE(records(t.f)[0].carried, carried);
    }

    // The record cannot be kept: told once, at the Start; the task runs and is saved.
    void recordThatCannotBeKeptIsTold_data()
    {
        // The reasons are the system's own texts for the three failures; the note to the user must
        // quote them word for word.
        QTest::addColumn<Disk>("disk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a full disk") << Disk::Full << "No space left on device";
        QTest::newRow("a read-only disk") << Disk::ReadOnly << "Read-only file system";
        QTest::newRow("a read-only folder") << Disk::ReadOnlyFolder << "Permission denied";
    }

    void recordThatCannotBeKeptIsTold()
    {
        QFETCH(Disk, disk);
        QFETCH(QString, reason);
        testing::TimerFixture f;
        f.addEmployee("Lee", "Ann");
        TimerForm &form = f.open();
        f.selectEmployee(QStringLiteral("Lee, Ann"));
        const QString directory = RunningTaskRecords::directoryBeside(f.env.settings);
        // Set up only after the window is open, so that just the Start meets the bad folder.
        // Declared after the fixture, it is undone before the fixture is destroyed.
        RecordsDisk records(directory, disk);
        if (!records.ready())
            QSKIP("no tmpfs can be mounted here");
        // Folder permissions do not hold back root, so for the read-only folder the Start has to
        // run as an ordinary user. The two mounted cases fail for root as well and leave this
        // empty.
        std::optional<testing::AsOrdinaryUser> user;
        if (disk == Disk::ReadOnlyFolder) {
            // The ordinary user still has to write the database and reach the settings beside the
            // records. These folders are opened before the switch, while the test may still change
            // their permissions.
            testing::openToEveryone(f.env.dataDirectory());
            testing::openToEveryone(QFileInfo(directory).absolutePath());
            user.emplace();
        }

        f.env.dialogs.answer(Answer::Ok);
        f.clickStartStopAt(at(9, 0));
        // Back to the first user before the checks, since a failed check returns at once and the
        // clean-up of the folder needs the rights it was set up with.
        user.reset();
        QVERIFY(form.isRunning());
        QCOMPARE(f.env.dialogs.messages().size(), 1);
        const platform::MessageRequest note = f.env.dialogs.lastMessage();
        QCOMPARE(testing::describe(note),
            testing::describe({ QStringLiteral("This task cannot be kept over a crash: its record "
                                               "could not be written in \"%1\" (%2).  It is timed "
                                               "as usual and saved when you stop it.")
                                    .arg(directory, reason),
                QStringLiteral("Tempolog 96"), platform::Icon::Information, platform::Buttons::Ok,
                Answer::Ok }));
        QVERIFY(recordFiles(f).isEmpty());

        f.clickStartStopAt(at(9, 30));
        QVERIFY(!form.isRunning());
        // Still the one message from the Start: the Stop finds no record to remove and says
        // nothing about it.
        QCOMPARE(f.env.dialogs.messages().size(), 1);
        QCOMPARE(f.rows().size(), 1);
        // From 9:00 to 9:30 is half an hour, so the missing record has cost the saved row nothing.
        QCOMPARE(f.rows().last().hours, QStringLiteral("0.5"));
    }

    void recordOfAKilledCopyIsOffered_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("Yes") << Answer::Yes;
        QTest::newRow("No") << Answer::No;
    }

    // The offer rests on the record file alone, as no session end has written a carry to the
    // settings. The first activation asks; the second must stay silent whichever answer was given.
    void recordOfAKilledCopyIsOffered()
    {
        QFETCH(Answer, answer);
        RunningTask t;
        t.f.form.reset(); // killed: nothing of the window ran on
        TimerForm &form = t.restart(at(8, 30, 0, 1));
        t.f.env.dialogs.answer(answer);
        form.onActivated();
        QCOMPARE(describeAll(t.f.env.dialogs.messages()), QStringList { resumeQuestion() });
        QVERIFY(!t.f.hasSetting(QStringLiteral("Cancelled"))); // no carry was written or cleared
        QCOMPARE(form.isRunning(), answer == Answer::Yes);
        // Answered: the killed copy's record goes; a resumed task has this copy's own.
        const QVector<RunningTaskRecords::Record> left = records(t.f);
        QCOMPARE(left.size(), answer == Answer::Yes ? 1 : 0);
        form.onActivated();
        QCOMPARE(t.f.env.dialogs.messages().size(), 1); // offered once
        if (answer == Answer::No)
            return;
        QCOMPARE(left[0].task.start, at(16, 50, 37));
        QCOMPARE(ui(form).employeeList->currentText(), QStringLiteral("Lee, Ann"));
        QCOMPARE(ui(form).clientList->currentText(), QStringLiteral("Acme"));
        QCOMPARE(ui(form).project->text(), QStringLiteral("Year-end audit"));
        QCOMPARE(ui(form).startTime->text(), QStringLiteral("4:50 PM"));
        QCOMPARE(ui(form).dateToday->text(), QStringLiteral("12/18/26"));
        QVERIFY(ui(form).billable->isChecked());
        t.f.clickStartStopAt(at(9, 0, 0, 1));
        const StoredRow row = t.f.rows().last();
        QCOMPARE(row.start, QStringLiteral("2026-12-18 16:50:37")); // to the second, as it started
        // The hours follow the minutes shown, not the stored seconds: 4:50 PM to 9:00 the next
        // morning is 16 h 10 min, or 16.17. Counted from 16:50:37 it would be 16 h 9 min 23 s, or
        // 16.16.
        QCOMPARE(row.hours, QStringLiteral("16.17"));
        QVERIFY(recordFiles(t.f).isEmpty());
    }

    // Both forms share one process, so the process identity cannot tell them apart; the window
    // part of the record's identity shows that its owner is still there.
    void recordOfALiveCopyIsNotOffered()
    {
        RunningTask t;
        OtherCopy other(t.f);
        other.form->onActivated();
        QVERIFY(t.f.env.dialogs.messages().isEmpty());
        QVERIFY(!other.form->isRunning());
        QCOMPARE(recordFiles(t.f).size(), 1);
    }

    // Two copies under one user: B is ended by a signal while A times a task.
    void resumptionNeverReplacesTheRunningTask()
    {
        RunningTask a;
        {
            // The block ends B's life: its form is destroyed at the closing brace, and from then
            // on its record belongs to a copy that no longer runs.
            OtherCopy b(a.f);
            b.startAt(a.f, at(17, 0), QStringLiteral("Ross, Bob"));
            b.form->terminationRequested();
        } // B's process is gone
        // The settings hold a single carried task for all copies, and it is now B's, although A is
        // the window that is activated next.
        QCOMPARE(a.f.setting(QStringLiteral("User")), QStringLiteral("Ross, Bob"));

        // A is timing a task, so the activation must neither ask nor use up the carry: "Cancelled"
        // stays "True" for a later, idle moment.
        a.form().onActivated();
        QVERIFY(a.f.env.dialogs.messages().isEmpty());
        QCOMPARE(a.f.setting(QStringLiteral("Cancelled")), QStringLiteral("True"));
        QCOMPARE(a.stoppedStart(), QStringLiteral("2026-12-18 16:50:37")); // A's own task

        // A is idle now: B's carried task is offered, once, and only it.
        a.f.env.dialogs.answer(Answer::Yes);
        a.form().onActivated();
        QCOMPARE(describeAll(a.f.env.dialogs.messages()), QStringList { resumeQuestion() });
        QVERIFY(a.form().isRunning());
        QCOMPARE(ui(a.form()).employeeList->currentText(), QStringLiteral("Ross, Bob"));
        QCOMPARE(ui(a.form()).startTime->text(), QStringLiteral("5:00 PM"));
        QCOMPARE(a.f.setting(QStringLiteral("Cancelled")), QStringLiteral("False"));
        QCOMPARE(recordFiles(a.f).size(), 1); // A's record of the resumed task; B's is gone
    }

    void carryOfALiveCopyIsNotOffered()
    {
        testing::TimerFixture f;
        f.addEmployee("Ross", "Bob");
        TimerForm &a = f.open();
        // Held by pointer so that the test can end this copy in the middle, with reset(), and
        // compare the same activation before and after.
        auto b = std::make_unique<OtherCopy>(f);
        b->startAt(f, at(17, 0), QStringLiteral("Ross, Bob"));
        // The check writes the carry but does not end the window. This leaves a carry in the
        // settings whose owner still times the task, and offering it would time that task twice.
        QVERIFY(b->form->sessionEndCheck(false)); // carried; the session went on
        QVERIFY(b->form->isRunning());

        a.onActivated();
        QVERIFY(f.env.dialogs.messages().isEmpty());
        QCOMPARE(f.setting(QStringLiteral("Cancelled")), QStringLiteral("True"));

        b.reset(); // the session did end after all
        f.env.dialogs.answer(Answer::No);
        a.onActivated();
        QCOMPARE(describeAll(f.env.dialogs.messages()), QStringList { resumeQuestion() });
        QCOMPARE(f.setting(QStringLiteral("Cancelled")), QStringLiteral("False"));
        QVERIFY(recordFiles(f).isEmpty()); // the carried record went with its answer
        a.onActivated();
        QCOMPARE(f.env.dialogs.messages().size(), 1);
    }

    // How the task was left: carried over a session end, or its copy killed.
    void signalWhileTheQuestionIsOpenLeavesTheOffer_data()
    {
        QTest::addColumn<bool>("carried");
        QTest::newRow("carried task") << true;
        QTest::newRow("record of a killed copy") << false;
    }

    // Both ways of leaving a task go through the same steps: the question is cut short by a
    // signal, its No must not count, and the next start has to ask again.
    void signalWhileTheQuestionIsOpenLeavesTheOffer()
    {
        QFETCH(bool, carried);
        RunningTask t;
        if (carried)
            QVERIFY(t.form().sessionEndCheck(false));
        t.f.form.reset();
        TimerForm &form = t.restart(at(8, 30, 0, 1));
        QSignalSpy ending(&form, &TimerForm::programEnding);
        // Called while the box is open, which lets the signal arrive between the question and its
        // answer.
        t.f.env.dialogs.whileShown = [&](const platform::MessageRequest &) {
            t.f.env.dialogs.whileShown = nullptr;
            form.terminationRequested();
        };
        t.f.env.dialogs.answer(Answer::No); // what a box closed by the program's end returns
        form.onActivated();
        QCOMPARE(ending.count(), 1);
        // The carry must be as it was before the question: "True" for the carried task, and no
        // value at all for the killed copy, which never wrote one.
        QCOMPARE(t.f.setting(QStringLiteral("Cancelled")), QString(carried ? "True" : ""));
        QCOMPARE(recordFiles(t.f).size(), 1);

        TimerForm &next = t.restart(at(8, 40, 0, 1));
        // Drops the messages of the interrupted start, so the list compared below holds only what
        // the next start shows.
        t.f.env.dialogs.clear();
        t.f.env.dialogs.answer(Answer::Yes);
        next.onActivated();
        QCOMPARE(describeAll(t.f.env.dialogs.messages()), QStringList { resumeQuestion() });
        QVERIFY(next.isRunning());
    }

    // The task is left both as a carry and as a record. A start that finds no database must touch
    // neither, so that a later start with the file back can still offer it.
    void noResumptionWithoutADatabase()
    {
        RunningTask t;
        QVERIFY(t.form().sessionEndCheck(false));
        const QString file = t.f.env.databasePath();
        t.f.form.reset();
        // The form goes first, then the database it worked with, so that nothing holds the file
        // open when it is renamed.
        t.f.context.database.reset();
        QVERIFY(QFile::rename(file, file + ".away"));

        const auto context = testing::contextBeforeLoad(t.f.env);
        t.f.env.dialogs.clear();
        t.f.env.dialogs.answer(Answer::Ok); // the load's "could not be found"
        TimerForm failed(*context);
        failed.load();
        failed.onActivated();
        // Only the load's own error was shown; the activation after it added no resume question.
        QCOMPARE(t.f.env.dialogs.messages().size(), 1);
        QVERIFY(t.f.env.dialogs.lastMessage().text.startsWith(QStringLiteral("Error 3024 ")));
        QVERIFY(!failed.isRunning());
        QCOMPARE(t.f.setting(QStringLiteral("Cancelled")), QStringLiteral("True"));
        QCOMPARE(recordFiles(t.f).size(), 1);

        QVERIFY(QFile::rename(file + ".away", file));
        // A new context stands for a new start of the program; the one above went through its load
        // without a database.
        const auto again = testing::contextBeforeLoad(t.f.env);
        TimerForm back(*again);
        back.load();
        t.f.env.dialogs.clear();
        t.f.env.dialogs.answer(Answer::Yes);
        back.onActivated();
        QCOMPARE(describeAll(t.f.env.dialogs.messages()), QStringList { resumeQuestion() });
        QCOMPARE(ui(back).employeeList->currentText(), QStringLiteral("Lee, Ann"));
        QCOMPARE(ui(back).clientList->currentText(), QStringLiteral("Acme"));
    }

    // Where the machine cannot be asked the copy counts as running: a task that may still be timed
    // elsewhere is then not offered here.
    void copyIsRunning_data()
    {
        QTest::addColumn<Copy>("copy");
        QTest::addColumn<bool>("running");
        QTest::newRow("this window") << Copy::ThisWindow << true;
        QTest::newRow("a window of this process that is gone") << Copy::GoneWindow << false;
        QTest::newRow("another process that runs") << Copy::OtherProcess << true;
        QTest::newRow("its id now held by a later process") << Copy::ReusedId << false;
        QTest::newRow("an earlier boot of this machine") << Copy::EarlierBoot << false;
        QTest::newRow("another machine: cannot be asked") << Copy::OtherMachine << true;
        QTest::newRow("a process that ended") << Copy::EndedProcess << false;
    }

    void copyIsRunning()
    {
        QFETCH(Copy, copy);
        QFETCH(bool, running);
        QTemporaryDir dir;
        // Stays alive to the end of the test, because the first row depends on its window still
        // being there.
        RunningTaskRecords mine(dir.path());
        CopyIdentity identity = mine.self();
        QProcess other;
        if (copy == Copy::GoneWindow) {
            // The temporary is destroyed at the end of this statement. Its process still runs, so
            // only the window part can tell that this copy is gone.
            identity = RunningTaskRecords(dir.path()).self();
        } else if (copy != Copy::ThisWindow) {
            const bool ends = copy == Copy::EndedProcess;
            other.start(QStringLiteral("/bin/sh"), { "-c", ends ? "exit 0" : "sleep 30" });
            QVERIFY(other.waitForStarted());
            const auto process = platform::ProcessIdentity::ofRunningProcess(other.processId());
            QVERIFY(process);
            // Replaces the process half only; the window stays that of the test's own records
            // object.
            identity.process = *process;
            if (ends)
                QVERIFY(other.waitForFinished());
        }
        // One tick less than the true start: the id matches a process that runs, but that process
        // began later than the one recorded, so it is another one.
        if (copy == Copy::ReusedId)
            --identity.process.startTicks;
        if (copy == Copy::EarlierBoot)
            identity.process.bootId = QStringLiteral("00000000-0000-0000-0000-000000000000");
        if (copy == Copy::OtherMachine)
            identity.process.host += QStringLiteral("-elsewhere");
        QCOMPARE(RunningTaskRecords::isRunning(identity), running);
        // Ends the sleeping shell early instead of waiting out its 30 seconds. In the rows that
        // started no process both calls have nothing to do.
        other.kill();
        other.waitForFinished();
    }

    void recordsThatCannotBeReadAreLeftAlone()
    {
        QTemporaryDir dir;
        // The later task is written first, so the order found below cannot be the order of
        // writing.
        writeRecord(dir.path(), "later.task", recordText("2026-12-18 10:00:00", "w-later"));
        writeRecord(dir.path(), "earlier.task", recordText("2026-12-18 09:00:00", "w-earlier"));
        writeRecord(dir.path(), "garbage.task", "\x01\x02 not a record");
        writeRecord(dir.path(), "no-start.task", recordText("teatime", "w-no-start"));
        // Leading spaces are legal in JSON, so the text itself is a valid record and only its size
        // of over 100 KiB rules it out. If it were read, its 8:00 start would put it first.
        writeRecord(dir.path(), "huge.task",
            QByteArray(100 * 1024, ' ') + recordText("2026-12-18 08:00:00", "w-huge"));
        // A good record under the wrong ending. Its 7:00 start would head the list if the ending
        // were ignored.
        writeRecord(dir.path(), "other.txt", recordText("2026-12-18 07:00:00", "w-other"));
        const QVector<RunningTaskRecords::Record> found = RunningTaskRecords(dir.path()).all();
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].copy.window, QStringLiteral("w-earlier")); // oldest start first
        QCOMPARE(found[0].task.start, QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
        QCOMPARE(found[0].task.employee, QStringLiteral("Lee, Ann"));
        QVERIFY(found[0].task.billable);
        QCOMPARE(found[1].copy.window, QStringLiteral("w-later"));
        // All six files are still there, the four that were passed over included: reading must not
        // delete what it does not understand.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 6); // nothing removed
    }
};

// The forms and their widgets need an application object with a GUI, which the guiless variant of
// this macro does not create.
QTEST_MAIN(TestRunningTask)
#include "tst_runningtask.moc"
