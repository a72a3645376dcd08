#include "platform/ui/Menus.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <memory>

namespace {

// Counts the times a window is hidden.
class HideCounter : public QObject {
public:
    int hides = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

std::unique_ptr<QWidget> shownWindow(const QRect &geometry = QRect(200, 150, 320, 200))
{
    auto window = std::make_unique<QWidget>();
    window->setGeometry(geometry);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("window not active");
    return window;
}

// What a box that the dialogs opened looked like, read while it was open.
struct OpenBox {
    QWidget *parent = nullptr;
    bool topmost = false;
    QString text; // of the label that shows the box's text or prompt
    Qt::TextFormat format = Qt::AutoText;
};

// Reads the modal box as soon as it is open, then closes it.
void readAndCloseNextBox(OpenBox &seen)
{
    QTimer::singleShot(0, [&seen] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        seen.parent = box->parentWidget();
        seen.topmost = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        for (const QLabel *label : box->findChildren<QLabel *>()) {
            if (!label->text().isEmpty()) {
                seen.text = label->text();
                seen.format = label->textFormat();
            }
        }
        if (auto *dialog = qobject_cast<QDialog *>(box))
            dialog->reject();
    });
}

QPoint centreOf(const QRect &rect)
{
    return QPoint(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
}

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Switching On Top of a window on screen must not hide and re-create it:
    // the window system would take it for a new window, and the program would
    // have no active window to put its next box over.
    void topmostIsSwitchedInPlace()
    {
        const auto window = shownWindow();
        QWindow *native = window->windowHandle();
        HideCounter counter;
        window->installEventFilter(&counter);
        const QPoint position = window->pos();

        for (const bool topmost : { true, false, true }) {
            platform::setTopmost(window.get(), topmost);
            QCOMPARE(platform::isTopmost(window.get()), topmost);
            QCOMPARE(window->windowHandle(), native);
            QCOMPARE(native->flags().testFlag(Qt::WindowStaysOnTopHint), topmost);
            QVERIFY(window->isVisible());
            QCOMPARE(counter.hides, 0);
            QCOMPARE(QApplication::activeWindow(), window.get());
            QCOMPARE(window->pos(), position);
        }
    }

    void topmostBeforeTheWindowIsShown()
    {
        QWidget window;
        platform::setTopmost(&window, true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // The outer frame is centred, once the window system has framed the window.
    void centredByTheOuterFrame_data()
    {
        QTest::addColumn<bool>("overAnotherWindow");
        QTest::newRow("on the screen") << false;
        QTest::newRow("over another window") << true;
    }

    void centredByTheOuterFrame()
    {
        QFETCH(bool, overAnotherWindow);
        const auto other = shownWindow(QRect(40, 60, 500, 400));
        QWidget window;
        window.resize(300, 180);
        if (overAnotherWindow)
            platform::centerOver(&window, other.get());
        else
            platform::centerForm(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.frameGeometry() != window.geometry()); // the frame is known now

        const QRect area = overAnotherWindow ? other->frameGeometry() : window.screen()->geometry();
        const QPoint offset = centreOf(window.frameGeometry()) - centreOf(area);
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
            qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
    }

    // Every box opens over the window that owns it, and stays above it when
    // that window stays on top.
    void boxOpensOverItsOwner_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<bool>("ownerTopmost");
        QTest::newRow("message, owner on top") << false << true;
        QTest::newRow("message, owner not on top") << false << false;
        QTest::newRow("input, owner on top") << true << true;
        QTest::newRow("input, owner not on top") << true << false;
    }

    void boxOpensOverItsOwner()
    {
        QFETCH(bool, input);
        QFETCH(bool, ownerTopmost);
        const auto owner = shownWindow();
        auto *child = new QLineEdit(owner.get()); // a control names its window as well
        platform::setTopmost(owner.get(), ownerTopmost);
        // Another window is the active one: the owner is not found by chance.
        const auto active = shownWindow(QRect(600, 400, 200, 100));

        platform::QtDialogs dialogs;
        OpenBox seen;
        readAndCloseNextBox(seen);
        if (input)
            dialogs.input({ QStringLiteral("Name?"), QStringLiteral("Title"), QString(), child });
        else
            dialogs.message({ QStringLiteral("Text"), QStringLiteral("Title"), platform::Icon::None,
                platform::Buttons::Ok, platform::Answer::Ok, child });
        QCOMPARE(seen.parent, owner.get());
        QCOMPARE(seen.topmost, ownerTopmost);
    }

    // A name typed without an extension gains the one of the file type (of
    // the type chosen, where several are offered); one typed with an
    // extension is kept as typed.
    void saveDialogAddsTheExtension_data()
    {
        QTest::addColumn<bool>("severalTypes");
        QTest::addColumn<int>("typeSteps"); // Down presses in the type list
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("chosen");
        const QString rtf = QStringLiteral("Rich Text Format (*.rtf)");
        const QString csv = QStringLiteral("CSV (*.csv)");
        QTest::newRow("no extension") << false << 0 << "december"
                                      << "december.rtf" << QString();
        QTest::newRow("the type's extension") << false << 0 << "december.rtf"
                                              << "december.rtf" << QString();
        QTest::newRow("another extension") << false << 0 << "december.txt"
                                           << "december.txt" << QString();
        QTest::newRow("the type opened on") << true << 0 << "december"
                                            << "december.rtf" << rtf;
        QTest::newRow("another type chosen") << true << 2 << "december"
                                             << "december.csv" << csv;
        QTest::newRow("another type, an extension typed") << true << 2 << "december.txt"
                                                          << "december.txt" << csv;
    }

    void saveDialogAddsTheExtension()
    {
        QFETCH(bool, severalTypes);
        QFETCH(int, typeSteps);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        const auto owner = shownWindow();
        QTimer::singleShot(0, [&typed, typeSteps] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
            for (int step = 0; types && step < typeSteps; ++step)
                QTest::keyClick(types, Qt::Key_Down); // as the user picks a type
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (name) {
                name->setText(typed);
                QTest::keyClick(name, Qt::Key_Return);
            }
            if (dialog->isVisible())
                dialog->reject();
        });
        platform::QtDialogs dialogs;
        QString type = QStringLiteral("Rich Text Format (*.rtf)");
        platform::FileRequest request { QStringLiteral("Save Report"), dir.path(),
            QStringLiteral("Rich Text Format (*.rtf)"), QString(), owner.get(),
            QStringLiteral("rtf") };
        if (severalTypes) {
            request.filter = QStringLiteral("Rich Text Format (*.rtf);;PDF (*.pdf);;CSV (*.csv)");
            request.selectedFilter = &type;
        }
        const auto chosen = dialogs.saveFile(request);
        QCOMPARE(chosen, std::optional<QString>(dir.filePath(saved)));
        if (severalTypes)
            QTEST(type, "chosen");
    }

    // A value holding markup is shown as typed: Qt would take it for rich text,
    // show "<b>Bold</b>" bold and run the box's lines into one.
    void boxShowsMarkupAsTyped_data()
    {
        QTest::addColumn<bool>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("message") << false
                                 << "Employee:   <b>Bold</b>\rClient:\t   <i>Acme</i> & "
                                    "<font color=red>Co</font>"
                                 << "Employee:   <b>Bold</b>\nClient:\t   <i>Acme</i> & "
                                    "<font color=red>Co</font>";
        QTest::newRow("input") << true << "New name for <b>Acme</b> &amp; Co:"
                               << "New name for <b>Acme</b> &amp; Co:";
    }

    void boxShowsMarkupAsTyped()
    {
        QFETCH(bool, input);
        QFETCH(QString, text);
        const auto owner = shownWindow();
        platform::QtDialogs dialogs;
        OpenBox seen;
        readAndCloseNextBox(seen);
        if (input)
            dialogs.input({ text, QStringLiteral("Title"), QString(), owner.get() });
        else
            dialogs.message({ text, QStringLiteral("Title"), platform::Icon::Critical,
                platform::Buttons::Ok, platform::Answer::Ok, owner.get() });
        QTEST(seen.text, "shown");
        QCOMPARE(seen.format, Qt::PlainText);
    }

    // A menu title and a button of the window that share an access key: the
    // first press opens the menu and presses nothing.
    void menuTitleKeyOpensItsMenu_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("focusOnButton");
        QTest::newRow("Alt+E, focus in a box") << "&Edit"
                                               << "&Employees" << false;
        QTest::newRow("Alt+H, focus in a box") << "&Help"
                                               << "&Hours" << false;
        QTest::newRow("Alt+E, focus on the button") << "&Edit"
                                                    << "&Employees" << true;
        QTest::newRow("Alt+C, focus on the button") << "&Client"
                                                    << "&Close" << true;
    }

