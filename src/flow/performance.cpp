/*
 * Computes the hydraulic, bypass, load and nitrogen figures of a bioreactor and searches for a bed
 * area in fixed steps. Intermediate values are rounded to float at set points, so merging or
 * reordering the arithmetic can change results. BypassTally holds the running state: points go in
 * through addPoint in day order, then closeYear completes the year, giving the fraction that
 * bypassPercent and loadReduction take. optimiseArea solves the formulas of stopLogFlow for the
 * width, so the two must change together.
 */
#include "performance.h"

#include "failure.h"
#include "numtext.h"

#include <algorithm>
#include <cmath>

namespace bio::perf {

namespace {

// Stores a computed value into single precision; a value beyond the float range fails. The
// reason is only formed on failure: these run in the inner loops.
float single(double x, const char* what)
{
    const float f = static_cast<float>(x);
    if (!std::isfinite(f)) throw Failure(std::string(what) + " is too large");
    return f;
}

std::string num(double v) { return bare(v); }

} // namespace

float dayOfYear(double month, double day)
{
    const double index = roundHalfEven(month - 1);
    // The negated test also refuses a NaN, which must not become an array index. March gives index
    // 2, so 1 March is 59 + 1 = 60.
    if (!(index >= 0 && index <= 11))
        throw Failure("the month " + num(month) + " is not a month from 1 to 12");
    return toSingle(kMonthStart[static_cast<size_t>(index)] + day);
}

float lengthFromArea(float area, float width)
{
    if (width == 0) throw Failure("the width is 0, so the length cannot be computed");
    return single(static_cast<double>(area) / width, "the length");
}

RowFlow stopLogFlow(float thickness, float conductivity, float porosity, float width, float length,
                    float up, float down)
{
    if (length == 0) throw Failure("the length is 0, so the gradient cannot be computed");
    float mean = toSingle((static_cast<double>(up) + down) / 2);
    // Water above the bed's thickness does not count. Heights of 30 and 6 inches in a 36-inch bed
    // give a mean of 18, a depth of 1.5 feet and, over a length of 100 feet, a gradient of 24 /
    // 100 / 12 = 0.02.
    if (mean > thickness) mean = thickness;
    const float depth = toSingle(mean / 12.0);
    const float gradient = single((static_cast<double>(up) - down) / length / 12, "the gradient");
    RowFlow r;
    r.flowRate = single(static_cast<double>(width) * (static_cast<double>(conductivity) * gradient) * depth,
                        "the flow rate");
    // Tested before the residence time divides by it. The last message is left for causes such as
    // a width or conductivity of 0.
    if (r.flowRate == 0) {
        if (up == down)
            throw Failure("the upstream and downstream stop-log heights are equal (" + num(up) +
                          " inches), so no water flows and the residence time cannot be computed");
        if (depth == 0)
            throw Failure("the water depth is 0, so no water flows and the residence time cannot be computed");
        throw Failure("the flow rate is 0, so the residence time cannot be computed");
    }
    // The water held in the pores over the flow gives seconds, then hours. Width 10, length 100,
    // depth 1.5, porosity 0.7 and a flow of 0.03 give 1050 / 0.03 / 3600, about 9.72 hours.
    r.residenceTime = single(static_cast<double>(porosity) *
                                 (static_cast<double>(width) * length * depth) / r.flowRate / 60 / 60,
                             "the residence time");
    return r;
}

DayTable dailyDesignFlows(const std::array<float, 12>& monthly)
{
    // Zero-filled first, so day 0 and the days past 366 keep no design flow. February, entry 1,
    // fills days 32 to 59.
    DayTable t{};
    for (size_t m = 0; m < 12; ++m)
        for (int j = kMonthStart[m] + 1; j <= kMonthStart[m + 1]; ++j) t[static_cast<size_t>(j)] = monthly[m];
    return t;
}

void BypassTally::addStretch(double s, double e, float f)
{
    // Days outside the table have no design flow, so they add nothing.
    const double first = std::max(roundHalfEven(s), 0.0);
    const double last = std::min(roundHalfEven(e), static_cast<double>(kLastTableDay));
    // A design flow of 0.4 against a setting of 0.3 with a share of 0.01 adds 0.1 / 0.4 x 0.01 =
    // 0.0025.
    for (double d = first; d <= last; ++d) {
        const auto j = static_cast<size_t>(d);
        const float design = design_[j];
        // A day without design flow has nothing to bypass, whatever the setting's flow rate.
        if (design > f && design != 0)
            bypass_ = single(bypass_ + (static_cast<double>(design) - f) / design * shares_[j], "the bypass flow");
    }
}

void BypassTally::addPoint(const SchedulePoint& p)
{
    // The stretch up to the new day belongs to the previous setting, so that point must be read
    // before the new one is stored.
    if (points_.empty()) addStretch(0, p.day, p.flowRate);
    else addStretch(points_.back().day, p.day, points_.back().flowRate);
    points_.push_back(p);
}

bool BypassTally::closeYear()
{
    // Copied, because push_back may reallocate and leave a reference dangling. With no points the
    // zero default applies, so the whole year is measured against a flow of 0.
    const SchedulePoint last = points_.empty() ? SchedulePoint{} : points_.back();
    if (last.day == 365) return false;
    points_.push_back({365, last.residenceTime, last.flowRate});
    addStretch(last.day, 365, last.flowRate);
    return true;
}

float bypassPercent(float fraction)
{
    // Rounds half up at the first decimal: 0.1237 becomes 124.2, then 124, then 12.4.
    return single(intFloor(static_cast<double>(fraction) * 1000 + 0.5) / 10, "the percent bypass flow");
}

Removal loadReduction(float alpha, float beta, double conArea, double area, float bypassFraction)
{
    if (area == 0) throw Failure("the bioreactor area is 0, so the loading density cannot be computed");
    const float density = single(conArea * 100 / area, "the loading density");
    // A density of 0 raised to a negative power has no finite value, so it is refused before
    // checkedPow.
    if (density == 0 && beta > 0)
        throw Failure("the contributing area is 0, so the loading density is 0 and the performance curve has no value");
    const double power = checkedPow(density, -static_cast<double>(beta),
                                    "the performance curve has no value for a loading density of " + num(density));
    Removal r;
    r.curve = single(alpha * power, "the performance curve's value");
    // Cut before the bypass is applied: a curve value of 120 with half the flow bypassed counts as
    // 100 and leaves 50, not 60.
    if (r.curve > 100) r.curve = 100;
    r.reduction = single(roundHalfEven((1 - static_cast<double>(bypassFraction)) * r.curve + 0.5), "the load reduction");
    return r;
}

short wholeTruckLoads(double area, double thickness, double truckCapacity)
{
    // Square feet times inches become cubic feet, then cubic yards. An area of 2700 at 36 inches
    // is 300 cubic yards, so a capacity of 40 gives 7.5 loads, rounded to 8.
    const double loads = checkedDiv(area * thickness / 12 / 27, truckCapacity,
                                    "the truck capacity is 0, so the truckloads cannot be counted");
    return checkedInt16(loads, "the woodchips fill more truckloads than can be counted");
}

float nitrogenRemoved(float conArea, float annualFlow, float concentration, float removalFraction)
{
    const char* what = "the nitrogen removed";
    // Goes from acres to square feet, cubic feet, litres, milligrams and pounds. One acre with 12
    // inches of flow at 10 mg/L and a removal fraction of 0.5 gives about 13.6 pounds. Keep the
    // steps separate, since each one rounds.
    float x = single(static_cast<double>(conArea) * 43560, what);
    x = single(static_cast<double>(x) * annualFlow, what);
    x = single(x / 12.0, what);
    x = single(x * 28.3168466, what);
    x = single(static_cast<double>(x) * concentration, what);
    x = single(static_cast<double>(x) * removalFraction, what);
    return single(x / 453592.37, what);
}

namespace {

// Widths of the optimiser at an area, each from its own schedule row.
struct Widths {
    float hrt, flow;
};

std::string negativeWidth(const std::string& target, double head)
{
    return "no width meets the " + target + " target" +
           (head < 0 ? std::string(" (the upstream height of its row lies below the downstream one)")
                     : std::string(" (a negative target, conductivity or porosity)"));
}

} // namespace

OptimiserResult optimiseArea(const OptimiserInput& in, long maxSteps)
{
    const float b = toSingle(in.flowPercent / 100.0);
    const float a = toSingle(in.residencePercent / 100.0);
    const float hrtTarget = toSingle(static_cast<double>(a) * in.maxMonthlyResidence);
    const float flowTarget = toSingle(static_cast<double>(b) * in.maxMonthlyFlow);

    if (hrtTarget == 0)
        throw Failure("the residence-time target is 0 (a percentage of 0, or every monthly critical residence time is 0), so no width meets it");
    if (in.conductivity == 0) throw Failure("the conductivity is 0, so no width can be computed");
    const double headHrt = static_cast<double>(in.upHrt) - in.downHrt;
    const double headFlow = static_cast<double>(in.upFlow) - in.downFlow;
    if (headHrt == 0)
        throw Failure("the row with the least residence time has equal upstream and downstream heights (" +
                      num(in.upHrt) + " inches), so no width meets the residence-time target");
    if (headFlow == 0)
        throw Failure("the row with the least flow rate has equal upstream and downstream heights (" +
                      num(in.upFlow) + " inches), so no width meets the flow target");
    float mean = toSingle((static_cast<double>(in.upFlow) + in.downFlow) / 2);
    if (mean > in.thickness) mean = in.thickness;
    const float depth = toSingle(mean / 12.0);
    if (depth == 0)
        throw Failure("the water depth of the row with the least flow rate is 0, so no width meets the flow target");

    auto widths = [&](float area) {
        const double ad = area;
        // Both arguments are the squared width, found by putting length = area / width into
        // stopLogFlow's formulas; the depth cancels out of the residence time. With area 1000,
        // porosity 0.7, head 24, conductivity 0.1 and depth 1.5, targets of 9.72 hours and 0.03
        // cfs both give about 100, a width of 10.
        const double hrtArg = in.porosity * ad * ad * 12 / 3600 / headHrt / in.conductivity / hrtTarget;
        const double flowArg = flowTarget * 12.0 * ad / headFlow / in.conductivity / depth;
        // The flow argument is linear in the area and changes sign with it, while the other uses
        // the square. Tested first so that the message names the area, not the target.
        if (area <= 0 && flowArg < 0)
            throw Failure("the area has stepped to " + num(area) + " square feet, so no width meets the flow target");
        if (hrtArg < 0) throw Failure(negativeWidth("residence-time", headHrt));
        if (flowArg < 0) throw Failure(negativeWidth("flow", headFlow));
        Widths w;
        w.hrt = toSingle(std::sqrt(hrtArg));
        w.flow = toSingle(std::sqrt(flowArg));
        if (!std::isfinite(w.hrt) || !std::isfinite(w.flow))
            throw Failure("the widths are too large at an area of " + num(area) + " square feet");
        return w;
    };

    OptimiserResult r;
    float area = in.startArea;
    for (;;) {
        const Widths w = widths(area);
        r.area = area;
        r.widthHrt = w.hrt;
        r.widthFlow = w.flow;
        const double gap = static_cast<double>(w.flow) - w.hrt;
        if (!(std::fabs(gap) > in.convergence)) {
            r.converged = true;
            break;
        }
        // The result is already filled for this area, so stopping here still reports the last area
        // tried. The bound is needed because 10 square-foot steps may swing across the crossing
        // without meeting a tight convergence.
        if (r.steps >= maxSteps) break;
        // The residence-time width grows with the area, the flow width only with its square root,
        // so a wider flow width calls for more area. Widths of 2.5 and 5 at area 250 step up; 40
        // and 20 at area 4000 step down.
        area = toSingle(area + 10.0 * ((gap > 0) - (gap < 0)));
        ++r.steps;
    }
    r.width = toSingle((static_cast<double>(r.widthHrt) + r.widthFlow) / 2);
    return r;
}

} // namespace bio::perf
