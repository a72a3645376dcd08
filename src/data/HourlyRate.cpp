/*
 * Reads stored and typed rates into whole cents and writes cents as text. Both readers end in
 * centsOf, so one range rule holds for either source.
 */
#include "data/HourlyRate.h"

#include <cmath>

namespace tempolog {
namespace {

std::optional<qint64> centsOf(double units)
{
    // NaN passes both range comparisons, and its cast to an integer would be undefined.
    if (!std::isfinite(units) || units < 0)
        return std::nullopt;
    // Rounded before the limit is checked: 19.99 * 100 falls just under 1999 and must not be cut
    // to 1998.
    const double cents = std::round(units * 100);
    if (cents > double(kHighestRateCents))
        return std::nullopt;
    return qint64(cents);
}

// The number without the currency's signs and without blanks (the locale's
// group separator may be one, as in "1 234,50 €").
QString bareNumber(const QString &text, const QLocale &locale)
{
    QString number = text;
    for (const QString &sign : { locale.currencySymbol(QLocale::CurrencySymbol),
             locale.currencySymbol(QLocale::CurrencyIsoCode) })
        if (!sign.isEmpty())
            number.remove(sign);
    number.removeIf([](QChar c) { return c.isSpace(); });
    return number;
}

} // namespace

std::optional<qint64> rateCents(const QVariant &stored)
{
    // A null number may convert to 0, which would turn an empty field into a rate of zero.
    if (stored.isNull())
        return std::nullopt;
    bool ok = false;
    const double units = stored.toDouble(&ok);
    return ok ? centsOf(units) : std::nullopt;
}

QString moneyText(qint64 cents, const QLocale &locale)
{
    return locale.toCurrencyString(double(cents) / 100.0, QString(), 2);
}

std::optional<qint64> typedRateCents(const QString &text, const QLocale &locale)
{
    const QString number = bareNumber(text, locale);
    bool ok = false;
    // The locale's form goes first: where a dot groups digits, "1.234" is 1234, and "1234.50" is
    // left to the plain form.
    double units = locale.toDouble(number, &ok);
    if (!ok)
        units = QLocale::c().toDouble(number, &ok);
    return ok ? centsOf(units) : std::nullopt;
}

} // namespace tempolog
