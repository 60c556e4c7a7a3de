#pragma once
// Sizing by the performance curve: removal (%) = alpha / Ld^beta, Ld being the loading density in
// acres of contributing area per 100 square feet of bioreactor. The main window always uses the
// coefficients below. Every step throws Failure where it cannot go on.

namespace bio {

constexpr double kCurveAlpha = 95.42;
constexpr double kCurveBeta = 0.435;

// Acres per 100 square feet of surface, in single precision.
float loadingDensity(double acres, double surfaceArea);
// The curve's value at a loading density.
double curveRemoval(double loadingDensity);
// The anticipated removal in whole per cent: the curve value plus one half, rounded to the
// nearest (ties to even), so any fraction goes up to the next whole number. Fits 16 bits.
short anticipatedRemoval(double curveValue);

// The loading density that gives a removal (the curve inverted), in single precision.
float loadingDensityForRemoval(float removal);
// The surface area for the contributing area at that loading density, in single precision.
float areaForLoadingDensity(float acres, float loadingDensity);

} // namespace bio
