#pragma once
// The contributing area of a tile system from its layout: a strip as wide as the drain spacing
// along every line, a half-disc at each tile end, less the overlap where two lines cross.

namespace bio::tilearea {

// How the lines meet: the option chosen on the calculator.
enum class Crossing {
    UnknownAngles, // the overlap is taken at 45 degrees (sine 1 / sqrt 2)
    KnownAngle,    // at the angle entered
    Perpendicular, // at right angles
};

// The numbers as read from the fields; the calculation applies their precisions.
struct Layout {
    double length = 0;        // cumulative tile length L, ft (single precision)
    double spacing = 0;       // drain spacing S, ft (single precision)
    double ends = 0;          // tile ends, outlet excluded (rounded to 16 bits, halves to even)
    double intersections = 0; // I (single precision)
    double angleDegrees = 0;  // intersection angle; its sine is taken whatever the crossing
    Crossing crossing = Crossing::Perpendicular;
};

// Square feet, single precision: L x S - I x S^2 / 2 / s + ends x pi x S^2 / 8, where s is the
// sine of the crossing angle (1 for perpendicular lines). Throws Failure where the sine is 0 with
// a known angle, the number of ends exceeds 16 bits, or a value leaves the single range.
float areaSquareFeet(const Layout& layout);

// The same area in acres.
double areaAcres(const Layout& layout);

} // namespace bio::tilearea
