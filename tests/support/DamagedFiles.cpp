/*
 * Builds spoilt database and settings files, and reads and writes whole files as bytes. Apart from
 * the text and empty files, a spoilt database starts as a sound one: it is either altered through
 * SQL, which leaves it a valid SQLite file, or has its bytes cut or overwritten in memory and
 * written back. Any page to be overwritten is looked up first, while the file can still be opened.
 */
#include "support/DamagedFiles.h"

#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testing {
namespace {

// The 300 streets of 200 characters alone take about 60,000 bytes, which spreads the clients over
// many pages. One transaction spares a commit for each row.
void writeSoundDatabase(const QString &path)
{
    const auto db = tempolog::Database::create(path);
    db->transaction();
    for (int i = 0; i < 300; ++i)
        db->write(QStringLiteral("INSERT INTO Clients (ClientName, Street) VALUES (?, ?)"),
            { QStringLiteral("Client %1").arg(i), QString(200, QLatin1Char('x')) });
    db->commit();
}

const QByteArray kClientMarker = "client-page-marker";

int rootPageOf(const QString &path, const QString &name)
{
    const auto db = tempolog::Database::open(path);
    return db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), { name })
        .toInt();
}

// The page holding one client in the middle of the table, marked in its street.
int pageOfAMiddleClient(const QString &path, int pageSize)
{
    {
        // The inner scope lets go of the database before the file is read as raw bytes, so that
        // the marker is looked for in what was written.
        const auto db = tempolog::Database::open(path);
        db->write(QStringLiteral("UPDATE Clients SET Street = ? WHERE ClientName = 'Client 150'"),
            { QString::fromLatin1(kClientMarker) });
    }
    // SQLite numbers pages from 1: with 4096-byte pages, a marker at offset 20000 gives 20000 /
    // 4096 = 4, so page 5.
    return int(fileContents(path).indexOf(kClientMarker) / pageSize) + 1;
}

void overwrite(QByteArray &bytes, qsizetype from, qsizetype length)
{
    // Puts in as many bytes as it takes out, so the file keeps its size and later pages stay at
    // their offsets.
    bytes.replace(from, length, QByteArray(length, '\xA5'));
}

} // namespace

void writeDamagedDatabase(const QString &path, Damage damage)
{
    if (damage == Damage::TextFile) {
        writeFileContents(path, "Employee;Hours\r\nSmith, Anne;8.00\r\n");
        return;
    }
    if (damage == Damage::EmptyFile) {
        writeFileContents(path, {});
        return;
    }
    writeSoundDatabase(path);
    if (damage == Damage::ForeignTables || damage == Damage::NewerSchema) {
        const auto db = tempolog::Database::open(path);
        if (damage == Damage::NewerSchema) {
            db->write(QStringLiteral("PRAGMA user_version = %1")
                          .arg(tempolog::Database::kSchemaVersion + 1));
            return;
        }
        for (const char *table : { "Times", "Employees", "Clients", "ALARMS" })
            db->write(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        db->write(QStringLiteral("CREATE TABLE Recipes (Name TEXT)"));
        return;
    }
    // The SQLite header keeps the page size at offset 16, high byte first: 0x10 0x00 gives 4096.
    // The casts to uchar keep a byte above 0x7F from turning negative where char is signed.
    const int pageSize = [&] {
        const QByteArray header = fileContents(path);
        return (uchar(header[16]) << 8) | uchar(header[17]);
    }();
    int garbledPage = 0; // numbered from 1, as SQLite does
    if (damage == Damage::GarbledTimes)
        garbledPage = rootPageOf(path, QStringLiteral("Times"));
    else if (damage == Damage::GarbledTimesIndex)
        garbledPage = rootPageOf(path, QStringLiteral("TimesByStart"));
    else if (damage == Damage::GarbledClientsPage)
        garbledPage = pageOfAMiddleClient(path, pageSize);
    // Read only after the lookups above, because the search for the client's page changes the
    // file, and older bytes would undo that when written back.
    QByteArray bytes = fileContents(path);
    switch (damage) {
    case Damage::HeaderOnly:
        bytes.truncate(100);
        break;
    case Damage::CutInHalf:
        bytes.truncate(bytes.size() / 2);
        break;
    case Damage::LastPageCut:
        bytes.chop(100);
        break;
    case Damage::GarbledHeader:
        // Spares the 16 bytes of the magic string and spoils the rest of the 100-byte header, 16 +
        // 84 = 100.
        overwrite(bytes, 16, 84);
        break;
    case Damage::GarbledTableList:
        overwrite(bytes, 100, pageSize - 100);
        break;
    case Damage::GarbledTimes:
    case Damage::GarbledTimesIndex:
    case Damage::GarbledClientsPage:
        // Page 5 of 4096 bytes starts at 4 * 4096 = 16384.
        overwrite(bytes, qsizetype(garbledPage - 1) * pageSize, pageSize);
        break;
    default:
        break;
    }
    writeFileContents(path, bytes);
}

void writeUnreadableSettings(const QString &path, Unreadable how)
{
    const QByteArray good = "[General]\nDataDir=/srv/office\nOnTop=True\n";
    QByteArray bytes;
    switch (how) {
    case Unreadable::Directory:
        // A file of that name has to go first, since no directory can be made in its place.
        QFile::remove(path);
        QDir().mkpath(path);
        return;
    case Unreadable::NoPermission:
        bytes = good;
        break;
    case Unreadable::RandomBytes:
        // A fixed sequence, the same on every run: 13, 252, 235 and so on. As 7919 is odd, each
        // run of 256 steps gives every byte value once, line breaks and NUL included.
        for (int i = 0; i < 2048; ++i)
            bytes.append(char((i * 7919 + 13) % 256));
        bytes += "\n" + good;
        break;
    case Unreadable::NulBytes:
        bytes = QByteArray(64, '\0') + "\n" + good;
        break;
    case Unreadable::UnclosedSection:
        bytes = "[Gener\nDataDir=/srv/office\n";
        break;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeFileContents(path, bytes))
        qFatal("cannot write %s", qPrintable(path));
    // Taken away only after the write, which needs to open the file.
    if (how == Unreadable::NoPermission)
        QFile::setPermissions(path, QFile::Permissions());
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFileContents(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

QStringList directoryEntries(const QString &directory)
{
    return QDir(directory).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace testing
