#include "data/ui/MaskedEdit.h"

#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace tempolog {

MaskedEdit::MaskedEdit(const QString &pattern, QWidget *parent)
    : QLineEdit(parent)
    , m_mask(pattern)
{
    setInputMask(m_mask.lineEditMask());
}

QVariant MaskedEdit::storedValue() const
{
    return m_mask.stored(displayText());
}

int MaskedEdit::widthForMask() const
{
    const QFontMetrics metrics = fontMetrics();
    int widestDigit = metrics.horizontalAdvance(QLatin1Char('_'));
    for (char digit = '0'; digit <= '9'; ++digit)
        widestDigit = std::max(widestDigit, metrics.horizontalAdvance(QLatin1Char(digit)));
    int text = 0;
    for (const QChar c : m_mask.pattern())
        text += c == QLatin1Char('#') ? widestDigit : metrics.horizontalAdvance(c);
    // As a line edit measures itself: its inner margin each side, the text
    // margins, the caret, then the frame the style draws around.
    constexpr int kInnerMargin = 2;
    const QMargins margins = textMargins() + contentsMargins();
    const int inner = text + 2 * kInnerMargin + margins.left() + margins.right() + 1;
    QStyleOptionFrame option;
    initStyleOption(&option);
    return style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, height()), this)
        .width();
}

void MaskedEdit::widenToMask()
{
    resize(std::max(width(), widthForMask()), height());
}

void MaskedEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // One step right, as the Right-arrow key would move it.
    if (m_stepsPastOpening && isBlank() && cursorPosition() == 0)
        cursorForward(false, 1);
}

} // namespace tempolog
