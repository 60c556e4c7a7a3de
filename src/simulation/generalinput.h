#pragma once
// The general input file of a model run (".gen", 92 lines): job title, output folder, climate
// lines, the drainage system design, soil lines, crop dates, the model's fixed settings and the
// freezing characteristic curve; and the drainage design it carries, Hooghoudt's equivalent
// depth (by Moody's approximation) and Kirkham's G factor.
#include <array>
#include <string>
#include <vector>

namespace bio::sim {

// The drainage system design of a drain at DrainDepth (cm) below the surface, DrainSpace (cm)
// apart, with the impermeable layer at ImpLayerDepth (cm) and the drain radius R (cm): the
// distance d from drain to layer, the equivalent depth, G cut to two decimals, and the eight
// texts of the design line.
struct DrainageDesign {
    double ActualDepth = 0, effectiveDepth = 0, kirkhamG = 0;
    std::string strDrainDepth, strEffectiveDepth, strDrainSpacing, strSm, strDC, strSl, strKirkhamG, strW;
    // The eight texts right-aligned in fields of ten columns.
    std::string line() const;
};
// Throws Failure when the drain lies at or below the impermeable layer or no layer depth is
// known (a logarithm of a non-positive value, a division by zero).
DrainageDesign ComputeDrainageDesign(double DrainDepth, double DrainSpace, double ImpLayerDepth, double R);

// Two decimals with a zero before the point (1 gives 1.00).
std::string twoDecimals(double v);

// The window values the file carries as they stand.
struct GeneralInputs {
    std::string selectedCounty, selectedSoil, selectedCrop; // the county as the climate index file's path
    std::string genFile;
    std::string weather1, weather2, weather3, pet;
    std::string soils1, soils2;
    std::array<std::string, 11> freezing; // strT1 to strT11
    int cropFlag = 0;
    bool waterTableManagement = false;
};
// The 92 lines, without line ends.
std::vector<std::string> generalInputLines(const GeneralInputs& in, const DrainageDesign& design);

} // namespace bio::sim
