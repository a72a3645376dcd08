/*
 * Builds a bar that moves a DataView and tells where it stands. The constructor goes through a
 * table of four moves, and addMove turns each into a button and a window-wide shortcut connected
 * to the same DataView method. The caption does not follow the view by itself: the owner calls
 * showPosition or setCaption after a move.
 */
#include "data/ui/DataNavigator.h"

#include "common/Errors.h"
#include "data/DataView.h"
#include "platform/ui/Window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace tempolog {

// One of the four moves: its button, what it is read as, its key.
struct DataNavigator::Move {
    // Names the button for lookups; with "Key" added it names the shortcut's action.
    const char *name;
    const char *text;
    // Marked for translation in the table and translated in addMove, where it also forms the
    // tooltip with the key's name.
    const char *accessibleName;
    QKeySequence key;
    // The bool result is dropped when a signal calls it.
    bool (DataView::*move)();
};

namespace {
// A twip is 1/1440 inch, so 300 make 20 pixels at 96 pixels per inch.
constexpr int kButtonWidthTwips = 300;
} // namespace

DataNavigator::DataNavigator(DataView &view, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Data1"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The keys a list or a document pages and ends with.
    const Move moves[] = {
        { "MoveFirst", "|<", QT_TR_NOOP("First record"), QKeySequence(Qt::CTRL | Qt::Key_Home),
            &DataView::moveFirst },
        { "MovePrevious", "<", QT_TR_NOOP("Previous record"), QKeySequence(Qt::Key_PageUp),
            &DataView::movePrevious },
        { "MoveNext", ">", QT_TR_NOOP("Next record"), QKeySequence(Qt::Key_PageDown),
            &DataView::moveNext },
        { "MoveLast", ">|", QT_TR_NOOP("Last record"), QKeySequence(Qt::CTRL | Qt::Key_End),
            &DataView::moveLast },
    };
    // The table lives only as long as the constructor; addMove copies what it needs from an entry.
    layout->addWidget(addMove(moves[0], view));
    layout->addWidget(addMove(moves[1], view));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("Caption"));
    m_caption->setFrameShape(QFrame::StyledPanel);
    m_caption->setAlignment(Qt::AlignCenter);
    // The stretch of 1 gives the caption all the width the fixed buttons leave.
    layout->addWidget(m_caption, 1);
    layout->addWidget(addMove(moves[2], view));
    layout->addWidget(addMove(moves[3], view));
}

QToolButton *DataNavigator::addMove(const Move &move, DataView &view)
{
    const QString keyText = move.key.toString(QKeySequence::NativeText);
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(move.name));
    button->setText(QString::fromLatin1(move.text));
    // The arrows' pictures say nothing read aloud.
    button->setAccessibleName(tr(move.accessibleName));
    button->setToolTip(tr("%1 (%2)").arg(tr(move.accessibleName), keyText));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    button->setFixedWidth(platform::twipsToPixelsX(kButtonWidthTwips));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    connect(button, &QToolButton::clicked, &view, move.move);

    // The action has to be added to a widget for its shortcut to work. With the window as context,
    // the key acts while focus is in another control of the same window.
    auto *key = new QAction(this);
    key->setObjectName(QString::fromLatin1(move.name) + QStringLiteral("Key"));
    key->setShortcut(move.key);
    key->setShortcutContext(Qt::WindowShortcut);
    addAction(key);
    connect(key, &QAction::triggered, &view, move.move);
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
    // Both numbers are worked out before setCaption runs, so an AppError from the view leaves the
    // old text whole.
    try {
        if (view.isNewRecord()) {
            // The new record is not in count() yet, hence the 1 added.
            const int rows = view.count() + 1;
            setCaption(tr("%1 of %2").arg(rows).arg(rows));
        } else if (view.hasStoredRow()) {
            // absolutePosition() counts from zero: position 2 of 12 rows reads "3 of 12".
            setCaption(tr("%1 of %2").arg(view.absolutePosition() + 1).arg(view.count()));
        } else {
            setCaption(QString());
        }
    } catch (const AppError &) {
    }
}

} // namespace tempolog
