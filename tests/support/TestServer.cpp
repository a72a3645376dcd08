/*
 * Runs a PostgreSQL server of the test program's own, with PgBouncer in front of it on request,
 * and hands out new databases as connection strings. The first use of instance() finds the
 * programs, creates a cluster and starts the server; a failure leaves a reason in m_whyNot instead
 * of a running server. Tests should ask unavailable() first: it starts what the chosen store
 * needs, whereas creating a database without a reachable server ends the program through qFatal.
 * Server and pooler listen on Unix sockets in the cluster's directory.
 */
#include "support/TestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <csignal>
#include <functional>
#include <grp.h>
#include <libpq-fe.h>
#include <optional>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testing {
namespace {

// The longest wait, two minutes, for a helper program to finish or for a server to take
// connections.
constexpr int kReadyMs = 120000;
constexpr int kStopMs = 60000;

// The newest installed server's programs (Debian: /usr/lib/postgresql/<n>/bin).
QString serverBinDirectory()
{
    QDir root(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Compared as numbers, newest first: as text, "9.6" would come before "15". A name that is no
    // number counts as 0 and goes last.
    std::sort(versions.begin(), versions.end(),
        [](const QString &a, const QString &b) { return a.toDouble() > b.toDouble(); });
    // A version directory may lack the server programs, so the first one with both initdb and
    // postgres is taken.
    for (const QString &version : versions) {
        const QString bin = root.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb"))
            && QFile::exists(bin + QStringLiteral("/postgres")))
            return bin;
    }
    return {};
}

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

struct Account {
    uid_t uid;
    gid_t gid;
};

// The postgres system user, whom the server's programs run as when the test
// runs as root (they refuse root).
std::optional<Account> postgresAccount()
{
    const passwd *user = ::getpwnam("postgres");
    // The ids are copied out because getpwnam returns static storage that a later lookup may
    // overwrite.
    return user ? std::optional<Account>(Account { user->pw_uid, user->pw_gid }) : std::nullopt;
}

// What a server program's process does before the program starts: become
// the postgres user when the test is root, and for the server itself, be
// told to quit at once (SIGQUIT, the immediate shutdown) when the test is
// gone. Only system calls: it runs between fork and exec.
std::function<void()> childSetup(bool diesWithTest)
{
    // Looked up here in the parent and captured by value, since getpwnam is not fit to be called
    // between fork and exec.
    const std::optional<Account> account = runningAsRoot() ? postgresAccount() : std::nullopt;
    const pid_t test = ::getpid();
    return [account, test, diesWithTest] {
        // The groups must change before the user: once setuid has given up root, setgroups and
        // setgid would be refused.
        if (account
            && (::setgroups(0, nullptr) != 0 || ::setgid(account->gid) != 0
                || ::setuid(account->uid) != 0))
            ::_exit(127);
        // After the change of user, which clears the signal; a test already
        // gone before it was set has no server either.
        if (diesWithTest && (::prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || ::getppid() != test))
            ::_exit(127);
    };
}

// The clusters live in directories named for the test that made them, so a
// later test can tell the ones whose test is gone (a crash leaves its
// directory behind; its server died with it).
const QString kClusterPrefix = QStringLiteral("tempolog-testserver-");

// Process 4242 gets a name like tempolog-testserver-4242-XXXXXX in the temporary directory;
// removeClustersOfEndedTests() reads the number back from it.
QString clusterTemplate()
{
    return QDir::temp().filePath(QStringLiteral("%1%2-XXXXXX").arg(kClusterPrefix).arg(::getpid()));
}

void removeClustersOfEndedTests()
{
    const QDir temp = QDir::temp();
    for (const QString &name :
        temp.entryList({ kClusterPrefix + QLatin1Char('*') }, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        // The number is the text between the prefix and the next dash, so
        // tempolog-testserver-4242-abcdef gives 4242.
        const pid_t test
            = name.mid(kClusterPrefix.size()).section(QLatin1Char('-'), 0, 0).toInt(&isNumber);
        // Signal 0 delivers nothing and only asks whether the process exists. Just ESRCH counts as
        // ended, since EPERM means a live process of another user. Zero and negative numbers are
        // ruled out because kill would take them for process groups.
        if (isNumber && test > 0 && ::kill(test, 0) != 0 && errno == ESRCH)
            QDir(temp.filePath(name)).removeRecursively();
    }
}

} // namespace

TestServer &TestServer::instance()
{
    // Built on the first call and shared by the whole program; its destructor stops the server at
    // normal exit.
    static TestServer server;
    return server;
}

TestServer::TestServer()
    : m_bin(serverBinDirectory())
    , m_dir(clusterTemplate())
{
    // This test's own directory exists by now and matches the prefix, but its process is alive, so
    // it is kept.
    removeClustersOfEndedTests();
    if (m_bin.isEmpty()) {
        m_whyNot
            = QStringLiteral("PostgreSQL is not installed (no initdb under /usr/lib/postgresql)");
        return;
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        m_whyNot = QStringLiteral("Qt's PostgreSQL driver QPSQL is not installed");
        return;
    }
    // Root made the directory, yet initdb will run as postgres and has to create the data
    // directory inside it, so the ownership changes first.
    if (runningAsRoot()) {
        const std::optional<Account> account = postgresAccount();
        if (!account
            || ::chown(QFile::encodeName(m_dir.path()).constData(), account->uid, account->gid)
                != 0) {
            m_whyNot = QStringLiteral("cannot hand the server's directory to the postgres user");
            return;
        }
    }
    QString output;
    // The trust setting lets the connection strings do without a password, the C locale makes text
    // sort the same on every machine, and -N skips waiting for the files to reach the disk.
    if (!run(m_bin + QStringLiteral("/initdb"),
            { QStringLiteral("-D"), dataDirectory(), QStringLiteral("-U"),
                QStringLiteral("postgres"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                QStringLiteral("--locale=C"), QStringLiteral("--auth=trust"),
                QStringLiteral("-N") },
            &output)) {
        m_whyNot = QStringLiteral("initdb failed: ") + output;
        return;
    }
    if (!start())
        m_whyNot = QStringLiteral("the test server would not start");
}

TestServer::~TestServer()
{
    // The pooler goes first, as it holds sessions on the server.
    if (m_pooler) {
        ::kill(pid_t(m_pooler->processId()), SIGTERM);
        m_pooler->waitForFinished(kStopMs);
    }
    // After stop() or a failed start there is no process left to signal.
    if (!m_server)
        return;
    ::kill(pid_t(m_server->processId()), SIGQUIT);
    m_server->waitForFinished(kStopMs);
}

bool TestServer::isRunning() const
{
    return m_server && m_server->state() == QProcess::Running;
}

QString TestServer::dataDirectory() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

bool TestServer::run(const QString &program, const QStringList &arguments, QString *output) const
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setChildProcessModifier(childSetup(false));
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The child may run as another user, who might have no access to the directory the test was
    // started from.
    process.setWorkingDirectory(m_dir.path());
    process.start();
    const bool finished = process.waitForFinished(kReadyMs);
    // Read even after a failure, because the constructor puts the output into its reason.
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    // The exit code means something only after a normal exit, so a timeout and a crash are ruled
    // out before it is looked at.
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool TestServer::start()
{
    m_server = std::make_unique<QProcess>();
    m_server->setProgram(m_bin + QStringLiteral("/postgres"));
    // With -k the socket lies in the test's directory, and the empty listen_addresses turns TCP
    // off, so parallel servers cannot clash over a port. The three settings turned off give up
    // surviving a machine crash for speed, which suits data that is thrown away.
    m_server->setArguments({ QStringLiteral("-D"), dataDirectory(), QStringLiteral("-k"),
        m_dir.path(), QStringLiteral("-c"), QStringLiteral("listen_addresses="),
        QStringLiteral("-c"), QStringLiteral("fsync=off"), QStringLiteral("-c"),
        QStringLiteral("full_page_writes=off"), QStringLiteral("-c"),
        QStringLiteral("synchronous_commit=off") });
    m_server->setChildProcessModifier(childSetup(true));
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    // Append keeps the log of the earlier run when the server is started again after stop().
    m_server->setStandardOutputFile(
        m_dir.filePath(QStringLiteral("server.log")), QIODevice::Append);
    m_server->setWorkingDirectory(m_dir.path());
    m_server->start();
    if (m_server->waitForStarted()
        && waitUntilReady(*m_server, connectionTo(QStringLiteral("postgres"))))
        return true;
    // Destroying the QProcess also kills a server that started but never became ready, and leaves
    // isRunning() false.
    m_server.reset();
    return false;
}

// Until the process takes connections, or has ended without.
bool TestServer::waitUntilReady(QProcess &process, const QString &connection) const
{
    const QByteArray text = connection.toUtf8();
    const QDeadlineTimer deadline(kReadyMs);
    while (!deadline.hasExpired()) {
        if (PQping(text.constData()) == PQPING_OK)
            return true;
        // Serves both as the 50 ms pause between tries and as the check for a process that has
        // ended, so a failed start need not use up the whole deadline.
        if (process.waitForFinished(50))
            return false;
    }
    return false;
}

// The Debian package's program.
const QString kPgBouncerProgram = QStringLiteral("/usr/sbin/pgbouncer");
// Without TCP the number only forms part of the socket file's name in the test's directory, so
// several test programs can use the same one.
constexpr int kPoolerPort = 6432;

bool TestServer::hasPooler()
{
    // Once a reason is stored no further start is tried, and later calls answer from it. The reset
    // drops a process that failed to become ready, so a non-null m_pooler stands for a pooler that
    // came up.
    if (!m_pooler && m_whyNoPooler.isEmpty() && !startPooler())
        m_pooler.reset();
    return m_pooler != nullptr;
}

// Every database of the server, each session's transactions handed to
// whichever server session is free; on the Unix socket of the test's
// directory only.
bool TestServer::startPooler()
{
    if (!isRunning()) {
        m_whyNoPooler = m_whyNot;
        return false;
    }
    if (!QFile::exists(kPgBouncerProgram)) {
        m_whyNoPooler = QStringLiteral("PgBouncer is not installed (no %1)").arg(kPgBouncerProgram);
        return false;
    }
    QFile users(m_dir.filePath(QStringLiteral("pooler-users.txt")));
    QFile config(m_dir.filePath(QStringLiteral("pooler.ini")));
    if (!users.open(QIODevice::WriteOnly) || !config.open(QIODevice::WriteOnly)) {
        m_whyNoPooler = QStringLiteral("cannot write the pooler's configuration");
        return false;
    }
    // Even with trust authentication PgBouncer accepts only user names listed in this file.
    users.write("\"postgres\" \"\"\n\"clerk\" \"\"\n");
    // The * entry passes any database name on to the server, so databases created later need no
    // new configuration. Server sessions are opened as postgres whoever the client is. In
    // transaction mode, session state such as a plain SET cannot be relied on from one transaction
    // to the next.
    config.write(QStringLiteral("[databases]\n* = host=%1 user=postgres\n"
                                "[pgbouncer]\nlisten_addr =\nlisten_port = %2\n"
                                "unix_socket_dir = %1\nauth_type = trust\nauth_file = %3\n"
                                "pool_mode = transaction\nmax_client_conn = 500\n"
                                "default_pool_size = 20\n")
                     .arg(m_dir.path())
                     .arg(kPoolerPort)
                     .arg(users.fileName())
                     .toUtf8());
    // Closing flushes both files, which must be complete before the pooler reads them.
    users.close();
    config.close();
    m_pooler = std::make_unique<QProcess>();
    m_pooler->setProgram(kPgBouncerProgram);
    m_pooler->setArguments({ config.fileName() });
    m_pooler->setChildProcessModifier(childSetup(true));
    m_pooler->setProcessChannelMode(QProcess::MergedChannels);
    m_pooler->setStandardOutputFile(
        m_dir.filePath(QStringLiteral("pooler.log")), QIODevice::Append);
    m_pooler->setWorkingDirectory(m_dir.path());
    m_pooler->start();
    if (m_pooler->waitForStarted()
        && waitUntilReady(*m_pooler, poolerConnectionTo(QStringLiteral("postgres"))))
        return true;
    m_whyNoPooler = QStringLiteral("PgBouncer would not start");
    return false;
}

QString TestServer::poolerConnectionTo(const QString &database) const
{
    return QStringLiteral("host=%1 port=%2 user=postgres dbname=%3")
        .arg(m_dir.path())
        .arg(kPoolerPort)
        .arg(database);
}

// A fast shutdown: the server ends every session and stops.
bool TestServer::stop()
{
    if (!m_server)
        return true;
    ::kill(pid_t(m_server->processId()), SIGINT);
    // After a timeout m_server is kept, so the destructor can still end the process with SIGQUIT.
    if (!m_server->waitForFinished(kStopMs))
        return false;
    m_server.reset();
    return true;
}

// SIGTERM makes the server refuse new sessions while it waits for the open ones to end. A session
// must therefore be open when this is called: without one the server simply goes away, PQping
// reports no response instead of a rejection, and the wait runs out with false.
bool TestServer::beginSmartShutdown()
{
    if (!m_server)
        return false;
    ::kill(pid_t(m_server->processId()), SIGTERM);
    // Until it refuses new sessions.
    const QByteArray connection = connectionTo(QStringLiteral("postgres")).toUtf8();
    const QDeadlineTimer deadline(kStopMs);
    while (!deadline.hasExpired()) {
        if (PQping(connection.constData()) == PQPING_REJECT)
            return true;
        // Unlike a plain sleep, qWait keeps the test's event loop running between the tries.
        QTest::qWait(20);
    }
    return false;
}

QString TestServer::connectionTo(const QString &database) const
{
    // A host that is a directory path makes libpq connect through the Unix socket in it.
    return QStringLiteral("host=%1 user=postgres dbname=%2").arg(m_dir.path(), database);
}

QString TestServer::createDatabase(Route route)
{
    // The counter gives store1, store2 and so on, so no two databases of this server share a name.
    const QString name = QStringLiteral("store%1").arg(++m_databases);
    const QString connection = QStringLiteral("test server");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setConnectOptions(connectionTo(QStringLiteral("postgres")));
        if (!db.open())
            qFatal("cannot reach the test server: %s", qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        // CREATE DATABASE takes no bound parameters, so the generated name goes into the text.
        if (!q.exec(QStringLiteral("CREATE DATABASE %1").arg(name)))
            qFatal("cannot create a database: %s", qPrintable(q.lastError().text()));
        db.close();
    }
    // Must come after the block: db and q have to be gone before Qt may remove their connection.
    QSqlDatabase::removeDatabase(connection);
    // The database is created over a direct connection on either route; only the returned string
    // differs. The pooler's string works only once hasPooler() has returned true.
    return route == Route::Pooler ? poolerConnectionTo(name) : connectionTo(name);
}

QString unavailable(const QString &store)
{
    // Returning before instance() is touched keeps a test that uses only SQLite from starting a
    // server.
    if (store == kSqlite)
        return {};
    TestServer &server = TestServer::instance();
    if (!server.isRunning())
        return QStringLiteral("No PostgreSQL: ") + server.whyNot();
    if (store == kPgBouncer && !server.hasPooler())
        return QStringLiteral("No PgBouncer: ") + server.whyNoPooler();
    return {};
}

// Expects a server store: every name other than kPgBouncer takes the direct route, so callers
// handle kSqlite themselves beforehand.
QString newServerDatabase(const QString &store)
{
    return TestServer::instance().createDatabase(
        store == kPgBouncer ? TestServer::Route::Pooler : TestServer::Route::Direct);
}

NewStore::NewStore(const QString &store)
{
    // SQLite gets a file in this object's own directory and the other stores a newly created
    // server database, so two NewStore objects share no rows.
    if (store == kSqlite)
        database
            = tempolog::Database::create(QDir(dir.path()).filePath(tempolog::Database::kFileName));
    else
        database = tempolog::Database::openServer(newServerDatabase(store));
}

tempolog::Database &useStore(tempolog::AppContext &context, const QString &store)
{
    // For SQLite the context keeps the database it has. Otherwise that one is replaced, so a
    // reference taken from context.db() before this call must not be used after it.
    if (store != kSqlite)
        context.database = tempolog::Database::openServer(newServerDatabase(store));
    return context.db();
}

} // namespace testing
