#include "data/InputMask.h"

namespace tempolog {
namespace {

bool isBlank(QChar c)
{
    return c == InputMask::kBlank || c == QLatin1Char(' ');
}

// Characters with a meaning of their own in a Qt input mask.
bool isLineEditMaskCharacter(QChar c)
{
    static const QString kSpecial = QStringLiteral("AaNnXx90DdHhBb#><!{}[]\\;");
    return kSpecial.contains(c);
}

} // namespace

InputMask::InputMask(QString pattern)
    : m_pattern(std::move(pattern))
{
}

QString InputMask::lineEditMask() const
{
    QString mask;
    for (const QChar c : m_pattern) {
        if (c == QLatin1Char('#')) {
            // In a Qt mask "9" permits a digit without requiring one, so a partly filled box is
            // still acceptable.
            mask += QLatin1Char('9');
            continue;
        }
        if (isLineEditMaskCharacter(c))
            mask += QLatin1Char('\\');
        mask += c;
    }
    return mask + QLatin1Char(';') + kBlank;
}

// A shorter text can fit too: for "###-####", "555-1" does, but "5551" does not, as its "1" stands
// where the dash belongs.
bool InputMask::isPositional(const QString &text) const
{
    if (text.size() > m_pattern.size())
        return false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool fits = isDigitSlot(i) ? (c.isDigit() || isBlank(c)) : c == m_pattern.at(i);
        if (!fits)
            return false;
    }
    return true;
}

QString InputMask::slotsOf(const QString &text) const
{
    const int slotCount = int(m_pattern.count(QLatin1Char('#')));
    QString slots;
    if (isPositional(text)) {
        for (int i = 0; i < text.size(); ++i)
            if (isDigitSlot(i))
                slots += text.at(i).isDigit() ? text.at(i) : kBlank;
    } else {
        // Text of another shape gives its digits from left to right; those beyond the last place
        // are dropped.
        for (const QChar c : text)
            if (c.isDigit() && slots.size() < slotCount)
                slots += c;
    }
    // Padding to the full count keeps the callers' slots.at(next++) within range.
    return slots.leftJustified(slotCount, kBlank);
}

QString InputMask::shown(const QVariant &stored) const
{
    const QString slots = slotsOf(stored.isNull() ? QString() : stored.toString());
    QString text = m_pattern;
    int next = 0;
    for (int i = 0; i < text.size(); ++i)
        if (isDigitSlot(i))
            text[i] = slots.at(next++);
    return text;
}

// The value ends at its last digit: for "###-####", the digits 5551 are stored as "555-1" and 555
// as "555". A gap before that becomes a space, so later digits keep their places when read back.
QVariant InputMask::stored(const QString &shownText) const
{
    const QString slots = slotsOf(shownText);
    QString value;
    int lastDigitEnd = 0;
    int next = 0;
    for (int i = 0; i < m_pattern.size(); ++i) {
        if (!isDigitSlot(i)) {
            value += m_pattern.at(i);
            continue;
        }
        const QChar c = slots.at(next++);
        value += c.isDigit() ? c : QLatin1Char(' ');
        if (c.isDigit())
            lastDigitEnd = int(value.size());
    }
    if (lastDigitEnd == 0)
        return {};
    return value.left(lastDigitEnd);
}

} // namespace tempolog
