// The database failing under an open window, then the user's act: the
// window says so as the program's errors are said, over itself; what was
// stored stays as it was; and once the failure is over the same window does
// what was asked.
#include "platform/EveryWindow.h"
#include "platform/ui/SpinButton.h"
#include "support/MessageChecks.h"
#include "support/OfficeFile.h"
#include "support/OtherCopy.h"
#include "timing/RunningTaskRecord.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>

using namespace tempolog;
using platform::Answer;
using platform::Icon;
using testing::Opener;
using testing::Scene;

namespace {

// What the window does before the failure, and the user's act.
using Step = std::function<void(Scene &, QWidget *)>;

// What fails under the window: its data file is taken away (a folder tidied
// up, a share gone), or another copy of the program holds a write
// transaction on it past the wait.
enum class Failure { FileGone, OtherCopyWriting };

// The failure from its start until end().
class Failing {
public:
    Failing(Failure failure, QString path)
        : m_failure(failure)
        , m_path(std::move(path))
    {
        if (m_failure == Failure::FileGone) {
            QVERIFY(QFile::rename(m_path, away()));
        } else {
            m_otherCopy = std::make_unique<testing::OtherCopyHoldingTheFile>(
                m_path, std::chrono::seconds(60));
            QVERIFY(m_otherCopy->holding());
        }
    }
    ~Failing() { end(); }
    Failing(const Failing &) = delete;
    Failing &operator=(const Failing &) = delete;

    struct Error {
        int number;
        QString description;
    };
    // The error a write, or a read, meets, as the program has it. A read sees
    // the committed rows however long another copy writes; a file gone is
    // found by a reader's own connection, which names no file.
    Error error(bool write) const
    {
        if (m_failure == Failure::OtherCopyWriting)
            return { 3260,
                QStringLiteral(
                    "The database is in use by another program.  Try again in a moment.") };
        if (write)
            return { 3024,
                QStringLiteral("The database file could not be found. '%1'").arg(m_path) };
        return { 3051, QStringLiteral("The database file could not be opened.") };
    }
    // Where the file is meanwhile.
    QString filePath() const { return m_failure == Failure::FileGone ? away() : m_path; }
    // The file back, or the other copy's row committed and the file let go.
    void end()
    {
        if (m_failure == Failure::FileGone && QFile::exists(away()))
            QVERIFY(QFile::rename(away(), m_path));
        if (m_otherCopy)
            m_otherCopy->release();
    }

private:
    QString away() const { return m_path + QStringLiteral(".away"); }
    Failure m_failure;
    QString m_path;
    std::unique_ptr<testing::OtherCopyHoldingTheFile> m_otherCopy;
};

// How a window reports a failure.
enum class ReportKind {
    Standard, // the standard error report
    Plain, // its variant with no icon and no contact line
    Description, // the description alone
};

platform::MessageRequest reportOf(ReportKind report, const Failing::Error &error)
{
    // The variant spells "ocurred" as the system always has.
    const QString numbered = QStringLiteral("Error %1 has %2.  %3")
                                 .arg(error.number)
                                 .arg(report == ReportKind::Plain ? "ocurred" : "occurred")
                                 .arg(error.description);
    switch (report) {
    case ReportKind::Standard:
        return { numbered + QStringLiteral("\rContact Arbelon for assistance."),
            QStringLiteral("Arbelon"), Icon::Critical, platform::Buttons::Ok, Answer::Ok };
    case ReportKind::Plain:
        return { numbered, QStringLiteral("Tempolog"), Icon::None, platform::Buttons::Ok,
            Answer::Ok };
    case ReportKind::Description:
        break;
    }
    return { error.description, QStringLiteral("Tempolog"), Icon::None, platform::Buttons::Ok,
        Answer::Ok };
}

// Every row of every table, in order: what a failed act must leave as it was.
QString storedRows(const QString &databasePath)
{
    QString rows;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            qWarning("the database cannot be read");
        for (const char *table : { "Times", "Clients", "Employees", "ALARMS" }) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
            rows += QLatin1String(table) + QLatin1Char(':');
            while (q.next()) {
                for (int i = 0; i < q.record().count(); ++i)
                    rows += q.value(i).toString() + QLatin1Char('|');
                rows += QLatin1Char('\n');
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

template <typename Window> Window &as(QWidget *window)
{
    auto *typed = qobject_cast<Window *>(window);
    if (!typed)
        qFatal("the row opened another window");
    return *typed;
}

void click(QWidget *window, const char *name)
{
    auto *button = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    if (!button)
        qFatal("no button %s", name);
    button->click();
}

QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 18), QTime(hour, minute));
}

