#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <optional>

namespace tempolog {

// A client's hourly rate (Clients.HourlyRate), held in the currency's units
// and counted here in whole cents, so that amounts are exact.
inline constexpr qint64 kHighestRateCents = 999999999; // 9,999,999.99

// The rate a stored value gives, in cents (rounded to the cent): none for an
// empty value and for one that is no rate (no number, below zero, above the
// highest), which another program may have written.
std::optional<qint64> rateCents(const QVariant &stored);

// Cents as the locale writes money, always with two decimals: "$1,234.50",
// "1.234,50 €".
QString moneyText(qint64 cents, const QLocale &locale = QLocale());

// A rate typed in the locale's form, with or without its currency sign, or
// in the plain form (1234.50); no value when the text is no rate.
std::optional<qint64> typedRateCents(const QString &text, const QLocale &locale = QLocale());

} // namespace tempolog
