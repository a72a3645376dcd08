#include "data/ui/MaskedEdit.h"

namespace tempolog {

MaskedEdit::MaskedEdit(const QString &pattern, QWidget *parent)
    : QLineEdit(parent), m_mask(pattern)
{
    setInputMask(m_mask.lineEditMask());
}

void MaskedEdit::showValue(const QVariant &stored)
{
    setText(m_mask.shown(stored));
}

QVariant MaskedEdit::storedValue() const
{
    return m_mask.stored(displayText());
}

void MaskedEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // One step right, as the Right-arrow key would move it.
    if (m_stepsPastOpening && isBlank() && cursorPosition() == 0)
        cursorForward(false, 1);
}

} // namespace tempolog
