/*
 * Builds two stacked arrow buttons and turns their clicks into one signal, stepped, with +1 or -1;
 * the value itself is kept by whoever listens.
 */
#include "platform/ui/SpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace platform {
namespace {

constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatIntervalMs = 120;

// A picture of an arrow, read as what it steps and its way.
QToolButton *arrow(Qt::ArrowType type, const char *name, const QString &spokenName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(spokenName);
    button->setArrowType(type);
    // Each repeat emits clicked again, so a held arrow keeps stepping: the first repeat comes at
    // 500 ms, then one every 120, which makes five within a second (500, 620, 740, 860, 980).
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(kRepeatDelayMs);
    button->setAutoRepeatInterval(kRepeatIntervalMs);
    // A click leaves the keyboard focus where it was, for instance in the box being stepped.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

} // namespace

SpinButton::SpinButton(const QString &steps, QWidget *parent)
    : QWidget(parent)
    , m_up(arrow(Qt::UpArrow, "Up", tr("%1 up").arg(steps), this))
    , m_down(arrow(Qt::DownArrow, "Down", tr("%1 down").arg(steps), this))
{
    setAccessibleName(steps);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { Q_EMIT stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Q_EMIT stepped(-1); });
}

} // namespace platform