    void menuTitleKeyOpensItsMenu()
    {
        QFETCH(QString, menu);
        QFETCH(QString, button);
        QFETCH(bool, focusOnButton);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new QMenuBar(&window);
        layout->setMenuBar(bar);
        platform::addMenu(bar, QStringLiteral("&File"), "FileMenu");
        QMenu *shared = platform::addMenu(bar, menu, "SharedMenu");
        platform::addMenuItem(shared, QStringLiteral("&Item"), "Item", QKeySequence(), [] {});
        auto *box = new QLineEdit(&window);
        auto *push = new QPushButton(button, &window);
        auto *other = new QPushButton(QStringLiteral("&Other"), &window);
        for (QWidget *w : { static_cast<QWidget *>(box), static_cast<QWidget *>(push),
                 static_cast<QWidget *>(other) })
            layout->addWidget(w);
        QSignalSpy pressed(push, &QPushButton::clicked);
        QSignalSpy otherPressed(other, &QPushButton::clicked);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget *focus = focusOnButton ? static_cast<QWidget *>(push) : box;
        focus->setFocus();

        const QKeySequence key = QKeySequence::mnemonic(menu);
        QTest::keyClick(focus, Qt::Key(key[0].key()), Qt::AltModifier);
        QTRY_VERIFY(shared->isVisible());
        QCOMPARE(pressed.count(), 0);
        shared->close();

        // A button whose key no menu title has keeps it.
        QTest::keyClick(box, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(otherPressed.count(), 1);
    }
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
