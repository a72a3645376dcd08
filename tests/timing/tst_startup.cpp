#include "data/Database.h"
#include "data/ServerConnection.h"
#include "data/TimesTable.h"
#include "platform/ui/Window.h"
#include "shell/ui/AboutForm.h"
#include "support/DamagedFiles.h"
#include "support/LoadContext.h"
#include "support/MainWindowControls.h"
#include "support/OfficeFile.h"
#include "support/OrdinaryUser.h"
#include "support/Seed.h"
#include "support/TestServer.h"
#include "timing/DataStartup.h"
#include "timing/TimingFixture.h"
#include "timing/ui/TimerForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tempolog;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::Damage;
using testing::TestEnvironment;
using testing::ui;

namespace {

const QString kDataDir = QStringLiteral("DataDir");
const QString kOnTop = QStringLiteral("OnTop");

// The report the load shows for an error, as far as its text is fixed.
void verifyStandardReport(const platform::MessageRequest &m, int number, const QString &description)
{
    QVERIFY2(m.text.startsWith(
                 QStringLiteral("Error %1 has occurred.  %2").arg(number).arg(description)),
        qPrintable(m.text));
    QVERIFY2(
        m.text.endsWith(QStringLiteral("\rContact Arbelon for assistance.")), qPrintable(m.text));
    QCOMPARE(m.text.count(QLatin1Char('\r')), 1);
    QVERIFY(!m.text.contains(QLatin1Char('\n')));
    QCOMPARE(m.title, QStringLiteral("Arbelon"));
    QCOMPARE(m.icon, Icon::Critical);
    QCOMPARE(m.buttons, Buttons::Ok);
    QCOMPARE(m.defaultButton, Answer::Ok);
}

// The settings an earlier run left: its key, and the data directory it chose.
void settingsOfAnEarlierRun(TestEnvironment &env, const QString &dataDirectory)
{
    // The key marks the run as a later one. Without it the load would go the way of a first run
    // and write DataDir itself, so this has to be called before the load.
    env.settings.createSettingsKey(SettingsStore::kKeyPath);
    env.settings.write(kDataDir, dataDirectory);
}

// The About window's two lines on the data, as Help > About shows them.
QStringList aboutLines(TimerForm &form)
{
    QStringList lines;
    QTimer::singleShot(0, [&lines] {
        auto *about = qobject_cast<AboutForm *>(QApplication::activeModalWidget());
        if (!about)
            return;
        for (const char *name : { "DataDirectory", "DatabaseInUse" }) {
            const auto *line = about->findChild<QLineEdit *>(QLatin1String(name));
            const auto *caption = about->findChild<QLabel *>(QLatin1String(name) + "Label");
            if (line && caption && caption->buddy() == line && line->isReadOnly())
                lines.append(caption->text() + QLatin1Char(' ') + line->text());
        }
        about->accept();
    });
    form.findChild<QAction *>(QStringLiteral("AboutTimer"))->trigger();
    return lines;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

    QString m_originalDirectory;

    // The program's start in a directory: the current directory set, then the load.
    void loadIn(TimerForm &form, const QString &currentDirectory)
    {
        // QVERIFY returns from the function it stands in, here the helper: the failure is
        // recorded, but the calling test goes on with its next line. The directory is set first
        // because a first run takes the current directory as its data directory.
        QVERIFY(QDir::setCurrent(currentDirectory));
        form.load();
        // However the load ended, the normal pointer is back.
        QVERIFY(!QApplication::overrideCursor());
    }

    // A later start on the environment's data directory, whose load reports an error.
    std::unique_ptr<AppContext> laterRunAnsweringOneReport(TestEnvironment &env)
    {
        // The answer is queued ahead because the box opens inside load(), where the test gets no
        // chance to react. No database is made here: a test that wants the missing-file error
        // leaves the data directory as it is, the others put a file there before calling this.
        settingsOfAnEarlierRun(env, env.dataDirectory());
        env.dialogs.answer(Answer::Ok);
        return testing::contextBeforeLoad(env);
    }

    void verifyListsEmpty(const TimerForm &form)
    {
        QCOMPARE(ui(form).employeeList->count(), 0);
        QCOMPARE(ui(form).clientList->count(), 0);
        for (const QLineEdit *box :
            { ui(form).startTime, ui(form).endTime, ui(form).hours, ui(form).dateToday })
            QCOMPARE(box->text(), QString());
    }

private Q_SLOTS:
    // Runs once, before the first test, while the current directory is still the one the program
    // was started in.
    void initTestCase() { m_originalDirectory = QDir::currentPath(); }
    // The temporary directories can only go once we have left them.
    void cleanup() { QDir::setCurrent(m_originalDirectory); }

    void firstRunCreatesKeyAndDatabase_data()
    {
        QTest::addColumn<QString>("subdirectory");
        // An empty name stands for the temporary directory itself; the other names become a
        // subdirectory of it.
        QTest::newRow("plain") << "";
        QTest::newRow("blanks") << "My Time Data";
        QTest::newRow("non-ASCII") << "Zeiterfassung Jürgen";
        QTest::newRow("ends in a digit") << "data2";
    }

    void firstRunCreatesKeyAndDatabase()
    {
        QFETCH(QString, subdirectory);
        TestEnvironment env;
        QTemporaryDir work;
        QString directory = work.path();
        if (!subdirectory.isEmpty()) {
            QVERIFY(QDir(work.path()).mkdir(subdirectory));
            directory = QDir(work.path()).filePath(subdirectory);
        }
        QVERIFY(!env.settings.keyExists());
        const auto context = testing::contextBeforeLoad(env);
        TimerForm form(*context);

        loadIn(form, directory);
        const QString current = QDir::currentPath();

        QVERIFY(env.dialogs.messages().isEmpty());
        QVERIFY(env.settings.keyExists());
        QCOMPARE(env.settings.read(kDataDir).text(), current);
        QCOMPARE(env.settings.read(kOnTop).text(), QStringLiteral("False"));
        QCOMPARE(context->state.dataDirectory, current);
        QCOMPARE(context->state.startupDirectory, current);
        QCOMPARE(testing::directoryEntries(current), QStringList { Database::kFileName });

        // The new file holds the whole schema and exactly one blank row.
        QVERIFY(context->database);
        QCOMPARE(context->database->filePath(), QDir(current).filePath(Database::kFileName));
        const auto reopened = Database::open(QDir(current).filePath(Database::kFileName));
        QCOMPARE(reopened->scalar(QStringLiteral("SELECT COUNT(*) FROM Times")).toInt(), 1);
        const std::optional<TimeEntry> row = TimesTable(*reopened).latest();
        QVERIFY(
            row && !row->employeeId && !row->start && !row->end && !row->hours && !row->dateToday);
        QVERIFY(row->client.isEmpty() && row->project.isEmpty() && row->task.isEmpty());
        for (const char *table : { "Times", "Employees", "Clients", "ALARMS" })
            QVERIFY(reopened
                        ->scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?)"),
                            { QString::fromLatin1(table) })
                        .toInt()
                > 0);