// The hours list as the report options open it: its Report opens the report
// window over it, modally.
QWidget *openHoursWithReport(Scene &s)
{
    HoursForm::OpenReport openReport = [&s](QWidget *owner) {
        ReportRequest request;
        request.selection = testing::december();
        ReportForm report(s.context(), request, owner);
        testing::onModal<ReportForm>(owner, [](ReportForm *shown) {
            QTest::qWait(50); // its first activation styles it and says what failed
            shown->closeReport();
        });
        report.exec();
    };
    return s.own(std::make_unique<HoursForm>(s.context(), testing::december(), openReport));
}

void selectFirstLine(QWidget *hours)
{
    auto *list = hours->findChild<QListView *>(QStringLiteral("TimeList"));
    list->selectionModel()->setCurrentIndex(
        list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    QTest::qWait(1); // the queued positioning
}

int runningTaskRecords(Scene &s)
{
    return int(RunningTaskRecords(RunningTaskRecords::directoryBeside(s.alarms.env.settings))
                   .all()
                   .size());
}

// One window and one act of its user.
struct Case {
    Opener open;
    Step before = [](Scene &, QWidget *) {};
    Step act; // scripts the answers of its input and file dialogs
    int questions = 0; // the act's questions before the failure, answered Yes
    ReportKind report = ReportKind::Standard;
    QString owner; // the window the report stands over
    // The act writes: done again once the failure is over, it changes what is stored.
    bool writes = true;
    int doneBoxes = 0; // the boxes it shows then, each answered OK
};

Opener mainWindow()
{
    return [](Scene &s) {
        s.loadContext = testing::contextBeforeLoad(s.alarms.env);
        auto form = std::make_unique<TimerForm>(*s.loadContext);
        form->load(); // Lee, Ann and Acme chosen, from her latest entry
        return s.own(std::move(form));
    };
}

template <typename Window> Opener withLink()
{
    return [](Scene &s) { return s.own(std::make_unique<Window>(s.context(), s.alarms.link)); };
}

} // namespace

Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(Failure)

class TestStoreFailure : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failureUnderTheWindow_data();
    void failureUnderTheWindow();
};

