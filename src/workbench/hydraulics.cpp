#include "hydraulics.h"

#include "failure.h"

namespace bio {

namespace {
constexpr double kSquareFeetPerAcre = 43560;
constexpr double kInchesPerFoot = 12;
constexpr double kSecondsPerDay = 24.0 * 60 * 60;
constexpr double kSecondsPerHour = 60.0 * 60;
} // namespace

float gradient(double up, double down, float length)
{
    double g = checkedDiv(up - down, length, "the length is 0, so the gradient cannot be computed");
    return checkedSingle(g / kInchesPerFoot, "the gradient is too large to hold");
}

float waterDepth(double up, double down, float thickness)
{
    // The water cannot stand higher than the woodchip layer.
    double mean = (up + down) / 2;
    if (mean > thickness) mean = thickness;
    return checkedSingle(mean / kInchesPerFoot, "the water depth is too large to hold");
}

float flowCapacity(float conductivity, float gradient, float width, float depth)
{
    double q = static_cast<double>(conductivity) * gradient * width * depth;
    return checkedSingle(q, "the flow capacity is too large to hold");
}

float residenceTime(float length, float width, float depth, float porosity, float capacity)
{
    double poreVolume = checkedFinite(static_cast<double>(length) * width * depth * porosity,
                                      "the pore volume is too large to hold");
    double seconds = checkedDiv(poreVolume, capacity,
                                "the flow capacity is 0, so the residence time cannot be computed");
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
    return checkedDiv(capacity, designFlow,
                      "the volumetric design flow is 0, so the ratio of capacity to design flow "
                      "cannot be computed") * 100;
}

double volumetricDesignFlow(double acres, double inchesPerDay)
{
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
    return checkedDiv(area, width, "the width is 0, so the length cannot be computed from the area");
}

double widthFromArea(double area, double length)
{
    return checkedDiv(area, length, "the length is 0, so the width cannot be computed from the area");
}

} // namespace bio
