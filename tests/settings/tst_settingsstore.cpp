#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using tempolog::SettingsStore;
using tempolog::SettingValue;

class SettingsStoreTest : public QObject {
    Q_OBJECT

    QString storePath(const QTemporaryDir &dir) const
    {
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
        QVERIFY(!value.hasValue());
        QCOMPARE(value.text(), QString());
        QVERIFY(value == QString());
        QVERIFY(!value.isTrue());
    }

    void writeBeforeTheKeyExistsHasNoEffect()
    {
        QTemporaryDir dir;
        SettingsStore store(storePath(dir));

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
        store.writeSetting(QStringLiteral("Software\\Other"), QStringLiteral("OnTop"),
                           QStringLiteral("True"));
        QVERIFY(!store.read(QStringLiteral("OnTop")).hasValue());
        // The key path compares without regard to case, as registry paths do.
        store.writeSetting(QStringLiteral("software\\tempolog"), QStringLiteral("OnTop"),
                           QStringLiteral("True"));
        QCOMPARE(store.read(QStringLiteral("OnTop")).text(), QStringLiteral("True"));
    }

    void falseIsExactlyFiveCharacters()
    {
        QTemporaryDir dir;
        SettingsStore store = createdStore(dir);
        store.write(QStringLiteral("OnTop"), QStringLiteral("False"));

        const QString text = store.read(QStringLiteral("OnTop")).text();
        QCOMPARE(text.size(), 5);
        QCOMPARE(text, QStringLiteral("False"));
        QVERIFY(!store.read(QStringLiteral("OnTop")).isTrue());
    }

    void truthOfTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isTrue");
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
        store.write(QStringLiteral("Cancelled"), text);
        QCOMPARE(store.read(QStringLiteral("Cancelled")).isTrue(), isTrue);
    }

    void textsRoundTripExactly_data()
    {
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
        QTest::newRow("Windows-style path")
            << QStringLiteral("DataDir") << QStringLiteral("C:\\Tempolog\\Data");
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
        QTest::newRow("one blank") << QStringLiteral("Task") << QStringLiteral(" ");
        QTest::newRow("backslash at end") << QStringLiteral("Task") << QStringLiteral("dir\\");
        QTest::newRow("at sign first") << QStringLiteral("Task") << QStringLiteral("@Variant(x)");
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

        const SettingValue value = SettingsStore(storePath(dir)).read(valueName);
        QVERIFY(value.hasValue());
        QCOMPARE(value.text(), text);
    }

    void valueNamesWithBlanksAreTheirOwn()
    {
        QTemporaryDir dir;
        SettingsStore store = createdStore(dir);
        store.write(QStringLiteral("Default Sound"), QStringLiteral("BeepBeep.wav"));
        QVERIFY(!store.read(QStringLiteral("Default")).hasValue());
        QVERIFY(!store.read(QStringLiteral("DefaultSound")).hasValue());
        QCOMPARE(store.read(QStringLiteral("Default Sound")).text(),
                 QStringLiteral("BeepBeep.wav"));
    }

    void rewritingKeepsTheOtherValues()
    {
        QTemporaryDir dir;
        SettingsStore store = createdStore(dir);
        store.write(QStringLiteral("DataDir"), QStringLiteral("/data"));
        store.write(QStringLiteral("OnTop"), QStringLiteral("False"));
        store.write(QStringLiteral("OnTop"), QStringLiteral("True"));
        QCOMPARE(store.read(QStringLiteral("DataDir")).text(), QStringLiteral("/data"));
        QCOMPARE(store.read(QStringLiteral("OnTop")).text(), QStringLiteral("True"));
    }

    // A settings file edited by hand has its commas unquoted; the text must
    // still come back instead of reading as no value.
    void handWrittenTextWithCommasIsRead_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("name") << QByteArray("User=Smith, Anne") << QStringLiteral("Smith, Anne");
        QTest::newRow("path") << QByteArray("User=/srv/time, old")
                              << QStringLiteral("/srv/time, old");
    }

    void handWrittenTextWithCommasIsRead()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const SettingsStore store = createdStore(dir);
        QFile file(store.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\n" + line + "\n");
        file.close();
        QCOMPARE(store.read(QStringLiteral("User")).text(), text);
    }

    void damagedFileReadsAsNoValue()
    {
        QTemporaryDir dir;
        const SettingsStore store = createdStore(dir);
        QFile file(store.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x00\xff\xfe[[[=\n==\x01", 12));
        file.close();
        QVERIFY(!store.read(QStringLiteral("DataDir")).hasValue());
        QVERIFY(!store.read(QStringLiteral("OnTop")).isTrue());
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settingsstore.moc"
