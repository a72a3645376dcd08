/*
 * Shows one employee's alarms and edits them a row at a time. Choosing a list entry moves the data
 * view to the row with that id, and showCurrentRow fills the controls from the view. What the user
 * changes goes into the view's fields and is then written to the table. Monitoring is not run
 * here: signals ask for it to be toggled or switched off, and showMonitoring draws the state it is
 * told. Closing is a request as well, and unload ends the editor and brings the main window back.
 */
#include "alarms/ui/AlarmForm.h"

#include "alarms/AlarmRules.h"
#include "common/Formats.h"
#include "data/AlarmsTable.h"
#include "data/DataView.h"
#include "data/StoredForms.h"
#include "platform/ErrorReport.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/MenuShortcuts.h"
#include "platform/ui/Menus.h"
#include "platform/ui/PanelStatusBar.h"
#include "platform/ui/SpinButton.h"
#include "platform/ui/StatusHints.h"
#include "platform/ui/Window.h"
#include "shell/AppContext.h"
#include "shell/ui/HelpMenu.h"
#include "shell/ui/MainWindowLink.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSqlRecord>
#include <QTimer>

namespace tempolog {

using platform::placeTwips;

namespace {

// Positions and sizes in this window are in twips, 1440 to the inch, and are converted to pixels
// when applied.
constexpr int kWindowWidthTwips = 4935;
constexpr int kSurfaceHeightTwips = 4320; // the status bar sits below it
const QColor kDarkGrey(128, 128, 128);
const QColor kLightGrey(224, 224, 224);

// Rows are read and edited by these field names, so they have to match what the record source
// delivers.
const QString kAlarmId = QStringLiteral("AlarmID");
const QString kEmployeeId = QStringLiteral("EmployeeID");
const QString kDescription = QStringLiteral("AlarmDescription");
const QString kTime = QStringLiteral("AlarmTime");
const QString kSound = QStringLiteral("AlarmSound");
const QString kSoundName = QStringLiteral("SoundName");
const QString kRecurrence = QStringLiteral("Recurrence");
const QString kWeekDay = QStringLiteral("WeekDay");
const QString kMonthDay = QStringLiteral("MonthDay");
const QString kDefaultSoundSetting = QStringLiteral("Default Sound");
const QString kDeleteHint = QStringLiteral("Delete removes alarm");

// The index is the button's id and is cast to alarms::When in chooseWhen, so the order has to
// follow that enum.
const char *const kWhenCaptions[4]
    = { "in 10 minutes", "in a half hour", "in 1 hour", "at the hour" };
// The index is stored as the row's recurrence, so the order has to follow the Recurrence enum.
const char *const kRecurrenceCaptions[4] = { "Just Today", "Every Day", "Weekly", "Monthly" };
constexpr int kOptionTops[4] = { 360, 720, 1080, 1440 };
// "Weekly" and "Monthly" end where the weekday list and the month-day spinner begin.
constexpr int kRecurrenceWidths[4] = { 1800, 1800, 950, 1300 };

QPushButton *iconButton(
    QWidget *parent, const char *name, const char *icon, int left, int top, int side)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    // The icon leaves a margin of 90 twips on each side: a button of 600 gets an icon of 420.
    button->setIconSize(platform::twipsSize(side - 180, side - 180));
    button->setAutoDefault(false);
    placeTwips(button, left, top, side, side);
    return button;
}

platform::SpinButton *spinButton(
    QWidget *parent, const char *name, const QString &steps, int left, int top)
{
    auto *spin = new platform::SpinButton(steps, parent);
    spin->setObjectName(QString::fromLatin1(name));
    placeTwips(spin, left, top, 255, 375);
    return spin;
}

QLineEdit *displayBox(QWidget *parent, const char *name, int left, int top, int width)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEnabled(false); // display only
    placeTwips(box, left, top, width, 285);
    return box;
}

