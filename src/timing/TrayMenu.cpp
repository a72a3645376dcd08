/*
 * Turns the timing session and the recent tasks into plain menu entries and tooltip text, and
 * changes neither. Typed parts are shortened before they are joined; only the menu captions then
 * get their ampersands doubled, as a tooltip has no access keys.
 */
#include "timing/TrayMenu.h"

#include "common/Errors.h"
#include "settings/SettingsStore.h"
#include "timing/RunningTaskRecord.h"
#include "timing/TimingSession.h"

#include <QStringList>

namespace tempolog::tray {
namespace {

// The parts that were typed, joined; an empty one is left out.
QString joined(const QStringList &parts)
{
    // Filtering before the join leaves no stray dash: an empty client with project "Audit" gives
    // "Audit", not " - Audit".
    QStringList given;
    for (const QString &part : parts)
        if (!part.isEmpty())
            given.append(shortenedForDisplay(part));
    return given.join(QStringLiteral(" - "));
}

// A typed "R&D" becomes "R&&D", which a menu shows as "R&D"; left single, the ampersand would make
// D an access key.
QString asCaption(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

bool closesToTray(const SettingsStore &settings)
{
    return settings.read(kCloseToTraySetting).isTrue();
}

QString recentTaskText(const RecentTask &task)
{
    return shortenedForDisplay(task.employee) + QStringLiteral(": ")
        + joined({ task.client, task.project, task.task });
}

QVector<MenuEntry> menuEntries(
    const TimingSession &session, const QVector<RecentTask> &recent, bool blocked)
{
    using Act = MenuEntry::Act;
    const bool running = session.isRunning();
    QVector<MenuEntry> entries;
    entries.append(
        { Act::StartStop, running ? QObject::tr("S&top") : QObject::tr("&Start"), !blocked });
    if (!recent.isEmpty()) {
        // A default entry is a separator. Adding this one only with recent tasks keeps two
        // separators from standing side by side.
        entries.append(MenuEntry {});
        // Each entry carries its position in `recent`, so a choice must be looked up in the same
        // list, in the same order.
        for (int index = 0; index < recent.size(); ++index)
            entries.append({ Act::StartAgain, asCaption(recentTaskText(recent[index])),
                !running && !blocked, index });
    }
    entries.append(MenuEntry {});
    entries.append({ Act::Show, QObject::tr("Show &Tempolog"), true });
    entries.append({ Act::Exit, QObject::tr("E&xit"), !blocked });
    return entries;
}

QString toolTip(const TimingSession &session, const QDateTime &now)
{
    if (!session.isRunning() || !session.start())
        return QObject::tr("Tempolog: no task is running.");
    const QDateTime start = *session.start();
    QStringList lines { QObject::tr("Tempolog: timing %1 since %2")
                            .arg(elapsedText(start, now), shownTaskStart(start, now.date())) };
    for (const QString &line : { shortenedForDisplay(session.taskEmployee()),
             joined({ session.client(), session.project() }), shortenedForDisplay(session.task()) })
        if (!line.isEmpty())
            lines.append(line);
    return lines.join(QLatin1Char('\n'));
}

} // namespace tempolog::tray
