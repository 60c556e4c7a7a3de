/*
 * Computes the cost analysis as separate functions that share no state; the caller passes earlier
 * results on as arguments. One chain turns bed volume into truckloads, whole truckloads and the
 * area that fills them; the other turns drain flow and nitrate concentration into pounds removed
 * and cost per pound. A division by an input goes through checkedDiv, whose message names the zero
 * value.
 */
#include "costs.h"

#include "failure.h"
#include "numtext.h"

namespace bio::costs {

namespace {
constexpr double kCubicFeetPerCubicYard = 27;
constexpr double kSquareFeetPerAcre = 43560;
constexpr double kLitresPerCubicFoot = 28.3168466;
constexpr double kMilligramsPerPound = 453592.37;
} // namespace

float truckLoads(double area, double thicknessInches, double truckCapacity)
{
    // 453 sq ft at 48 in is 1812 cubic feet or 67.1 cubic yards, which is 1.68 loads of 40.
    double loads = checkedDiv(area * thicknessInches / 12 / kCubicFeetPerCubicYard, truckCapacity,
                              "the truck capacity is 0, so the truckloads cannot be computed");
    return checkedSingle(loads, "the woodchip volume is too large to count in truckloads");
}

short wholeTruckLoads(float truckLoads)
{
    return checkedInt16(truckLoads, "the number of truckloads is too large");
}

float removalFraction(double removalPercent) { return toSingle(removalPercent / 100); }

float annualNitratePounds(double contributingArea, double annualFlowInches, double nitrateMgPerL,
                          float removalFraction)
{
    const std::string tooLarge = "the nitrate removed is too large to compute";
    // Storing each step as a float rounds it, so joining the steps could change the last digits.
    // 20 acres, 20 in, 12 mg/L and a fraction of 0.5 give 1452000 cubic feet and about 543.9
    // pounds.
    float volume = checkedSingle(contributingArea * kSquareFeetPerAcre * annualFlowInches / 12, tooLarge);
    float litres = checkedSingle(volume * kLitresPerCubicFoot, tooLarge);
    float milligrams = checkedSingle(litres * nitrateMgPerL * removalFraction, tooLarge);
    return checkedSingle(milligrams / kMilligramsPerPound, tooLarge);
}

double nitratePerAcre(float pounds, double contributingArea)
{
    return checkedDiv(pounds, contributingArea,
                      "the contributing area is 0, so the nitrate removal per acre cannot be computed");
}

short costPerPoundCents(double totalCost, float pounds, double lifeYears)
{
    double perPound = checkedDiv(totalCost, pounds,
                                 "no nitrate is removed (drain flow, concentration or removal is 0), "
                                 "so the cost per pound cannot be computed");
    perPound = checkedDiv(perPound, lifeYears,
                          "the expected life is 0, so the cost per pound cannot be computed");
    // Rounded to four decimals first; counting in ten-thousandths keeps the tie of the second
    // rounding exact (1.2250 is 12250 / 100 = 122.5, which goes to 122).
    double tenThousandths = roundHalfEven(perPound * 10000);
    return checkedInt16(tenThousandths / 100,
                        "the cost per pound, " + fixed(perPound, 2) +
                            " $/lb, lies outside what its field can hold (-327.68 to 327.67 $/lb)");
}

double transportArea(short wholeTruckLoads, double truckCapacity, double thicknessInches)
{
    // The reverse of truckLoads: 2 loads of 40 cubic yards are 2160 cubic feet, which at 48 in (4
    // ft) cover 540 sq ft.
    return checkedDiv(wholeTruckLoads * truckCapacity * kCubicFeetPerCubicYard, thicknessInches / 12,
                      "the thickness is 0, so the area for whole truckloads cannot be computed");
}

} // namespace bio::costs
