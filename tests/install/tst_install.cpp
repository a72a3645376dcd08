// The installed tree: what `cmake --install` puts under a prefix, that the
// installed program finds its files there, and where a first start from the
// desktop entry keeps its data.
#include "settings/SettingsStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

const QString kDesktopEntry = QStringLiteral("share/applications/org.tempolog.Tempolog.desktop");
const QString kMetainfo = QStringLiteral("share/metainfo/org.tempolog.Tempolog.metainfo.xml");
const QString kProgram = QStringLiteral("bin/tempolog");
const QString kDatabaseName = QStringLiteral("TEMPODAT.MDB");
const QString kSettingsFile = QStringLiteral("config/Tempolog/Tempolog.conf");
constexpr int kStartTimeoutMs = 30000;

struct Finished {
    int exitCode = -1;
    QString errors;
};

Finished runToEnd(QProcess &process)
{
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(kStartTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return { -1, QStringLiteral("did not end") };
    }
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return { code, QString::fromUtf8(process.readAllStandardError()) };
}

Finished run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return runToEnd(process);
}

// Every file below root, relative to it, sorted.
QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(root).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QString desktopEntryValue(const QString &entryFile, const QString &key)
{
    QSettings entry(entryFile, QSettings::IniFormat);
    return entry.value(QStringLiteral("Desktop Entry/") + key).toString();
}

// The desktop entry's command in words, its program found under the prefix.
QStringList launcherCommand(const QString &prefix)
{
    QStringList words
        = desktopEntryValue(QDir(prefix).filePath(kDesktopEntry), QStringLiteral("Exec"))
              .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!words.isEmpty())
        words.first() = QDir(prefix).filePath(QStringLiteral("bin/") + words.first());
    return words;
}

// A user without a past: an empty home, settings and data folders of their
// own, and a current directory that is none of them.
class FreshUser {
public:
    QString path(const QString &relative) const { return QDir(m_root.path()).filePath(relative); }
    QString root() const { return m_root.path(); }

    QProcessEnvironment environment(bool withDataHome) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_cache.path());
        // As a desktop session sets it; without it Qt adds a warning of its own.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (withDataHome)
            env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        else
            env.remove(QStringLiteral("XDG_DATA_HOME"));
        return env;
    }

    void makeFolders() const
    {
        for (const char *folder : { "home", "config", "data", "cwd" })
            QDir().mkpath(path(QLatin1String(folder)));
    }

private:
    QTemporaryDir m_root;
    QTemporaryDir m_cache; // fonts and such: not the program's data
    QTemporaryDir m_runtime;
};

} // namespace

class InstallTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_prefix;

    QString installed(const QString &relative) const
    {
        return QDir(m_prefix.path()).filePath(relative);
    }

    // As the desktop menu starts it, by the installed entry's command.
    void startThroughLauncher(QProcess &program, const FreshUser &user, bool withDataHome) const
    {
        QStringList command = launcherCommand(m_prefix.path());
        program.setProcessEnvironment(user.environment(withDataHome));
        program.setWorkingDirectory(user.path(QStringLiteral("cwd")));
        program.start(command.takeFirst(), command);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_prefix.isValid());
        const Finished install = run(QStringLiteral(TEMPOLOG_CMAKE_COMMAND),
            { QStringLiteral("--install"), QStringLiteral(TEMPOLOG_BUILD_DIR),
                QStringLiteral("--prefix"), m_prefix.path() });
        QVERIFY2(install.exitCode == 0, qPrintable(install.errors));
    }

    void installedFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("launcher") << kProgram;
        QTest::newRow("program module") << QStringLiteral("lib/tempolog/tempolog_program.so");
        QTest::newRow("timer module") << QStringLiteral("lib/tempolog/tempolog_timer.so");
        QTest::newRow("sound module") << QStringLiteral("lib/tempolog/tempolog_sound.so");
        QTest::newRow("manual's contents") << QStringLiteral("share/tempolog/help/index.html");
        QTest::newRow("manual's style") << QStringLiteral("share/tempolog/help/style.css");
        QTest::newRow("desktop entry") << kDesktopEntry;
        QTest::newRow("icon") << QStringLiteral("share/icons/hicolor/scalable/apps/tempolog.svg");
        QTest::newRow("software centre's page") << kMetainfo;
    }

    void installedFiles()
    {
        QFETCH(QString, file);
        QVERIFY2(QFileInfo(installed(file)).isFile(), qPrintable(file));
    }

    void manualIsInstalledWhole()
    {
        const QString source = QStringLiteral(TEMPOLOG_SOURCE_DIR "/resources/help");
        QCOMPARE(filesUnder(installed(QStringLiteral("share/tempolog/help"))), filesUnder(source));
    }

    // The three desktop files name each other and the program by name; a
    // rename of one breaks the menu without any file going missing.
    void desktopFilesNameInstalledFiles()
    {
        const QString entry = installed(kDesktopEntry);
        const QStringList command = launcherCommand(m_prefix.path());
        QVERIFY(!command.isEmpty());
        QVERIFY2(QFileInfo(command.first()).isExecutable(), qPrintable(command.first()));
        QCOMPARE(
            desktopEntryValue(entry, QStringLiteral("TryExec")), QFileInfo(kProgram).fileName());
        const QString icon = desktopEntryValue(entry, QStringLiteral("Icon"));
        QVERIFY2(QFileInfo::exists(installed(
                     QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))),
            qPrintable(icon));

        QFile metainfo(installed(kMetainfo));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(metainfo.readAll());
        QVERIFY(text.contains(QStringLiteral("<launchable type=\"desktop-id\">%1</launchable>")
                                  .arg(QFileInfo(kDesktopEntry).fileName())));
        QVERIFY(text.contains(QStringLiteral("<icon type=\"stock\">%1</icon>").arg(icon)));
    }

    // The probe makes the program's own lookups from where it lies; beside no
    // share folder it must miss them, or finding them proves nothing.
    void installedProgramFindsItsFiles_data()
    {
        QTest::addColumn<bool>("installedBeside");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("in the installed bin") << true << 0;
        QTest::newRow("alone in a folder") << false << 1;
    }

    void installedProgramFindsItsFiles()
    {
        QFETCH(bool, installedBeside);
        QFETCH(int, exitCode);
        QTemporaryDir alone;
        const QString folder = installedBeside ? installed(QStringLiteral("bin")) : alone.path();
        const QString probe = QDir(folder).filePath(QStringLiteral("files_probe"));
        QFile::remove(probe);
        QVERIFY(QFile::copy(QStringLiteral(TEMPOLOG_FILES_PROBE), probe));
        const Finished finished = run(probe, {});
        QFile::remove(probe);
        QVERIFY2(finished.exitCode == exitCode, qPrintable(finished.errors));
    }

    void firstStartThroughLauncher_data()
    {
        QTest::addColumn<bool>("withDataHome");
        QTest::addColumn<QString>("dataDirectory");
        QTest::newRow("XDG_DATA_HOME set") << true << QStringLiteral("data/Tempolog");
        QTest::newRow("XDG_DATA_HOME unset")
            << false << QStringLiteral("home/.local/share/Tempolog");
    }

    void firstStartThroughLauncher()
    {
        QFETCH(bool, withDataHome);
        QFETCH(QString, dataDirectory);
        FreshUser user;
        user.makeFolders();

        QProcess program;
        startThroughLauncher(program, user, withDataHome);
        QVERIFY(program.waitForStarted());
        // Wherever it chose to keep its data, wait for the database there.
        const tempolog::SettingsStore settings(user.path(kSettingsFile));
        const auto databaseMade = [&] {
            const QString chosen = settings.read(QStringLiteral("DataDir")).text();
            return !chosen.isEmpty() && QFileInfo::exists(QDir(chosen).filePath(kDatabaseName));
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            databaseMade() || program.state() == QProcess::NotRunning, kStartTimeoutMs);
        // Ask it to end as a session's end would; a signal that lands before
        // the main window listens is lost, so ask again until it ends.
        for (int i = 0; i < 10 && !program.waitForFinished(1000); ++i)
            ::kill(pid_t(program.processId()), SIGTERM);
        const Finished finished = runToEnd(program);
        QVERIFY2(finished.exitCode == 0, qPrintable(finished.errors));

        QCOMPARE(filesUnder(user.root()),
            QStringList({ kSettingsFile, dataDirectory + QLatin1Char('/') + kDatabaseName }));
        QCOMPARE(settings.read(QStringLiteral("DataDir")).text(), user.path(dataDirectory));
    }

    // A data home the program cannot make: one line, no data anywhere.
    void unusableDataHome()
    {
        FreshUser user;
        user.makeFolders();
        QFile blocker(user.path(QStringLiteral("data/Tempolog")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        QProcess program;
        startThroughLauncher(program, user, true);
        const Finished finished = runToEnd(program);
        QCOMPARE(finished.exitCode, 1);
        QCOMPARE(finished.errors,
            QStringLiteral("tempolog: cannot use the data directory %1.\n")
                .arg(user.path(QStringLiteral("data/Tempolog"))));
        QCOMPARE(filesUnder(user.root()), QStringList({ QStringLiteral("data/Tempolog") }));
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
