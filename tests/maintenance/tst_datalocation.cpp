/*
 * Runs changeDataLocation with scripted dialog answers and checks what it leaves behind: the boxes
 * shown, the DataDir setting, the current directory, the programs started and the calls of the
 * ending callback. Each test makes its own Move, queues the answers to the message boxes and then
 * calls run, which adds the answer of the file dialog and starts the command. Tests expecting no
 * change read DataDir beforehand and compare it afterwards. Only a confirmed choice may change the
 * setting and end the program, and it does so even when the restart fails.
 */
#include "maintenance/DataLocation.h"
#include "support/MessageChecks.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace tempolog;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

// The box names the chosen file in full, as the dialog returned it, although only its directory is
// recorded afterwards.
platform::MessageRequest question(const QString &path)
{
    return { QStringLiteral("You have chosen to change the data location to:\r%1.\r\r"
                            "If you confirm the change, Tempolog will be restarted without regard "
                            "to any current tasks.\rDo you wish to continue?")
                 .arg(path),
        QStringLiteral("Tempolog"), Icon::Exclamation, Buttons::YesNo, Answer::No };
}

const platform::MessageRequest kChanged
    = { QStringLiteral("The data location has been changed.\r\rTempolog will now restart for the\r"
                       "changes to take effect."),
          QStringLiteral("Tempolog"), Icon::Information, Buttons::Ok, Answer::Ok };

// The command's surroundings for one test. The order of members matters: context refers into env,
// so env has to be built first.
struct Move {
    testing::TestEnvironment env;
    AppContext &context = env.context();
    QTemporaryDir elsewhere;
    int ended = 0;

    // Data Location with the dialog answering `file`; the current directory
    // is elsewhere meanwhile, as a file dialog may leave it.
    void run(const std::optional<QString> &file)
    {
        // No value stands for a cancelled dialog; an empty string is a dialog accepted without a
        // name.
        env.dialogs.answerText(file);
        // Moved away on purpose: the tests can then tell that the command itself went back to the
        // startup directory.
        QDir::setCurrent(elsewhere.path());
        // Counting the calls, rather than setting a flag, also reveals a program ended twice.
        changeDataLocation(context, env.dialogs, [this] { ++ended; });
    }
    QString dataDir() const { return env.settings.read(QStringLiteral("DataDir")).text(); }
};

} // namespace

class TestDataLocation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void otherChoicesDoNothing_data();
    void otherChoicesDoNothing();
    void confirmedMoveRecordsTheDirectoryAndRestarts_data();
    void confirmedMoveRecordsTheDirectoryAndRestarts();
    void answeredNoChangesNothing();
    void failedRestartIsTold();
    void aServerStoreChangesNothing();
};

void TestDataLocation::otherChoicesDoNothing_data()
{
    QTest::addColumn<std::optional<QString>>("file");
    QTest::newRow("cancelled") << std::optional<QString>();
    QTest::newRow("no name") << std::optional<QString>(QString());
    QTest::newRow("another file") << std::optional<QString>(QStringLiteral("/srv/work/Other.mdb"));
    // This row and the next hold the expected name only as the start of a longer one or as a
    // directory, so a search for the name anywhere in the path would wrongly accept them.
    QTest::newRow("a longer name")
        << std::optional<QString>(QStringLiteral("/srv/work/Tempodat.mdb.bak"));
    QTest::newRow("a directory of that name")
        << std::optional<QString>(QStringLiteral("/srv/Tempodat.mdb/Report.rtf"));
}

void TestDataLocation::otherChoicesDoNothing()
{
    QFETCH(std::optional<QString>, file);
    Move move;
    const QString before = move.dataDir();
    move.run(file);

    // The single call is the file dialog itself; no box may follow a choice that does not fit.
    QCOMPARE(move.env.dialogs.calls().size(), 1);
    const platform::FileRequest request = move.env.dialogs.calls().first().file;
    QCOMPARE(request.title, QStringLiteral("Data Location"));
    QCOMPARE(request.filter, QStringLiteral("Tempolog data (Tempodat.mdb)"));
    QCOMPARE(request.directory, move.context.state.dataDirectory);
    QCOMPARE(request.defaultName, QString());
    // Holds although nothing was changed: the way back to the startup directory does not depend on
    // the answer.
    QCOMPARE(QDir::currentPath(), move.context.state.startupDirectory);
    QCOMPARE(move.dataDir(), before);
    QVERIFY(move.env.processes.started.isEmpty());
    QCOMPARE(move.ended, 0);
}