        verifyListsEmpty(form);
        QVERIFY(!ui(form).billable->isChecked());
        QVERIFY(!ui(form).onTop->isChecked());
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // A first start makes its database where the user never chose (the menu
    // entry's hidden data home) without a word: About names both, and what
    // a failed load could not open, never a password.
    void aboutSaysWhereTheDataIs_data()
    {
        QTest::addColumn<QString>("store"); // "" the file; $server the test's server
        QTest::addColumn<bool>("earlierRun");
        QTest::addColumn<QString>("database"); // $dir the data directory
        QTest::newRow("first start") << "" << false << "$dir/TEMPODAT.MDB";
        QTest::newRow("file missing") << "" << true << "$dir/TEMPODAT.MDB (not open)";
        QTest::newRow("server") << "$server" << true << "server $server";
        QTest::newRow("server with a password")
            << "postgresql://ann:secret@db.invalid/tempolog" << true
            << "server postgresql://ann:***@db.invalid/tempolog (not open)";
    }

    void aboutSaysWhereTheDataIs()
    {
        QFETCH(QString, store);
        QFETCH(bool, earlierRun);
        QFETCH(QString, database);
        QString server;
        if (store == QLatin1String("$server")) {
            testing::TestServer &testServer = testing::TestServer::instance();
            if (!testServer.isRunning())
                QSKIP(qPrintable(testServer.whyNot()));
            server = testServer.createDatabase();
        }
        TestEnvironment env;
        QTemporaryDir work;
        const QString dataDirectory = earlierRun ? env.dataDirectory() : work.path();
        if (earlierRun)
            settingsOfAnEarlierRun(env, dataDirectory);
        if (!store.isEmpty())
            env.settings.write(
                ServerConnection::kSetting, QString(store).replace("$server", server));
        const bool fails = database.endsWith(QLatin1String("(not open)"));
        if (fails)
            env.dialogs.answer(Answer::Ok);
        const auto context = testing::contextBeforeLoad(env);
        TimerForm form(*context);

        loadIn(form, dataDirectory);
        const QString shownDirectory = earlierRun ? dataDirectory : QDir::currentPath();

        QCOMPARE(env.dialogs.messages().size(), fails ? 1 : 0);
        QCOMPARE(aboutLines(form),
            (QStringList { QStringLiteral("Data directory: ") + shownDirectory,
                QStringLiteral("Database: ")
                    + database.replace("$dir", shownDirectory).replace("$server", server) }));
    }

