#include "data/ui/DataNavigator.h"

#include "common/Errors.h"
#include "data/DataView.h"
#include "platform/ui/Window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tempolog {
namespace {
constexpr int kButtonWidthTwips = 300;
} // namespace

DataNavigator::DataNavigator(DataView &view, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Data1"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    layout->addWidget(addButton(
        "MoveFirst", QStringLiteral("|<"), tr("First record"), view, &DataView::moveFirst));
    layout->addWidget(addButton(
        "MovePrevious", QStringLiteral("<"), tr("Previous record"), view, &DataView::movePrevious));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setFrameShape(QFrame::StyledPanel);
    m_caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_caption, 1);
    layout->addWidget(
        addButton("MoveNext", QStringLiteral(">"), tr("Next record"), view, &DataView::moveNext));
    layout->addWidget(
        addButton("MoveLast", QStringLiteral(">|"), tr("Last record"), view, &DataView::moveLast));
}

QToolButton *DataNavigator::addButton(const char *name, const QString &text,
    const QString &accessibleName, DataView &view, bool (DataView::*move)())
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setAccessibleName(accessibleName); // the arrows' pictures say nothing read aloud
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setFixedWidth(platform::twipsToPixelsX(kButtonWidthTwips));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(button, &QToolButton::clicked, &view, move);
    return button;
}

QString DataNavigator::caption() const
{
    return m_caption->text();
}

void DataNavigator::setCaption(const QString &caption)
{
    m_caption->setText(caption);
}

void DataNavigator::showPosition(const DataView &view)
{
    try {
        if (view.isNewRecord()) {
            const int rows = view.count() + 1;
            setCaption(tr("%1 of %2").arg(rows).arg(rows));
        } else if (view.hasStoredRow()) {
            setCaption(tr("%1 of %2").arg(view.absolutePosition() + 1).arg(view.count()));
        } else {
            setCaption(QString());
        }
    } catch (const AppError &) {
    }
}

} // namespace tempolog
