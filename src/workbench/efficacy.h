#pragma once
// The performance curve Lr = alpha / Ld^beta with the coefficients the efficacy-curve calculator
// lets the user edit: the loading density for a desired removal, and the curve on its chart.
// The bed area for that density is areaForLoadingDensity (sizing.h), as the main window sizes it.
#include <vector>

namespace bio::efficacy {

// The chart's scale: loading density 0 to 16 acres per 100 sq ft, removal 0 to 100 %.
inline constexpr double kChartMaxDensity = 16;
inline constexpr double kChartMaxRemoval = 100;

// Loading density Ld (acres per 100 sq ft) at which the curve gives the removal (%):
// (alpha / removal)^(1 / beta), worked in double precision and stored in single precision.
// Throws Failure for a removal or beta of 0, a negative base with a fractional exponent, or a
// result beyond the single-precision range.
float loadingDensity(float alpha, float beta, float removal);

// The loading densities at which the chart's curve is drawn: 1, then i / 5 for i = 6 to 80
// (75 segments from 1.2 to 16).
std::vector<double> curveDensities();

// The curve's removal (%) at a loading density: alpha / x^beta. Throws Failure where it
// overflows.
double curveRemoval(float alpha, float beta, double loadingDensity);

} // namespace bio::efficacy
