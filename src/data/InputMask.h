#pragma once

#include <QString>
#include <QVariant>

namespace tempolog {

// A masked box's pattern: "#" is one digit, every other character is a fixed
// literal ("(###) ###-####"). Values are stored with their literals and
// without the blanks left at the end ("(555) 123-4567", a five-digit zip as
// "12345"); a box without a digit stores nothing. Older values written with
// the literals or as digits alone both show again in the mask.
class InputMask {
public:
    static constexpr QChar kBlank = QLatin1Char('_');

    explicit InputMask(QString pattern);

    const QString &pattern() const { return m_pattern; }
    // The same pattern as an input mask of a Qt line edit, blanks shown as "_".
    QString lineEditMask() const;
    // The text a box shows for a stored value: every position filled, blanks as "_".
    QString shown(const QVariant &stored) const;
    // The value stored for a box's text: null when no digit was typed.
    QVariant stored(const QString &shownText) const;

private:
    bool isDigitSlot(int index) const { return m_pattern.at(index) == QLatin1Char('#'); }
    // Whether the text holds its digits at the mask's own positions.
    bool isPositional(const QString &text) const;
    // The digit (or blank) of every "#" of the mask, in order.
    QString slotsOf(const QString &text) const;

    QString m_pattern;
};

} // namespace tempolog
