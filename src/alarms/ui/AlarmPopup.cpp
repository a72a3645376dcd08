#include "alarms/ui/AlarmPopup.h"

#include "shell/AppContext.h"

#include <QMenu>

namespace tempolog {

AlarmPopup::AlarmPopup(AppContext &context, QWidget *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("frmMenus"));
    m_menu = new QMenu(owner);
    m_menu->setObjectName(QStringLiteral("MenuPopup"));
    m_menu->setTitle(QStringLiteral("MenuForm"));
    // The array mnuPopup: its slots are the objectNames mnuPopup_0 to mnuPopup_2.
    QAction *onOff = m_menu->addAction(context.state.alarmsOn ? tr("Off") : tr("On"));
    onOff->setObjectName(QStringLiteral("mnuPopup_0"));
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuPopup_1"));
    QAction *edit = m_menu->addAction(tr("Edit"));
    edit->setObjectName(QStringLiteral("mnuPopup_2"));
    edit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(onOff, &QAction::triggered, this, [this] {
        Q_EMIT onOffChosen();
        deleteLater();
    });
    connect(edit, &QAction::triggered, this, [this] {
        Q_EMIT editChosen();
        deleteLater();
    });
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(2000);
    connect(&m_closeTimer, &QTimer::timeout, this, &QObject::deleteLater);
    m_closeTimer.start();
}

AlarmPopup::~AlarmPopup()
{
    delete m_menu; // an open popup closes with its host
}

void AlarmPopup::popup(const QPoint &screenPosition)
{
    m_menu->popup(screenPosition);
}

} // namespace tempolog
