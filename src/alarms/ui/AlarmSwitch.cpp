#include "alarms/ui/AlarmSwitch.h"

#include "alarms/AlarmRules.h"
#include "alarms/ui/AlarmForm.h"
#include "alarms/ui/AlarmMessageForm.h"
#include "alarms/ui/AlarmPopup.h"
#include "data/AlarmsTable.h"
#include "platform/ErrorReport.h"
#include "platform/ui/PanelStatusBar.h"
#include "shell/AppContext.h"
#include "shell/ui/MainWindowLink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>

namespace tempolog {
namespace {

// The keys of a context menu: the Menu key, Shift+F10.
bool isMenuKey(const QKeyEvent &key)
{
    return key.key() == Qt::Key_Menu
        || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

} // namespace

AlarmSwitch::AlarmSwitch(
    AppContext &context, MainWindowLink &link, QWidget *mainWindow, platform::Dialogs &boxes)
    : QObject(mainWindow)
    , m_context(context)
    , m_link(link)
    , m_mainWindow(mainWindow)
    , m_boxes(boxes)
{
    m_checkTimer.setParent(this); // found by its name, as the other timers
    m_checkTimer.setObjectName(QStringLiteral("CheckTimer"));
    m_checkTimer.setInterval(kCheckIntervalMs);
    connect(&m_checkTimer, &QTimer::timeout, this, &AlarmSwitch::checkAlarms);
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
        m_editor = new AlarmForm(m_context, m_link);
        m_editor->showMonitoring(m_context.state.alarmsOn);
        connect(m_editor, &AlarmForm::toggleRequested, this, &AlarmSwitch::toggleAlarms);
        connect(m_editor, &AlarmForm::switchOffRequested, this, &AlarmSwitch::switchOff);
        connect(m_editor, &AlarmForm::closeRequested, this, &AlarmSwitch::closeEditor);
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

void AlarmSwitch::closeEditor()
{
    if (!m_editor)
        return;
    if (!m_context.state.alarmsOn) {
        unloadEditor();
        return;
    }
    // Hidden, the editor goes on standing for the checks: what it shows must
    // be what they read. A write the store refused keeps it open.
    if (!m_editor->writePending())
        return;
    m_editor->hide();
    m_link.setMainWindowShown(true);
}

void AlarmSwitch::switchOff()
{
    if (m_context.state.alarmsOn)
        toggleAlarms();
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
    if (wasOn) {
        m_checkTimer.stop();
        m_waiting.clear(); // due alarms not yet shown ring on another day
        if (m_notice)
            m_notice->unload();
        if (m_editor && !m_editor->isVisible())
            unloadEditor();
    } else {
        m_checkTimer.start();
    }
    m_context.state.alarmsOn = !wasOn;
    if (m_menuOnOff)
        m_menuOnOff->setText(onOffCaption(!wasOn));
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

void AlarmSwitch::openPopup(const QPoint &screenPosition, bool byKeyboard)
{
    if (!m_popup) {
        m_popup = new AlarmPopup(m_context.state.alarmsOn, m_mainWindow, this,
            { [this] { alarmsFromPopup(); }, [this] { showEditor(); } });
    }
    m_popup->popup(screenPosition, byKeyboard);
}

void AlarmSwitch::addPanelMenu(QMenu *menu, platform::PanelStatusBar &bar, int panel)
{
    m_bar = &bar;
    m_panel = panel;
    m_mainWindow->installEventFilter(this);
    menu->addSeparator()->setObjectName(QStringLiteral("AlarmPanelSeparator"));
    QMenu *alarmMenu = menu->addMenu(tr("Alar&m"));
    alarmMenu->setObjectName(QStringLiteral("AlarmPanelMenu"));
    const AlarmMenuEntries entries = addAlarmEntries(
        alarmMenu, m_context.state.alarmsOn, QStringLiteral("AlarmPanelMenuItem"));
    // Ctrl+A is the main window's "&Alarms": here it is only shown, as in the popup.
    entries.edit->setShortcutContext(Qt::WidgetShortcut);
    m_menuOnOff = entries.onOff;
    // As from the popup, the entry runs once the menus have closed.
    connect(entries.onOff, &QAction::triggered, this,
        [this] { QTimer::singleShot(0, this, &AlarmSwitch::alarmsFromPopup); });
    connect(entries.edit, &QAction::triggered, this,
        [this] { QTimer::singleShot(0, this, &AlarmSwitch::showEditor); });
}

bool AlarmSwitch::eventFilter(QObject *watched, QEvent *event)
{
    // The keys reach the main window when the focused control leaves them;
    // a text box keeps the Menu key for its own menu.
    if (watched == m_mainWindow && m_bar && event->type() == QEvent::KeyPress
        && isMenuKey(*static_cast<QKeyEvent *>(event))
        && !qobject_cast<QLineEdit *>(QApplication::focusWidget())) {
        openPopup(m_bar->mapToGlobal(m_bar->panelRect(m_panel).bottomLeft()), true);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// ---- The check -------------------------------------------------------------

void AlarmSwitch::checkAlarms()
{
    if (m_checking || !m_context.state.alarmsOn || !m_editor)
        return; // an earlier check is still reporting a failure
    const QScopedValueRollback checking(m_checking, true);
    try {
        queueDue(m_context.services.clock.now());
    } catch (const AppError &error) {
        report(error);
        return;
    }
    ringNext();
}

void AlarmSwitch::queueDue(const QDateTime &now)
{
    // An alarm stays due for the whole minute of its time: it rings at the
    // first check of that minute, and the later ones leave it be.
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    if (minute != m_minute) {
        m_minute = minute;
        m_rungThisMinute.clear();
    }
    const QVector<AlarmRow> due
        = AlarmsTable(m_context.db())
              .allAt(m_editor->employeeId(), now.time(), [&now](const AlarmRow &row) {
                  return alarms::isDue(
                      { row.time, row.recurrence, row.weekDay, row.monthDay }, now);
              });
    for (const AlarmRow &row : due) {
        if (m_rungThisMinute.contains(row.id))
            continue;
        m_rungThisMinute.insert(row.id);
        m_waiting.push_back(row.id);
    }
}

void AlarmSwitch::ringNext()
{
    if (m_ringing)
        return; // the next one rings once this notice has closed
    try {
        while (!m_waiting.empty()) {
            const qint64 alarmId = m_waiting.front();
            m_waiting.pop_front();
            // Read again: it may have been changed or deleted while it waited.
            const std::optional<AlarmRow> alarm = AlarmsTable(m_context.db()).byId(alarmId);
            if (!alarm)
                continue;
            m_ringing = alarm->id;
            m_ringingJustToday = alarm->recurrence == int(Recurrence::JustToday);
            m_context.state.alarmSoundFile = alarm->sound;
            const QString message
                = alarms::noticeText(m_context.services.clock.now().time(), alarm->description);
            notify(message);
            tellTheDesktop(message);
            return;
        }
    } catch (const AppError &error) {
        report(error);
    }
}

void AlarmSwitch::notify(const QString &message)
{
    m_notice = new AlarmMessageForm(m_context.services.sound, m_context.state.alarmSoundFile);
    connect(m_notice, &AlarmMessageForm::closed, this, &AlarmSwitch::noticeClosed);
    m_notice->setMessage(message);
    m_notice->present();
}

void AlarmSwitch::tellTheDesktop(const QString &message)
{
    if (!m_context.services.notifications)
        return;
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
    // The rest runs once the step that closed the notice (a click, a
    // switch) has finished.
    if (m_ringing)
        QTimer::singleShot(0, this, &AlarmSwitch::afterNotice);
}

void AlarmSwitch::afterNotice()
{
    if (!m_ringing)
        return;
    const qint64 alarmId = *m_ringing;
    m_ringing.reset();
    if (m_ringingJustToday) {
        try {
            // By its key, and only if it is still there: the editor may have
            // deleted it, or the rows may have changed, while the notice was open.
            AlarmsTable::removeIfExists(m_context.db(), alarmId);
            if (m_editor) {
                m_editor->alarmRemoved(alarmId);
                if (m_editor->rowCount() == 0)
                    switchOff();
            }
        } catch (const AppError &error) {
            report(error);
        }
    }
    if (m_context.state.alarmsOn)
        ringNext();
}

void AlarmSwitch::closeAll()
{
    delete m_popup;
    m_checkTimer.stop();
    m_waiting.clear();
    if (m_notice)
        m_notice->unload();
    afterNotice(); // the alarm has rung: it goes, even at the end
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
