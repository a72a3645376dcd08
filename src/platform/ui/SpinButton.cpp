#include "platform/ui/SpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace platform {
namespace {

QToolButton *arrowButton(Qt::ArrowType arrow, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setArrowType(arrow);
    button->setAutoRepeat(true); // held down, it keeps stepping
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

SpinButton::SpinButton(QWidget *parent)
    : QWidget(parent),
      m_up(arrowButton(Qt::UpArrow, "Up", this)),
      m_down(arrowButton(Qt::DownArrow, "Down", this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &SpinButton::steppedUp);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::steppedDown);
}

} // namespace platform
