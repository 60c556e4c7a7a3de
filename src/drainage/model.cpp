/*
 * Simulates a drained field's water balance hour by hour and formats the result as the daily flow
 * file. simulate checks the inputs, builds the soil tables and carries its state from hour to
 * hour: the soil's air volume, the root zone's deficit, water on the surface, snow and cumulative
 * infiltration. The water-table depth is not kept on its own but read back from the air volume
 * after a change. Snow, frost and potential evapotranspiration are settled once a day; then each
 * hour runs drain flow, rain and melt, evapotranspiration, infiltration and runoff, in that order.
 */
#include "model.h"

#include "calendar.h"
#include "climate.h"
#include "drains.h"
#include "inputerror.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace drainage {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Air volume below which the profile counts as saturated (cm).
constexpr double kSaturated = 1e-3;

// A table in equal steps of water-table depth from 0, read by linear interpolation.
class DepthTable {
public:
    DepthTable() = default;
    DepthTable(std::vector<double> values, double step) : v_(std::move(values)), step_(step) {}
    // Clamped at both ends: with a step of 10, y = 25 gives x = 2.5 and the value halfway between
    // rows 2 and 3, a negative depth reads row 0 and one past the end the last row. The table must
    // not be empty.
    double at(double y) const
    {
        const double x = std::max(0.0, y / step_);
        const size_t i = static_cast<size_t>(x);
        if (i + 1 >= v_.size()) return v_.back();
        return v_[i] + (x - double(i)) * (v_[i + 1] - v_[i]);
    }
    // The depth at which the (non-decreasing) table reaches `value`.
    double depthOf(double value) const
    {
        if (value <= v_.front()) return 0;
        if (value >= v_.back()) return step_ * double(v_.size() - 1);
        // After the two tests above, value lies strictly between the first and last entries, so i
        // runs from 1 to the last row. With entries 0, 1, 3 at step 10, value 2 gives i = 2, t =
        // 0.5 and depth 15. On a flat stretch inside the table the result is its deeper end.
        const size_t i = static_cast<size_t>(std::upper_bound(v_.begin(), v_.end(), value) - v_.begin());
        const double lo = v_[i - 1], hi = v_[i];
        const double t = hi > lo ? (value - lo) / (hi - lo) : 0;
        return step_ * (double(i - 1) + t);
    }
    double maxDepth() const { return step_ * double(v_.size() - 1); }

private:
    std::vector<double> v_;
    double step_ = 1;
};

// Day of a common year for a month and day, so that dates in the settings fall on the same day
// whatever the year.
int commonDay(int month, int day) { return dayOfYear(1971, month, std::min(day, daysInMonth(1971, month))); }

// Linear between the dated points and constant outside them: 10 cm on day 100 and 30 cm on day 140
// give 20 cm on day 120. If two points share a day, that day takes the earlier one's depth and the
// next day starts from the later one.
double rootDepth(const CropSeason& s, int day)
{
    if (s.roots.empty()) return 0;
    if (day <= s.roots.front().dayOfYear) return s.roots.front().depthCm;
    for (size_t i = 1; i < s.roots.size(); ++i)
        if (day <= s.roots[i].dayOfYear) {
            const RootPoint &a = s.roots[i - 1], &b = s.roots[i];
            const double span = b.dayOfYear - a.dayOfYear;
            return span > 0 ? a.depthCm + (b.depthCm - a.depthCm) * (day - a.dayOfYear) / span : b.depthCm;
        }
    return s.roots.back().depthCm;
}

// Both end days belong to the season. Planting on day 288 and harvest on day 196 run over New
// Year: days 300 and 100 are in, day 250 is not.
bool inSeason(const CropSeason& s, int day)
{
    if (s.plantingDay <= s.harvestDay) return day >= s.plantingDay && day <= s.harvestDay;
    return day >= s.plantingDay || day <= s.harvestDay;
}

// The weir crest depth on a day (kWeirLowered when lowered): the schedule's latest setting on or
// before the day, December's before the first of the year.
int weirDepth(const WeirSchedule& w, int month, int day)
{
    int depth = w[11].depthCm;
    for (int m = 1; m <= 12; ++m) {
        const WeirSetting& e = w[size_t(m - 1)];
        if (m < month || (m == month && e.day <= day)) depth = e.depthCm;
    }
    return depth;
}

