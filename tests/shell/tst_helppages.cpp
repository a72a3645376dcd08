/*
 * Reads the manual's HTML pages as plain text and checks that they fit together: local targets
 * exist, the contents page links to the others, and a fixed set of page names is there. The
 * directory is listed anew on each use, so an added page is checked without a change here. Only
 * the fixed set has to be kept up by hand.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString kHelpDir = QStringLiteral(TEMPOLOG_HELP_DIR);

QString pageText(const QString &name)
{
    QFile file(kHelpDir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The local files a page points at: its links, pictures and style sheet.
QStringList localTargets(const QString &text)
{
    // The capture stops at a quote or a #, so "clients.html#top" yields "clients.html" and "#top"
    // yields an empty string. Only double-quoted attributes match.
    static const QRegularExpression reference(QStringLiteral(R"((?:href|src)\s*=\s*"([^"#]*))"));
    QStringList targets;
    for (const auto &match : reference.globalMatch(text)) {
        const QString target = match.captured(1);
        // Skips links within the same page, which come out empty, and targets with a colon, such
        // as https: or mailto: links, which name no file in the directory.
        if (!target.isEmpty() && !target.contains(QLatin1Char(':')))
            targets << target;
    }
    return targets;
}

QStringList pages()
{
    return QDir(kHelpDir).entryList({ QStringLiteral("*.html") }, QDir::Files, QDir::Name);
}

} // namespace

class HelpPagesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A renamed page or picture leaves no link of the manual pointing nowhere.
    void everyLinkAndPictureResolves_data()
    {
        QTest::addColumn<QString>("page");
        for (const QString &page : pages())
            QTest::newRow(qPrintable(page)) << page;
    }

    void everyLinkAndPictureResolves()
    {
        QFETCH(QString, page);
        const QString text = pageText(page);
        // An unreadable page also comes back as empty text. It has no targets, so without this
        // line the loop below would pass it unchecked.
        QVERIFY(!text.isEmpty());
        for (const QString &target : localTargets(text))
            QVERIFY2(QFileInfo::exists(kHelpDir + QLatin1Char('/') + target),
                qPrintable(page + QStringLiteral(" points at missing ") + target));
    }

    // The contents reach every page, so none is found only by F1.
    void contentsListEveryPage()
    {
        const QStringList targets = localTargets(pageText(QStringLiteral("index.html")));
        // Names are compared exactly, so a page counts as listed only if the link is its bare file
        // name, with or without a fragment.
        const QSet<QString> linked(targets.begin(), targets.end());
        for (const QString &page : pages()) {
            if (page != QLatin1String("index.html"))
                QVERIFY2(linked.contains(page),
                    qPrintable(page + QStringLiteral(" is not in the contents")));
        }
    }

    // The pages that F1 opens from the windows.
    void windowsPagesExist_data()
    {
        QTest::addColumn<QString>("page");
        for (const char *page : { "main", "clients", "clientdata", "employees", "hours", "editor",
                 "alarms", "report", "reports", "help" })
            QTest::newRow(page) << QString::fromLatin1(page);
    }

    void windowsPagesExist()
    {
        QFETCH(QString, page);
        QVERIFY(QFileInfo::exists(kHelpDir + QLatin1Char('/') + page + QStringLiteral(".html")));
    }
};

QTEST_GUILESS_MAIN(HelpPagesTest)
#include "tst_helppages.moc"
