#pragma once

#include "data/ClientsTable.h"
#include "data/Database.h"
#include "reference/Controls.h"
#include "shell/ui/HelpViewer.h"
#include "support/FakeMainWindow.h"
#include "support/Seed.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>

namespace testing {

inline void addTimesRow(tempolog::Database &db, const QString &client)
{
    db.write(QStringLiteral("INSERT INTO Times (Client, Project) VALUES (?, 'p')"), { client });
}

inline int timesRowsFor(const tempolog::Database &db, const QString &client)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Times WHERE Client = ?"), { client })
        .toInt();
}

// Waits until the window is active and its activation step, which runs once
// the activation is over, has run. A window that never becomes active fails
// the test: what it checks next would not be what a user sees.
inline void waitForActivation(const QWidget &window, const char *what)
{
    QVERIFY2(QTest::qWaitFor([&window] { return window.isActiveWindow(); }),
        qPrintable(QStringLiteral("the %1 did not become active").arg(QLatin1String(what))));
    QTest::qWait(10);
}

inline QStringList listEntries(const QListWidget *list)
{
    QStringList result;
    for (int row = 0; row < list->count(); ++row)
        result.append(list->item(row)->text());
    return result;
}

// The columns of a table of a window's menu items.
inline void menuItemColumns()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
}

// The window's menu bar offers the row's item, captioned and with its shortcut.
inline void compareMenuItem(const QWidget &window)
{
    QFETCH(QString, menu);
    QFETCH(QString, item);
    const auto *found = window.findChild<QMenu *>(menu);
    const auto *action = window.findChild<QAction *>(item);
    QVERIFY(found && action);
    QTEST(found->title(), "title");
    QVERIFY(found->actions().contains(action));
    QTEST(action->text(), "text");
    QTEST(action->shortcut(), "shortcut");
}

// Runs the window's Help > Help; the manual page the viewer then shows.
inline QString helpPageShownBy(const QWidget &window)
{
    window.findChild<QAction *>(QStringLiteral("HelpMenuItem"))->trigger();
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *viewer = qobject_cast<tempolog::HelpViewer *>(top);
        if (viewer && viewer->isVisible()) {
            const QString page = viewer->browser()->source().fileName();
            viewer->close();
            return page;
        }
    }
    return {};
}

} // namespace testing