    void firstRunOpensADatabaseAlreadyThere()
    {
        TestEnvironment env;
        QTemporaryDir work;
        const QString file = QDir(work.path()).filePath(QStringLiteral("Tempodat.mdb"));
        {
            const auto db = Database::create(file);
            db->write(QStringLiteral("INSERT INTO Clients (ClientName) VALUES ('Acme')"));
            db->write(QStringLiteral("INSERT INTO Times (Client) VALUES ('Acme')"));
            db->write(QStringLiteral("INSERT INTO Times (Client) VALUES ('Acme')"));
        }
        const auto context = testing::contextBeforeLoad(env);
        TimerForm form(*context);

        loadIn(form, work.path());

        QVERIFY(env.dialogs.messages().isEmpty());
        QCOMPARE(
            testing::directoryEntries(work.path()), QStringList { QStringLiteral("Tempodat.mdb") });
        QCOMPARE(context->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Times")).toInt(), 2);
        QCOMPARE(ui(form).clientList->count(), 1);
    }

    void laterRunKeepsItsDataDirectory_data()
    {
        QTest::addColumn<QString>("written"); // "DataDir" as stored, %1 the data directory
        QTest::newRow("as written") << "%1";
        // The separator must be gone from the data directory in the context, while the stored
        // setting keeps it: the load tidies the path for its own use and does not rewrite what it
        // read.
        QTest::newRow("trailing separator") << "%1/";
    }

    void laterRunKeepsItsDataDirectory()
    {
        QFETCH(QString, written);
        TestEnvironment env;
        env.createDatabase();
        QTemporaryDir work;
        // The settings are written step by step here because DataDir takes its spelling from the
        // data row and OnTop has to be present as well.
        env.settings.createSettingsKey(SettingsStore::kKeyPath);
        env.settings.write(kDataDir, written.arg(env.dataDirectory()));
        env.settings.write(kOnTop, QStringLiteral("True"));
        const auto context = testing::contextBeforeLoad(env);
        TimerForm form(*context);

        loadIn(form, work.path());

        QVERIFY(env.dialogs.messages().isEmpty());
        // The data directory comes from the settings and the startup directory from where the
        // program was started; mixing them up would put a database into the work directory, which
        // is checked to be empty below.
        QCOMPARE(context->state.dataDirectory, env.dataDirectory());
        QCOMPARE(context->state.startupDirectory, QDir::currentPath());
        QCOMPARE(env.settings.read(kDataDir).text(), written.arg(env.dataDirectory()));
        QCOMPARE(context->database->filePath(), env.databasePath());
        QVERIFY(testing::directoryEntries(work.path()).isEmpty());
        // An existing database with no Times row gains its first, blank row.
        QCOMPARE(context->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Times")).toInt(), 1);
        QVERIFY(ui(form).onTop->isChecked());
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void laterRunWithoutDatabaseReportsIt_data()
    {
        // Both rows must give the same error: a directory without the file and a directory that is
        // gone are one case to the user.
        QTest::addColumn<bool>("directoryExists");
        QTest::newRow("empty data directory") << true;
        QTest::newRow("data directory gone") << false;
    }

    void laterRunWithoutDatabaseReportsIt()
    {
        QFETCH(bool, directoryExists);
        TestEnvironment env;
        QTemporaryDir data;
        QTemporaryDir work;
        const QString dataDirectory = directoryExists
            ? data.path()
            : QDir(data.path()).filePath(QStringLiteral("moved away"));
        settingsOfAnEarlierRun(env, dataDirectory);
        env.dialogs.answer(Answer::Ok);
        const auto context = testing::contextBeforeLoad(env);
        TimerForm form(*context);

        loadIn(form, work.path());

        QCOMPARE(env.dialogs.messages().size(), 1);
        const QString path = QDir(dataDirectory).filePath(Database::kFileName);
        QCOMPARE(env.dialogs.lastMessage().text,
            QStringLiteral("Error 3024 has occurred.  The database file could not be found. '%1'\r"
                           "Contact Arbelon for assistance.")
                .arg(path));
        verifyStandardReport(env.dialogs.lastMessage(), 3024,
            QStringLiteral("The database file could not be found."));
        QVERIFY(!context->database);
        verifyListsEmpty(form);
        QVERIFY(testing::directoryEntries(data.path()).isEmpty());
        QVERIFY(testing::directoryEntries(work.path()).isEmpty());
        // The load ended at the error: the rest of its steps did not run.
        QVERIFY(!env.settings.read(kOnTop).hasValue());
        QCOMPARE(env.settings.read(kDataDir).text(), dataDirectory);
    }

    void laterRunWithABadFileReportsIt_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::newRow("not a database") << Damage::TextFile;
        QTest::newRow("cut in half") << Damage::CutInHalf;
        QTest::newRow("header garbled") << Damage::GarbledHeader;
        // Only the end of a page of clients is missing; the Times table reads as empty.
        QTest::newRow("last page cut") << Damage::LastPageCut;
    }

    void laterRunWithABadFileReportsIt()
    {
        QFETCH(Damage, damage);
        TestEnvironment env;
        QTemporaryDir work;
        testing::writeDamagedDatabase(env.databasePath(), damage);
        const QByteArray before = testing::fileContents(env.databasePath());
        const auto context = laterRunAnsweringOneReport(env);
        TimerForm form(*context);

        loadIn(form, work.path());

        QCOMPARE(env.dialogs.messages().size(), 1);
        verifyStandardReport(env.dialogs.lastMessage(), 3343,
            QStringLiteral("The file is not a Tempolog database, or it is damaged."));
        QVERIFY(!context->database);
        verifyListsEmpty(form);
        QCOMPARE(testing::fileContents(env.databasePath()), before);
        QCOMPARE(testing::directoryEntries(env.dataDirectory()),
            (QStringList { Database::kFileName, QStringLiteral("config") }));
        QVERIFY(testing::directoryEntries(work.path()).isEmpty());
    }

    void refusedFirstRowIsReportedAfterTheLists()
    {
        TestEnvironment env;
        QTemporaryDir work;
        {
            const auto db = env.createDatabase();
            testing::addEmployee(*db, QStringLiteral("Lee"), QStringLiteral("Ann"));
            testing::addClient(*db, QStringLiteral("Acme"));
            // A rule another tool left on the file: no new Times rows.
            db->write(QStringLiteral("CREATE TRIGGER RefuseTimes BEFORE INSERT ON Times "
                                     "BEGIN SELECT RAISE(ABORT, 'no new rows'); END"));
        }
        const auto context = laterRunAnsweringOneReport(env);
        TimerForm form(*context);

        loadIn(form, work.path());

        QCOMPARE(env.dialogs.messages().size(), 1);
        QCOMPARE(env.dialogs.lastMessage().text,
            QStringLiteral("Error 3001 has occurred.  The database refused the operation. "
                           "no new rows\rContact Arbelon for assistance."));
        verifyStandardReport(
            env.dialogs.lastMessage(), 3001, QStringLiteral("The database refused the operation."));
        // The lists were filled before the first row was asked for; the steps after it did not run.
        QCOMPARE(ui(form).employeeList->count(), 1);
        QCOMPARE(ui(form).employeeList->itemText(0), QStringLiteral("Lee, Ann"));
        QCOMPARE(ui(form).clientList->count(), 1);
        QCOMPARE(ui(form).clientList->itemText(0), QStringLiteral("Acme"));
        QCOMPARE(ui(form).employeeList->currentIndex(), -1);
        QVERIFY(!env.settings.read(kOnTop).hasValue());
        QCOMPARE(context->db().scalar(QStringLiteral("SELECT COUNT(*) FROM Times")).toInt(), 0);
    }

    // A settings file that exists but cannot be read is no first run: it is
    // reported once, naming the file and why; nothing is created, and the file
    // is left as it is, also when the window closes.
    void unreadableSettingsAreReportedAndKept_data()
    {
        QTest::addColumn<testing::Unreadable>("how");
        QTest::addColumn<QString>("why");
        QTest::newRow("a directory in its place")
            << testing::Unreadable::Directory << "is a directory.";
        QTest::newRow("no read permission")
            << testing::Unreadable::NoPermission << "cannot be opened (Permission denied).";
        QTest::newRow("garbage bytes") << testing::Unreadable::RandomBytes << "is not a text file.";
    }

    void unreadableSettingsAreReportedAndKept()
    {
        QFETCH(testing::Unreadable, how);
        QFETCH(QString, why);
        TestEnvironment env;
        QTemporaryDir work;
        testing::writeUnreadableSettings(env.settingsPath(), how);
        const QByteArray before = testing::fileContents(env.settingsPath());
        for (const QString &directory :
            { work.path(), env.dataDirectory(), QFileInfo(env.settingsPath()).absolutePath() })
            testing::openToEveryone(directory);
        env.dialogs.answer(Answer::Ok);
        const auto context = testing::contextBeforeLoad(env);
        auto form = std::make_unique<TimerForm>(*context);
        std::optional<testing::AsOrdinaryUser> user;
        user.emplace(); // permissions bind only ordinary users

        loadIn(*form, work.path());

        QCOMPARE(env.dialogs.messages().size(), 1);
        QCOMPARE(env.dialogs.lastMessage().text,
            QStringLiteral("Error 3040 has occurred.  The settings file could not be read. "
                           "'%1' %2\rContact Arbelon for assistance.")
                .arg(env.settingsPath(), why));
        verifyStandardReport(env.dialogs.lastMessage(), 3040,
            QStringLiteral("The settings file could not be read."));
        QVERIFY(!context->database);
        QCOMPARE(context->state.dataDirectory, QString());
        QVERIFY(testing::directoryEntries(work.path()).isEmpty());

        // A later Start tells the same, and the closing steps write nothing.
        env.dialogs.answer(Answer::Ok);
        form->findChild<QPushButton *>(QStringLiteral("SSCommand1_0"))->click();
        QCOMPARE(env.dialogs.messages().size(), 2);
        QVERIFY(env.dialogs.lastMessage().text.startsWith(
            QStringLiteral("Error 3040 has occurred.  The settings file could not be read. '%1' %2")
                .arg(env.settingsPath(), why)));
        QVERIFY(!form->isRunning());
        form->close();
        form.reset();
        user.reset();
        QVERIFY(testing::directoryEntries(work.path()).isEmpty());
        QCOMPARE(QFileInfo(env.settingsPath()).isDir(), how == testing::Unreadable::Directory);
        QCOMPARE(testing::fileContents(env.settingsPath()), before);
    }

    // A "DataDir" of megabytes is no path: refused at once, and the report
    // quotes nothing of it.
    void overlongDataDirectoryIsRefused()
    {
        TestEnvironment env;
        QTemporaryDir work;
        settingsOfAnEarlierRun(
            env, QStringLiteral("/") + QString(10 * 1024 * 1024, QLatin1Char('d')));
        const QByteArray before = testing::fileContents(env.settingsPath());
        env.dialogs.answer(Answer::Ok);
        const auto context = testing::contextBeforeLoad(env);
        TimerForm form(*context);

        loadIn(form, work.path());

        QCOMPARE(env.dialogs.messages().size(), 1);
        QCOMPARE(env.dialogs.lastMessage().text,
            QStringLiteral("Error 3040 has occurred.  The settings file could not be read. "
                           "'%1': the value DataDir is longer than 4096 characters.\r"
                           "Contact Arbelon for assistance.")
                .arg(env.settingsPath()));
        QVERIFY(!context->database);
        QVERIFY(testing::directoryEntries(work.path()).isEmpty());
        QCOMPARE(testing::fileContents(env.settingsPath()), before);
    }

    // A long path is quoted by its start and its end.
    void longPathIsShortenedInTheReport()
    {
        TestEnvironment env;
        QTemporaryDir work;
        const QString dataDirectory
            = QDir(env.dataDirectory())
                  .filePath(QStringLiteral("start-") + QString(3000, QLatin1Char('m'))
                      + QStringLiteral("-end"));
        settingsOfAnEarlierRun(env, dataDirectory);
        env.dialogs.answer(Answer::Ok);
        const auto context = testing::contextBeforeLoad(env);
        TimerForm form(*context);

        loadIn(form, work.path());

        const QString text = env.dialogs.lastMessage().text;
        const QString quoted
            = QStringLiteral("'%1'").arg(QDir(dataDirectory).filePath(Database::kFileName));
        const QString prefix
            = QStringLiteral("Error 3024 has occurred.  The database file could not be found. ");
        const QString suffix = QStringLiteral("\rContact Arbelon for assistance.");
        QVERIFY2(text.startsWith(prefix + quoted.left(40)), qPrintable(text));
        QVERIFY2(text.endsWith(quoted.right(40) + suffix), qPrintable(text));
        QCOMPARE(text.size(), prefix.size() + 160 + suffix.size());
        QCOMPARE(text.count(QChar(0x2026)), 1);
    }

    // After a failed load, a Stop reports why the file cannot be used now,
    // and saves the task once nothing stands in the way any more.
    // Without its database the window lists no one, so nothing can be timed:
    // a Start says what stands in the way now.
    void laterStartReportsWhatStandsNow_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("report");
        QTest::newRow("still missing") << "nothing"
                                       << "3024 The database file could not be found.";
        QTest::newRow("now damaged")
            << "damaged"
            << "3343 The file is not a Tempolog database, or it is damaged.";
    }

    void laterStartReportsWhatStandsNow()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, report);
        TestEnvironment env;
        QTemporaryDir work;
        const auto context = laterRunAnsweringOneReport(env);
        TimerForm form(*context);
        loadIn(form, work.path());
        QVERIFY(env.dialogs.lastMessage().text.startsWith(QStringLiteral("Error 3024 ")));

