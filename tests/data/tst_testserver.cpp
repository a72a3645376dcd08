#include "support/TestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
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
        if (isPid &&
            QFileInfo(QStringLiteral("/proc/%1/cwd").arg(entry)).symLinkTarget() == wanted)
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

    void theServerEndsWithItsTest()
    {
        QFETCH(QByteArray, ending);
        QProcess test;
        test.start(QStringLiteral(SERVER_THEN_DIE));
        QVERIFY(test.waitForReadyRead(120000) || test.waitForFinished(0));
        if (test.state() == QProcess::NotRunning && test.exitCode() == 2)
            QSKIP(qPrintable(QStringLiteral("No PostgreSQL: ") +
                             QString::fromLocal8Bit(test.readAllStandardError()).trimmed()));
        const QString dataDirectory = QString::fromLocal8Bit(test.readLine()).trimmed();
        const QString cluster = QFileInfo(dataDirectory).path();
        QVERIFY2(!processesIn(dataDirectory).isEmpty(), "the helper's server is not running");
        if (ending.isEmpty())
            ::kill(pid_t(test.processId()), SIGKILL);
        else
            test.write(ending + '\n');
        QVERIFY(test.waitForFinished(30000));
        QCOMPARE(test.exitStatus(), QProcess::CrashExit);
        const bool ended = noneLeftIn(dataDirectory, 30000);
        // What the crashed test could not remove.
        QDir(cluster).removeRecursively();
        QVERIFY2(ended, "a server of the crashed test is still running");
    }
};

QTEST_GUILESS_MAIN(TestServerTest)
#include "tst_testserver.moc"
