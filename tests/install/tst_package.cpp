// The Debian package: its files and the dependencies it declares. Building
// it takes a while, so a package newer than the launcher, the program's, the
// timer's and the sound's modules, the resources it carries and the packaging settings is
// taken as it is.
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>

namespace {

// Both cpack's output directory and the place packageFile searches; the two must stay the same or
// a fresh build would not be found.
const QString kPackageDirectory = QStringLiteral(TEMPOLOG_BUILD_DIR "/packages");
// Five minutes, the limit of each program run here, so dpkg-deb shares it with the far slower
// cpack.
constexpr int kPackageTimeoutMs = 300000;

// The newest of the files the package is made of, and of its description.
QDateTime newestInput()
{
    // A file that does not exist yields an invalid time, which sorts before every valid one and so
    // never wins the maximum.
    QDateTime newest = std::max({ QFileInfo(QStringLiteral(TEMPOLOG_PROGRAM)).lastModified(),
        QFileInfo(QStringLiteral(TEMPOLOG_PROGRAM_MODULE)).lastModified(),
        QFileInfo(QStringLiteral(TEMPOLOG_TIMER_MODULE)).lastModified(),
        QFileInfo(QStringLiteral(TEMPOLOG_SOUND_MODULE)).lastModified(),
        QFileInfo(QStringLiteral(TEMPOLOG_BUILD_DIR "/CPackConfig.cmake")).lastModified() });
    QDirIterator it(QStringLiteral(TEMPOLOG_SOURCE_DIR "/resources"), QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        newest = std::max(newest, it.nextFileInfo().lastModified());
    return newest;
}

// Entries come newest first, so with packages of several versions lying in the directory the
// latest built is taken. An empty string means there is none.
QString packageFile()
{
    const QFileInfoList found
        = QDir(kPackageDirectory)
              .entryInfoList({ QStringLiteral("tempolog_*.deb") }, QDir::Files, QDir::Time);
    return found.isEmpty() ? QString() : found.first().filePath();
}

struct Output {
    int exitCode = -1;
    QString text;
    QString errors;
};

// Runs a program to its end and never throws. An exit code of -1 covers a program that could not
// start, ran out of time or crashed, so callers need only compare with 0.
Output run(const QString &program, const QStringList &arguments, const QString &directory = {})
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    if (!process.waitForFinished(kPackageTimeoutMs)) {
        // A killed process still has to be waited for; otherwise the QProcess would be destroyed
        // while its child is running.
        process.kill();
        process.waitForFinished();
        return { -1, {}, QStringLiteral("did not end") };
    }
    // The exit code means something only after a normal exit, hence -1 for a crash.
    return { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()),
        QString::fromUtf8(process.readAllStandardError()) };
}

} // namespace

// All tests read the one package whose path initTestCase leaves in m_package.
class PackageTest : public QObject {
    Q_OBJECT

    QString m_package;

    // The package follows the option directly and further arguments come last, as in "dpkg-deb
    // --field PACKAGE Depends".
    Output dpkgDeb(const QString &option, const QStringList &more = {}) const
    {
        return run(QStringLiteral("dpkg-deb"), QStringList { option, m_package } + more);
    }

    // The names in the Depends field, versions and alternatives aside.
    QStringList dependencyNames() const
    {
        // Asked for a single field, dpkg-deb prints its value alone. "liba (>= 2), libb | libc"
        // splits into three parts, and the first word of each gives liba, libb and libc.
        const Output field = dpkgDeb(QStringLiteral("--field"), { QStringLiteral("Depends") });
        QStringList names;
        for (const QString &dependency :
            field.text.split(QRegularExpression(QStringLiteral("[,|]"))))
            names.append(dependency.trimmed().section(QLatin1Char(' '), 0, 0));
        return names;
    }

private Q_SLOTS:
    // Qt Test runs this before the other tests, and a skip or failure here keeps them from
    // running.
    void initTestCase()
    {
        for (const char *tool : { "dpkg-deb", "dpkg-shlibdeps" }) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP(qPrintable(
                    QStringLiteral("%1 is not installed (dpkg-dev)").arg(QLatin1String(tool))));
        }
        m_package = packageFile();
        // A package exactly as old as the newest input still counts as current; only an older one
        // is built again.
        if (m_package.isEmpty() || QFileInfo(m_package).lastModified() < newestInput()) {
            // Started in the build directory because cpack reads CPackConfig.cmake from its
            // current directory.
            const Output made = run(QStringLiteral(TEMPOLOG_CPACK_COMMAND),
                { QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"),
                    kPackageDirectory },
                QStringLiteral(TEMPOLOG_BUILD_DIR));
            QVERIFY2(made.exitCode == 0, qPrintable(made.text + made.errors));
            // Looked up again, since the new package may bear another name than the old, or be the
            // first one.
            m_package = packageFile();
        }
        QVERIFY(!m_package.isEmpty());
    }

    void files_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("launcher") << QStringLiteral("./usr/bin/tempolog");
        QTest::newRow("program module") << QStringLiteral("./usr/lib/tempolog/tempolog_program.so");
        QTest::newRow("timer module") << QStringLiteral("./usr/lib/tempolog/tempolog_timer.so");
        QTest::newRow("desktop entry")
            << QStringLiteral("./usr/share/applications/org.tempolog.Tempolog.desktop");
        QTest::newRow("icon") << QStringLiteral(
            "./usr/share/icons/hicolor/scalable/apps/tempolog.svg");
        QTest::newRow("software centre's page")
            << QStringLiteral("./usr/share/metainfo/org.tempolog.Tempolog.metainfo.xml");
        QTest::newRow("manual") << QStringLiteral("./usr/share/tempolog/help/index.html");
        QTest::newRow("sound module") << QStringLiteral("./usr/lib/tempolog/tempolog_sound.so");
    }

    void files()
    {
        QFETCH(QString, file);
        const Output listing = dpkgDeb(QStringLiteral("--contents"));
        QVERIFY2(listing.exitCode == 0, qPrintable(listing.errors));
        // A line ends in the path; a link would go on with " -> target".
        const QStringList lines = listing.text.split(QLatin1Char('\n'));
        // In the listing a regular file's line starts with "-", a directory's with "d" and a
        // link's with "l". The blank before the path makes the whole path match, not just its end.
        const bool found = std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
            return line.endsWith(QLatin1Char(' ') + file) && line.startsWith(QLatin1Char('-'));
        });
        QVERIFY2(found, qPrintable(listing.text));
    }

    // Qt's own libraries come from the links; the plugins it loads at run
    // time have to be named by hand.
    void dependencies_data()
    {
        QTest::addColumn<QString>("package");
        QTest::newRow("widgets, from the program module's links")
            << QStringLiteral("libqt6widgets6");
        QTest::newRow("multimedia, from the sound module's links")
            << QStringLiteral("libqt6multimedia6");
        QTest::newRow("SQLite driver plugin") << QStringLiteral("libqt6sql6-sqlite");
        QTest::newRow("SVG icon plugin") << QStringLiteral("libqt6svg6");
    }

    void dependencies()
    {
        QFETCH(QString, package);
        const QStringList names = dependencyNames();
        // Whole names are compared, so libqt6sql6 alone does not satisfy the row for
        // libqt6sql6-sqlite.
        QVERIFY2(names.contains(package), qPrintable(names.join(QLatin1Char(' '))));
    }
};

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(PackageTest)
#include "tst_package.moc"