void TestStoreFailure::failureUnderTheWindow_data()
{
    QTest::addColumn<Case>("row");
    QTest::addColumn<Failure>("failure");
    // Each case with each failure it meets: a read sees the committed rows
    // however long another copy writes.
    const auto add = [](const char *name, const Case &row) {
        QTest::addRow("%s, file gone", name) << row << Failure::FileGone;
        if (row.writes)
            QTest::addRow("%s, another copy writing", name) << row << Failure::OtherCopyWriting;
    };

    // The task runs on, its record kept: the hour can still be saved.
    add("main window, Stop",
        Case {
            .open = mainWindow(),
            .before =
                [](Scene &s, QWidget *window) {
                    s.alarms.env.clock.set(at(9, 0));
                    as<TimerForm>(window).startStop();
                },
            .act =
                [](Scene &s, QWidget *window) {
                    s.alarms.env.clock.set(at(9, 50));
                    as<TimerForm>(window).startStop();
                    const bool failed = !s.alarms.env.dialogs.messages().isEmpty();
                    QCOMPARE(as<TimerForm>(window).isRunning(), failed);
                    QCOMPARE(runningTaskRecords(s), failed ? 1 : 0);
                },
            .owner = QStringLiteral("TimerForm"),
        });
    add("main window, Import",
        Case {
            .open = mainWindow(),
            .act =
                [](Scene &s, QWidget *window) {
                    QTemporaryDir theirs;
                    testing::OfficeFile file(QDir(theirs.path()).filePath(Database::kFileName));
                    testing::addClient(file.db(), QStringLiteral("Initech"));
                    s.alarms.env.dialogs.answerText(file.filePath());
                    window->findChild<QAction *>(QStringLiteral("ImportMenuItem"))->trigger();
                },
            .report = ReportKind::Description,
            .owner = QStringLiteral("TimerForm"),
            .doneBoxes = 1, // what was taken in
        });
    add("hours list, Delete",
        Case {
            .open = openHoursWithReport,
            .before = [](Scene &, QWidget *window) { selectFirstLine(window); },
            .act = [](Scene &, QWidget *window) { as<HoursForm>(window).deleteEntry(); },
            .questions = 1,
            .owner = QStringLiteral("HoursForm"),
        });
    // The report window opens all the same, empty.
    add("hours list, Report",
        Case {
            .open = openHoursWithReport,
            .act = [](Scene &, QWidget *window) { as<HoursForm>(window).openReport(); },
            .report = ReportKind::Plain,
            .owner = QStringLiteral("ReportForm"),
            .writes = false,
        });
    // The editor stays open with the changed end.
    add("entry editor, Close",
        Case {
            .open =
                [](Scene &s) {
                    return s.own(std::make_unique<EditForm>(
                        s.context(), s.entry, [](const std::optional<HoursEntry> &) {}));
                },
            .before =
                [](Scene &, QWidget *window) {
                    window->findChild<platform::SpinButton *>(QStringLiteral("SpinButton3_1"))
                        ->downArrow() // a minute off the end
                        ->click();
                },
            .act =
                [](Scene &s, QWidget *window) {
                    window->close();
                    QCOMPARE(window->isVisible(), !s.alarms.env.dialogs.messages().isEmpty());
                },
            .owner = QStringLiteral("EditForm"),
        });
    // Hours that were not timed: the editor stays open with them.
    add("new entry, Close",
        Case {
            .open =
                [](Scene &s) {
                    return s.own(std::make_unique<EditForm>(s.context(),
                        EditForm::NewEntry { s.alarms.employee, QStringLiteral("Acme"), true },
                        [](const std::optional<HoursEntry> &) {}));
                },
            .act =
                [](Scene &s, QWidget *window) {
                    window->close();
                    QCOMPARE(window->isVisible(), !s.alarms.env.dialogs.messages().isEmpty());
                },
            .owner = QStringLiteral("EditForm"),
        });
    // The hours list opens all the same, empty.
    add("report options, Today",
        Case {
            .open = withLink<ReportOption>(),
            .act =
                [](Scene &, QWidget *window) {
                    testing::onModal<HoursForm>(window, [](HoursForm *hours) { hours->close(); });
                    as<ReportOption>(window).pickRange(RangeOption::Today);
                },
            .owner = QStringLiteral("HoursForm"),
            .writes = false,
        });
    // The typed name stays in its box, to be added again.
    add("clients, Add",
        Case {
            .open = withLink<Client>(),
            .before =
                [](Scene &, QWidget *window) {
                    window->findChild<QLineEdit *>(QStringLiteral("AddName"))
                        ->setText(QStringLiteral("Initech"));
                },
            .act =
                [](Scene &, QWidget *window) {
                    QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("AddName"))->text(),
                        QStringLiteral("Initech"));
                    as<Client>(window).addClient();
                },
            .owner = QStringLiteral("Client"),
        });
    // Neither the client nor its task goes.
    add("clients, Remove",
        Case {
            .open = withLink<Client>(),
            .before =
                [](Scene &, QWidget *window) {
                    window->findChild<QListWidget *>(QStringLiteral("ClientList"))
                        ->item(0)
                        ->setSelected(true);
                },
            .act = [](Scene &, QWidget *window) { as<Client>(window).removeClients(); },
            .questions = 1, // its task will go too
            .owner = QStringLiteral("Client"),
        });
    add("client details, Delete",
        Case {
            .open =
                [](Scene &s) {
                    return s.own(std::make_unique<ClientData>(s.context(), QStringLiteral("Acme")));
                },
            .act = [](Scene &, QWidget *window) { as<ClientData>(window).deleteClient(); },
            .questions = 1,
            .owner = QStringLiteral("ClientData"),
        });
    // Her entry and her alarm stay with her.
    add("employees, Delete",
        Case {
            .open = withLink<EmployeeForm>(),
            .act = [](Scene &, QWidget *window) { as<EmployeeForm>(window).deleteRecord(); },
            .questions = 1,
            .owner = QStringLiteral("EmployeeForm"),
        });
    // The typed name stays, to be written at the next Close.
    add("employees, Close after a changed name",
        Case {
            .open = withLink<EmployeeForm>(),
            .before =
                [](Scene &, QWidget *window) {
                    auto *lastName = window->findChild<QLineEdit *>(QStringLiteral("Text1_0"));
                    lastName->setFocus();
                    lastName->selectAll();
                    QTest::keyClicks(lastName, QStringLiteral("Leigh"));
                },
            .act =
                [](Scene &s, QWidget *window) {
                    window->close();
                    const bool failed = !s.alarms.env.dialogs.messages().isEmpty();
                    QCOMPARE(window->isVisible(), failed);
                    if (failed)
                        QCOMPARE(window->findChild<QLineEdit *>(QStringLiteral("Text1_0"))->text(),
                            QStringLiteral("Leigh"));
                },
            .owner = QStringLiteral("EmployeeForm"),
        });
    add("alarm editor, New",
        Case {
            .open = [](Scene &s) -> QWidget * { return &s.alarms.openEditor(); },
            .act =
                [](Scene &s, QWidget *window) {
                    s.alarms.env.dialogs.answerText(QStringLiteral("Call Initech"));
                    click(window, "SSCommand1_0");
                },
            .owner = QStringLiteral("AlarmForm"),
        });
}