// Thickness-weighted conductivity of the layers between two depths (the last layer going on
// below its bottom).
double weightedK(const std::vector<ConductiveLayer>& layers, double z1, double z2)
{
    if (z2 - z1 < 1e-6) {
        for (const ConductiveLayer& l : layers)
            if (z1 < l.bottomCm) return l.ks;
        return layers.back().ks;
    }
    double sum = 0, top = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        const double bottom = i + 1 == layers.size() ? std::max(layers[i].bottomCm, z2) : layers[i].bottomCm;
        const double a = std::max(top, z1), b = std::min(bottom, z2);
        if (b > a) sum += layers[i].ks * (b - a);
        top = bottom;
    }
    return sum / (z2 - z1);
}

// Green-Ampt: the depth infiltrated in one hour from a cumulative F at capacity, f = A / F + B.
double greenAmptHour(double F, double A, double B)
{
    if (A <= 1e-12) return B;
    // Integrating f over one hour gives F2 - F - (A / B) ln((A + B F2) / (A + B F)) = B, which
    // cannot be solved for F2 directly, so Newton's method finds it. From F = 0 with A = B = 1 the
    // start is 2.41 and the result about 2.15.
    const double c = A / B;
    const double base = A + B * F;
    double F2 = F + B + std::sqrt(2 * A);
    for (int i = 0; i < 30; ++i) {
        const double g = F2 - F - c * std::log((A + B * F2) / base) - B;
        const double dg = B * F2 / (A + B * F2);
        const double next = std::max(F + 1e-12, F2 - g / dg);
        if (std::abs(next - F2) < 1e-10) {
            F2 = next;
            break;
        }
        F2 = next;
    }
    return std::max(B, F2 - F);
}

// The model soil's tables by water-table depth.
struct Soil {
    DepthTable volume, flux, gaA, gaB;
};

// The step is the second row's depth, so the rows must start at depth 0 and be evenly spaced, with
// at least two in either table; simulate checks that count before it calls this.
Soil tablesOf(const ModelSoil& s)
{
    Soil t;
    std::vector<double> v, u, a, b;
    for (const DrainedRow& r : s.drained) {
        v.push_back(r.volumeDrained);
        u.push_back(r.upwardFlux);
    }
    for (const GreenAmptRow& r : s.greenAmpt) {
        a.push_back(r.a);
        b.push_back(r.b);
    }
    t.volume = DepthTable(v, s.drained[1].wtDepth);
    t.flux = DepthTable(u, s.drained[1].wtDepth);
    t.gaA = DepthTable(a, s.greenAmpt[1].wtDepth);
    t.gaB = DepthTable(b, s.greenAmpt[1].wtDepth);
    return t;
}

const SoilLayerCurve& curveAt(const ModelSoil& s, double z)
{
    for (const SoilLayerCurve& l : s.layers)
        if (z < l.bottomCm) return l;
    return s.layers.back();
}

// Water the root zone holds above the wilting point when drained to equilibrium with the water
// table at y.
double availableWater(const ModelSoil& s, double y, double root)
{
    // Slices of 2 cm, the last cut to fit: roots of 5 cm give 2, 2 and 1. The suction at a slice's
    // middle is its height above the water table, or 0 when it lies below.
    constexpr double dz = 2.0;
    double w = 0;
    for (double z = 0; z < root; z += dz) {
        const double step = std::min(dz, root - z), mid = z + step / 2;
        const WaterCurve& c = curveAt(s, mid).curve;
        w += (c.theta(std::max(0.0, y - mid)) - c.thetaR()) * step;
    }
    return w;
}

void check(bool ok, const std::string& what)
{
    if (!ok) throw InputError("model inputs", 0, what);
}

} // namespace

double decimalYear(int year, int day)
{
    const int D = year % 4 == 0 ? 366 : 365;
    return year + (day - 0.25) / D;
}

