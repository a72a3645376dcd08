/*
 * Translates the search text into a regular expression once, at construction, so that matching a
 * row only runs it.
 */
#include "data/FindPattern.h"

namespace tempolog {
namespace {

QString toRegularExpression(const QString &text)
{
    QString pattern;
    QString literal; // escaped as a whole, so a character outside the basic plane stays one
    // Plain characters gather here until a wildcard or the end: "1.5#" becomes 1\.5[0-9].
    auto flush = [&] {
        pattern += QRegularExpression::escape(literal);
        literal.clear();
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#')) {
            flush();
            pattern += c == QLatin1Char('*') ? QStringLiteral(".*")
                : c == QLatin1Char('?')      ? QStringLiteral(".") // one whole character
                                             : QStringLiteral("[0-9]");
        } else {
            literal += c;
        }
    }
    // Writes out what follows the last wildcard; without it "ab*cd" would lose its cd.
    flush();
    return pattern;
}

} // namespace

// "*" and "?" also cross line breaks. An empty text gives an empty pattern, which matches every
// value.
FindPattern::FindPattern(const QString &text)
    : m_expression(toRegularExpression(text),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption
            | QRegularExpression::UseUnicodePropertiesOption)
{
}

bool FindPattern::matches(const QString &value) const
{
    return m_expression.match(value).hasMatch();
}

} // namespace tempolog