void TestStoreFailure::failureUnderTheWindow()
{
    QFETCH(Case, row);
    QFETCH(Failure, failure);
    Scene s;
    testing::FakeDialogs &dialogs = s.alarms.env.dialogs;
    QStringList owners; // of every box, as it is shown
    dialogs.whileShown = [&owners](const platform::MessageRequest &box) {
        owners.append(box.owner ? box.owner->objectName() : QStringLiteral("(none)"));
    };
    QWidget *window = row.open(s);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::qWait(10); // some fill their lists once active
    // Keeps the wait for the other copy short.
    for (AppContext *context : { &s.context(), s.loadContext.get() })
        if (context)
            context->db().write(QStringLiteral("PRAGMA busy_timeout = 100"));
    row.before(s, window);
    QCOMPARE(dialogs.messages().size(), 0);
    const QString path = s.alarms.env.databasePath();
    QString stored = storedRows(path);

    {
        Failing failing(failure, path);
        for (int i = 0; i < row.questions; ++i)
            dialogs.answer(Answer::Yes);
        dialogs.answer(Answer::Ok);
        row.act(s, window);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(dialogs.messages().size(), row.questions + 1);
        testing::compareMessage(
            dialogs.lastMessage(), reportOf(row.report, failing.error(row.writes)));
        QCOMPARE(owners, QStringList(row.questions + 1, row.owner));
        QCOMPARE(storedRows(failing.filePath()), stored);
    }

    // The failure over, the same window does it.
    stored = storedRows(path);
    dialogs.clear();
    for (int i = 0; i < row.questions; ++i)
        dialogs.answer(Answer::Yes);
    for (int i = 0; i < row.doneBoxes; ++i)
        dialogs.answer(Answer::Ok);
    row.act(s, window);
    QVERIFY(dialogs.scriptUsedUp());
    QCOMPARE(dialogs.messages().size(), row.questions + row.doneBoxes);
    QCOMPARE(storedRows(path) != stored, row.writes);
}

QTEST_MAIN(TestStoreFailure)
#include "tst_storefailure.moc"