void TestDataLocation::confirmedMoveRecordsTheDirectoryAndRestarts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("dataDir");
    // The file name is matched without regard to case, while the directory keeps its letters as
    // chosen.
    QTest::newRow("upper case") << QStringLiteral("/srv/Work/TEMPODAT.MDB")
                                << QStringLiteral("/srv/Work");
    QTest::newRow("as the dialog names it")
        << QStringLiteral("/srv/Work/Tempodat.mdb") << QStringLiteral("/srv/Work");
    QTest::newRow("blanks and quotes") << QStringLiteral("/srv/Our \"Office\" Ärzte/tempodat.mdb")
                                       << QStringLiteral("/srv/Our \"Office\" Ärzte");
    // Everything before the last slash of "/TEMPODAT.MDB" is empty, yet the directory recorded has
    // to be "/".
    QTest::newRow("the root") << QStringLiteral("/TEMPODAT.MDB") << QStringLiteral("/");
}

void TestDataLocation::confirmedMoveRecordsTheDirectoryAndRestarts()
{
    QFETCH(QString, file);
    QFETCH(QString, dataDir);
    Move move;
    // Yes goes to the question and Ok to the notice that follows it, in the order the boxes
    // appear.
    move.env.dialogs.answer(Answer::Yes);
    move.env.dialogs.answer(Answer::Ok);
    move.run(file);

    const auto messages = move.env.dialogs.messages();
    QCOMPARE(messages.size(), 2);
    testing::compareMessage(messages[0], question(file));
    testing::compareMessage(messages[1], kChanged);
    QCOMPARE(move.dataDir(), dataDir);
    QCOMPARE(QDir::currentPath(), move.context.state.startupDirectory);
    QCOMPARE(move.env.processes.started.size(), 1);
    QCOMPARE(move.env.processes.started[0].program, QCoreApplication::applicationFilePath());
    // The program is started after the current directory was changed, so a relative path could
    // lead elsewhere.
    QVERIFY(QDir::isAbsolutePath(move.env.processes.started[0].program));
    QCOMPARE(move.env.processes.started[0].arguments, QStringList());
    QCOMPARE(move.ended, 1);
}

void TestDataLocation::answeredNoChangesNothing()
{
    Move move;
    const QString before = move.dataDir();
    move.env.dialogs.answer(Answer::No);
    move.run(QStringLiteral("/srv/Work/Tempodat.mdb"));

    // Only the question was shown; the notice of a changed location must not follow a No.
    QCOMPARE(move.env.dialogs.messages().size(), 1);
    QCOMPARE(move.dataDir(), before);
    QVERIFY(move.env.processes.started.isEmpty());
    QCOMPARE(move.ended, 0);
}

void TestDataLocation::failedRestartIsTold()
{
    Move move;
    move.env.processes.succeed = false;
    move.env.dialogs.answer(Answer::Yes);
    move.env.dialogs.answer(Answer::Ok);
    // A third answer, for the box about the failed start that comes after the usual two.
    move.env.dialogs.answer(Answer::Ok);
    move.run(QStringLiteral("/srv/Work/Tempodat.mdb"));

    testing::compareMessage(move.env.dialogs.lastMessage(),
        { QStringLiteral("Tempolog could not be started again.\rStart it yourself to open the "
                         "data in its new location."),
            QStringLiteral("Tempolog"), Icon::Exclamation, Buttons::Ok, Answer::Ok });
    // The failed start does not take the move back: the new directory stays recorded and the
    // program still ends, once.
    QCOMPARE(move.dataDir(), QStringLiteral("/srv/Work"));
    QCOMPARE(move.ended, 1);
}

// The file store's place only: a server store is said so, and nothing changes.
void TestDataLocation::aServerStoreChangesNothing()
{
    Move move;
    const QString before = move.dataDir();
    // A Database setting naming a service is what makes the store a server; DataDir itself is left
    // as it was.
    move.env.settings.write(QStringLiteral("Database"), QStringLiteral("service=tempolog"));
    move.env.dialogs.answer(Answer::Ok);
    move.run(QStringLiteral("/srv/Work/Tempodat.mdb"));

    // The explanation is the only box, so the question about moving was never put.
    QCOMPARE(move.env.dialogs.messages().size(), 1);
    testing::compareMessage(move.env.dialogs.lastMessage(),
        { QStringLiteral(
              "Tempolog keeps its data on a database server (the Database setting).\r"
              "Data Location applies to a database file only; nothing has been changed."),
            QStringLiteral("Tempolog"), Icon::Information, Buttons::Ok, Answer::Ok });
    QCOMPARE(move.dataDir(), before);
    QVERIFY(move.env.processes.started.isEmpty());
    QCOMPARE(move.ended, 0);
}

QTEST_MAIN(TestDataLocation)
#include "tst_datalocation.moc"
