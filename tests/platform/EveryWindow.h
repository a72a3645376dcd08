#pragma once

// Every window of the program, each opened over a small office's data, as a
// table of cases: the walks over all windows (what a screen reader reads,
// how each is laid out) take their rows from here.
#include "alarms/ui/AlarmMessageForm.h"
#include "maintenance/ImportMerge.h"
#include "maintenance/ui/ImportProgressDialog.h"
#include "records/EntriesFixture.h"
#include "records/ui/EditForm.h"
#include "records/ui/HoursForm.h"
#include "reference/ui/Client.h"
#include "reference/ui/ClientData.h"
#include "reference/ui/EmployeeForm.h"
#include "reports/ReportRequest.h"
#include "reports/ui/ReportForm.h"
#include "reports/ui/ReportOption.h"
#include "shell/DataInUse.h"
#include "shell/ui/AboutForm.h"
#include "shell/ui/HelpViewer.h"
#include "support/AlarmsFixture.h"
#include "support/LoadContext.h"
#include "timing/ui/LongTaskWatch.h"
#include "timing/ui/TimerForm.h"

#include <QProgressDialog>
#include <QTest>
#include <functional>
#include <memory>

namespace testing {

// A database with an employee, a client, an entry and an alarm, a stand-in
// main window, and the window under test.
struct Scene {
    AlarmsFixture alarms;
    std::unique_ptr<tempolog::AppContext> loadContext;
    std::unique_ptr<QWidget> owned;
    std::unique_ptr<tempolog::ImportProgressDialog> progress;
    std::unique_ptr<tempolog::LongTaskWatch> longTask;
    qint64 entry = 0;
    const QString soundFile; // the notice keeps a reference to it

    Scene()
    {
        tempolog::Database &db = alarms.db;
        addClient(db, QStringLiteral("Acme"));
        const QDateTime start(QDate(2026, 12, 18), QTime(8, 0));
        entry = addEntry(
            db, start, start.addSecs(3600), 1.0, QStringLiteral("Acme"), alarms.employee);
        alarms.addAlarm({ QStringLiteral("Call Acme"), QTime(10, 0) });
    }
    tempolog::AppContext &context() { return alarms.context; }

    template <typename Window> QWidget *own(std::unique_ptr<Window> window)
    {
        owned = std::move(window);
        return owned.get();
    }
};

// Opens the window of one case; the scene owns it.
using Opener = std::function<QWidget *(Scene &)>;

inline tempolog::TimesSelection december()
{
    tempolog::TimesSelection selection;
    selection.start = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    selection.end = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59));
    return selection;
}

// One row for each window, in a column "open" of type Opener.
inline void addEveryWindow()
{
    using namespace tempolog;
    QTest::addColumn<Opener>("open");
    QTest::newRow("main window") << Opener([](Scene &s) {
        s.loadContext = contextBeforeLoad(s.alarms.env);
        auto form = std::make_unique<TimerForm>(*s.loadContext);
        form->load();
        return s.own(std::move(form));
    });
    QTest::newRow("clients") << Opener(
        [](Scene &s) { return s.own(std::make_unique<Client>(s.context(), s.alarms.link)); });
    QTest::newRow("client details") << Opener([](Scene &s) {
        return s.own(std::make_unique<ClientData>(s.context(), QStringLiteral("Acme")));
    });
    QTest::newRow("employees") << Opener(
        [](Scene &s) { return s.own(std::make_unique<EmployeeForm>(s.context(), s.alarms.link)); });
    QTest::newRow("hours") << Opener([](Scene &s) {
        return s.own(std::make_unique<HoursForm>(s.context(), december(), [](QWidget *) {}));
    });
    QTest::newRow("entry editor") << Opener([](Scene &s) {
        return s.own(std::make_unique<EditForm>(
            s.context(), s.entry, [](const std::optional<HoursEntry> &) {}));
    });
    QTest::newRow("new entry") << Opener([](Scene &s) {
        return s.own(std::make_unique<EditForm>(s.context(), EditForm::NewEntry { 1, "Acme", true },
            [](const std::optional<HoursEntry> &) {}));
    });
    QTest::newRow("report options") << Opener(
        [](Scene &s) { return s.own(std::make_unique<ReportOption>(s.context(), s.alarms.link)); });
    QTest::newRow("report") << Opener([](Scene &s) {
        ReportRequest request;
        request.selection = december();
        auto window = std::make_unique<ReportForm>(s.context(), request);
        // Shown only once styled: the cover over the report is gone then.
        window->show();
        auto *cover = window->findChild<QWidget *>(QStringLiteral("RichTextBox2"));
        if (!QTest::qWaitFor([cover] { return !cover->isVisible(); }))
            qWarning("the report was not styled");
        return s.own(std::move(window));
    });
    QTest::newRow("alarm editor") << Opener(
        [](Scene &s) -> QWidget * { return &s.alarms.openEditor(); });
    QTest::newRow("alarm notice") << Opener([](Scene &s) {
        auto notice = std::make_unique<AlarmMessageForm>(s.alarms.env.sound, s.soundFile);
        notice->setMessage(QStringLiteral("It's 10:00 AM...\rtime for\rCall Acme"));
        return s.own(std::move(notice));
    });
    // Ann's task has run since yesterday evening, past the limit of 10 hours.
    QTest::newRow("forgotten-timer notice") << Opener([](Scene &s) -> QWidget * {
        const WatchedTask task { QDateTime(QDate(2026, 12, 17), QTime(18, 0)),
            QStringLiteral("Lee, Ann"), QStringLiteral("Acme"), QStringLiteral("Audit"),
            QStringLiteral("Ledgers") };
        s.longTask = std::make_unique<LongTaskWatch>(
            s.context(), s.alarms.env.dialogs, nullptr, [task] { return task; },
            [](const QDateTime &) { return false; });
        s.longTask->check();
        return s.longTask->notice();
    });
    QTest::newRow("about") << Opener([](Scene &s) { return s.own(std::make_unique<AboutForm>()); });
    QTest::newRow("about, the data in use") << Opener([](Scene &s) {
        auto about = std::make_unique<AboutForm>();
        about->showDataInUse(dataInUse(s.context()));
        return s.own(std::move(about));
    });
    QTest::newRow("import progress") << Opener([](Scene &s) -> QWidget * {
        s.owned = std::make_unique<QWidget>();
        s.progress = std::make_unique<ImportProgressDialog>(s.owned.get());
        s.progress->show(QStringLiteral("Times"), 0, 2 * kImportBatchRows);
        return s.owned->findChild<QProgressDialog *>(QStringLiteral("ImportProgress"));
    });
    QTest::newRow("help viewer") << Opener(
        [](Scene &s) { return s.own(std::make_unique<HelpViewer>()); });
}

} // namespace testing
