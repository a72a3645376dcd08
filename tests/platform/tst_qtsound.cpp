#include "platform/ui/QtSound.h"
#include "platform/ui/WavPlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Files the sound cannot play give the beep, at once or soon, and never
// block the caller or crash.
namespace {

// A WAV file whose header is whole but whose format no player knows.
void writeUnknownFormat(const QString &path)
{
    QByteArray fmt("fmt ");
    const char body[] = { 16, 0, 0, 0, char(0x99), char(0x99), 1, 0, 0x22, 0x56, 0, 0, 0x44,
        char(0xAC), 0, 0, 2, 0, 16, 0 };
    fmt.append(body, sizeof body);
    const QByteArray data = QByteArray("data\x08\x00\x00\x00", 8) + QByteArray(8, 'x');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray chunks = fmt + data;
    const quint32 size = quint32(4 + chunks.size());
    file.write("RIFF");
    file.write(reinterpret_cast<const char *>(&size), 4);
    file.write("WAVE");
    file.write(chunks);
}

} // namespace

class QtSoundTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unplayableFilesBeep_data();
    void unplayableFilesBeep();
    void aNewSoundReplacesTheOld();
    void theModuleIsFoundBesideTheProgram();
    void withoutTheModuleSoundsBeep_data();
    void withoutTheModuleSoundsBeep();
};

void QtSoundTest::unplayableFilesBeep_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << QStringLiteral("gone.wav");
    QTest::newRow("directory") << QStringLiteral("folder.wav");
    QTest::newRow("not audio") << QStringLiteral("notes.wav");
    QTest::newRow("cut-off header") << QStringLiteral("short.wav");
    QTest::newRow("unknown format") << QStringLiteral("odd.wav");
    QTest::newRow("no name") << QString();
}

void QtSoundTest::unplayableFilesBeep()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("folder.wav"));
    QFile notes(dir.filePath(QStringLiteral("notes.wav")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write(QByteArray("Remember to call Smith about the quarterly taxes.\n").repeated(40));
    notes.close();
    QFile cut(dir.filePath(QStringLiteral("short.wav")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    cut.write("RIFF\x10\x00\x00\x00WAVEfmt ");
    cut.close();
    writeUnknownFormat(dir.filePath(QStringLiteral("odd.wav")));

    int beeps = 0;
    platform::QtSound sound([&beeps] { ++beeps; });
    QElapsedTimer clock;
    clock.start();
    sound.play(name.isEmpty() ? QString() : dir.filePath(name));
    QVERIFY(clock.elapsed() < 500); // returns at once
    QVERIFY(QTest::qWaitFor([&beeps] { return beeps > 0; }, 3000));
    QTest::qWait(50);
    QCOMPARE(beeps, 1);
}

void QtSoundTest::aNewSoundReplacesTheOld()
{
    QTemporaryDir dir;
    writeUnknownFormat(dir.filePath(QStringLiteral("odd.wav")));
    int beeps = 0;
    platform::QtSound sound([&beeps] { ++beeps; });
    // The first is replaced before it could report: only the last one counts.
    sound.play(dir.filePath(QStringLiteral("odd.wav")));
    sound.play(dir.filePath(QStringLiteral("odd.wav")));
    QTest::qWait(500);
    QCOMPARE(beeps, 1);
}

void QtSoundTest::theModuleIsFoundBesideTheProgram()
{
    QVERIFY(platform::loadWavPlayerModule(platform::QtSound::defaultModulePath()));
}

// A sound module that is missing or is no module: every sound beeps, at once,
// and the program goes on.
void QtSoundTest::withoutTheModuleSoundsBeep_data()
{
    QTest::addColumn<QString>("module");
    QTest::newRow("missing") << QStringLiteral("gone/tempolog_sound");
    QTest::newRow("not a module") << QStringLiteral("notes");
}

void QtSoundTest::withoutTheModuleSoundsBeep()
{
    QFETCH(QString, module);
    QTemporaryDir dir;
    QFile notes(dir.filePath(QStringLiteral("notes.so")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a library\n");
    notes.close();
    const QString wav = dir.filePath(QStringLiteral("odd.wav")); // whole enough to go to the player
    writeUnknownFormat(wav);

    int beeps = 0;
    platform::QtSound sound([&beeps] { ++beeps; }, dir.filePath(module));
    sound.play(wav);
    QCOMPARE(beeps, 1);
    sound.stop();
    sound.play(wav);
    QCOMPARE(beeps, 2);
}

QTEST_MAIN(QtSoundTest)
#include "tst_qtsound.moc"
