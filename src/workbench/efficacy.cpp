#include "efficacy.h"

#include "failure.h"

namespace bio::efficacy {

float loadingDensity(float alpha, float beta, float removal)
{
    const double base = checkedDiv(alpha, removal,
                                   "the desired removal is 0, so the loading density cannot be computed");
    const double exponent = checkedDiv(1.0, beta, "beta is 0, so the loading density cannot be computed");
    const double ld = checkedPow(base, exponent,
                                 "alpha / removal raised to 1 / beta has no real value");
    return checkedSingle(ld, "the loading density is too large");
}

float designArea(float contributingAcres, float loadingDensity)
{
    const double area = checkedDiv(static_cast<double>(contributingAcres) * 100.0, loadingDensity,
                                   "the loading density is 0, so the area cannot be computed");
    return checkedSingle(area, "the bioreactor area is too large");
}

std::vector<Point> curve(float alpha, float beta)
{
    std::vector<Point> points;
    points.reserve(76);
    points.push_back({1.0, alpha});
    for (int i = 6; i <= 80; ++i) {
        const double x = i / 5.0;
        const double denominator = checkedPow(x, beta, "the curve overflows");
        points.push_back({x, checkedDiv(alpha, denominator, "the curve overflows")});
    }
    return points;
}

} // namespace bio::efficacy
