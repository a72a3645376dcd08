/*
 * Checks a settings store that keeps named texts in a file, from the first run to a damaged file.
 * Each test gets its own temporary directory, so nothing passes from one to the next. A store
 * keeps no value until createSettingsKey has been called, so most tests begin with createdStore.
 * After that they write through the store, or put bytes in its file directly, and look at what
 * read returns. A value can be present, absent or unreadable, and the tests hold these apart,
 * because an unreadable file must be reported and left as it is.
 */
#include "common/Errors.h"
#include "settings/SettingsStore.h"
#include "support/DamagedFiles.h"
#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

using tempolog::SettingsStore;
using tempolog::SettingValue;

namespace {

// Gives empty bytes when the path cannot be opened, which includes a directory. Comparing two
// results therefore does not show whether a directory is still one.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

using testing::Unreadable;

class SettingsStoreTest : public QObject {
    Q_OBJECT

    QString storePath(const QTemporaryDir &dir) const
    {
        // A fresh temporary directory has no config directory. Tests that open the file themselves
        // rely on createdStore to have made it.
        return QDir(dir.path()).filePath(QStringLiteral("config/Tempolog.conf"));
    }

    // A store whose key has been created, as after the first run.
    SettingsStore createdStore(const QTemporaryDir &dir) const
    {
        SettingsStore store(storePath(dir));
        store.createSettingsKey(SettingsStore::kKeyPath);
        return store;
    }

private Q_SLOTS:
    void missingValueIsEmptyTextAndFalse_data()
    {
        // A value can be missing in two ways, without any key or with a key that lacks it, and
        // callers must not see a difference.
        QTest::addColumn<bool>("keyCreated");
        QTest::newRow("no key") << false;
        QTest::newRow("key without the value") << true;
    }

    void missingValueIsEmptyTextAndFalse()
    {
        QFETCH(bool, keyCreated);
        QTemporaryDir dir;
        SettingsStore store(storePath(dir));
        if (keyCreated)
            store.createSettingsKey(SettingsStore::kKeyPath);

        const SettingValue value = store.read(QStringLiteral("Cancelled"));
        // Callers may ask about a missing value in any of these ways, so all of them have to
        // agree: no value, empty text, equal to empty text, and not true.
        QVERIFY(!value.hasValue());
        QCOMPARE(value.text(), QString());
        QVERIFY(value == QString());
        QVERIFY(!value.isTrue());
    }

    void writeBeforeTheKeyExistsHasNoEffect()
    {
        QTemporaryDir dir;
        SettingsStore store(storePath(dir));

        // Without a key the write is dropped silently: no error, no file, and the key does not
        // come into being by the way.
        store.write(QStringLiteral("DataDir"), QStringLiteral("/somewhere"));

        QVERIFY(!QFileInfo::exists(storePath(dir)));
        QVERIFY(!store.keyExists());
        QVERIFY(!store.read(QStringLiteral("DataDir")).hasValue());
    }

    void createKeyThenWriteAndRead()
    {
        QTemporaryDir dir;
        SettingsStore store(storePath(dir));
        store.createSettingsKey(SettingsStore::kKeyPath);
        QVERIFY(store.keyExists());

        store.write(QStringLiteral("User"), QStringLiteral("Smith, Anne"));

        // A second store on the same file: nothing is cached between calls.
        const SettingsStore again(storePath(dir));
        QCOMPARE(again.read(QStringLiteral("User")).text(), QStringLiteral("Smith, Anne"));
        QVERIFY(again.read(QStringLiteral("User")).hasValue());
    }

    void anotherKeyPathIsNotOurs()
    {
        QTemporaryDir dir;
        SettingsStore store = createdStore(dir);
        // The key path differs from the store's own, so the value must not turn up when OnTop is
        // read.
        store.writeSetting(
            QStringLiteral("Software\\Other"), QStringLiteral("OnTop"), QStringLiteral("True"));
        QVERIFY(!store.read(QStringLiteral("OnTop")).hasValue());
        // The key path compares without regard to case, as registry paths do.
        store.writeSetting(
            QStringLiteral("software\\tempolog"), QStringLiteral("OnTop"), QStringLiteral("True"));
        QCOMPARE(store.read(QStringLiteral("OnTop")).text(), QStringLiteral("True"));
    }

    void falseIsExactlyFiveCharacters()
    {
        QTemporaryDir dir;
        SettingsStore store = createdStore(dir);
        store.write(QStringLiteral("OnTop"), QStringLiteral("False"));

        const QString text = store.read(QStringLiteral("OnTop")).text();
        // A terminator or blank stored along with the text would make this 6.
        QCOMPARE(text.size(), 5);
        QCOMPARE(text, QStringLiteral("False"));
        QVERIFY(!store.read(QStringLiteral("OnTop")).isTrue());
    }

