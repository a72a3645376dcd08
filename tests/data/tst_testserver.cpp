#include "support/TestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <csignal>

namespace {

// The processes working in a directory: a server and each of its backends
// work in their cluster's directory.
QList<qint64> processesIn(const QString &directory)
{
    const QString wanted = QFileInfo(directory).canonicalFilePath();
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && QFileInfo(QStringLiteral("/proc/%1/cwd").arg(entry)).symLinkTarget() == wanted)
            found.append(pid);
    }
    return found;
}

bool noneLeftIn(const QString &directory, int withinMs)
{
    const QDeadlineTimer deadline(withinMs);
    while (!processesIn(directory).isEmpty()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

class TestServerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A test that crashes, or that the test runner kills at its timeout,
    // leaves no server of its own running.
    void theServerEndsWithItsTest_data()
    {
        QTest::addColumn<QByteArray>("ending");
        QTest::newRow("abort") << QByteArrayLiteral("abort");
        QTest::newRow("segmentation fault") << QByteArrayLiteral("segfault");
        QTest::newRow("killed at the timeout") << QByteArray();
    }

    // and the next test's server removes the directory the crashed one left.
    void theServerEndsWithItsTest()
    {
        QFETCH(QByteArray, ending);
        QProcess test;
        const QString dataDirectory = startHelper(test);
        if (dataDirectory.isEmpty())
            return;
        const QString cluster = QFileInfo(dataDirectory).path();
        QCOMPARE(QFileInfo(cluster).path(), m_temp.path());
        QVERIFY2(!processesIn(dataDirectory).isEmpty(), "the helper's server is not running");
        if (ending.isEmpty())
            ::kill(pid_t(test.processId()), SIGKILL);
        else
            test.write(ending + '\n');
        QVERIFY(test.waitForFinished(30000));
        QCOMPARE(test.exitStatus(), QProcess::CrashExit);
        const bool ended = noneLeftIn(dataDirectory, 30000);
        QVERIFY2(QFileInfo::exists(cluster), "the crash removed its own directory after all");

        QProcess next;
        const bool nextStarted = !startHelper(next).isEmpty();
        next.closeWriteChannel(); // it ends cleanly, with its own directory
        next.waitForFinished(30000);
        const bool swept = !QFileInfo::exists(cluster);
        QDir(cluster).removeRecursively();
        QVERIFY2(ended, "a server of the crashed test is still running");
        QVERIFY(nextStarted);
        QVERIFY2(swept, "the crashed test's directory was left behind");
    }

private:
    // Starts the helper; its cluster's data directory, or empty when the
    // test was skipped or failed. The helpers keep their clusters in a
    // temporary directory of this test's own: the servers of the tests
    // running beside it would otherwise sweep a crashed helper's directory
    // before this test has looked at it.
    QString startHelper(QProcess &helper)
    {
        QFile::setPermissions(
            m_temp.path(), QFile::permissions(m_temp.path()) | QFile::ExeGroup | QFile::ExeOther);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), m_temp.path());
        helper.setProcessEnvironment(environment);
        helper.start(QStringLiteral(SERVER_THEN_DIE));
        if (!helper.waitForReadyRead(120000))
            helper.waitForFinished(0);
        if (helper.state() == QProcess::NotRunning && helper.exitCode() == 2) {
            QTest::qSkip(qPrintable(QStringLiteral("No PostgreSQL: ")
                             + QString::fromLocal8Bit(helper.readAllStandardError()).trimmed()),
                __FILE__, __LINE__);
            return {};
        }
        const QString dataDirectory = QString::fromLocal8Bit(helper.readLine()).trimmed();
        if (dataDirectory.isEmpty())
            QTest::qFail("the helper did not start its server", __FILE__, __LINE__);
        return dataDirectory;
    }

    QTemporaryDir m_temp;
};

QTEST_GUILESS_MAIN(TestServerTest)
#include "tst_testserver.moc"
