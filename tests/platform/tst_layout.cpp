// Every window as a user sees it: no visible control covers another, every
// caption and every box's longest value shows whole at the window's fonts,
// and the window fits a 1024 x 768 screen.
#include "common/Formats.h"
#include "data/ui/MaskedEdit.h"
#include "platform/EveryWindow.h"
#include "platform/ui/PanelStatusBar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>

using namespace tempolog;

namespace {

const QSize kSmallScreen(1024, 768);

QString describe(const QWidget *widget)
{
    const QRect r(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    return QStringLiteral("%1 (%2) at %3,%4 %5x%6")
        .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// A caption as it is drawn: an "&" marks the access key, "&&" is one "&".
QString shownCaption(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// A widget that holds controls of its own, laid side by side by the window.
bool isContainer(const QWidget *widget)
{
    const QMetaObject *kind = widget->metaObject();
    return widget->isWindow() || kind == &QWidget::staticMetaObject
        || kind == &QFrame::staticMetaObject || qobject_cast<const QGroupBox *>(widget);
}

// The ink of a one-line caption laid out in `area`: what the eye sees of it.
QRect inkOf(const QFontMetrics &metrics, const QRect &area, int alignment, const QString &caption)
{
    const QString text = shownCaption(caption);
    const QRect laidOut = metrics.boundingRect(area, alignment, text);
    if (text.contains(QLatin1Char('\n')))
        return laidOut;
    return metrics.tightBoundingRect(text).translated(
        laidOut.left(), laidOut.top() + metrics.ascent());
}

// Where a control paints, in its parent's coordinates: a label without a
// frame only its caption's ink, a check box its box and caption, any other
// control its whole place.
QRect paintedPlace(const QWidget *control)
{
    const QRect place = control->geometry();
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        if (label->frameShape() != QFrame::NoFrame || label->text().isEmpty() || label->wordWrap())
            return place;
        return inkOf(
            label->fontMetrics(), label->contentsRect(), int(label->alignment()), label->text())
            .translated(place.topLeft());
    }
    const auto *box = qobject_cast<const QAbstractButton *>(control);
    if (box && (qobject_cast<const QCheckBox *>(box) || qobject_cast<const QRadioButton *>(box))) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const bool check = qobject_cast<const QCheckBox *>(box);
        const QRect indicator = box->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, box);
        const QRect contents = box->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, box);
        return indicator
            .united(
                inkOf(box->fontMetrics(), contents, Qt::AlignLeft | Qt::AlignVCenter, box->text()))
            .translated(place.topLeft());
    }
    return place;
}

// Pairs of visible controls of one container whose painted places meet.
QStringList overlaps(QWidget *window)
{
    QStringList found;
    QList<QWidget *> containers { window };
    containers += window->findChildren<QWidget *>();
    for (QWidget *container : containers) {
        if (!isContainer(container) || !container->isVisible()
            || (container != window && container->window() != window))
            continue;
        QList<QWidget *> controls;
        for (QWidget *child : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!child->isWindow() && child->isVisible())
                controls.append(child);
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                const QRect a = paintedPlace(controls[i]);
                const QRect b = paintedPlace(controls[j]);
                if (a.intersects(b))
                    found << QStringLiteral("%1 and %2 meet at %3,%4 %5x%6")
                                 .arg(describe(controls[i]), describe(controls[j]))
                                 .arg(a.intersected(b).x())
                                 .arg(a.intersected(b).y())
                                 .arg(a.intersected(b).width())
                                 .arg(a.intersected(b).height());
            }
        }
    }
    return found;
}

