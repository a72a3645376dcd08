#include "reports/QuarterHours.h"

#include <cmath>

namespace tempolog {
namespace {

// Ten-thousandths: every value written with up to four decimals is exact,
// and the binary residue of a stored decimal is gone.
constexpr qint64 kScale = 10000;

qint64 floorDivide(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

} // namespace

qint64 roundedQuarters(double hours)
{
    const qint64 scaled = std::llround(hours * double(kScale));
    const qint64 whole = floorDivide(scaled, kScale);
    const qint64 q = 4 * (scaled - whole * kScale); // 4 × fraction, scaled
    const qint64 quarters = q / kScale + (q % kScale >= kScale / 2 ? 1 : 0);
    return 4 * whole + quarters;
}

} // namespace tempolog
