#pragma once
// The performance analysis of a bioreactor under a seasonal stop-log schedule: the flow and
// residence time of each setting by Darcy's law, the share of a year's drain flow that bypasses
// the bed, the load reduction left after the bypass, the cost per pound of nitrogen, and the
// search for the area at which one width meets both the flow and the residence-time targets.
// Values are held in single precision, as the window keeps them; each stored result is rounded
// to a float.
#include <array>
#include <string>
#include <vector>

namespace bio::perf {

// Days of a common year before each month, January to December, and 366 after December.
inline constexpr std::array<short, 13> kMonthStart{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 366};

// Days of the per-day design flow table: 0 to 370 (days 1 to 366 are filled, the rest stay 0).
inline constexpr int kLastTableDay = 370;
using DayTable = std::array<float, kLastTableDay + 1>;

// Day of the year of a month and day, without a leap day (29 February and 1 March are both 60).
// The month picks the month-start entry at month - 1, rounded half to even; a month whose index
// falls outside 0 to 11 (a month below 0.5, or 12.5 and above) fails.
float dayOfYear(double month, double day);

// Length of the bed from its area and width. Fails for a width of 0.
float lengthFromArea(float area, float width);

// Flow rate (cfs) and residence time (hours) of one stop-log setting.
struct RowFlow {
    float flowRate = 0;
    float residenceTime = 0;
};
// thickness and heights in inches, conductivity in ft/s, width and length in feet.
// Fails when the length is 0 or the flow rate comes out 0 (equal heights, no water depth).
RowFlow stopLogFlow(float thickness, float conductivity, float porosity, float width, float length,
                    float up, float down);

// The design flow of every day of the year from the twelve monthly design flows.
DayTable dailyDesignFlows(const std::array<float, 12>& monthly);

// The schedule's points in order and the bypass they give. A setting holds from its day to the
// day of the next point; the first stretch runs from day 0 to the first point's day at the first
// point's flow rate, and the last setting holds to day 365.
struct SchedulePoint {
    float day = 0;
    float residenceTime = 0;
    float flowRate = 0;
};

class BypassTally {
public:
    // design: the per-day design flows; shares: each day's fraction of the year's drain flow.
    BypassTally(const DayTable& design, const DayTable& shares) : design_(design), shares_(shares) {}

    // Adds a used schedule row and the bypass of the stretch that ends at its day.
    void addPoint(const SchedulePoint& p);
    // Closes the year: when the last point is not on day 365, a point on day 365 repeats it and
    // the stretch from it to 365 is measured against its flow rate. Returns whether one was added.
    bool closeYear();

    const std::vector<SchedulePoint>& points() const { return points_; }
    float bypassFraction() const { return bypass_; }

    // Adds to the bypass the days s to e (rounded half to even, both included) measured against
    // flow rate f: each day whose design flow exceeds f adds (design - f) / design x its share.
    void addStretch(double s, double e, float f);

private:
    const DayTable& design_;
    const DayTable& shares_;
    std::vector<SchedulePoint> points_;
    float bypass_ = 0;
};

// The bypass in percent with one decimal, as the window shows it.
float bypassPercent(float fraction);

// Annual load reduction (%) from the performance curve alpha / Ld^beta, cut at 100, after the
// bypass, rounded as the window rounds it. conArea in acres, area in square feet.
struct Removal {
    float curve = 0;     // the curve's value, cut at 100
    float reduction = 0; // the whole-number load reduction after the bypass
};
Removal loadReduction(float alpha, float beta, double conArea, double area, float bypassFraction);

// The window's cost analysis (the removal is the load reduction after the bypass); the cost per
// pound is the main window's rule (costs.h).
// Whole truckloads of woodchips, rounded half to even straight from the double quotient.
short wholeTruckLoads(double area, double thickness, double truckCapacity);
// Nitrogen removed per year (pounds) from the contributing area (acres), the annual drain flow
// (inches), the nitrate concentration (mg/L) and the removal fraction, every product and
// quotient rounded to single precision as it is formed.
float nitrogenRemoved(float conArea, float annualFlow, float concentration, float removalFraction);

// The automatic search for the area at which the width that meets the residence-time target
// and the width that meets the flow target agree within the convergence.
struct OptimiserInput {
    float startArea = 0;
    float flowPercent = 100;      // of the largest monthly design flow
    float residencePercent = 100; // of the largest monthly critical residence time
    float convergence = 1;        // feet of width
    float thickness = 0, conductivity = 0, porosity = 0;
    float maxMonthlyFlow = 0, maxMonthlyResidence = 0;
    float upHrt = 0, downHrt = 0;   // heights of the row with the least residence time
    float upFlow = 0, downFlow = 0; // heights of the row with the least flow rate
};
struct OptimiserResult {
    bool converged = false;
    long steps = 0;        // 10 square-foot steps taken
    float area = 0;        // the area reached (the last area tried when not converged)
    float widthHrt = 0;    // width meeting the residence-time target at that area
    float widthFlow = 0;   // width meeting the flow target at that area
    float width = 0;       // their mean
};
// The bound on the number of steps: an area change of a million square feet from the start.
inline constexpr long kMaxOptimiserSteps = 100000;
// Fails where a width cannot be computed (a target, a height difference, the conductivity or the
// water depth of 0, or an area that has stepped to 0 or below). Stops after maxSteps steps
// without convergence, with converged false.
OptimiserResult optimiseArea(const OptimiserInput& in, long maxSteps = kMaxOptimiserSteps);

} // namespace bio::perf
