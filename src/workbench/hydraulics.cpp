/*
 * Evaluates the flow through a bed and the design flow, with functions that keep no state.
 * evaluate chains them: gradient and depth feed the capacity, then depth and capacity feed the
 * residence time, each already rounded to single precision. Divisions by an input go through
 * quotient, which rejects a zero divisor, and each failure carries a text naming the quantity.
 */
#include "hydraulics.h"

#include "failure.h"

namespace bio {

namespace {
constexpr double kSquareFeetPerAcre = 43560;
constexpr double kInchesPerFoot = 12;
constexpr double kSecondsPerDay = 24.0 * 60 * 60;
constexpr double kSecondsPerHour = 60.0 * 60;
} // namespace

// The divisor is tested first, so 0 / 0 reports zeroReason too and never reaches the range check
// as a NaN.
double quotient(double a, double b, const std::string& zeroReason, const std::string& rangeReason)
{
    if (b == 0) throw Failure(zeroReason);
    return checkedFinite(a / b, rangeReason);
}

float singleQuotient(double a, double b, const std::string& zeroReason, const std::string& rangeReason)
{
    return checkedSingle(quotient(a, b, zeroReason, rangeReason), rangeReason);
}

// The sign is kept: a downstream level above the upstream one gives a negative gradient. With up
// 36, down 12 and length 100, 24 / 100 / 12 is 0.02.
float gradient(double up, double down, float length)
{
    // The head difference in inches, per foot of length, in feet.
    const double perLength = quotient(up - down, length, "the length is 0, so the gradient cannot be computed",
                                      "the gradient is too large to hold");
    return checkedSingle(perLength / kInchesPerFoot, "the gradient is too large to hold");
}

float waterDepth(double up, double down, float thickness)
{
    // The water cannot stand higher than the woodchip layer.
    double mean = (up + down) / 2;
    // Heights of 48 and 24 average 36 in; a 30 in layer cuts that to 30, so the depth is 2.5 ft.
    if (mean > thickness) mean = thickness;
    return checkedSingle(mean / kInchesPerFoot, "the water depth is too large to hold");
}

float flowCapacity(float conductivity, float gradient, float width, float depth)
{
    // The cast makes the whole product double, so only the final result is rounded to single.
    double q = static_cast<double>(conductivity) * gradient * width * depth;
    return checkedSingle(q, "the flow capacity is too large to hold");
}

float residenceTime(float length, float width, float depth, float porosity, float capacity)
{
    double poreVolume = checkedFinite(static_cast<double>(length) * width * depth * porosity,
                                      "the pore volume is too large to hold");
    // Equal stop-log heights end here: gradient 0 makes the capacity 0, and evaluate throws
    // without returning its earlier values.
    const double seconds = quotient(poreVolume, capacity,
                                    "the flow capacity is 0, so the residence time cannot be computed",
                                    "the residence time is too large to hold");
    return checkedSingle(seconds / kSecondsPerHour, "the residence time is too large to hold");
}

Evaluation evaluate(const Bed& bed)
{
    Evaluation e;
    e.gradient = gradient(bed.up, bed.down, bed.length);
    e.depth = waterDepth(bed.up, bed.down, bed.thickness);
    e.capacity = flowCapacity(bed.conductivity, e.gradient, bed.width, e.depth);
    e.residenceTime = residenceTime(bed.length, bed.width, e.depth, bed.porosity, e.capacity);
    return e;
}

double flowRatio(double capacity, double designFlow)
{
    return 100 * quotient(capacity, designFlow,
                    "the volumetric design flow is 0, so the ratio of capacity to design flow "
                    "cannot be computed",
                    "the ratio of capacity to design flow is too large to hold");
}

double volumetricDesignFlow(double acres, double inchesPerDay)
{
    // For 10 acres at 0.5 in/day, 435600 x 0.5 / 12 / 86400 is about 0.21 cfs.
    return checkedFinite(acres * kSquareFeetPerAcre * inchesPerDay / kInchesPerFoot / kSecondsPerDay,
                         "the volumetric design flow is too large to hold");
}

float volumetricDesignFlowSingle(float acres, float inchesPerDay)
{
    return checkedSingle(volumetricDesignFlow(acres, inchesPerDay),
                         "the volumetric design flow is too large to hold");
}

double lengthFromArea(double area, double width)
{
    return quotient(area, width, "the width is 0, so the length cannot be computed from the area",
                    "the length is too large to hold");
}

double widthFromArea(double area, double length)
{
    return quotient(area, length, "the length is 0, so the width cannot be computed from the area",
                    "the width is too large to hold");
}

} // namespace bio
