#pragma once

#include <QtGlobal>

namespace tempolog {

// An entry's hours rounded to the nearest quarter hour, counted in quarters:
// the integer part of the hours (taken downwards) plus the quarters of the
// fraction, where a remainder of an eighth of an hour or more rounds up.
// 0.12 gives 0 quarters, 0.13 gives 1, 2.37 gives 9, 2.38 gives 10.
// The stored hours are decimals held in binary (2.38 is kept as
// 2.37999...), so the rule works on the decimal value, not its residue.
qint64 roundedQuarters(double hours);

// The same in hours: 2.38 gives 2.5.
inline double quartersToHours(qint64 quarters)
{
    return double(quarters) / 4.0;
}

// The amount of rounded hours at an hourly rate, both counted in whole units
// (quarters, cents), so nothing is lost to binary fractions: a quarter of the
// rate per quarter hour, half a cent and more rounded up.
inline qint64 amountCents(qint64 quarters, qint64 rateCents)
{
    const qint64 quarterCents = quarters * rateCents;
    return quarterCents >= 0 ? (quarterCents + 2) / 4 : -((-quarterCents + 2) / 4);
}

} // namespace tempolog
