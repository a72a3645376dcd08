#include "data/FindPattern.h"

namespace tempolog {
namespace {

QString toRegularExpression(const QString &text)
{
    QString pattern;
    for (const QChar c : text) {
        if (c == QLatin1Char('*'))
            pattern += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else if (c == QLatin1Char('#'))
            pattern += QStringLiteral("[0-9]");
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    return pattern;
}

} // namespace

FindPattern::FindPattern(const QString &text)
    : m_expression(toRegularExpression(text), QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption |
                                                  QRegularExpression::UseUnicodePropertiesOption)
{
}

bool FindPattern::matches(const QString &value) const
{
    return m_expression.match(value).hasMatch();
}

} // namespace tempolog
