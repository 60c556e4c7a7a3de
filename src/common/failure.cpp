/*
 * Wraps arithmetic and narrowing conversions so that an unusable operand or result throws a
 * Failure with the caller's reason instead of spreading through later calculations. Division and
 * powers check their operands first and then pass the result through checkedFinite().
 */
#include "failure.h"

#include "numtext.h"

#include <cfloat>
#include <cmath>

namespace bio {

double checkedFinite(double x, const std::string& reason)
{
    if (!std::isfinite(x)) throw Failure(reason);
    return x;
}

double checkedDiv(double numerator, double denominator, const std::string& reason)
{
    if (denominator == 0 || std::isnan(denominator)) throw Failure(reason);
    // Catches overflow too, as in 1e300 / 1e-300, and a numerator that was not finite.
    return checkedFinite(numerator / denominator, reason);
}

double checkedPow(double base, double exponent, const std::string& reason)
{
    // A negative base with a fractional exponent, or 0 to a negative power, has no real value.
    if (base < 0 && exponent != std::floor(exponent)) throw Failure(reason);
    if (base == 0 && exponent < 0) throw Failure(reason);
    return checkedFinite(std::pow(base, exponent), reason);
}

double checkedSqrt(double x, const std::string& reason)
{
    // Written as a negation so that NaN, for which every comparison is false, is refused as well.
    if (!(x >= 0)) throw Failure(reason);
    return std::sqrt(x);
}

double checkedLog(double x, const std::string& reason)
{
    if (!(x > 0)) throw Failure(reason);
    return std::log(x);
}

short checkedInt16(double x, const std::string& reason)
{
    double r = roundHalfEven(x);
    // The range is tested on the rounded value, before a cast that would be undefined outside it.
    if (!(r >= -32768.0 && r <= 32767.0)) throw Failure(reason);
    return static_cast<short>(r);
}

int checkedInt32(double x, const std::string& reason)
{
    double r = roundHalfEven(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw Failure(reason);
    return static_cast<int>(r);
}

float checkedSingle(double x, const std::string& reason)
{
    if (!std::isfinite(x) || std::fabs(x) > static_cast<double>(FLT_MAX)) throw Failure(reason);
    return static_cast<float>(x);
}

} // namespace bio
