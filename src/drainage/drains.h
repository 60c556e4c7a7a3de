#pragma once
// The drains' flow rate when water stands on a saturated profile: Kirkham's image-series solution
// for parallel drains above an impermeable layer under a ponded surface. The model takes the
// coefficient from the geometry itself rather than from the general input file, whose G puts the
// drain's height above the layer into the image terms; the ponded solution needs the drain's
// depth below the surface there (the image of a drain in the ponded surface lies twice that
// depth above it). Why: docs/drainage-files.md.

namespace drainage {

// Kirkham's G of Q = 4 pi K dH / G (Q per unit length of drain, dH the head from the ponded
// surface to the drain) for drains of radius r at depth b below the surface, spacing L, over an
// impermeable layer at depth h below the surface (all in cm; 0 < r < b < h, L > 0).
double kirkhamCoefficient(double drainDepthCm, double spacingCm, double barrierDepthCm, double radiusCm);

} // namespace drainage
