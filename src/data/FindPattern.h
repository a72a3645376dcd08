#pragma once

#include <QRegularExpression>
#include <QString>

namespace tempolog {

// The Find boxes' search text: "*" any run of characters, "?" any one
// character, "#" any one digit; every other character stands for itself.
// Matching is "contains anywhere", ignoring case for every letter (müller
// finds Müller). The text never becomes SQL: rows are matched here.
class FindPattern {
public:
    explicit FindPattern(const QString &text);
    bool matches(const QString &value) const;

private:
    QRegularExpression m_expression;
};

} // namespace tempolog