QGroupBox *frame(QWidget *parent, const char *name, const QString &caption, int left, int width)
{
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    // Qt disables the children of a disabled widget, so the options inside stay locked until
    // setEditingEnabled turns the frame on.
    box->setEnabled(false);
    platform::paintColour(box, kDarkGrey);
    placeTwips(box, left, 1440, width, 1935);
    return box;
}

} // namespace

AlarmForm::AlarmForm(AppContext &context, MainWindowLink &mainWindow)
    : QWidget(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_context(context)
    , m_mainWindow(mainWindow)
    , m_boxes(
          context.services.dialogs, platform::ActivationFilter::Returns::FromProgramWindows, this)
    , m_activation(m_boxes, *this, [this] { formActivate(); })
    , m_employeeId(context.state.currentEmployeeId)
{
    // The build order matters from here on: the status bar's hints refer to buttons made in
    // buildControls, and the fixed height needs both the menu bar and the status bar. The employee
    // is taken once, at construction, so the editor stays with that employee.
    setObjectName(QStringLiteral("AlarmForm"));
    setWindowTitle(tr("Alarms"));
    setAttribute(Qt::WA_QuitOnClose, false); // a hidden editor never keeps the program running
    setFont(platform::designFont(platform::FontFace::SansSerif, 8.25, true));
    m_view = new DataView(
        context.db(), context.services.clock, platform::standardErrorReport(m_boxes), this);
    m_view->setRecordSource(
        AlarmsTable::recordSource(), AlarmsTable::recordSourceValues(m_employeeId));
    buildControls();
    buildMenus();
    buildStatusBar();
    giveMenuShortcutsPrecedence(this);
    // The surface has a fixed height of three inches (4320 twips); the menu bar and status bar add
    // what they ask for, which depends on the font.
    setFixedSize(platform::twipsToPixelsX(kWindowWidthTwips),
        layout()->menuBar()->sizeHint().height() + platform::twipsToPixelsY(kSurfaceHeightTwips)
            + m_statusBar->sizeHint().height());
    platform::centerForm(this);
    setFieldFormats();
    // Connected before the first refresh, so that a repositioning reported by it already reaches
    // the controls.
    connect(m_view, &DataView::repositioned, this, &AlarmForm::showCurrentRow);
    m_view->refresh();
    // The list is filled after the view has loaded, because fillList selects the view's current
    // row.
    fillList();
    platform::makeAccessible(this);
}

AlarmForm::~AlarmForm() = default;

void AlarmForm::buildControls()
{
    m_surface = addSurface(this);
    platform::paintColour(m_surface, kDarkGrey);

    m_alarmList = new QListWidget(m_surface);
    m_alarmList->setObjectName(QStringLiteral("DBList1"));
    m_alarmList->setAccessibleName(tr("Alarms"));
    placeTwips(m_alarmList, 120, 240, 2055, 1035);
    // eventFilter handles the Delete key and the focus for the list.
    m_alarmList->installEventFilter(this);
    // Only a selection is a choice: the focus arriving in the list makes a
    // line current without selecting it.
    connect(m_alarmList, &QListWidget::itemSelectionChanged, this, &AlarmForm::listChosen);

    auto *soundLabel = new QLabel(tr("Sound:"), m_surface);
    soundLabel->setObjectName(QStringLiteral("Label1_1"));
    placeTwips(soundLabel, 2400, 240, 615, 255);
    m_soundName = new QLineEdit(m_surface);
    m_soundName->setObjectName(QStringLiteral("Text1_3"));
    m_soundName->setReadOnly(true); // locked against typing
    placeTwips(m_soundName, 3120, 240, 1695, 285);
    // Carries the stored path but stays hidden; playSound reads the view, not this box.
    m_soundPath = new QLineEdit(m_surface);
    m_soundPath->setObjectName(QStringLiteral("Text1_1"));
    m_soundPath->setReadOnly(true);
    m_soundPath->hide();
    placeTwips(m_soundPath, 2400, 480, 2415, 285);
    m_selectSoundButton
        = iconButton(m_surface, "SSCommand2_0", ":/icons/sound.svg", 2400, 720, 600);
    m_playSoundButton = iconButton(m_surface, "SSCommand2_1", ":/icons/play.svg", 4200, 720, 600);
    connect(m_selectSoundButton, &QPushButton::clicked, this, &AlarmForm::selectSound);
    connect(m_playSoundButton, &QPushButton::clicked, this, &AlarmForm::playSound);

    buildOptions(m_surface);

    auto *timeLabel = new QLabel(tr("Time:"), m_surface);
    timeLabel->setObjectName(QStringLiteral("Label1_0"));
    placeTwips(timeLabel, 120, 3720, 615, 255);
    m_hourSpin = spinButton(m_surface, "SpinButton2_0", tr("Hour"), 600, 3600);
    m_timeBox = displayBox(m_surface, "Text2_0", 960, 3645, 855);
    m_timeBox->setAlignment(Qt::AlignRight);
    m_minuteSpin = spinButton(m_surface, "SpinButton2_1", tr("Minute"), 1920, 3600);
    // An hour is stepped as 60 minutes, so both spinners share stepTime: a direction of -1 arrives
    // there as -60 from this one and as -1 from the other.
    connect(m_hourSpin, &platform::SpinButton::stepped, this,
        [this](int direction) { stepTime(60 * direction); });
    connect(m_minuteSpin, &platform::SpinButton::stepped, this, &AlarmForm::stepTime);

    m_newButton = iconButton(m_surface, "SSCommand1_0", ":/icons/new.svg", 2400, 3480, 615);
    m_lightButton = iconButton(m_surface, "SSCommand1_1", ":/icons/lightoff.svg", 3300, 3480, 615);
    m_lightButton->setAccessibleName(tr("Alarm light")); // its hint says what a press does
    m_closeButton = iconButton(m_surface, "SSCommand1_2", ":/icons/close.svg", 4200, 3480, 615);
    connect(m_newButton, &QPushButton::clicked, this, &AlarmForm::newAlarm);
    connect(m_lightButton, &QPushButton::clicked, this, &AlarmForm::lightButton);
    connect(m_closeButton, &QPushButton::clicked, this, &AlarmForm::closeRequested);
    // There is no row to edit yet. The Edit menu is made later, which is why setEditingEnabled
    // checks that it exists.
    setEditingEnabled(false);
}

void AlarmForm::buildOptions(QWidget *surface)
{
    m_whenFrame = frame(surface, "Frame1", tr("When"), 120, 2055);
    m_whenOptions = new QButtonGroup(this);
    m_recurrenceFrame = frame(surface, "Frame2", tr("Recurrence"), 2400, 2415);
    m_recurrenceOptions = new QButtonGroup(this);
    // The loop index becomes the button id, which idClicked later passes to chooseWhen and
    // chooseRecurrence.
    for (int i = 0; i < 4; ++i) {
        auto *when = new QRadioButton(tr(kWhenCaptions[i]), m_whenFrame);
        when->setObjectName(QStringLiteral("Option1_%1").arg(i));
        placeTwips(when, 240, kOptionTops[i], 1695, 315);
        m_whenOptions->addButton(when, i);
        auto *recurrence = new QRadioButton(tr(kRecurrenceCaptions[i]), m_recurrenceFrame);
        recurrence->setObjectName(QStringLiteral("Option2_%1").arg(i));
        placeTwips(recurrence, 120, kOptionTops[i], kRecurrenceWidths[i], 315);
        m_recurrenceOptions->addButton(recurrence, i);
    }
    m_recurrenceOptions->button(int(Recurrence::JustToday))->setChecked(true);
    // Only a click is the user's choice; showing a row sets the options quietly.
    connect(m_whenOptions, &QButtonGroup::idClicked, this, &AlarmForm::chooseWhen);
    connect(m_recurrenceOptions, &QButtonGroup::idClicked, this, &AlarmForm::chooseRecurrence);

    m_weekDayList = new QComboBox(m_recurrenceFrame);
    m_weekDayList->setObjectName(QStringLiteral("Combo1"));
    // 1 January 2024 was a Monday, so entries 0 to 6 run from Monday to Sunday. The table counts
    // from 1, hence the steps of one between entry and stored day.
    const QDate monday(2024, 1, 1);
    for (int day = 0; day < 7; ++day)
        m_weekDayList->addItem(formats::dayName(monday.addDays(day)));
    m_weekDayList->setCurrentIndex(-1);
    m_weekDayList->hide();
    placeTwips(m_weekDayList, 1080, 1080, 1215, 315);
    // activated reports the user's choice and not setCurrentIndex, so showing a row does not store
    // its weekday again.
    connect(m_weekDayList, &QComboBox::activated, this, &AlarmForm::chooseWeekDay);

    m_monthDaySpin
        = spinButton(m_recurrenceFrame, "SpinButton1", tr("Day of the month"), 1440, 1440);
    m_monthDaySpin->hide();
    // The amount of the step is dropped; stepMonthDay moves one day up or down.
    connect(m_monthDaySpin, &platform::SpinButton::stepped, this,
        [this](int direction) { stepMonthDay(direction > 0); });
    m_monthDayBox = displayBox(m_recurrenceFrame, "Text2_2", 1800, 1485, 495);
    platform::paintColour(m_monthDayBox, kLightGrey, QPalette::Base);
    m_monthDayBox->hide();
}

void AlarmForm::buildMenus()
{
    QMenuBar *bar = addMenuBar(this);
    QMenu *file = platform::addMenu(bar, tr("&File"), "FileMenu");
    platform::addMenuItem(file, tr("&New Alarm"), "FileNew", QKeySequence(Qt::CTRL | Qt::Key_N),
        [this] { newAlarm(); });
    platform::addMenuItem(
        file, tr("&Delete Alarm"), "FileDelete", QKeySequence(Qt::CTRL | Qt::Key_D), [this] {
            m_alarmList->setFocus();
            deleteAlarm();
        });
    file->addSeparator();
    platform::addMenuItem(file, tr("&Close"), "FileClose", QKeySequence(Qt::CTRL | Qt::Key_F4),
        [this] { Q_EMIT closeRequested(); });
    m_editMenu = platform::addMenu(bar, tr("&Edit"), "EditMenu");
    platform::addMenuItem(m_editMenu, tr("&Sound"), "EditSound", QKeySequence(Qt::CTRL | Qt::Key_S),
        [this] { selectSound(); });
    // The controls were disabled before this menu existed, so it has to be brought to the same
    // state here.
    m_editMenu->setEnabled(false);
    addHelpMenu(bar, this, m_context, "alarms");
}

void AlarmForm::buildStatusBar()
{
    using Panel = platform::PanelStatusBar::Panel;
    using Kind = platform::PanelStatusBar::Kind;
    m_statusBar = new platform::PanelStatusBar(m_context.services.clock,
        { Panel { Kind::Text, 1660, false, Qt::AlignLeft, QString() },
            Panel { Kind::Text, 200, true, Qt::AlignLeft, m_mainWindow.employeeName() },
            Panel { Kind::Time, 900, false, Qt::AlignHCenter, QString() },
            Panel { Kind::Date, 900, false, Qt::AlignHCenter, QString() } },
        this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    layout()->addWidget(m_statusBar);
    // The light button gets no hint here, because its text depends on monitoring; showMonitoring
    // sets it.
    m_hints = new platform::StatusHints(m_statusBar, m_surface);
    m_hints->show(m_newButton, tr("Add new alarm"));
    m_hints->show(m_closeButton, tr("Close"));
    m_hints->show(m_selectSoundButton, tr("Select sound"));
    m_hints->show(m_playSoundButton, tr("Test sound"));
    m_hints->keepOverSurface(kDeleteHint);
}

void AlarmForm::setFieldFormats()
{
    // Written by the window's own steps, never typed: stored as they are.
    for (const QString &field :
        { kEmployeeId, kDescription, kTime, kSound, kSoundName, kRecurrence, kWeekDay, kMonthDay })
        m_view->setFieldFormat(field, FieldFormat::value());
}

// ---- Showing the rows --------------------------------------------------------

int AlarmForm::rowCount() const
{
    // Counts the list, not the table, so fillList has to run after a deletion before this number
    // can be relied on.
    return m_alarmList->count();
}

void AlarmForm::formActivate()
{
    // An activation that arrives after unload would hide the main window again, just after it was
    // brought back.
    if (m_unloaded)
        return;
    m_mainWindow.setMainWindowShown(false);
    // With nothing selected, the view's current row is marked again; a selection that exists is
    // left alone.
    if (m_alarmList->selectedItems().isEmpty() && m_view->hasStoredRow())
        selectInList(m_view->value(kAlarmId).toLongLong());
}

void AlarmForm::fillList()
{
    // Clearing and selecting send itemSelectionChanged. The flag makes listChosen ignore it, as
    // the view would otherwise be moved while the list is rebuilt.
    const QScopedValueRollback filling(m_fillingList, true);
    m_alarmList->clear();
    for (const AlarmEntry &entry : AlarmsTable(m_context.db()).entriesFor(m_employeeId)) {
        auto *item = new QListWidgetItem(entry.description, m_alarmList);
        // The id travels with the entry, because two alarms may have the same description.
        item->setData(Qt::UserRole, entry.id);
    }
    m_alarmList->setCurrentRow(-1);
    if (m_view->hasStoredRow())
        selectInList(m_view->value(kAlarmId).toLongLong());
}

void AlarmForm::selectInList(qint64 alarmId)
{
    // The guard puts back the value it found, so a call from fillList leaves the flag set until
    // fillList itself is done.
    const QScopedValueRollback filling(m_fillingList, true);
    for (int row = 0; row < m_alarmList->count(); ++row) {
        if (m_alarmList->item(row)->data(Qt::UserRole).toLongLong() == alarmId) {
            m_alarmList->setCurrentRow(row);
            // Ends at the first match. An id that is not in the list changes nothing.
            return;
        }
    }
}

void AlarmForm::listChosen()
{
    const QList<QListWidgetItem *> chosen = m_alarmList->selectedItems();
    // Covers the program's own selections and a selection that was just cleared; neither is a
    // choice to follow.
    if (m_fillingList || chosen.isEmpty())
        return;
    const qint64 alarmId = chosen.first()->data(Qt::UserRole).toLongLong();
    // Leaving the row writes back what was changed in it.
    m_view->findFirstWhere([alarmId](const QSqlRecord &record) {
        return record.value(kAlarmId).toLongLong() == alarmId;
    });
}

// Brings the controls in line with the view's current row, or with no row. The buttons are set
// with setChecked, which does not send idClicked, so nothing shown here is stored back.
void AlarmForm::showCurrentRow()
{
    // All four unchecked: the group has to stop being exclusive for it.
    m_whenOptions->setExclusive(false);
    for (QAbstractButton *option : m_whenOptions->buttons())
        option->setChecked(false);
    m_whenOptions->setExclusive(true);
    if (!m_view->hasStoredRow()) {
        showNoAlarm();
        return;
    }
    // An empty field reads as 0, which is Just Today. Values outside 0 to 3 have no button, hence
    // the null check.
    const int recurrence = m_view->shownValue(kRecurrence).toInt();
    if (QAbstractButton *option = m_recurrenceOptions->button(recurrence))
        option->setChecked(true);
    showRecurrenceControls(recurrence);
    // Showing the row's day is no choice of the user's: nothing is stored,
    // monitoring stays as it is.
    m_weekDayList->setCurrentIndex(m_view->shownValue(kWeekDay).toInt() - 1);
    setEditingEnabled(true);
    showSound();
    showTimeAndMonthDay();
}

// Relies on showCurrentRow having unchecked the "When" options already, and deals with the rest of
// the controls.
void AlarmForm::showNoAlarm()
{
    m_recurrenceOptions->button(int(Recurrence::JustToday))->setChecked(true);
    showRecurrenceControls(int(Recurrence::JustToday));
    m_weekDayList->setCurrentIndex(-1);
    for (QLineEdit *box : { m_soundName, m_soundPath, m_timeBox, m_monthDayBox })
        box->clear();
    setEditingEnabled(false);
}

void AlarmForm::setEditingEnabled(bool enabled)
{
    // New, the light and Close are left out, because they have to work without a current alarm.
    // The two frames take their options along.
    for (QWidget *control : std::initializer_list<QWidget *> { m_selectSoundButton,
             m_playSoundButton, m_hourSpin, m_minuteSpin, m_whenFrame, m_recurrenceFrame })
        control->setEnabled(enabled);
    if (m_editMenu)
        m_editMenu->setEnabled(enabled);
}

void AlarmForm::showSound()
{
    m_soundName->setText(m_view->shownValue(kSoundName).toString());
    m_soundName->setCursorPosition(0); // a long name shows its start
    m_soundPath->setText(m_view->shownValue(kSound).toString());
}

void AlarmForm::showTimeAndMonthDay()
{
    if (const std::optional<QTime> time = stored::toTime(m_view->shownValue(kTime)))
        m_timeBox->setText(formats::timeAmPm(*time));
    bool isNumber = false;
    const int monthDay = m_view->shownValue(kMonthDay).toInt(&isNumber);
    if (isNumber)
        m_monthDayBox->setText(QString::number(monthDay) + alarms::ordinalSuffix(monthDay));
}

// The weekday list belongs to Weekly, and the day spinner with its box to Monthly; for other
// values all three are hidden.
void AlarmForm::showRecurrenceControls(int recurrence)
{
    m_weekDayList->setVisible(recurrence == int(Recurrence::Weekly));
    m_monthDaySpin->setVisible(recurrence == int(Recurrence::Monthly));
    m_monthDayBox->setVisible(recurrence == int(Recurrence::Monthly));
}

// Draws the state without changing it; a press on the button goes out as toggleRequested from
// lightButton. It needs the hints, so it can be called once the window is built.
void AlarmForm::showMonitoring(bool on)
{
    m_lightButton->setIcon(
        QIcon(on ? QStringLiteral(":/icons/lighton.svg") : QStringLiteral(":/icons/lightoff.svg")));
    m_lightButton->setProperty("lit", on);
    m_hints->show(m_lightButton, on ? tr("Turn off alarm") : tr("Set alarm"));
}

void AlarmForm::alarmRemoved(qint64 alarmId)
{
    platform::reportingErrors(m_boxes, [&] {
        // If another alarm is current, the view stays where it is and just the list is renewed.
        if (m_view->hasStoredRow() && m_view->value(kAlarmId).toLongLong() == alarmId) {
            // Gone from the table already: the view lets go of it as of a
            // deleted row, and nothing is current until an alarm is chosen.
            m_view->deleteCurrent();
            showCurrentRow();
        }
        // Comes last, so that it finds the view already without the removed row and does not try
        // to select it.
        fillList();
    });
}

// True when nothing is pending or the pending write went through. On false the table still lacks
// the change, and the caller must not act on what is stored.
bool AlarmForm::writePending()
{
    return !m_view->fieldsChanged() || m_view->update();
}

// ---- Editing ---------------------------------------------------------------

void AlarmForm::store(const QString &field, const QVariant &value)
{
    // Written at once: a hidden editor, or one left open, keeps nothing the
    // check cannot see. A refused write stays pending and is tried again.
    m_view->edit(field, value);
    m_view->update();
}

void AlarmForm::newAlarm()
{
    const std::optional<QString> description
        = m_boxes.input({ kDescriptionPrompt, kNewAlarmTitle, QString() });
    // The name is asked for before a row is begun, so cancelling or leaving it empty has nothing
    // to undo.
    if (!description || description->isEmpty())
        return;
    platform::reportingErrors(m_boxes, [&] {
        const QString sound = defaultSound();
        // Stored in one write with its time "in 10 minutes", which leaves
        // monitoring as it is.
        const QTime time
            = alarms::timeFor(alarms::When::InTenMinutes, m_context.services.clock.now().time());
        if (!m_view->addNew())
            return;
        // The list is read by employee, so the new row has to carry the id to appear in it.
        m_view->edit(kEmployeeId, m_employeeId);
        m_view->edit(kDescription, *description);
        // The default sound is normally a bare file name, so it serves as both path and shown
        // name; soundPath finds the file when it is played.
        m_view->edit(kSound, sound);
        m_view->edit(kSoundName, sound);
        m_view->edit(kTime, stored::fromTime(time));
        if (!m_view->update())
            return;
        // The view is reloaded and moved to its last row, where the new alarm is expected, before
        // fillList selects the view's row in the list.
        m_view->refresh();
        m_view->moveLast();
        fillList();
        // Has to follow the moves above, since showing a row unchecks the four options. setChecked
        // does not send idClicked, so chooseWhen does not run and monitoring is not switched off.
        m_whenOptions->button(int(alarms::When::InTenMinutes))->setChecked(true);
    });
}

QString AlarmForm::defaultSound()
{
    QString sound = m_context.settings.read(kDefaultSoundSetting).text();
    // An empty setting is filled with the program's sound and read back, so the next new alarm
    // finds it there.
    if (sound.isEmpty()) {
        m_context.settings.write(kDefaultSoundSetting, alarms::kDefaultSound);
        sound = m_context.settings.read(kDefaultSoundSetting).text();
    }
    // A settings file that cannot be written still gives the program's sound.
    return sound.isEmpty() ? alarms::kDefaultSound : sound;
}

// A new time asks for monitoring to be switched off before it is stored. Chosen at 14:25, option 1
// stores 14:55.
void AlarmForm::chooseWhen(int option)
{
    Q_EMIT switchOffRequested();
    const QTime time = alarms::timeFor(alarms::When(option), m_context.services.clock.now().time());
    store(kTime, stored::fromTime(time));
    showTimeAndMonthDay();
}

// Steps the shown time and wraps at midnight: 23:30 plus 60 minutes is stored as 00:30. The
// switch-off is requested even if there is no time to step.
void AlarmForm::stepTime(int minutes)
{
    Q_EMIT switchOffRequested();
    const std::optional<QTime> time = stored::toTime(m_view->shownValue(kTime));
    if (!time)
        return; // no time to step from
    store(kTime, stored::fromTime(alarms::stepTime(*time, minutes)));
    showTimeAndMonthDay();
}

void AlarmForm::chooseRecurrence(int recurrence)
{
    store(kRecurrence, recurrence);
    showRecurrenceControls(recurrence);
    if (recurrence == int(Recurrence::Weekly)) {
        // dayOfWeek counts from 1 and the list from 0, so a Wednesday (3) is entry 2.
        const int today = m_context.services.clock.today().dayOfWeek() - 1;
        // Choosing Weekly proposes today. setCurrentIndex does not send activated, so
        // chooseWeekDay is called by hand to store the day. If today is already shown, neither the
        // day nor monitoring is touched.
        if (m_weekDayList->currentIndex() != today) {
            m_weekDayList->setCurrentIndex(today);
            chooseWeekDay(today);
        }
    }
}

void AlarmForm::chooseWeekDay(int entry)
{
    // Entry 4, Friday, is stored as 5, the number isDue compares with dayOfWeek.
    store(kWeekDay, entry + 1);
    Q_EMIT switchOffRequested();
}

void AlarmForm::stepMonthDay(bool up)
{
    // The limit is the length of the current month: in a 30-day month, stepping up from 30 gives
    // 1.
    const int daysInMonth = m_context.services.clock.today().daysInMonth();
    const int monthDay = m_view->shownValue(kMonthDay).toInt(); // empty reads as 0
    store(kMonthDay, alarms::stepMonthDay(monthDay, up, daysInMonth));
    if (!up)
        Q_EMIT switchOffRequested();
    showTimeAndMonthDay();
}

void AlarmForm::selectSound()
{
    if (!m_view->hasStoredRow())
        return; // its shortcut, while the Edit menu waits for an alarm
    const std::optional<QString> chosen = m_boxes.openFile(
        { kSoundsTitle, m_context.state.startupDirectory, kSoundsFilter, QString() });
    // A file dialog can change the process's working directory, so it is set back before the
    // answer is looked at, also after a cancel.
    QDir::setCurrent(m_context.state.startupDirectory);
    if (!chosen || chosen->isEmpty())
        return;
    platform::reportingErrors(m_boxes, [&] {
        // Path and name are changed together and written once, so the shown name belongs to the
        // stored path.
        m_view->edit(kSound, *chosen);
        m_view->edit(kSoundName, QFileInfo(*chosen).fileName());
        m_view->update();
        showSound();
    });
}

// Plays the file an alarm would use: soundPath leaves an absolute path alone and looks up a bare
// name among the program's sounds.
void AlarmForm::playSound()
{
    m_context.services.sound.play(alarms::soundPath(m_view->shownValue(kSound).toString()));
}

void AlarmForm::deleteAlarm()
{
    // The menu command stays enabled without a current alarm, and the Delete key works in an empty
    // list, so the check has to be made here.
    if (!m_view->hasStoredRow())
        return;
    const platform::Answer answer = m_boxes.message({ kDeleteQuestion, kDeleteTitle,
        platform::Icon::Question, platform::Buttons::YesNo, platform::Answer::No });
    // No is the default answer, so a stray Enter deletes nothing.
    if (answer != platform::Answer::Yes)
        return;
    platform::reportingErrors(m_boxes, [&] {
        // If the deletion did not happen, the list and the controls keep showing the row. The
        // return leaves just the lambda.
        if (!m_view->deleteCurrent())
            return;
        fillList();
        showCurrentRow(); // none, until an alarm is chosen in the list
        // fillList has already renewed the list, so the count is that after the deletion. With the
        // last alarm gone, there is nothing left to monitor.
        if (rowCount() == 0)
            Q_EMIT switchOffRequested();
    });
}

void AlarmForm::lightButton()
{
    // With no alarms, a message is shown and no toggle is requested.
    if (rowCount() == 0) {
        m_boxes.message({ kNoAlarms, platform::kProgramTitle, platform::Icon::Information,
            platform::Buttons::Ok, platform::Answer::Ok });
        return;
    }
    // The check reads what is stored: what a refused write left pending goes first.
    if (writePending())
        Q_EMIT toggleRequested();
}

void AlarmForm::closeEvent(QCloseEvent *event)
{
    // The close box closes as the Close command does: with monitoring on the
    // window only hides, so the checks do not stop while the switch says on.
    if (!m_unloaded) {
        // Ignoring the event keeps the window open; what happens next is decided by whoever
        // receives closeRequested.
        event->ignore();
        // The zero timer sends the request after this event has been dealt with, so the receiver
        // can unload the window outside its own close handling.
        QTimer::singleShot(0, this, &AlarmForm::closeRequested);
        return;
    }
    // After unload the flag is set and the close goes through as usual.
    QWidget::closeEvent(event);
}

// Really ends the editor, where a close only asks for it. A second call does nothing.
void AlarmForm::unload()
{
    if (m_unloaded)
        return;
    // Set before the windows change, because formActivate and closeEvent test it: an activation
    // during the switch must not hide the main window again.
    m_unloaded = true;
    m_view->close(); // the pending changes are written back
    hide();
    // Undoes the hiding done in formActivate.
    m_mainWindow.setMainWindowShown(true);
}

bool AlarmForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_alarmList) {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
            deleteAlarm();
            // True keeps the key from the list itself, as deleteAlarm has dealt with it.
            return true;
        }
        // The hint appears when there is something to delete. The focus event still goes on to the
        // list, which needs it.
        if (event->type() == QEvent::FocusIn && rowCount() > 0)
            m_statusBar->setPanelText(1, kDeleteHint);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tempolog
