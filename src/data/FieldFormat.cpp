/*
 * Converts a field between its stored value and what a box shows, by the format's kind. shown()
 * and shownText() go outward and are lenient: a value that does not fit its kind appears as it was
 * written. stored() goes inward and is strict: typed text that cannot be read as a date, number or
 * rate throws InvalidValue.
 */
#include "data/FieldFormat.h"

#include "common/Errors.h"
#include "common/Formats.h"
#include "data/HourlyRate.h"
#include "data/StoredForms.h"

#include <QLocale>

namespace tempolog {
namespace {

QVariant storedDate(const QString &text, const QDate &today, formats::TwoDigitYear years)
{
    const std::optional<QDate> date = formats::parseDate(text, today, years);
    if (!date)
        throw AppError(ErrorCode::InvalidValue, QStringLiteral("'%1' is not a date.").arg(text));
    return stored::fromDate(date);
}

QVariant storedNumber(const QString &text)
{
    // The C locale is tried first, so "1.5" means the same under every user locale; only text it
    // refuses is read by the user's own rules.
    bool ok = false;
    double number = QLocale::c().toDouble(text, &ok);
    if (!ok)
        number = QLocale().toDouble(text, &ok);
    if (!ok)
        throw AppError(ErrorCode::InvalidValue, QStringLiteral("'%1' is not a number.").arg(text));
    return number;
}

// Kept to the cent, so what the box shows again is what amounts are worked out with.
QVariant storedMoney(const QString &text)
{
    const std::optional<qint64> cents = typedRateCents(text);
    if (!cents)
        throw AppError(
            ErrorCode::InvalidValue, QStringLiteral("'%1' is no hourly rate.").arg(text));
    return double(*cents) / 100.0;
}

} // namespace

FieldFormat FieldFormat::date(formats::TwoDigitYear years)
{
    FieldFormat format(Kind::Date);
    format.m_years = years;
    return format;
}

FieldFormat FieldFormat::masked(const QString &pattern)
{
    // Only this factory fills m_mask, and the other methods dereference it for Kind::Masked
    // without a check.
    FieldFormat format(Kind::Masked);
    format.m_mask.emplace(pattern);
    return format;
}

QString FieldFormat::shownText(const QVariant &stored) const
{
    // Comes before the null test, so the mask itself decides how an empty value looks.
    if (m_kind == Kind::Masked)
        return m_mask->shown(stored);
    if (stored.isNull())
        return {};
    if (m_kind == Kind::Date) {
        // A value that is no date of ours shows as it was written.
        const std::optional<QDate> date = stored::toDate(stored);
        return date ? formats::shownDate(*date, formats::DateForm::FullYear) : stored.toString();
    }
    if (m_kind == Kind::Number) {
        bool ok = false;
        const double number = stored.toDouble(&ok);
        // Fifteen significant digits hide binary rounding: 0.30000000000000004 shows as 0.3.
        return ok ? QString::number(number, 'g', 15) : stored.toString();
    }
    if (m_kind == Kind::Money) {
        const std::optional<qint64> cents = rateCents(stored);
        return cents ? moneyText(*cents) : stored.toString();
    }
    return stored.toString();
}

QVariant FieldFormat::shown(const QVariant &stored) const
{
    switch (m_kind) {
    case Kind::Flag:
        // NULL counts as false and any nonzero number as true, so a stored -1 is shown as true and
        // goes back as 1.
        return stored.toInt() != 0;
    case Kind::Value:
        return stored;
    default:
        return shownText(stored);
    }
}

QVariant FieldFormat::stored(const QVariant &shown, const QDate &today) const
{
    if (m_kind == Kind::Flag)
        return shown.toBool() ? 1 : 0;
    if (m_kind == Kind::Value)
        return shown;
    if (m_kind == Kind::Masked)
        return m_mask->stored(shown.toString());
    const QString text = shown.toString();
    // A blank box becomes a null value, not an error; masked text has already gone to its mask,
    // blanks included.
    if (text.trimmed().isEmpty())
        return {};
    switch (m_kind) {
    case Kind::Date:
        return storedDate(text.trimmed(), today, m_years);
    case Kind::Number:
        return storedNumber(text.trimmed());
    case Kind::Money:
        return storedMoney(text.trimmed());
    default:
        // Plain text keeps its outer blanks, unlike the trimmed kinds above.
        return text;
    }
}

} // namespace tempolog
