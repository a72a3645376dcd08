#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <unistd.h>

namespace testing {
namespace {

// The newest installed server's programs (Debian: /usr/lib/postgresql/<n>/bin).
QString serverBinDirectory()
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(versions.begin(), versions.end(),
              [](const QString &a, const QString &b) { return a.toDouble() > b.toDouble(); });
    for (const QString &version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) &&
            QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

} // namespace

TestServer &TestServer::instance()
{
    static TestServer server;
    return server;
}

TestServer::TestServer() : m_bin(serverBinDirectory())
{
    if (m_bin.isEmpty()) {
        m_whyNot = QStringLiteral("PostgreSQL is not installed (no initdb under /usr/lib/postgresql)");
        return;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        m_whyNot = QStringLiteral("Qt's PostgreSQL driver QPSQL is not installed");
        return;
    }
    if (runningAsRoot() &&
        !run(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), m_dir.path()})) {
        m_whyNot = QStringLiteral("cannot hand the server's directory to the postgres user");
        return;
    }
    QString output;
    if (!run(m_bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-U"),
              QStringLiteral("postgres"), QStringLiteral("-E"), QStringLiteral("UTF8"),
              QStringLiteral("--locale=C"), QStringLiteral("--auth=trust"), QStringLiteral("-N")},
             &output)) {
        m_whyNot = QStringLiteral("initdb failed: ") + output;
        return;
    }
    if (!start())
        m_whyNot = QStringLiteral("the test server would not start");
}

TestServer::~TestServer()
{
    if (m_running)
        run(m_bin + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("stop")});
}

bool TestServer::run(const QString &program, const QStringList &arguments, QString *output) const
{
    QProcess process;
    if (runningAsRoot() && !program.endsWith(QLatin1String("chown"))) {
        process.setProgram(QStringLiteral("runuser"));
        process.setArguments(QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                         QStringLiteral("--"), program} +
                             arguments);
    } else {
        process.setProgram(program);
        process.setArguments(arguments);
    }
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_dir.path());
    process.start();
    const bool finished = process.waitForFinished(120000);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool TestServer::start()
{
    const QString options =
        QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off -c full_page_writes=off "
                       "-c synchronous_commit=off")
            .arg(m_dir.path());
    m_running = run(m_bin + QStringLiteral("/pg_ctl"),
                    {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                     QStringLiteral("-l"), m_dir.filePath(QStringLiteral("server.log")),
                     QStringLiteral("-o"), options, QStringLiteral("-w"), QStringLiteral("start")});
    return m_running;
}

bool TestServer::stop()
{
    m_running = !run(m_bin + QStringLiteral("/pg_ctl"),
                     {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                      QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                      QStringLiteral("stop")});
    return !m_running;
}

QString TestServer::connectionTo(const QString &database) const
{
    return QStringLiteral("host=%1 user=postgres dbname=%2").arg(m_dir.path(), database);
}

QString TestServer::createDatabase()
{
    const QString name = QStringLiteral("store%1").arg(++m_databases);
    const QString connection = QStringLiteral("test server");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setConnectOptions(connectionTo(QStringLiteral("postgres")));
        if (!db.open())
            qFatal("cannot reach the test server: %s", qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(name)))
            qFatal("cannot create a database: %s", qPrintable(q.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return connectionTo(name);
}

QString unavailable(const QString &store)
{
    if (store != kPostgres)
        return {};
    TestServer &server = TestServer::instance();
    return server.isRunning() ? QString() : QStringLiteral("No PostgreSQL: ") + server.whyNot();
}

NewStore::NewStore(const QString &store)
{
    if (store == kPostgres)
        database = tempolog::Database::openServer(TestServer::instance().createDatabase());
    else
        database = tempolog::Database::create(
            QDir(dir.path()).filePath(tempolog::Database::kFileName));
}

const tempolog::Database &useStore(tempolog::AppContext &context, const QString &store)
{
    if (store == kPostgres)
        context.database =
            tempolog::Database::openServer(TestServer::instance().createDatabase());
    return context.db();
}

} // namespace testing