    void truthOfTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isTrue");
        // True in either case and numbers other than zero count as true, -1 included. Zero, empty
        // text and any other words count as false.
        QTest::newRow("True") << QStringLiteral("True") << true;
        QTest::newRow("true") << QStringLiteral("true") << true;
        QTest::newRow("False") << QStringLiteral("False") << false;
        QTest::newRow("1") << QStringLiteral("1") << true;
        QTest::newRow("-1") << QStringLiteral("-1") << true;
        QTest::newRow("0") << QStringLiteral("0") << false;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("other text") << QStringLiteral("yes please") << false;
    }

    void truthOfTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, isTrue);
        QTemporaryDir dir;
        SettingsStore store = createdStore(dir);
        // The text goes through the file first, so what is judged is the text as stored and read
        // back.
        store.write(QStringLiteral("Cancelled"), text);
        QCOMPARE(store.read(QStringLiteral("Cancelled")).isTrue(), isTrue);
    }

    void textsRoundTripExactly_data()
    {
        // Most texts here hold a character that has a meaning of its own in an INI file, or blanks
        // that a parser might trim. Each has to come back unchanged.
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<QString>("text");
        QTest::newRow("path") << QStringLiteral("DataDir") << QStringLiteral("/home/anne/tempolog");
        QTest::newRow("path with blanks")
            << QStringLiteral("DataDir") << QStringLiteral("/home/anne/My Time Data");
        QTest::newRow("non-ASCII path")
            << QStringLiteral("DataDir") << QStringLiteral("/home/jürgen/Zeiterfassung ÄÖÜ ß");
        // The last character is exactly what an older store took for its terminator.
        QTest::newRow("path ending in a letter")
            << QStringLiteral("DataDir") << QStringLiteral("/srv/data2");
        // The text has single backslashes, C:\Tempolog\Data. In an INI file a backslash starts an
        // escape, so they have to be escaped when written.
        QTest::newRow("Windows-style path")
            << QStringLiteral("DataDir") << QStringLiteral("C:\\Tempolog\\Data");
        // QSettings reads an unquoted comma in an INI file as a separator and makes a list of the
        // value, which would lose the text.
        QTest::newRow("comma") << QStringLiteral("User") << QStringLiteral("Smith, Anne");
        QTest::newRow("commas without blanks")
            << QStringLiteral("Client") << QStringLiteral("a,b,c");
        QTest::newRow("trailing comma") << QStringLiteral("Client") << QStringLiteral("Acme,");
        QTest::newRow("double quotes")
            << QStringLiteral("Project") << QStringLiteral("The \"Big\" Move");
        QTest::newRow("lone double quote") << QStringLiteral("Project") << QStringLiteral("\"");
        QTest::newRow("single quote") << QStringLiteral("Client") << QStringLiteral("O'Brien & Co");
        QTest::newRow("equals sign") << QStringLiteral("Task") << QStringLiteral("a=b");
        QTest::newRow("semicolon") << QStringLiteral("Task") << QStringLiteral("plan; then do");
        QTest::newRow("hash") << QStringLiteral("Task") << QStringLiteral("#1 priority");
        QTest::newRow("leading and trailing blanks")
            << QStringLiteral("Task") << QStringLiteral("  padded  ");
        // Trimming would turn this into empty text.
        QTest::newRow("one blank") << QStringLiteral("Task") << QStringLiteral(" ");
        // Left unescaped, a backslash at the end would swallow the closing quote or join the next
        // line on.
        QTest::newRow("backslash at end") << QStringLiteral("Task") << QStringLiteral("dir\\");
        // QSettings marks its encoded values with a leading @, so a plain text that starts this
        // way must not be decoded.
        QTest::newRow("at sign first") << QStringLiteral("Task") << QStringLiteral("@Variant(x)");
        // The %20 belongs to the text. Only in value names does it stand for a blank, as in
        // Default%20Sound further down.
        QTest::newRow("percent") << QStringLiteral("Task") << QStringLiteral("100%20 done");
        QTest::newRow("brackets") << QStringLiteral("Task") << QStringLiteral("[General]");
        QTest::newRow("start time")
            << QStringLiteral("StartTime") << QStringLiteral("12/19/26 4:50 PM");
        QTest::newRow("value name with a blank")
            << QStringLiteral("Default Sound") << QStringLiteral("BeepBeep.wav");
    }

    void textsRoundTripExactly()
    {
        QFETCH(QString, valueName);
        QFETCH(QString, text);
        QTemporaryDir dir;
        SettingsStore store = createdStore(dir);

        store.write(valueName, text);

        // A second store on the same path reads the value, so the text must have reached the file.
        const SettingValue value = SettingsStore(storePath(dir)).read(valueName);
        QVERIFY(value.hasValue());
        QCOMPARE(value.text(), text);
    }

    void valueNamesWithBlanksAreTheirOwn()
    {
        QTemporaryDir dir;
        SettingsStore store = createdStore(dir);
        // The name has to be kept whole: neither cut at the blank, which would give Default, nor
        // joined up to DefaultSound.
        store.write(QStringLiteral("Default Sound"), QStringLiteral("BeepBeep.wav"));
        QVERIFY(!store.read(QStringLiteral("Default")).hasValue());
        QVERIFY(!store.read(QStringLiteral("DefaultSound")).hasValue());
        QCOMPARE(
            store.read(QStringLiteral("Default Sound")).text(), QStringLiteral("BeepBeep.wav"));
    }

    void rewritingKeepsTheOtherValues()
    {
        QTemporaryDir dir;
        SettingsStore store = createdStore(dir);
        store.write(QStringLiteral("DataDir"), QStringLiteral("/data"));
        store.write(QStringLiteral("OnTop"), QStringLiteral("False"));
        // The second write to OnTop has to replace the first and still leave DataDir alone.
        store.write(QStringLiteral("OnTop"), QStringLiteral("True"));
        QCOMPARE(store.read(QStringLiteral("DataDir")).text(), QStringLiteral("/data"));
        QCOMPARE(store.read(QStringLiteral("OnTop")).text(), QStringLiteral("True"));
    }

    // A settings file edited by hand has its commas unquoted; the text must
    // still come back instead of reading as no value.
    void handWrittenTextWithCommasIsRead_data()
    {
        // The line is raw file content, while name and text are what a caller uses and expects.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("name") << QByteArray("User=Smith, Anne") << "User"
                              << "Smith, Anne";
        QTest::newRow("path") << QByteArray("User=/srv/time, old") << "User"
                              << "/srv/time, old";
        QTest::newRow("no blank after the comma") << QByteArray("DataDir=/x/a,b") << "DataDir"
                                                  << "/x/a,b";
        // Blanks around the equals sign and at the end of the line are dropped, those around the
        // comma are kept: " /x/a , b " gives "/x/a , b".
        QTest::newRow("blanks around the comma") << QByteArray("DataDir = /x/a , b ") << "DataDir"
                                                 << "/x/a , b";
        // The empty piece between two commas has to survive, so putting a split list together
        // again must not skip empty items.
        QTest::newRow("several commas") << QByteArray("DataDir=/x/a,,b,c") << "DataDir"
                                        << "/x/a,,b,c";
        // In the file the blank in the name is written as %20, but the caller asks for the plain
        // name.
        QTest::newRow("name with a blank")
            << QByteArray("Default%20Sound=/snd/a,b.wav") << "Default Sound"
            << "/snd/a,b.wav";
    }

    void handWrittenTextWithCommasIsRead()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const SettingsStore store = createdStore(dir);
        // Opening for writing only empties the file, so the two sections below are its whole
        // content.
        QFile file(store.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The same name in another section is not ours.
        file.write("[Other]\n" + line + "x\n[General]\n" + line + "\n");
        file.close();
        // The line under [Other] has an x added, so a value taken from there would show, for
        // instance as "Smith, Annex".
        QCOMPARE(store.read(name).text(), text);
    }

    void unreadableFileIsNeitherReadNorReplaced_data()
    {
        QTest::addColumn<Unreadable>("how");
        // The reason is given with its full stop, as it ends the error message. unreadableReason()
        // returns it without one.
        QTest::addColumn<QString>("why");
        QTest::newRow("a directory in its place") << Unreadable::Directory << "is a directory.";
        QTest::newRow("no read permission")
            << Unreadable::NoPermission << "cannot be opened (Permission denied).";
        QTest::newRow("random bytes") << Unreadable::RandomBytes << "is not a text file.";
        QTest::newRow("NUL bytes") << Unreadable::NulBytes << "is not a text file.";
        QTest::newRow("a section never closed")
            << Unreadable::UnclosedSection << "is not in the form of a settings file.";
    }

    void unreadableFileIsNeitherReadNorReplaced()
    {
        QFETCH(Unreadable, how);
        QFETCH(QString, why);
        QTemporaryDir dir;
        SettingsStore store = createdStore(dir);
        // The damage is done after the key was created, so the store has to notice a file that
        // went bad later.
        testing::writeUnreadableSettings(store.filePath(), how);
        // A QTemporaryDir is open to its owner only. Unless both directories are opened, the
        // ordinary user could not reach the file at all, and each case would fail for that reason
        // instead of its own.
        testing::openToEveryone(dir.path());
        testing::openToEveryone(QFileInfo(store.filePath()).absolutePath());
        // Read before the change of user and compared after user.reset(), so both readings are
        // made with the same rights.
        const QByteArray before = contentsOf(store.filePath());
        // Held in an optional so that the change of user can end in the middle of the test. If a
        // check fails earlier, leaving the function ends it too.
        std::optional<testing::AsOrdinaryUser> user;
        user.emplace(); // permissions bind only ordinary users

        QCOMPARE(store.unreadableReason().value_or(QString()) + QLatin1Char('.'), why);
        // Whichever value is asked for, the answer has to be "unreadable" and not merely "absent",
        // although both have empty text.
        for (const char *name : { "DataDir", "OnTop", "Cancelled" }) {
            const SettingValue value = store.read(QString::fromLatin1(name));
            QVERIFY(!value.hasValue());
            QVERIFY(value.isUnreadable());
            QCOMPARE(value.text(), QString());
        }
        try {
            store.verifyReadable();
            // Reached only if verifyReadable() returned without throwing.
            QFAIL("an unreadable file passed");
        } catch (const tempolog::AppError &error) {
            QCOMPARE(error.number(), 3040);
            QCOMPARE(error.description(),
                QStringLiteral("The settings file could not be read. '%1' %2")
                    .arg(store.filePath(), why));
        }

        // These calls still run as the ordinary user, to whom the directories are open. A store
        // that put a new file in place of the old one could do so here, and the comparison below
        // would show it.
        store.createSettingsKey(SettingsStore::kKeyPath);
        store.write(QStringLiteral("OnTop"), QStringLiteral("False"));
        store.write(QStringLiteral("DataDir"), QStringLiteral("/elsewhere"));
        user.reset();
        // contentsOf gives empty bytes for a directory and would miss its replacement by an empty
        // file, so the kind of the path is checked as well.
        QCOMPARE(QFileInfo(store.filePath()).isDir(), how == Unreadable::Directory);
        QCOMPARE(contentsOf(store.filePath()), before);
    }

    void readableFilePasses()
    {
        QTemporaryDir dir;
        SettingsStore store(storePath(dir));
        QVERIFY(!store.unreadableReason()); // none yet: a first run
        // Passes by not throwing: a missing file is a first run and no error.
        store.verifyReadable();
        store.createSettingsKey(SettingsStore::kKeyPath);
        // Letters outside ASCII must not make the file count as anything but text.
        store.write(QStringLiteral("User"), QStringLiteral("Müller, Jürgen"));
        QVERIFY(!store.unreadableReason());
        store.verifyReadable();
    }

    void overlongValueIsUnreadable_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("readable");
        // The limit itself is still allowed; one character more is refused.
        QTest::newRow("the longest path") << int(SettingsStore::kMaxValueLength) << true;
        QTest::newRow("one longer") << int(SettingsStore::kMaxValueLength) + 1 << false;
        QTest::newRow("ten megabytes") << 10 * 1024 * 1024 << false;
    }

    void overlongValueIsUnreadable()
    {
        QFETCH(int, length);
        QFETCH(bool, readable);
        QTemporaryDir dir;
        SettingsStore store = createdStore(dir);
        // The slash and length - 1 letters make exactly length characters.
        const QString text = QStringLiteral("/") + QString(length - 1, QLatin1Char('d'));
        // The write takes a text of any length without an error; the limit shows when the value is
        // read.
        store.write(QStringLiteral("DataDir"), text);
        store.write(QStringLiteral("OnTop"), QStringLiteral("True"));

        const SettingValue value = store.read(QStringLiteral("DataDir"));
        QCOMPARE(value.hasValue(), readable);
        // An overlong value is reported as unreadable, so a caller can tell it from one that was
        // never set.
        QCOMPARE(value.isUnreadable(), !readable);
        QCOMPARE(value.text(), readable ? text : QString());
        // Only that value: the file and its other values read as ever.
        QVERIFY(!store.unreadableReason());
        QVERIFY(store.read(QStringLiteral("OnTop")).isTrue());
    }

    void damagedFileReadsAsNoValue()
    {
        QTemporaryDir dir;
        const SettingsStore store = createdStore(dir);
        QFile file(store.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given because the first byte is NUL, at which a QByteArray made from the
        // bare literal would end. The 12 bytes are the eleven written out and the literal's own
        // closing NUL.
        file.write(QByteArray("\x00\xff\xfe[[[=\n==\x01", 12));
        file.close();
        // Reading has to return normally here: no value, and nothing that counts as true.
        QVERIFY(!store.read(QStringLiteral("DataDir")).hasValue());
        QVERIFY(!store.read(QStringLiteral("OnTop")).isTrue());
    }
};

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settingsstore.moc"