        if (meanwhile == QLatin1String("damaged"))
            testing::writeDamagedDatabase(env.databasePath(), Damage::TextFile);
        env.dialogs.answer(Answer::Ok);
        env.clock.set(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
        form.findChild<QPushButton *>(QStringLiteral("SSCommand1_0"))->click();
        QCOMPARE(env.dialogs.messages().size(), 2);
        verifyStandardReport(env.dialogs.lastMessage(), report.left(4).toInt(), report.mid(5));
        QVERIFY(!form.isRunning());
    }

    // A load that could not read the data: once the file is back (restored, a
    // share mounted again) the window reads it at the next look, as the load
    // would have; while it is still missing a look says nothing more.
    void dataThatComesBackIsShown_data()
    {
        QTest::addColumn<QString>("look");
        QTest::newRow("the window activated") << "activated";
        QTest::newRow("the employee list pressed") << "employees pressed";
        QTest::newRow("a key in the client list") << "client key";
        // An act says what stands in the way, as ever; once the data is back
        // it shows what a Start would start, and starts nothing yet.
        QTest::newRow("Start") << "start";
    }

    void dataThatComesBackIsShown()
    {
        QFETCH(QString, look);
        TestEnvironment env;
        QTemporaryDir work;
        env.settings.createSettingsKey(SettingsStore::kKeyPath);
        env.settings.write(kOnTop, QStringLiteral("True"));
        const auto context = laterRunAnsweringOneReport(env);
        TimerForm form(*context);
        loadIn(form, work.path());
        QCOMPARE(env.dialogs.messages().size(), 1);
        const auto lookNow = [&] {
            if (look == QLatin1String("activated")) {
                form.onActivated();
            } else if (look == QLatin1String("employees pressed")) {
                QTest::mousePress(ui(form).employeeList, Qt::LeftButton);
                ui(form).employeeList->hidePopup();
            } else if (look == QLatin1String("client key")) {
                QTest::keyClick(ui(form).clientList, Qt::Key_Shift);
            } else {
                env.dialogs.answer(Answer::Ok);
                form.findChild<QPushButton *>(QStringLiteral("SSCommand1_0"))->click();
            }
        };

        lookNow();
        const int boxes = look == QLatin1String("start") ? 2 : 1;
        QCOMPARE(env.dialogs.messages().size(), boxes);
        verifyListsEmpty(form);

        {
            const auto db = env.createDatabase();
            const qint64 ann
                = testing::addEmployee(*db, QStringLiteral("Lee"), QStringLiteral("Ann"));
            testing::addEmployee(*db, QStringLiteral("Ross"), QStringLiteral("Bob"));
            testing::addClient(*db, QStringLiteral("Acme"));
            testing::addEntry(*db, ann, QStringLiteral("Acme"), QStringLiteral("Audit"),
                QStringLiteral("Ledgers"), QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
        }
        lookNow();
        QCOMPARE(env.dialogs.messages().size(), boxes);
        QCOMPARE(ui(form).employeeList->count(), 2);
        QCOMPARE(ui(form).employeeList->currentText(), QStringLiteral("Lee, Ann"));
        QCOMPARE(ui(form).clientList->currentText(), QStringLiteral("Acme"));
        QCOMPARE(ui(form).project->text(), QStringLiteral("Audit"));
        QCOMPARE(ui(form).startTime->text(), QStringLiteral("9:00 AM"));
        QCOMPARE(ui(form).endTime->text(), QStringLiteral("10:00 AM"));
        QVERIFY(!form.isRunning());
        QVERIFY(form.findChild<QAction *>(QStringLiteral("FloatMenuItem"))->isChecked());
        QVERIFY(platform::isTopmost(&form));
    }

    // The splash stays on top while the main window loads: the load's report
    // opens over it (a topmost owner gives a topmost box), or it would be
    // hidden beneath it; without a splash, over the main window.
    void loadReportOpensOverTheSplash_data()
    {
        QTest::addColumn<bool>("splash");
        QTest::newRow("under the splash") << true;
        QTest::newRow("no splash") << false;
    }

    void loadReportOpensOverTheSplash()
    {
        QFETCH(bool, splash);
        TestEnvironment env;
        QTemporaryDir work;
        const auto context = laterRunAnsweringOneReport(env); // no database file: 3024
        AboutForm about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        TimerForm form(*context);

        QVERIFY(QDir::setCurrent(work.path()));
        form.load(splash ? &about : nullptr);

        QCOMPARE(env.dialogs.messages().size(), 1);
        QObject *owner = env.dialogs.lastMessage().owner;
        QCOMPARE(owner, splash ? static_cast<QObject *>(&about) : &form);
        if (splash)
            QVERIFY(platform::isTopmost(&about));
        // Later boxes are the main window's own again.
        env.dialogs.answer(Answer::Ok);
        form.findChild<QPushButton *>(QStringLiteral("SSCommand1_0"))->click();
        QCOMPARE(env.dialogs.messages().size(), 2);
        QCOMPARE(env.dialogs.lastMessage().owner, &form);
    }

    void onTopSetting_data()
    {
        QTest::addColumn<QString>("stored"); // "-" for no value
        QTest::addColumn<bool>("onTop");
        QTest::addColumn<QString>("afterLoad");
        // A missing and an empty value are both replaced by "False" in the store. An unknown word
        // such as "maybe" also reads as off, but stays as it was written.
        QTest::newRow("missing") << "-" << false << "False";
        QTest::newRow("empty") << "" << false << "False";
        QTest::newRow("False") << "False" << false << "False";
        QTest::newRow("True") << "True" << true << "True";
        QTest::newRow("something else") << "maybe" << false << "maybe";
    }

    void onTopSetting()
    {
        QFETCH(QString, stored);
        QFETCH(bool, onTop);
        QFETCH(QString, afterLoad);
        TestEnvironment env;
        env.settings.createSettingsKey(SettingsStore::kKeyPath);
        if (stored != QLatin1String("-"))
            env.settings.write(kOnTop, stored);
        // The read comes before the look at the store, because reading is what fills in the
        // default. No form is needed: the function works on the settings alone.
        QCOMPARE(readOnTopSetting(env.settings), onTop);
        QCOMPARE(env.settings.read(kOnTop).text(), afterLoad);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
