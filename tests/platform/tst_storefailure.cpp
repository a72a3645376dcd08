// The database failing under an open window: the data file taken away (a
// folder tidied up, a share gone) while the window shows its data, then the
// user's act. The window says so as the program's errors are said, keeps
// what was stored as it was, and works again once the file is back.
#include "data/ui/BoundDataView.h"
#include "platform/EveryWindow.h"
#include "platform/ui/SpinButton.h"
#include "support/MessageChecks.h"
#include "support/OfficeFile.h"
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

// What the window does while the file is there, and the user's act; each
// scripts the answers to its own questions.
using Step = std::function<void(Scene &, QWidget *)>;

// How a window reports the failure.
struct FailureReport {
    QString text; // %1: the database file
    QString title;
    Icon icon;
};

const QString kGone = QStringLiteral("The database file could not be found. '%1'");
const FailureReport kStandard { QStringLiteral("Error 3024 has occurred.  ") + kGone
        + QStringLiteral("\rContact Arbelon for assistance."),
    QStringLiteral("Arbelon"), Icon::Critical };
const FailureReport kPlain { QStringLiteral("Error 3024 has occurred.  ") + kGone,
    QStringLiteral("Tempolog"), Icon::None };
const FailureReport kDescription { kGone, QStringLiteral("Tempolog"), Icon::None };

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
    Step before = [](Scene &, QWidget *) {}; // done while the file is there
    Step act; // scripts the answers of its input and file dialogs
    int questions = 0; // the act's questions before the failure, answered Yes
    FailureReport report = kStandard;
    QString owner; // the window the report stands over
    bool writes = true; // the act, done again once the file is back, changes what is stored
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

class TestStoreFailure : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileGoneUnderTheWindow_data();
    void fileGoneUnderTheWindow();
};

void TestStoreFailure::fileGoneUnderTheWindow_data()
{
    QTest::addColumn<Case>("row");

    // The task runs on, its record kept: the hour can still be saved.
    QTest::newRow("main window, Stop") << Case {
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
    };
    QTest::newRow("main window, Import") << Case {
        .open = mainWindow(),
        .act =
            [](Scene &s, QWidget *window) {
                QTemporaryDir theirs;
                const testing::OfficeFile file(QDir(theirs.path()).filePath(Database::kFileName));
                testing::addClient(file.db(), QStringLiteral("Initech"));
                s.alarms.env.dialogs.answerText(file.filePath());
                window->findChild<QAction *>(QStringLiteral("ImportMenuItem"))->trigger();
            },
        .report = kDescription,
        .owner = QStringLiteral("TimerForm"),
        .doneBoxes = 1, // what was taken in
    };
    QTest::newRow("hours list, Delete") << Case {
        .open = openHoursWithReport,
        .before = [](Scene &, QWidget *window) { selectFirstLine(window); },
        .act = [](Scene &, QWidget *window) { as<HoursForm>(window).deleteEntry(); },
        .questions = 1,
        .owner = QStringLiteral("HoursForm"),
    };
    // The report window opens all the same, empty.
    QTest::newRow("hours list, Report") << Case {
        .open = openHoursWithReport,
        .act = [](Scene &, QWidget *window) { as<HoursForm>(window).openReport(); },
        .report = kPlain,
        .owner = QStringLiteral("ReportForm"),
        .writes = false,
    };
    // The editor stays open with the changed end.
    QTest::newRow("entry editor, Close") << Case {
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
    };
    // Hours that were not timed: the editor stays open with them.
    QTest::newRow("new entry, Close") << Case {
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
    };
    // The hours list opens all the same, empty.
    QTest::newRow("report options, Today") << Case {
        .open = withLink<ReportOption>(),
        .act =
            [](Scene &, QWidget *window) {
                testing::onModal<HoursForm>(window, [](HoursForm *hours) { hours->close(); });
                as<ReportOption>(window).pickRange(RangeOption::Today);
            },
        .owner = QStringLiteral("HoursForm"),
        .writes = false,
    };
    // The typed name stays in its box, to be added again.
    QTest::newRow("clients, Add") << Case {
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
    };
    // Neither the client nor its task goes.
    QTest::newRow("clients, Remove") << Case {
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
    };
    QTest::newRow("client details, Delete") << Case {
        .open =
            [](Scene &s) {
                return s.own(std::make_unique<ClientData>(s.context(), QStringLiteral("Acme")));
            },
        .act = [](Scene &, QWidget *window) { as<ClientData>(window).deleteClient(); },
        .questions = 1,
        .owner = QStringLiteral("ClientData"),
    };
    // Her entry and her alarm stay with her.
    QTest::newRow("employees, Delete") << Case {
        .open = withLink<EmployeeForm>(),
        .act = [](Scene &, QWidget *window) { as<EmployeeForm>(window).deleteRecord(); },
        .questions = 1,
        .owner = QStringLiteral("EmployeeForm"),
    };
    // The typed name stays, to be written at the next Close.
    QTest::newRow("employees, Close after a changed name") << Case {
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
    };
    QTest::newRow("alarm editor, New") << Case {
        .open = [](Scene &s) -> QWidget * { return &s.alarms.openEditor(); },
        .act =
            [](Scene &s, QWidget *window) {
                s.alarms.env.dialogs.answerText(QStringLiteral("Call Initech"));
                click(window, "SSCommand1_0");
            },
        .owner = QStringLiteral("AlarmForm"),
    };
}

void TestStoreFailure::fileGoneUnderTheWindow()
{
    QFETCH(Case, row);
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
    row.before(s, window);
    QCOMPARE(dialogs.messages().size(), 0);
    const QString path = s.alarms.env.databasePath();
    const QString stored = storedRows(path);

    const QString away = path + QStringLiteral(".away");
    QVERIFY(QFile::rename(path, away));
    for (int i = 0; i < row.questions; ++i)
        dialogs.answer(Answer::Yes);
    dialogs.answer(Answer::Ok);
    row.act(s, window);
    QVERIFY(QFile::rename(away, path));
    QVERIFY(!QTest::currentTestFailed());

    QCOMPARE(dialogs.messages().size(), row.questions + 1);
    testing::compareMessage(dialogs.lastMessage(),
        { row.report.text.arg(path), row.report.title, row.report.icon, platform::Buttons::Ok,
            Answer::Ok });
    QCOMPARE(owners.last(), row.owner);
    QCOMPARE(storedRows(path), stored);

    // The file back, the same window does it.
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