// A negative initialWaterTableCm means a start at the drain depth. The depth is capped by the
// drained-volume table and the impermeable layer, the same limit simulate uses.
StartState startState(const ModelInputs& in)
{
    const Soil soil = tablesOf(in.soil);
    const double limit = std::min(soil.volume.maxDepth(), in.design.impermeableDepthCm);
    const double y0 = in.initialWaterTableCm < 0 ? in.design.drainDepthCm : in.initialWaterTableCm;
    return {soil.volume.at(std::min(y0, limit)), in.snow.initialSnowCm};
}

std::vector<DayResult> simulate(const ModelInputs& in)
{
    const DrainageDesign& d = in.design;
    const Climate& cl = in.climate;
    check(!cl.days.empty(), "no days to simulate");
    check(!in.crops.empty() && in.crops.size() <= 2, "one or two crops are needed");
    check(d.spacingCm > 0 && d.drainDepthCm > 0 && d.drainRadiusCm > 0, "drain spacing, depth and radius must be above 0");
    check(d.impermeableDepthCm > d.drainDepthCm, "the drains must lie above the impermeable layer");
    check(d.equivalentDepthCm > 0 && d.drainageCoefficientCmDay > 0, "equivalent depth and the drainage coefficient must be above 0");
    check(in.frost.snowDensityKgM3 > 0 && !in.frost.freezingCurve.empty() && in.frost.freezingCurve.front().tempC <= 0,
          "the snow density must be above 0 and the freezing curve start at 0 deg C or below");
    for (size_t i = 1; i < in.frost.freezingCurve.size(); ++i)
        check(in.frost.freezingCurve[i].tempC < in.frost.freezingCurve[i - 1].tempC, "the freezing curve's temperatures must fall");
    check(!d.layers.empty(), "no soil layer conductivities");
    check(cl.heatIndex > 0, "the heat index must be above 0");
    check(in.soil.drained.size() >= 2 && in.soil.greenAmpt.size() >= 2 && !in.soil.layers.empty(), "the soil tables are empty");

    const Soil soil = tablesOf(in.soil);
    const double yLimit = std::min(soil.volume.maxDepth(), d.impermeableDepthCm);
    const double vLimit = soil.volume.at(yLimit);
    const double kBelow = weightedK(d.layers, d.drainDepthCm, d.impermeableDepthCm);
    const double kProfile = weightedK(d.layers, 0, d.impermeableDepthCm);
    const double L2 = d.spacingCm * d.spacingCm;
    const double dcHour = d.drainageCoefficientCmDay / 24.0;
    const double kirkhamG = kirkhamCoefficient(d.drainDepthCm, d.spacingCm, d.impermeableDepthCm, d.drainRadiusCm);
    const auto& frostDepths = SoilFrost::cellDepths();
    std::array<double, SoilFrost::kCells> porosity{}, water{};
    for (size_t i = 0; i < porosity.size(); ++i) porosity[i] = curveAt(in.soil, frostDepths[i]).curve.thetaS();
    SoilFrost frost(in.frost, porosity, (cl.days.front().maxC + cl.days.front().minC) / 2);
    // Far from any real depth, so the first comparison sees a move and fills `water`; awDepth and
    // awRoot start the same way.
    double waterDepth = -1e9;

    const StartState s0 = startState(in);
    // Va is the air volume of the whole profile and dr the share of it that the roots have dried
    // out; Va - dr fixes y. Water taken from the root zone's store raises both and leaves y alone,
    // while water taken from the saturated zone raises Va and lowers the table.
    double Va = s0.airVolume, dr = 0, s = 0, snow = in.snow.initialSnowCm, F = 0;
    double y = soil.volume.depthOf(Va);
    double awDepth = -1e9, awRoot = -1e9, awCached = 0;

    std::vector<DayResult> out;
    out.reserve(cl.days.size());
    const long first = dayNumber(cl.firstYear, 1, 1);
    for (size_t di = 0; di < cl.days.size(); ++di) {
        const Date date = dateOf(first + static_cast<long>(di));
        const WeatherDay& w = cl.days[di];
        const CropFile& crop = in.crops[static_cast<size_t>(date.year - cl.firstYear) % in.crops.size()];
        const int cday = commonDay(date.month, date.day);
        const double T = (w.maxC + w.minC) / 2;

        double precip = 0;
        for (double r : w.rainCm) precip += r;
        const bool snowing = T < in.snow.snowBelowC;
        if (snowing) snow += precip;
        double melt = 0;
        if (T > in.snow.meltAboveC && snow > 0) {
            // The rate is in mm, hence the / 10: 5 mm a degree-day at 3 degrees above the
            // threshold melts 1.5 cm, or the whole pack if it holds less.
            melt = std::min(snow, in.snow.meltMmPerDegreeDay / 10.0 * (T - in.snow.meltAboveC));
            snow -= melt;
        }
        // The soil's water profile, like the root zone's, recomputed when the water table has moved.
        if (std::abs(y - waterDepth) > 0.5) {
            waterDepth = y;
            for (size_t i = 0; i < water.size(); ++i) water[i] = curveAt(in.soil, frostDepths[i]).curve.theta(std::max(0.0, y - frostDepths[i]));
        }
        // Comes after snowfall and melt, so the frost sees the pack that remains, and before
        // sealed() and sealedDepthCm(), which have to describe this day's soil.
        frost.advance(T, snow, water);
        // Sealed ground takes no water, and the saturated soil within it does not drain.
        const bool sealed = frost.sealed();
        const double frozenTo = frost.sealedDepthCm();
        double pet = 0;
        if (snow <= 0) {
            const double kc = inSeason(in.season, cday) ? crop.cropCoefficient[size_t(date.month - 1)] : crop.bareSoilCoefficient;
            pet = thornthwaitePetCm(T, cl.heatIndex, cl.latitude, dayOfYear(date.year, date.month, date.day)) *
                  cl.petFactors[size_t(date.month - 1)] * kc;
        }
        const double root = rootDepth(in.season, cday);
        // The root zone's water changes little from one day to the next: recomputed when the
        // water table or the roots have moved by half a centimetre.
        if (pet > 0 && (std::abs(y - awDepth) > 0.5 || std::abs(root - awRoot) > 0.5)) {
            awDepth = y;
            awRoot = root;
            awCached = availableWater(in.soil, y, root);
        }
        const double aw0 = pet > 0 ? awCached : 0;
        const double stressAt = crop.stressFraction * aw0;

        double outlet = d.drainDepthCm;
        if (d.managed) outlet = std::min(outlet, double(weirDepth(crop.weir, date.month, date.day)));
        // Raising the outlet deepens the flow zone below it: drains at 120 cm, a weir at 50 and an
        // equivalent depth of 100 give 170. The min above lets a weir raise the outlet but not put
        // it below the drains.
        const double deOutlet = d.equivalentDepthCm + (d.drainDepthCm - outlet);
        const double vOutlet = soil.volume.at(std::min(outlet, yLimit));

        double runoff = 0, et = 0, drain = 0;
        for (int h = 0; h < 24; ++h) {
            // Drain flow from the state at the hour's start.
            double q = 0;
            const double vPart = Va - dr;
            // Water standing on sealed ground does not reach the drains through it.
            if (vPart <= kSaturated && s > 0 && !sealed)
                q = 4 * kPi * kProfile * (s + outlet - d.drainRadiusCm) / (kirkhamG * d.spacingCm);
            else if (const double top = std::max(y, frozenTo); top < outlet) {
                // Hooghoudt's equation, with the head measured from the deeper of water table and
                // sealed ground: a table at 30, ground sealed to 50 and an outlet at 120 give m =
                // 70, not 90.
                const double m = outlet - top;
                q = (8 * kBelow * deOutlet * m + 4 * weightedK(d.layers, top, outlet) * m * m) / L2;
            }
            // The drainage coefficient caps the rate, and the air volume at the outlet depth caps
            // the amount, so drainage cannot pull the table below the outlet. The inner max keeps
            // clamp's bounds in order when the table is already deeper.
            q = std::clamp(std::min(q, dcHour), 0.0, std::max(0.0, vOutlet - vPart));
            Va += q;
            drain += q;
            y = soil.volume.depthOf(Va - dr);

            const double input = (snowing ? 0.0 : w.rainCm[size_t(h)]) + melt / 24.0;
            s += input;

            // ET: surface water first, then the soil.
            double e = pet / 24.0;
            const double fromSurface = std::min(s, e);
            s -= fromSurface;
            e -= fromSurface;
            et += fromSurface;
            if (e > 0) {
                const double left = aw0 - dr;
                // With aw0 = 10 and a stress fraction of 0.5, stressAt is 5; at dr = 7.5 the
                // remaining 2.5 halves the demand.
                if (left < stressAt) e *= std::max(0.0, left / stressAt);
                const double vPart = Va - dr;
                if (y <= root) {
                    const double take = std::min(e, std::max(0.0, vLimit - vPart) + std::max(0.0, left));
                    Va += take;
                    et += take;
                } else {
                    // Upward flow depends on the gap between roots and water table; adding
                    // fluxRootCm turns the gap into the table's own depth: y = 100, root = 40 and
                    // fluxRootCm = 30 read it at 90.
                    const double reach = std::min(soil.flux.maxDepth(), y - root + in.soil.fluxRootCm);
                    double up = std::min(e, soil.flux.at(reach));
                    up = std::min(up, std::max(0.0, vLimit - vPart));
                    const double dry = std::min(e - up, std::max(0.0, left));
                    Va += up + dry;
                    dr += dry;
                    et += up + dry;
                }
                y = soil.volume.depthOf(Va - dr);
            }

            // Infiltration, then storage and runoff.
            if (s > 0 && !sealed) {
                double cap = soil.gaB.at(y);
                if (s > cap) cap = greenAmptHour(F, soil.gaA.at(y), cap);
                const double inf = std::min({s, cap, Va});
                // Infiltration refills the dried root zone before it lifts the water table: with
                // dr = 1.5, an inf of 2 brings dr to 0 and lowers Va - dr by 0.5.
                dr = std::max(0.0, dr - inf);
                Va -= inf;
                s -= inf;
                F += inf;
                y = soil.volume.depthOf(Va - dr);
            }
            // An hour without input and with nothing left standing ends the event, so the next
            // rain meets the full capacity again.
            if (input <= 0 && s <= 0) F = 0;
            if (s > d.surfaceStorageCm) {
                runoff += s - d.surfaceStorageCm;
                s = d.surfaceStorageCm;
            }
        }
        check(std::isfinite(Va) && std::isfinite(s) && std::isfinite(et) && std::isfinite(drain) && std::isfinite(runoff),
              "the water balance left the range of numbers on " + std::to_string(date.year) + "-" + std::to_string(date.month) +
                  "-" + std::to_string(date.day) + " (inputs far outside a field's)");
        out.push_back({date.year, dayOfYear(date.year, date.month, date.day), precip, runoff, et, drain,
                       std::min(y, yLimit), Va, s + snow});
    }
    return out;
}

