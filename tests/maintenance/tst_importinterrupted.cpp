#include "maintenance/ImportMerge.h"
#include "support/DamagedFiles.h"
#include "support/OfficeFile.h"
#include "support/Seed.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace tempolog;

namespace {

// Each table as a whole: every row, every field.
QStringList tableContents(const Database &db, const QString &table)
{
    QSqlQuery q = db.read(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table));
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields.append(q.value(i).toString());
        rows.append(fields.join(QLatin1Char('|')));
    }
    return rows;
}

} // namespace

class TestImportInterrupted : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedInTheTimesAppendLeavesItWhole();
};

void TestImportInterrupted::killedInTheTimesAppendLeavesItWhole()
{
    QTemporaryDir ourDir;
    QTemporaryDir theirDir;
    const QString ours = QDir(ourDir.path()).filePath(QStringLiteral("TEMPODAT.MDB"));
    const QString theirs = QDir(theirDir.path()).filePath(QStringLiteral("Tempodat.mdb"));
    const QDateTime monday(QDate(2026, 11, 2), QTime(8, 0));
    {
        testing::OfficeFile office(ours);
        const qint64 ann
            = testing::addEmployee(office.db(), QStringLiteral("Lee"), QStringLiteral("Ann"));
        testing::addClient(office.db(), QStringLiteral("Acme"));
        testing::addEntries(office.db(), ann, QStringLiteral("Acme"), monday, 500);
        testing::OfficeFile colleague(theirs);
        const qint64 kim
            = testing::addEmployee(colleague.db(), QStringLiteral("Moss"), QStringLiteral("Kim"));
        testing::addClient(colleague.db(), QStringLiteral("Initech"));
        // Several steps, and more than the page cache holds: the file itself is written.
        testing::addEntries(
            colleague.db(), kim, QStringLiteral("Initech"), monday, int(3 * kImportBatchRows));
    }
    const QByteArray theirBytes = testing::fileContents(theirs);
    const auto before = Database::open(ours);
    const QStringList timesBefore = tableContents(*before, QStringLiteral("Times"));

    QProcess helper;
    helper.start(QStringLiteral(IMPORT_THEN_HANG), { ours, theirs });
    QVERIFY(helper.waitForStarted());
    QVERIFY2(helper.waitForReadyRead(60000), helper.readAllStandardError().constData());
    QCOMPARE(helper.readAllStandardOutput(), QByteArray("appending\n"));
    helper.kill();
    QVERIFY(helper.waitForFinished());
    // Killed inside the transaction: its journal is left behind for the next open.
    QVERIFY(QFileInfo(ours + QStringLiteral("-journal")).size() > 0);

    // A fresh connection, as the next start of the program would open it.
    const auto after = Database::open(ours);
    QCOMPARE(
        after->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // Clients and Employees were done before the kill; Times is as it was.
    QCOMPARE(tableContents(*after, QStringLiteral("Clients")),
        (QStringList {
            QStringLiteral("Acme||||||||||||||"), QStringLiteral("Initech||||||||||||||") }));
    QCOMPARE(tableContents(*after, QStringLiteral("Employees")).size(), 2);
    QCOMPARE(tableContents(*after, QStringLiteral("Times")), timesBefore);
    QCOMPARE(testing::fileContents(theirs), theirBytes);

    // The import done again takes every entry in.
    const ImportSummary summary
        = mergeDatabase(*after, theirs, [](const QString &, qint64, qint64) {});
    QCOMPARE(summary.clientsAdded, 0);
    QCOMPARE(summary.employeesAdded, 0);
    QCOMPARE(summary.entriesAdded, 3 * kImportBatchRows);
    QCOMPARE(testing::fileContents(theirs), theirBytes);
}

QTEST_GUILESS_MAIN(TestImportInterrupted)
#include "tst_importinterrupted.moc"
