/*
 * Computes a tile layout's contributing area in square feet, and from that in acres. Range checks
 * come first, then double-precision products are narrowed to single at two stores, so merging
 * those steps could change the last digits.
 */
#include "tilearea.h"

#include "failure.h"
#include "numtext.h"

#include <cmath>

namespace bio::tilearea {

namespace {
constexpr double kSquareFeetPerAcre = 43560;
const std::string kTooLarge = "the contributing area is too large";
} // namespace

float areaSquareFeet(const Layout& layout)
{
    const float length = checkedSingle(layout.length, kTooLarge);
    const float spacing = checkedSingle(layout.spacing, kTooLarge);
    const float intersections = checkedSingle(layout.intersections, kTooLarge);
    const short ends = checkedInt16(layout.ends, "the number of tile ends is too large");

    // The sine is taken whatever the crossing, as the angle field is always read.
    const double quarter = std::atan(1.0);
    float sine = toSingle(std::sin(layout.angleDegrees * quarter / 45.0));
    if (layout.crossing == Crossing::UnknownAngles) sine = toSingle(1.0 / std::sqrt(2.0));
    // Perpendicular lines divide by 1, so an entered angle of 0 fails only for a known angle.
    const double divisor = layout.crossing == Crossing::Perpendicular ? 1.0 : sine;

    const double strips = static_cast<double>(length) * spacing;
    const double overlap = checkedDiv(static_cast<double>(intersections) * spacing * spacing / 2.0, divisor,
                                      "the sine of the intersection angle is 0");
    float area = checkedSingle(strips - overlap, kTooLarge);
    // With quarter being pi / 4, two ends at spacing 40 add 2 x 1600 x 0.7854 / 2, about 1256.6.
    area = checkedSingle(ends * static_cast<double>(spacing) * spacing * quarter / 2.0 + area, kTooLarge);
    return area;
}

double areaAcres(const Layout& layout) { return areaSquareFeet(layout) / kSquareFeetPerAcre; }

} // namespace bio::tilearea
