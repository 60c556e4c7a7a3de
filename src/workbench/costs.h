#pragma once
// Cost analysis of the main window: woodchips bought in whole truckloads, structures and
// installation, and the cost of one pound of nitrate-N removed over the bioreactor's life.
// Each step is its own function, so the window writes each result before the next step can fail.

namespace bio::costs {

// Woodchip volume in truckloads, held in single precision:
// area (sq ft) x thickness (in) / 12 / 27 cubic feet per cubic yard / capacity (cu yd).
float truckLoads(double area, double thicknessInches, double truckCapacity);

// The truckloads rounded to the nearest whole number, a tie to the even one (2.5 -> 2, 3.5 -> 4);
// fails beyond the 16-bit range.
short wholeTruckLoads(float truckLoads);

// A removal in per cent as the single-precision fraction the cost analysis uses.
float removalFraction(double removalPercent);

// Pounds of nitrate-N removed per year from the contributing area (acres), the annual drain flow
// (inches), the nitrate concentration (mg/L) and the removal fraction; each step in single
// precision: cubic feet, litres, milligrams, pounds.
float annualNitratePounds(double contributingArea, double annualFlowInches, double nitrateMgPerL,
                          float removalFraction);

// Nitrate removed per acre and year.
double nitratePerAcre(float pounds, double contributingArea);

// Cost of one pound removed in whole cents: total / pounds / life rounded to four decimals, then
// to whole cents, both ties to even; fails when it does not fit 16 bits (327.67 $/lb at most).
short costPerPoundCents(double totalCost, float pounds, double lifeYears);

// The area whose woodchip volume fills the given whole truckloads exactly.
double transportArea(short wholeTruckLoads, double truckCapacity, double thicknessInches);

} // namespace bio::costs
