#include "shell/ui/HelpViewer.h"

#include <QDialog>
#include <QKeySequence>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QWidget>

namespace {

QPoint centreOf(const QRect &rect)
{
    return QPoint(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
}

} // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The viewer opens over the window it was asked from, not in a corner.
    void opensCentredOverItsWindow_data()
    {
        QTest::addColumn<QRect>("ownerGeometry");
        QTest::newRow("left") << QRect(30, 40, 700, 500);
        QTest::newRow("right") << QRect(380, 220, 500, 400);
    }

    void opensCentredOverItsWindow()
    {
        QFETCH(QRect, ownerGeometry);
        QWidget owner;
        owner.setGeometry(ownerGeometry);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        auto *control = new QWidget(&owner); // asked from a control of the window

        tempolog::HelpViewer *viewer = tempolog::HelpViewer::open(control);
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        const QPoint offset = centreOf(viewer->frameGeometry()) - centreOf(owner.frameGeometry());
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
            qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
        viewer->close();
    }

    // Opened at a window's page, the viewer's own keys still reach the
    // contents and the page on the manual itself.
    void keysGoToTheirPages_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("page");
        QTest::newRow("F1: using the manual")
            << QKeySequence(Qt::Key_F1) << QStringLiteral("help.html");
        QTest::newRow("Alt+Home: contents")
            << QKeySequence(Qt::ALT | Qt::Key_Home) << QStringLiteral("index.html");
    }

    void keysGoToTheirPages()
    {
        QFETCH(QKeySequence, keys);
        QWidget owner;
        tempolog::HelpViewer *viewer
            = tempolog::HelpViewer::open(&owner, QStringLiteral("clients"));
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QCOMPARE(viewer->browser()->source().fileName(), QStringLiteral("clients.html"));
        QTest::keySequence(viewer, keys);
        QTEST(viewer->browser()->source().fileName(), "page");
        viewer->close();
    }

    // Esc closes the viewer, from the page as from its tool bar, as the keys come in from the
    // desktop.
    void escapeCloses_data()
    {
        QTest::addColumn<bool>("fromToolBar");
        QTest::newRow("the page") << false;
        QTest::newRow("the tool bar") << true;
    }

    void escapeCloses()
    {
        QFETCH(bool, fromToolBar);
        QWidget owner;
        owner.show();
        QPointer<tempolog::HelpViewer> viewer
            = tempolog::HelpViewer::open(&owner, QStringLiteral("clients"));
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QWidget *focus = fromToolBar ? static_cast<QWidget *>(viewer->findChild<QToolBar *>())
                                     : viewer->browser();
        focus->setFocus();
        QTest::keyClick(viewer->windowHandle(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return viewer.isNull(); }));
        QVERIFY(owner.isVisible());
    }

    // Asked from a modal window, the viewer is not blocked by it, though it
    // was first opened from the window under it. Keys go in through the
    // window system, which is where a modal window blocks the others.
    void modalWindowLeavesTheViewerUsable()
    {
        QWidget main;
        main.show();
        tempolog::HelpViewer *viewer = tempolog::HelpViewer::open(&main, QStringLiteral("main"));
        QVERIFY(viewer);
        QDialog modal(&main);
        modal.setModal(true);
        modal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));
        viewer = tempolog::HelpViewer::open(&modal, QStringLiteral("reports"));
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        QTest::keySequence(viewer->windowHandle(), QKeySequence(Qt::ALT | Qt::Key_Home));
        QCOMPARE(viewer->browser()->source().fileName(), QStringLiteral("index.html"));
        viewer->close();
    }

    // The manual stays open beside the work: closing the dialog it was asked
    // from leaves it shown, over the window beneath.
    void staysWhenItsDialogCloses()
    {
        QWidget main;
        main.show();
        auto *dialog = new QDialog(&main);
        dialog->setModal(true);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QPointer<tempolog::HelpViewer> viewer
            = tempolog::HelpViewer::open(dialog, QStringLiteral("reports"));
        QVERIFY(viewer);
        dialog->close();
        delete dialog;
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->parentWidget(), &main);
        QCOMPARE(viewer->browser()->source().fileName(), QStringLiteral("reports.html"));
        viewer->close();
    }

    // Over a window kept on top, the viewer is kept on top too; over an
    // ordinary one, it is not.
    void keptOnTopOverAWindowOnTop_data()
    {
        QTest::addColumn<bool>("ownerOnTop");
        QTest::newRow("On Top") << true;
        QTest::newRow("not") << false;
    }

    void keptOnTopOverAWindowOnTop()
    {
        QFETCH(bool, ownerOnTop);
        QWidget main;
        main.setWindowFlag(Qt::WindowStaysOnTopHint, ownerOnTop);
        main.show();
        tempolog::HelpViewer *viewer = tempolog::HelpViewer::open(&main);
        QVERIFY(viewer);
        QCOMPARE(viewer->windowFlags().testFlag(Qt::WindowStaysOnTopHint), ownerOnTop);
        QVERIFY(viewer->isVisible());
        viewer->close();
    }
};

QTEST_MAIN(HelpViewerTest)
#include "tst_helpviewer.moc"
