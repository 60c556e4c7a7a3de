/*
 * Applies the performance curve both ways: loadingDensity, curveRemoval and anticipatedRemoval
 * lead from an area to a removal, loadingDensityForRemoval and areaForLoadingDensity from a
 * removal back to an area.
 */
#include "sizing.h"

#include "failure.h"
#include "hydraulics.h"

namespace bio {

float loadingDensity(double acres, double surfaceArea)
{
    return singleQuotient(acres * 100, surfaceArea,
                          "the surface area is 0, so the loading density cannot be computed",
                          "the loading density is too large to hold");
}

double curveRemoval(double loadingDensity)
{
    return kCurveAlpha * checkedPow(loadingDensity, -kCurveBeta,
                                    "the loading density is 0 or negative, so the performance curve "
                                    "has no value");
}

short anticipatedRemoval(double curveValue)
{
    // A curve value of 50.2 becomes 50.7 and so 51, where plain rounding would give 50.
    return checkedInt16(curveValue + 0.5, "the anticipated removal is too large to hold");
}

float loadingDensityForRemoval(float removal)
{
    double ratio = quotient(kCurveAlpha, removal, "the removal is 0, so no area can be sized for it",
                            "the removal is too small to size an area for");
    // Must come before the power, as a negative base has no real value at a fractional exponent.
    if (ratio < 0) throw Failure("the removal is negative, so no area can be sized for it");
    double x = checkedPow(ratio, 1 / kCurveBeta, "the loading density is too large to hold");
    return checkedSingle(x, "the loading density is too large to hold");
}

float areaForLoadingDensity(float acres, float loadingDensity)
{
    // The cast keeps the product in double: 5 acres at 0.25 give 500 / 0.25 = 2000 square feet.
    return singleQuotient(static_cast<double>(acres) * 100, loadingDensity,
                          "the loading density is 0, so no area can be sized for it",
                          "the surface area is too large to hold");
}

} // namespace bio
