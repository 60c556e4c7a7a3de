#pragma once
// Hydraulic evaluation of a woodchip bed between two stop-log structures (Darcy flow), the
// volumetric design flow of the contributing area, and the dimension that keeps the surface
// area fixed when the other one is edited. Every step throws Failure where it cannot go on.
#include <string>

namespace bio {

// What the bed is made of, as the main window reads it: the dimensions and the woodchips in
// single precision, the stop-log heights in double precision.
struct Bed {
    float length = 0;       // ft
    float width = 0;        // ft
    float thickness = 0;    // in, woodchip layer
    float conductivity = 0; // ft/s
    float porosity = 0;     // fraction
    double up = 0;          // in, upstream stop-log height above the tile invert
    double down = 0;        // in, downstream stop-log height
};

// The kept values of one evaluation (single precision, as the evaluation holds them).
struct Evaluation {
    float gradient = 0;      // ft per ft
    float depth = 0;         // ft of water in the bed
    float capacity = 0;      // cfs
    float residenceTime = 0; // hours
};

// (up - down) / length / 12: head difference in feet per foot of bed.
float gradient(double up, double down, float length);
// Mean stop-log height, at most the woodchip thickness, in feet.
float waterDepth(double up, double down, float thickness);
// Darcy's law over the wetted cross-section width x depth.
float flowCapacity(float conductivity, float gradient, float width, float depth);
// Pore volume over flow, in hours.
float residenceTime(float length, float width, float depth, float porosity, float capacity);
// Gradient, depth, capacity and residence time, in that order.
Evaluation evaluate(const Bed& bed);
// Capacity over the volumetric design flow, in per cent.
double flowRatio(double capacity, double designFlow);

// Design drainage coefficient (in/day) over the contributing area (acres), in cfs.
double volumetricDesignFlow(double acres, double inchesPerDay);
// The same from single-precision inputs, kept in single precision.
float volumetricDesignFlowSingle(float acres, float inchesPerDay);

// a / b kept in single precision: fails with zeroReason when b is 0 and with rangeReason when
// the quotient is beyond the single-precision range.
float singleQuotient(double a, double b, const std::string& zeroReason, const std::string& rangeReason);
// The same in double precision.
double quotient(double a, double b, const std::string& zeroReason, const std::string& rangeReason);

// The dimension that keeps the surface area: area / width gives the length, and the other way.
double lengthFromArea(double area, double width);
double widthFromArea(double area, double length);

} // namespace bio