// The widest of a text's lines at a font.
int widthOf(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Whether a caption shows whole: a button's in its label's place, a label's
// in its contents (wrapped at its width where it wraps).
bool captionFits(const QWidget *control)
{
    if (const auto *label = qobject_cast<const QLabel *>(control)) {
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
            return true;
        const QRect contents = label->contentsRect();
        if (label->wordWrap())
            return label->heightForWidth(label->width()) <= label->height();
        const QFontMetrics metrics = label->fontMetrics();
        const QString text = shownCaption(label->text());
        return widthOf(metrics, text) <= contents.width()
            && metrics.height() * int(text.count(QLatin1Char('\n')) + 1) <= contents.height();
    }
    const auto *button = qobject_cast<const QAbstractButton *>(control);
    if (!button || button->text().isEmpty())
        return true;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        element = QStyle::SE_RadioButtonContents;
    const QRect contents = button->style()->subElementRect(element, &option, button);
    const int icon = option.icon.isNull() ? 0 : option.iconSize.width() + 4;
    const QFontMetrics metrics = button->fontMetrics();
    return metrics.horizontalAdvance(shownCaption(button->text())) + icon <= contents.width()
        && metrics.height() <= contents.height();
}

// The room a line edit gives its text, as it paints it.
int textRoom(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->hasFrame()
        ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box)
        : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const QMargins margins = box->textMargins();
    constexpr int kInnerMargins = 2 * 2 + 1; // the box's own margins and the caret
    return contents.width() - margins.left() - margins.right() - kInnerMargins;
}

struct BoxValue {
    const char *box;
    QString value;
};

// The longest values the boxes that show times, dates and hours are given,
// window by window, in the program's own forms.
QList<BoxValue> shownValues(const QByteArray &window)
{
    const QString date = formats::dateShort(QDate(2026, 12, 28));
    // The record windows' date fields show the year whole.
    const QString fullDate = formats::shownDate(QDate(2026, 12, 28), formats::DateForm::FullYear);
    const QString time = formats::timeAmPm(QTime(12, 58));
    const QString hours = QStringLiteral("23.98");
    if (window == "main window")
        return { { "StartTime", time }, { "EndTime", time }, { "DateToday", date },
            { "Hours", hours } };
    if (window == "entry editor")
        return { { "Text1_2", date }, { "Text2_0", time }, { "Text2_1", date },
            { "Text2_2", time } };
    if (window == "alarm editor")
        return { { "Text2_0", time } };
    if (window == "employees")
        return { { "Text1_2", fullDate }, { "Text1_8", fullDate },
            { "Text1_10", QStringLiteral("99.99") } };
    return {};
}

// The box a value is typed or shown in: a line edit, or the one inside a spin box.
QLineEdit *textBoxOf(QWidget *control)
{
    auto *box = qobject_cast<QLineEdit *>(control);
    return box ? box : control->findChild<QLineEdit *>();
}

// Every box's longest value: the listed ones, and each masked box's mask
// filled with its widest digit.
// A listed box that is not found is none (nullptr).
QList<std::pair<QLineEdit *, QString>> longestValues(QWidget *window, const QByteArray &tag)
{
    QList<std::pair<QLineEdit *, QString>> values;
    for (const BoxValue &shown : shownValues(tag)) {
        auto *control = window->findChild<QWidget *>(QString::fromLatin1(shown.box));
        values.append({ control ? textBoxOf(control) : nullptr, shown.value });
    }
    for (MaskedEdit *box : window->findChildren<MaskedEdit *>()) {
        QString full = box->inputFormat().pattern();
        values.append({ box, full.replace(QLatin1Char('#'), QLatin1Char('8')) });
    }
    return values;
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowShowsEveryControlWhole_data() { testing::addEveryWindow(); }
    void windowShowsEveryControlWhole();
};

void TestLayout::windowShowsEveryControlWhole()
{
    QFETCH(testing::Opener, open);
    testing::Scene scene;
    QWidget *window = open(scene);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QStringList covered = overlaps(window);
    QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QStringLiteral("\n"))));

    QStringList clipped;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->isVisible() && !captionFits(control))
            clipped << describe(control);
    }
    for (const auto &[box, value] : longestValues(window, QTest::currentDataTag())) {
        QVERIFY2(box, qPrintable(QStringLiteral("no box for ") + value));
        if (box->isVisible() && box->fontMetrics().horizontalAdvance(value) > textRoom(box))
            clipped << describe(box) + QStringLiteral(" for ") + value;
    }
    QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral("\n"))));

    const QSize outer = window->frameGeometry().size();
    QVERIFY2(outer.width() <= kSmallScreen.width() && outer.height() <= kSmallScreen.height(),
        qPrintable(QStringLiteral("%1x%2").arg(outer.width()).arg(outer.height())));
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