std::string formatDailyOutput(const std::vector<DayResult>& days)
{
    std::string out;
    out.reserve(days.size() * 72);
    char buf[64];
    const DayResult* day = nullptr;
    // A value the column cannot hold stops the run: a line of fewer than eight numbers would be
    // read as another day's or not at all.
    auto put = [&](double v, int decimals, bool lead) {
        if (lead) out += ' ';
        // The limit is half a unit of the last decimal: with 4 decimals, -0.00003 would print as
        // "-0.0000" and is set to 0.
        if (std::abs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0; // no "-0.0000"
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        // to_chars reports through ec a value that overruns buf, but writes "inf" or "nan" without
        // an error, hence the second test.
        if (ec != std::errc() || !std::isfinite(v))
            throw InputError("model inputs", 0, "a result of day " + std::to_string(day->dayOfYear) + " of " +
                                                    std::to_string(day->year) + " is too large for the daily flow file (inputs far outside a field's)");
        out.append(buf, p);
    };
    for (const DayResult& r : days) {
        day = &r;
        put(decimalYear(r.year, r.dayOfYear), 5, false);
        put(r.precipitation, 4, true);
        put(r.runoff, 4, true);
        put(r.et, 4, true);
        put(r.drainFlow, 4, true);
        put(r.waterTableDepth, 2, true);
        put(r.airVolume, 4, true);
        put(r.aboveSoil, 4, true);
        out += "\r\n";
    }
    return out;
}

} // namespace drainage
