#include "common/Formats.h"
#include "data/HoursQuery.h"
#include "platform/ui/SpinButton.h"
#include "records/EntriesFixture.h"
#include "records/ui/EditForm.h"
#include "reference/ClientsFixture.h"
#include "shell/AppContext.h"
#include "support/MessageChecks.h"
#include "support/Seed.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace tempolog;
using platform::Answer;
using platform::Buttons;
using platform::Icon;
using testing::compareMessage;

namespace {

QDateTime at(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

const platform::MessageRequest kRefusal { EditForm::kStartAfterEnd, QStringLiteral("Tempolog"),
    Icon::Critical, Buttons::Ok, Answer::Ok };

// The editor on one entry of Adams's for Acme, shown; what it hands back for
// the hours list's line is kept.
class EditFixture {
public:
    EditFixture(const QDateTime &start, const QDateTime &end)
    {
        context = &env.context();
        adams = testing::addEmployee(db(), QStringLiteral("Adams"), QStringLiteral("Anne"));
        baker = testing::addEmployee(db(), QStringLiteral("Baker"), QStringLiteral("Bob"));
        testing::addClient(db(), QStringLiteral("Acme"));
        testing::addClient(db(), QStringLiteral("Beta"));
        id = testing::addEntry(
            db(), start, end, formats::hoursAsShown(start, end), QStringLiteral("Acme"), adams);
        form = std::make_unique<EditForm>(
            *context, id, [this](const std::optional<HoursEntry> &entry) {
                lines.append(entry.value_or(HoursEntry {}));
            });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    const Database &db() const { return context->db(); }
    QString box(const char *name) const
    {
        return form->findChild<QLineEdit *>(QString::fromLatin1(name))->text();
    }
    // SpinButton<group>_<index>, up (+1) or down (-1).
    void spin(int group, int index, int direction) const
    {
        auto *spin = form->findChild<platform::SpinButton *>(
            QStringLiteral("SpinButton%1_%2").arg(group).arg(index));
        (direction > 0 ? spin->upArrow() : spin->downArrow())->click();
    }
    QVariant stored(const char *field) const
    {
        return db().scalar(
            QStringLiteral("SELECT %1 FROM Times WHERE ID = ?").arg(QLatin1String(field)), { id });
    }

    testing::TestEnvironment env;
    AppContext *context = nullptr;
    qint64 adams = 0, baker = 0, id = 0;
    std::unique_ptr<EditForm> form;
    QList<HoursEntry> lines;
};

} // namespace

class TestEditForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheEntry()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Edit Form"));
        QCOMPARE(f.box("Text1_2"), QStringLiteral("9/18/96"));
        QCOMPARE(f.box("Text2_0"), QStringLiteral("9:00 AM"));
        QCOMPARE(f.box("Text2_1"), QStringLiteral("9/18/96"));
        QCOMPARE(f.box("Text2_2"), QStringLiteral("10:30 AM"));
        QCOMPARE(f.box("Hours"), QStringLiteral("1.50"));
        QCOMPARE(f.box("Text1_0"), QStringLiteral("Audit"));
        QCOMPARE(f.form->findChild<QComboBox *>(QStringLiteral("DBCombo1"))->currentText(),
            QStringLiteral("Adams, Anne"));
        QCOMPARE(f.form->findChild<QComboBox *>(QStringLiteral("DBCombo2"))->currentText(),
            QStringLiteral("Acme"));
    }

