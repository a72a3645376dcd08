#include "alarms/ui/AlarmPopup.h"

#include <QMenu>

namespace tempolog {

AlarmPopup::AlarmPopup(bool alarmsOn, QWidget *menuOwner, QObject *runner, Entries entries)
    : QObject(runner)
    , m_runner(runner)
    , m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("frmMenus"));
    m_menu = new QMenu(menuOwner);
    m_menu->setObjectName(QStringLiteral("MenuPopup"));
    m_menu->setTitle(QStringLiteral("MenuForm"));
    QAction *onOff = m_menu->addAction(alarmsOn ? tr("Off") : tr("On"));
    QAction *separator = m_menu->addSeparator();
    QAction *edit = m_menu->addAction(tr("Edit"));
    edit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QAction *const items[3] = { onOff, separator, edit };
    for (int i = 0; i < 3; ++i)
        items[i]->setObjectName(QStringLiteral("mnuPopup_%1").arg(i));
    connect(onOff, &QAction::triggered, this, [this] { choose(m_entries.onOff); });
    connect(edit, &QAction::triggered, this, [this] { choose(m_entries.edit); });
    m_life.setParent(this);
    m_life.setObjectName(QStringLiteral("Timer1"));
    m_life.setSingleShot(true);
    m_life.setInterval(kLifeMs);
    connect(&m_life, &QTimer::timeout, this, &QObject::deleteLater);
    m_life.start();
}

AlarmPopup::~AlarmPopup()
{
    delete m_menu; // an open popup closes with its host
}

void AlarmPopup::popup(const QPoint &screenPosition)
{
    m_menu->popup(screenPosition);
}

void AlarmPopup::choose(const std::function<void()> &entry)
{
    m_life.stop();
    QTimer::singleShot(0, m_runner, entry);
    deleteLater();
}

} // namespace tempolog
