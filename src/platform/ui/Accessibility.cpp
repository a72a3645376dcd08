#include "platform/ui/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace platform {
namespace {

QRect placeIn(const QWidget *window, const QWidget *widget)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

bool takesTab(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// Rows first, taken from the top: a control whose middle lies within the
// shortest control of the current row belongs to that row (a tall list beside
// a column of boxes shares its row with the first of them only); within a row,
// left to right.
void orderTabsByPlace(QWidget *window)
{
    struct Placed {
        QWidget *widget;
        QRect rect;
    };
    std::vector<Placed> placed;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() == window && takesTab(widget))
            placed.push_back({ widget, placeIn(window, widget) });
    }
    std::stable_sort(placed.begin(), placed.end(),
        [](const Placed &a, const Placed &b) { return a.rect.top() < b.rect.top(); });
    for (auto rowStart = placed.begin(); rowStart != placed.end();) {
        QRect shortest = rowStart->rect;
        auto rowEnd = std::next(rowStart);
        for (; rowEnd != placed.end(); ++rowEnd) {
            const QRect &next = rowEnd->rect;
            if (next.center().y() < shortest.top() || next.center().y() > shortest.bottom())
                break;
            if (next.height() < shortest.height())
                shortest = next;
        }
        std::stable_sort(rowStart, rowEnd,
            [](const Placed &a, const Placed &b) { return a.rect.left() < b.rect.left(); });
        rowStart = rowEnd;
    }
    for (std::size_t i = 1; i < placed.size(); ++i)
        QWidget::setTabOrder(placed[i - 1].widget, placed[i].widget);
}

// Named by its tooltip, or else by the hint the status bar shows for it.
void namePictureButtons(QWidget *window)
{
    for (auto *button : window->findChildren<QAbstractButton *>()) {
        if (!button->accessibleName().isEmpty() || !button->text().isEmpty())
            continue;
        button->setAccessibleName(
            button->toolTip().isEmpty() ? button->accessibleDescription() : button->toolTip());
    }
}

bool isTextBox(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
        || qobject_cast<const QComboBox *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget);
}

// How far a box stands from a label it could belong to: just right of it on
// the same line, or else just below it with the same left edge; none otherwise.
int distanceFromLabel(const QRect &label, const QRect &box)
{
    const int gap = label.height();
    const int middle = label.center().y();
    if (box.top() <= middle && middle <= box.bottom() && box.left() >= label.center().x()
        && box.left() - label.right() <= gap)
        return std::max(0, box.left() - label.right());
    if (box.top() >= label.bottom() - 1 && box.top() - label.bottom() <= gap
        && std::abs(box.left() - label.left()) <= gap)
        return gap + box.top() - label.bottom(); // a box beside the label comes first
    return std::numeric_limits<int>::max();
}

void giveBoxesTheirLabels(QWidget *window)
{
    std::vector<QWidget *> boxes;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (isTextBox(widget) && takesTab(widget) && widget->accessibleName().isEmpty())
            boxes.push_back(widget);
    }
    for (auto *label : window->findChildren<QLabel *>()) {
        if (label->buddy() || label->text().isEmpty())
            continue;
        const QRect labelRect = placeIn(window, label);
        QWidget *nearest = nullptr;
        int nearestDistance = std::numeric_limits<int>::max();
        for (QWidget *box : boxes) {
            if (box->parentWidget() != label->parentWidget())
                continue; // a screen reader looks for the label beside the box
            const int distance = distanceFromLabel(labelRect, placeIn(window, box));
            if (distance < nearestDistance) {
                nearest = box;
                nearestDistance = distance;
            }
        }
        if (nearest) {
            label->setBuddy(nearest);
            boxes.erase(std::find(boxes.begin(), boxes.end(), nearest));
        }
    }
}

class FirstShowFilter : public QObject {
public:
    explicit FirstShowFilter(QWidget *window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto *window = static_cast<QWidget *>(watched);
            window->removeEventFilter(this);
            namePictureButtons(window);
            giveBoxesTheirLabels(window);
            orderTabsByPlace(window);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void makeAccessible(QWidget *window)
{
    new FirstShowFilter(window);
}

} // namespace platform
