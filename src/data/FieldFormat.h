#pragma once

#include "common/Formats.h"
#include "data/InputMask.h"

#include <QDate>
#include <QVariant>
#include <optional>

namespace tempolog {

// How a bound box shows one field of a row and how what it shows goes back
// into the row. Text boxes show text; dates show in the shown form with a four-digit year,
// are typed in any form the shared date reader takes, and are stored as dates; numbers are stored
// as numbers; money (a client's hourly rate) shows in the locale's currency form and is stored as
// a number kept to the cent; flags are check boxes; masked fields keep their mask; plain values (a
// list's bound column) pass through unchanged.
class FieldFormat {
public:
    enum class Kind { Text, Date, Number, Money, Flag, Masked, Value };

    FieldFormat() = default; // text
    static FieldFormat text() { return FieldFormat(Kind::Text); }
    // `years` gives a date typed with a two-digit year (or none) its century.
    static FieldFormat date(formats::TwoDigitYear years = formats::TwoDigitYear::Nearest);
    static FieldFormat number() { return FieldFormat(Kind::Number); }
    static FieldFormat money() { return FieldFormat(Kind::Money); }
    static FieldFormat flag() { return FieldFormat(Kind::Flag); }
    static FieldFormat value() { return FieldFormat(Kind::Value); }
    static FieldFormat masked(const QString &pattern);

    Kind kind() const { return m_kind; }

    // What the box shows for a stored value (text, or a flag for check boxes).
    QVariant shown(const QVariant &stored) const;
    // What the row stores for what the box shows; an emptied box stores
    // nothing. Throws AppError (InvalidValue) when the text is no date or
    // number; `today` completes dates typed without a year.
    QVariant stored(const QVariant &shown, const QDate &today) const;

private:
    explicit FieldFormat(Kind kind)
        : m_kind(kind)
    {
    }
    QString shownText(const QVariant &stored) const;

    Kind m_kind = Kind::Text;
    formats::TwoDigitYear m_years = formats::TwoDigitYear::Nearest;
    std::optional<InputMask> m_mask;
};

} // namespace tempolog
