/*
 * Evaluates the power curve both ways, removal from density and density from removal, and lists
 * the densities at which it is drawn.
 */
#include "efficacy.h"

#include "failure.h"

namespace bio::efficacy {

float loadingDensity(float alpha, float beta, float removal)
{
    const double base = checkedDiv(alpha, removal,
                                   "the desired removal is 0, so the loading density cannot be computed");
    const double exponent = checkedDiv(1.0, beta, "beta is 0, so the loading density cannot be computed");
    // Alpha 95.42, beta 0.435 and removal 50 give 1.9084 raised to 2.2989, about 4.42.
    const double ld = checkedPow(base, exponent,
                                 "alpha / removal raised to 1 / beta has no real value");
    return checkedSingle(ld, "the loading density is too large");
}

std::vector<double> curveDensities()
{
    std::vector<double> xs{1.0};
    // Dividing whole numbers avoids the rounding that repeated adding of 0.2 would pile up.
    for (int i = 6; i <= 80; ++i) xs.push_back(i / 5.0);
    return xs;
}

double curveRemoval(float alpha, float beta, double loadingDensity)
{
    const double denominator = checkedPow(loadingDensity, beta, "the curve overflows");
    return checkedDiv(alpha, denominator, "the curve overflows");
}

} // namespace bio::efficacy
