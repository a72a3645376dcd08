#include "alarms/ui/AlarmPopup.h"

#include <QMenu>

namespace tempolog {

QString onOffCaption(bool alarmsOn)
{
    return alarmsOn ? AlarmPopup::tr("Off") : AlarmPopup::tr("On");
}

AlarmMenuEntries addAlarmEntries(QMenu *menu, bool alarmsOn, const QString &namePrefix)
{
    QAction *onOff = menu->addAction(onOffCaption(alarmsOn));
    QAction *separator = menu->addSeparator();
    QAction *edit = menu->addAction(AlarmPopup::tr("Edit"));
    edit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction *const items[3] = { onOff, separator, edit };
    for (int i = 0; i < 3; ++i)
        items[i]->setObjectName(namePrefix + QStringLiteral("_%1").arg(i));
    return { onOff, edit };
}

AlarmPopup::AlarmPopup(bool alarmsOn, QWidget *menuOwner, QObject *runner, Entries entries)
    : QObject(runner)
    , m_runner(runner)
    , m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("frmMenus"));
    m_menu = new QMenu(menuOwner);
    m_menu->setObjectName(QStringLiteral("MenuPopup"));
    m_menu->setTitle(QStringLiteral("MenuForm"));
    const AlarmMenuEntries items = addAlarmEntries(m_menu, alarmsOn, QStringLiteral("mnuPopup"));
    connect(items.onOff, &QAction::triggered, this, [this] { choose(m_entries.onOff); });
    connect(items.edit, &QAction::triggered, this, [this] { choose(m_entries.edit); });
    m_life.setParent(this);
    m_life.setObjectName(QStringLiteral("Timer1"));
    m_life.setSingleShot(true);
    m_life.setInterval(kLifeMs);
    connect(&m_life, &QTimer::timeout, this, &AlarmPopup::expireWhenClosed);
    // Closed after its two seconds, chosen or not, the menu takes its host
    // with it (a chosen entry still runs: the deletion waits for the event loop).
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        if (m_expired)
            deleteLater();
    });
    m_life.start();
}

AlarmPopup::~AlarmPopup()
{
    delete m_menu; // an open popup closes with its host
}

void AlarmPopup::popup(const QPoint &screenPosition, bool byKeyboard)
{
    m_menu->popup(screenPosition);
    if (byKeyboard)
        m_menu->setActiveAction(m_menu->actions().constFirst());
}

void AlarmPopup::expireWhenClosed()
{
    // Someone is still reading the menu: it goes when it closes.
    m_expired = true;
    if (!m_menu->isVisible())
        deleteLater();
}

void AlarmPopup::choose(const std::function<void()> &entry)
{
    m_life.stop();
    // The zero timer holds its own copy of the function, so the call does not depend on m_entries
    // staying alive. With m_runner as context, the entry is dropped if the runner is destroyed
    // first.
    QTimer::singleShot(0, m_runner, entry);
    deleteLater();
}

} // namespace tempolog
