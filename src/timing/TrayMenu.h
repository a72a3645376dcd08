#pragma once

#include "data/TimesTable.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace tempolog {

class SettingsStore;
class TimingSession;

// What the tray icon offers and tells of the main window's task, without
// the icon: the menu's entries and the tooltip.
namespace tray {

inline const QString kCloseToTraySetting = QStringLiteral("CloseToTray");
// How many tasks timed before the menu offers to start again.
constexpr int kRecentTasks = 5;

// Whether closing the main window keeps the program in the tray; off unless set.
bool closesToTray(const SettingsStore &settings);

struct MenuEntry {
    enum class Act { StartStop, StartAgain, Show, Exit, Separator };
    Act act = Act::Separator;
    QString text; // a menu caption: '&' marks the access key, "&&" is an ampersand
    bool enabled = true;
    int recent = -1; // StartAgain: the index of its task among the recent tasks
};

// Start or Stop, the recent tasks (only while none runs: a choice would
// change the running task), Show Tempolog and Exit. While a window of the
// program waits for an answer (`blocked`), only Show, as its buttons are.
QVector<MenuEntry> menuEntries(
    const TimingSession &session, const QVector<RecentTask> &recent, bool blocked);
// One recent task as its entry reads: "Lee, Ann: Acme - Audit - Ledgers".
QString recentTaskText(const RecentTask &task);
// The running task, its elapsed time by the minutes passed, and its start
// (with its date when that is not today's);
// the first line is the program's own words, so that no typed value is ever
// read as markup.
QString toolTip(const TimingSession &session, const QDateTime &now);

} // namespace tray
} // namespace tempolog