    void endMinuteDown()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        f.spin(3, 1, -1);
        QCOMPARE(f.box("Hours"), QStringLiteral("1.48"));
        QCOMPARE(f.box("Text2_2"), QStringLiteral("10:29 AM"));
    }

    // group/index: 0 start date (month, day), 1 start time (hour, minute),
    // 2 end date, 3 end time.
    void steps_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("hours");
        const QDateTime noon = at(1996, 9, 18, 12, 0);
        QTest::newRow("equal: start minute up") << noon << noon << 1 << 1 << 1 << true << "0.00";
        QTest::newRow("equal: end minute down") << noon << noon << 3 << 1 << -1 << true << "0.00";
        QTest::newRow("equal: start minute down")
            << noon << noon << 1 << 1 << -1 << false << "0.02";
        const QDateTime lateStart = at(1996, 9, 18, 23, 30), lateEnd = at(1996, 9, 19, 0, 15);
        QTest::newRow("over midnight: start day up")
            << lateStart << lateEnd << 0 << 1 << 1 << true << "0.75";
        QTest::newRow("over midnight: end day up")
            << lateStart << lateEnd << 2 << 1 << 1 << false << "24.75";
        QTest::newRow("start hour up to the end")
            << at(1996, 9, 18, 9, 0) << at(1996, 9, 18, 10, 0) << 1 << 0 << 1 << false << "0.00";
        QTest::newRow("end month down before the start")
            << at(1996, 9, 18, 9, 0) << at(1996, 10, 1, 9, 0) << 2 << 0 << -1 << true << "312.00";
    }
    void steps()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, group);
        QFETCH(int, index);
        QFETCH(int, direction);
        QFETCH(bool, refused);
        EditFixture f(start, end);
        if (refused)
            f.env.dialogs.answer(Answer::Ok);
        f.spin(group, index, direction);
        QTEST(f.box("Hours"), "hours");
        QCOMPARE(f.env.dialogs.messages().size(), refused ? 1 : 0);
        if (refused)
            compareMessage(f.env.dialogs.lastMessage(), kRefusal);
    }

    void monthStepCutToTheMonthsLastDay()
    {
        EditFixture f(at(1996, 1, 31, 9, 0), at(1996, 3, 4, 17, 0));
        f.spin(0, 0, 1);
        QCOMPARE(f.box("Text1_2"), QStringLiteral("2/29/96"));
        QCOMPARE(f.box("Text2_0"), QStringLiteral("9:00 AM"));
    }

    void closeWritesThenRewritesTheLine()
    {
        EditFixture f(at(1996, 1, 31, 9, 0), at(1996, 3, 4, 17, 0));
        f.spin(0, 0, 1);
        f.form->close();
        QCOMPARE(f.lines.size(), 1);
        QCOMPARE(f.lines[0].date, std::optional<QDate>(QDate(1996, 2, 29)));
        QCOMPARE(f.stored("DateToday").toString(), QStringLiteral("1996-02-29"));
        QCOMPARE(f.stored("[Start Time]").toString(), QStringLiteral("1996-02-29 09:00:00"));
        QCOMPARE(f.stored("Hours").toDouble(), f.lines[0].hours.value());
        QCOMPARE(formats::hours(*f.lines[0].hours), f.box("Hours"));
    }

    void anotherEmployeeAndClientSaved()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        auto *employees = f.form->findChild<QComboBox *>(QStringLiteral("DBCombo1"));
        auto *clients = f.form->findChild<QComboBox *>(QStringLiteral("DBCombo2"));
        QVERIFY(!employees->isEditable() && !clients->isEditable());
        employees->setCurrentIndex(employees->findText(QStringLiteral("Baker, Bob")));
        Q_EMIT employees->activated(employees->currentIndex());
        clients->setCurrentIndex(clients->findText(QStringLiteral("Beta")));
        Q_EMIT clients->activated(clients->currentIndex());
        f.form->findChild<QCheckBox *>(QStringLiteral("Check1"))->click();
        f.form->close();
        QCOMPARE(f.stored("EmployeeID").toLongLong(), f.baker);
        QCOMPARE(f.stored("Client").toString(), QStringLiteral("Beta"));
        QCOMPARE(f.stored("Billable").toInt(), 1);
        QCOMPARE(f.lines.value(0).client, QStringLiteral("Beta"));
    }

    // A write the file refuses (another program, a read-only file) is
    // reported; the editor stays open with its values and the line as it was.
    void refusedWriteKeepsTheEditorOpen()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        f.db().run(QStringLiteral(
            "CREATE TRIGGER Refuse BEFORE UPDATE ON Times "
            "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
        f.spin(3, 1, -1);
        f.env.dialogs.answer(Answer::Ok);
        f.form->close();
        QVERIFY(f.form->isVisible());
        QVERIFY(f.lines.isEmpty());
        const platform::MessageRequest report = f.env.dialogs.lastMessage();
        QCOMPARE(report.title, kStandardErrorTitle);
        QCOMPARE(report.icon, Icon::Critical);
        QCOMPARE(report.owner, f.form.get());
        QCOMPARE(f.box("Hours"), QStringLiteral("1.48"));
        QCOMPARE(f.stored("Hours").toDouble(), 1.5);

        f.db().run(QStringLiteral("DROP TRIGGER Refuse"));
        f.form->close();
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.stored("Hours").toDouble(), 1.48);
        QCOMPARE(f.lines.size(), 1);
    }

    void projectAndTaskSelectedOnFocus()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        for (const char *name : { "Text1_0", "Text1_1" }) {
            auto *box = f.form->findChild<QLineEdit *>(QString::fromLatin1(name));
            box->deselect();
            QTest::mouseClick(box, Qt::LeftButton);
            QTest::qWait(10);
            QCOMPARE(box->selectedText(), box->text());
        }
    }

    void fileCloseAndHelp()
    {
        EditFixture f(at(1996, 9, 18, 9, 0), at(1996, 9, 18, 10, 30));
        QCOMPARE(testing::helpPageShownBy(*f.form), QStringLiteral("editor.html"));
        auto *close = f.form->findChild<QAction *>(QStringLiteral("FileClose"));
        QCOMPARE(close->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
        close->trigger();
        QVERIFY(!f.form->isVisible());
        QCOMPARE(f.lines.size(), 1);
    }
};

QTEST_MAIN(TestEditForm)
#include "tst_editform.moc"
