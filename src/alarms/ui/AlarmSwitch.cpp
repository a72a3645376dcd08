#include "alarms/ui/AlarmSwitch.h"

#include "alarms/AlarmRules.h"
#include "alarms/ui/AlarmForm.h"
#include "alarms/ui/AlarmMessageForm.h"
#include "alarms/ui/AlarmPopup.h"
#include "data/AlarmsTable.h"
#include "platform/ErrorReport.h"
#include "shell/AppContext.h"
#include "shell/ui/MainWindowLink.h"

#include <QScopedValueRollback>
#include <QTimer>

namespace tempolog {

AlarmSwitch::AlarmSwitch(
    AppContext &context, MainWindowLink &link, QWidget *mainWindow, platform::Dialogs &boxes)
    : QObject(mainWindow)
    , m_context(context)
    , m_link(link)
    , m_mainWindow(mainWindow)
    , m_boxes(boxes)
{
}

AlarmSwitch::~AlarmSwitch()
{
    // The editor and the notice are windows of their own, owned here.
    delete m_editor;
    delete m_notice;
}

AlarmForm *AlarmSwitch::editor() const
{
    return m_editor;
}

AlarmMessageForm *AlarmSwitch::notice() const
{
    return m_notice;
}

AlarmPopup *AlarmSwitch::popup() const
{
    return m_popup;
}

AlarmForm &AlarmSwitch::loadEditor()
{
    if (!m_editor) {
        m_editor = new AlarmForm(m_context, m_link, *this);
        connect(m_editor, &AlarmForm::checkDue, this, &AlarmSwitch::checkAlarms);
    }
    return *m_editor;
}

void AlarmSwitch::unloadEditor()
{
    if (!m_editor)
        return;
    AlarmForm *editor = m_editor;
    m_editor = nullptr;
    editor->unload();
    editor->deleteLater(); // it may be running the step that unloads it
}

void AlarmSwitch::toggleAlarms()
{
    const bool wasOn = m_context.state.alarmsOn;
    try {
        loadEditor().showMonitoring(!wasOn);
    } catch (const AppError &error) {
        report(error);
        if (!wasOn)
            return; // no editor, no checks: monitoring stays off
    }
    m_link.setAlarmPanel(wasOn ? QStringLiteral("Alarm: Off") : QStringLiteral("Alarm: On"));
    if (wasOn && m_notice)
        m_notice->unload();
    if (wasOn && m_editor && !m_editor->isVisible())
        unloadEditor();
    m_context.state.alarmsOn = !wasOn;
}

void AlarmSwitch::alarmsFromPopup()
{
    try {
        AlarmForm &editor = loadEditor();
        if (editor.rowCount() == 0) {
            showEditor(); // so that an alarm can be created
            return;
        }
        toggleAlarms();
        if (!m_context.state.alarmsOn && m_editor && !m_editor->isVisible())
            unloadEditor();
    } catch (const AppError &error) {
        report(error);
    }
}

void AlarmSwitch::showEditor()
{
    try {
        AlarmForm &editor = loadEditor();
        editor.show();
        editor.raise();
        editor.activateWindow();
    } catch (const AppError &error) {
        report(error);
    }
}

void AlarmSwitch::openPopup(const QPoint &screenPosition)
{
    if (!m_popup) {
        m_popup = new AlarmPopup(m_context.state.alarmsOn, m_mainWindow, this,
            { [this] { alarmsFromPopup(); }, [this] { showEditor(); } });
    }
    m_popup->popup(screenPosition);
}

// ---- The check -------------------------------------------------------------

void AlarmSwitch::checkAlarms()
{
    if (m_checking || m_waitingOn)
        return; // the earlier check has not finished its work
    if (!m_context.state.alarmsOn || !m_editor || m_editor->rowCount() == 0)
        return;
    const QScopedValueRollback checking(m_checking, true);
    try {
        const QDateTime now = m_context.services.clock.now();
        const std::optional<AlarmRow> due
            = AlarmsTable(m_context.db())
                  .firstAt(m_editor->employeeId(), now.time(), [&now](const AlarmRow &row) {
                      return alarms::isDue(
                          { row.time, row.recurrence, row.weekDay, row.monthDay }, now);
                  });
        if (!due)
            return;
        m_context.state.alarmSoundFile = due->sound;
        if (due->recurrence == int(Recurrence::JustToday))
            m_waitingOn = due->id;
        const QString message = alarms::noticeText(now.time(), due->description);
        notify(message);
        tellTheDesktop(due->id, now, message);
    } catch (const AppError &error) {
        report(error);
    }
}

void AlarmSwitch::notify(const QString &message)
{
    if (!m_notice) {
        m_notice = new AlarmMessageForm(m_context.services.sound, m_context.state.alarmSoundFile);
        connect(m_notice, &AlarmMessageForm::closed, this, &AlarmSwitch::noticeClosed);
    }
    m_notice->setMessage(message);
    m_notice->present();
}

void AlarmSwitch::tellTheDesktop(qint64 alarmId, const QDateTime &now, const QString &message)
{
    // Once for each ringing: the later checks of the same minute only bring
    // the notice back to the front.
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    if (!m_context.services.notifications || m_lastDesktopNotice == std::pair(alarmId, minute))
        return;
    m_lastDesktopNotice = { alarmId, minute };
    QString body = message;
    m_context.services.notifications->notify(
        QStringLiteral("Alarm Message"), body.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void AlarmSwitch::noticeClosed()
{
    if (AlarmMessageForm *notice = m_notice) {
        m_notice = nullptr;
        notice->deleteLater();
    }
    // The rest of a "Just Today" check runs once the step that closed the
    // notice (a click, a switch) has finished.
    if (m_waitingOn)
        QTimer::singleShot(0, this, &AlarmSwitch::finishJustToday);
}

void AlarmSwitch::finishJustToday()
{
    if (!m_waitingOn)
        return;
    const qint64 alarmId = *m_waitingOn;
    m_waitingOn.reset();
    try {
        // By its key, and only if it is still there: the editor may have
        // deleted it, or the rows may have changed, while the notice was open.
        AlarmsTable(m_context.db()).removeIfExists(alarmId);
        if (!m_editor)
            return;
        m_editor->refreshAfterDelete(alarmId);
        if (m_editor->rowCount() == 0 && m_context.state.alarmsOn)
            toggleAlarms();
    } catch (const AppError &error) {
        report(error);
    }
}

void AlarmSwitch::closeAll()
{
    delete m_popup;
    if (m_notice)
        m_notice->unload();
    finishJustToday(); // the alarm has rung: it goes, even at the end
    if (m_editor) {
        m_editor->unload();
        delete m_editor;
    }
}

void AlarmSwitch::report(const AppError &error)
{
    platform::showStandardError(m_boxes, error);
}

} // namespace tempolog
