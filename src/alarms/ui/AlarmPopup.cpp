#include "alarms/ui/AlarmPopup.h"

#include "shell/AppContext.h"

#include <QMenu>

namespace tempolog {

AlarmPopup::AlarmPopup(AppContext &context, QWidget *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("frmMenus"));
    MenuPopup = new QMenu(owner);
    MenuPopup->setObjectName(QStringLiteral("MenuPopup"));
    MenuPopup->setTitle(QStringLiteral("MenuForm"));
    mnuPopup[0] = MenuPopup->addAction(context.state.alarmsOn ? tr("Off") : tr("On"));
    mnuPopup[1] = MenuPopup->addSeparator();
    mnuPopup[2] = MenuPopup->addAction(tr("Edit"));
    mnuPopup[2]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    for (int i = 0; i < 3; ++i)
        mnuPopup[i]->setObjectName(QStringLiteral("mnuPopup_%1").arg(i));
    connect(mnuPopup[0], &QAction::triggered, this, [this] {
        Q_EMIT onOffChosen();
        deleteLater();
    });
    connect(mnuPopup[2], &QAction::triggered, this, [this] {
        Q_EMIT editChosen();
        deleteLater();
    });
    Timer1.setSingleShot(true);
    Timer1.setInterval(2000);
    connect(&Timer1, &QTimer::timeout, this, &QObject::deleteLater);
    Timer1.start();
}

AlarmPopup::~AlarmPopup()
{
    delete MenuPopup; // an open popup closes with its host
}

void AlarmPopup::popup(const QPoint &screenPosition)
{
    MenuPopup->popup(screenPosition);
}

} // namespace tempolog
