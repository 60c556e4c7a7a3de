// The physics of the field water balance, on small fixtures built in memory: each case says what
// it shows, the figure expected, and the tolerance with its reason.
#include "datafixture.h"

#include <gtest/gtest.h>

#include "calendar.h"
#include "climate.h"
#include "drains.h"
#include "hydro.h"
#include "inputerror.h"
#include "textio.h"
#include "model.h"

#include <filesystem>
#include <fstream>

#include <numeric>

using namespace drainage;

namespace {

ModelSoil soilOf(const std::string& soi) { return deriveModelSoil(parseSoilCharacteristic(soi, "test.soi")); }

// A soil whose drainable porosity is the same at every depth, as van Schilfgaarde's solution
// assumes: the volume drained is f y.
ModelSoil constantPorositySoil(double f, double ks, double bottom)
{
    ModelSoil s = soilOf(fixture::claySoi());
    s.layers[0].ks = ks;
    s.layers[0].bottomCm = bottom;
    for (size_t i = 0; i < s.drained.size(); ++i) s.drained[i] = {double(i), f * double(i), 0.0};
    return s;
}

std::vector<CropFile> rotation()
{
    return {parseCropFile(cropFileText(Crop::Corn), "corn"), parseCropFile(cropFileText(Crop::Soybeans), "soybeans")};
}

CropSeason cornSeason()
{
    CropSeason s;
    s.plantingDay = dayOfYear(1971, 4, 10);
    s.harvestDay = dayOfYear(1971, 10, 30);
    const int pts[7][3] = {{1, 1, 4}, {5, 1, 7}, {6, 30, 80}, {7, 16, 90}, {8, 31, 90}, {10, 1, 7}, {12, 31, 4}};
    for (auto& p : pts) s.roots.push_back({dayOfYear(1971, p[0], p[1]), double(p[2])});
    return s;
}

// The window's design for the Clay soil: 4 ft drains, impermeable layer at 152 cm.
DrainageDesign designFor(double spacingCm, double k = .615)
{
    DrainageDesign d;
    d.drainDepthCm = 122;
    d.spacingCm = spacingCm;
    d.impermeableDepthCm = 152;
    const std::string line = fixture::designLine(152, 122, spacingCm);
    d.equivalentDepthCm = std::stod(line.substr(10, 10));
    d.kirkhamG = std::stod(line.substr(60, 10));
    d.layers = {{152, k}};
    return d;
}

ModelInputs inputsWithWeather(int first, int last, std::uint32_t seed, double rainCm = 85)
{
    ModelInputs in;
    in.climate.firstYear = first;
    in.climate.lastYear = last;
    in.climate.latitude = 42.03;
    in.climate.heatIndex = 48.7;
    const SyntheticWeather w = syntheticWeather(first, last, seed, rainCm);
    for (size_t i = 0; i < w.rain.size(); ++i)
        in.climate.days.push_back({w.rain[i].hourlyCm, w.temperature[i].maxC, w.temperature[i].minC});
    in.soil = soilOf(fixture::claySoi());
    in.design = designFor(3048);
    in.season = cornSeason();
    in.crops = rotation();
    return in;
}

// Days of mild, dry weather over a field that takes no ET (crop coefficients of 0): the drains
// alone change the soil's water, and nothing freezes.
ModelInputs drainageOnly(int days, const ModelSoil& soil, const DrainageDesign& d)
{
    ModelInputs in;
    in.climate.firstYear = 2001;
    in.climate.lastYear = 2001 + days / 365;
    in.climate.days.assign(size_t(dayNumber(in.climate.lastYear, 12, 31) - dayNumber(2001, 1, 1) + 1), WeatherDay{{}, 10, 5});
    in.soil = soil;
    in.design = d;
    in.season = cornSeason();
    in.crops = rotation();
    for (CropFile& c : in.crops) c.bareSoilCoefficient = 0, c.cropCoefficient.fill(0);
    in.initialWaterTableCm = 0;
    return in;
}

// A station where no day falls below freezing: the synthetic weather 12 deg C warmer, its nights
// kept above 0, on the wet side so that water stands on the clay now and then.
ModelInputs warmStation()
{
    ModelInputs in = inputsWithWeather(1991, 1994, 17, 130);
    for (WeatherDay& w : in.climate.days) {
        w.maxC += 12;
        w.minC = std::max(w.minC + 12, 0.5);
    }
    return in;
}

double sum(const std::vector<DayResult>& r, double DayResult::*field, int year = 0)
{
    double s = 0;
    for (const DayResult& d : r)
        if (year == 0 || d.year == year) s += d.*field;
    return s;
}

} // namespace

// Over a multi-year run every centimetre of precipitation is accounted for, year by year.
TEST(WaterBalance, ClosesWithinAMillimetreAYear)
{
    struct Case {
        const char* why;
        double spacingCm;
        bool managed;
        double rainCm, initialSnowCm;
        std::string soi;
        double warmerC = 0; // added to every day's temperatures
    } cases[] = {
        {"clay, free drainage, rotation", 3048, false, 85, 0, fixture::claySoi()},
        {"clay, managed, initial snow", 3048, true, 85, 5, fixture::claySoi()},
        {"wet sandy loam, close drains", 1524, false, 140, 0, fixture::vanGenuchtenSoi(.039, .387, .0267, 1.449, 1.595, 200)},
        {"dry silt loam, wide drains", 6096, false, 55, 0, fixture::vanGenuchtenSoi(.065, .439, .0051, 1.663, .76, 200)},
        // Rain all winter (no snow to insulate the ground), on frozen ground.
        {"clay, long frozen winters, water standing on the ice", 3048, false, 100, 0, fixture::claySoi(), -6},
    };
    for (const Case& c : cases) {
        ModelInputs in = inputsWithWeather(1981, 1990, 11);
        in.climate = inputsWithWeather(1981, 1990, 11, c.rainCm).climate;
        for (WeatherDay& w : in.climate.days) w.maxC += c.warmerC, w.minC += c.warmerC;
        if (c.warmerC < 0) in.snow.snowBelowC = -40;
        in.soil = soilOf(c.soi);
        in.design = designFor(c.spacingCm);
        in.design.impermeableDepthCm = std::min(152.0, in.soil.layers.back().bottomCm);
        in.design.managed = c.managed;
        in.snow.initialSnowCm = c.initialSnowCm;
        for (CropFile& crop : in.crops) crop.weir = parseWeirScheduleLine(fixture::Options{}.weirLine, "w", 5);
        const std::vector<DayResult> r = simulate(in);
        const StartState s0 = startState(in);
        double airBefore = s0.airVolume, aboveBefore = s0.aboveSoil;
        for (int y = 1981; y <= 1990; ++y) {
            const auto last = std::find_if(r.rbegin(), r.rend(), [y](const DayResult& d) { return d.year == y; });
            const double error = sum(r, &DayResult::precipitation, y) - sum(r, &DayResult::runoff, y) - sum(r, &DayResult::et, y) -
                                 sum(r, &DayResult::drainFlow, y) - (last->aboveSoil - aboveBefore) + (last->airVolume - airBefore);
            EXPECT_LT(std::abs(error), 0.1) << c.why << ", " << y;
            airBefore = last->airVolume;
            aboveBefore = last->aboveSoil;
        }
        // Something of each kind happens, or the balance would prove little.
        EXPECT_GT(sum(r, &DayResult::drainFlow), 5) << c.why;
        EXPECT_GT(sum(r, &DayResult::et), 200) << c.why;
        if (c.warmerC < 0) {
            in.frost.criticalIce = 1; // no ground ever sealed
            EXPECT_GT(sum(r, &DayResult::runoff), sum(simulate(in), &DayResult::runoff) + 5) << c.why << ": the frost acted";
        }
    }
}

// Without rain or ET, the water table falling from the surface follows van Schilfgaarde's
// solution t = f L^2 / (8 K de) ln[m0 (m + 2 de) / (m (m0 + 2 de))], and the flow dies away as
// the water table nears the drains.
TEST(Drawdown, FollowsVanSchilfgaardeWithinTenPercent)
{
    struct Case {
        const char* why;
        double f, k, spacing, de;
    } cases[] = {
        {"clay-like: slow, wide", 0.04, 0.6, 3048, 26.38},
        {"loam, closer drains", 0.08, 2.0, 1524, 60},
        {"sand, deep equivalent layer", 0.15, 10, 3048, 150},
    };
    for (const Case& c : cases) {
        DrainageDesign d = designFor(c.spacing, c.k);
        d.equivalentDepthCm = c.de;
        d.impermeableDepthCm = 300;
        d.layers = {{300, c.k}};
        d.drainageCoefficientCmDay = 1000; // not the limit here
        const ModelInputs in = drainageOnly(1500, constantPorositySoil(c.f, c.k, 300), d);
        const std::vector<DayResult> r = simulate(in);
        const double b = d.drainDepthCm, m0 = b;
        for (double fraction : {0.5, 0.2}) {
            const double m = fraction * m0, target = b - m;
            const double expected = c.f * c.spacing * c.spacing / (8 * c.k * c.de) * std::log(m0 * (m + 2 * c.de) / (m * (m0 + 2 * c.de))) / 24;
            double got = -1;
            for (size_t i = 0; i < r.size(); ++i)
                if (r[i].waterTableDepth >= target) {
                    const double before = i == 0 ? 0 : r[i - 1].waterTableDepth;
                    got = double(i) + (target - before) / (r[i].waterTableDepth - before); // days, end of day i
                    break;
                }
            ASSERT_GT(got, 0) << c.why << ": the water table never fell to " << target;
            EXPECT_NEAR(got, expected, 0.10 * expected) << c.why << ", m/m0 = " << fraction;
        }
        // Recession: the flow falls day by day towards 0 as m shrinks.
        for (size_t i = 1; i < r.size(); ++i) ASSERT_LE(r[i].drainFlow, r[i - 1].drainFlow + 1e-12) << c.why;
        EXPECT_LT(r.back().drainFlow, 0.01 * r.front().drainFlow) << c.why;
        EXPECT_LT(r.back().waterTableDepth, b + 1e-9) << c.why;
    }
}

// The steady daily drain flow under a pond kept full by rain (liquid at a mean of 0 deg C, so
// no ET and no frost), on a soil of one conductivity down to the barrier; line 13's G as the
// model-run window writes it for that geometry.
double pondedDailyFlow(double spacing, double k, double dc, double barrier)
{
    DrainageDesign d = designFor(spacing, k);
    d.drainageCoefficientCmDay = dc;
    d.impermeableDepthCm = barrier;
    d.kirkhamG = std::stod(fixture::designLine(barrier, 122, spacing).substr(60, 10));
    d.layers = {{barrier, k}};
    ModelSoil soil = soilOf(fixture::claySoi());
    soil.layers[0].ks = k;
    ModelInputs in = drainageOnly(30, soil, d);
    for (WeatherDay& w : in.climate.days) {
        w.rainCm.fill(2.0); // above any infiltration: the surface storage stays full
        w.maxC = 1;
        w.minC = -1;
    }
    in.snow.snowBelowC = -3;
    const std::vector<DayResult> r = simulate(in);
    // Steady ponding from the second day; the last days must agree.
    EXPECT_DOUBLE_EQ(r.back().waterTableDepth, 0);
    EXPECT_NEAR(r[r.size() - 2].drainFlow, r.back().drainFlow, 1e-9 + 1e-9 * r.back().drainFlow);
    return r.back().drainFlow;
}

// With water standing on the surface the drains carry Kirkham's q = 4 pi K (t + b - r) / (G L),
// t the ponded depth, G of the drains' geometry, unless the drainage coefficient is less.
TEST(Ponded, FlowFollowsKirkhamOrTheDrainageCoefficient)
{
    struct Case {
        const char* why;
        double spacing, k, dc;
    } cases[] = {
        {"100 ft, Kirkham below the coefficient", 3048, .615, 5.3},
        {"30 ft, Kirkham below the coefficient", 914, .615, 5.3},
        {"30 ft on a fast soil: the coefficient limits", 914, 5, 2.0},
    };
    for (const Case& c : cases) {
        const DrainageDesign d = designFor(c.spacing, c.k);
        const double G = kirkhamCoefficient(d.drainDepthCm, d.spacingCm, d.impermeableDepthCm, d.drainRadiusCm);
        const double kirkham = 4 * 3.14159265358979 * c.k * (d.surfaceStorageCm + d.drainDepthCm - d.drainRadiusCm) / (G * d.spacingCm) * 24;
        const double expected = std::min(kirkham, c.dc);
        EXPECT_NEAR(pondedDailyFlow(c.spacing, c.k, c.dc, d.impermeableDepthCm), expected, 0.01 * expected) << c.why;
    }
}

// Wider drains carry less from a pond, and a deeper barrier lets more through (more soil for the
// flow to pass), whatever G line 13 carries: its image terms grow with the barrier's depth.
TEST(Ponded, FlowFallsAsSpacingWidensAndRisesAsTheBarrierDeepens)
{
    double last = 1e9;
    for (double spacing : {914.0, 1524.0, 3048.0, 6096.0}) {
        const double q = pondedDailyFlow(spacing, .615, 1000, 152);
        EXPECT_LT(q, last) << spacing;
        last = q;
    }
    last = 0;
    for (double barrier : {130.0, 152.0, 200.0, 400.0, 1000.0}) {
        const double q = pondedDailyFlow(3048, .615, 1000, barrier);
        EXPECT_GT(q, last) << barrier;
        last = q;
    }
}

// Kirkham's G found by solving Laplace's equation for the ponded geometry on a grid: head 1 on
// the ponded surface, 0 on the drain, no flow through the barrier, the plane midway between the
// drains or the plane through the drain. The drain's logarithmic singularity is taken out, H =
// Q S + w with S = ln(rho) / 2 pi about the drain's centre, so that the grid carries only the
// smooth part w (w = 1 - Q S on the surface, dw/dn = -Q dS/dn on the other sides); the drain's
// surface at radius r sets Q: Q S(r) + w(drain) = 0. Q is the flow per unit drain length (K = 1)
// and G = 4 pi / Q. Rows in even steps of depth; columns from the drain outwards in steps that
// widen by 4 % each, since far from the drain the head hardly changes across the row.
double numericalKirkhamG(double b, double L, double h, double r)
{
    constexpr double kTwoPi = 2 * 3.14159265358979323846;
    const double step = std::min((h - b) / 10, b / 20);
    const int nz = int(std::lround(h / step)) + 1;
    const double dz = h / (nz - 1);
    std::vector<double> xs{0};
    for (double dx = step; xs.back() < L / 2; dx = std::min(dx * 1.04, 10 * step)) xs.push_back(xs.back() + dx);
    xs.back() = L / 2;
    const int nx = int(xs.size());
    auto S = [&](double x, double z) { return std::log(std::hypot(x, z - b)) / kTwoPi; };
    auto dSdx = [&](double x, double z) { return x / (kTwoPi * (x * x + (z - b) * (z - b))); };
    auto dSdz = [&](double x, double z) { return (z - b) / (kTwoPi * (x * x + (z - b) * (z - b))); };
    // v: w for Q = 1 less the constant 1 (w = 1 + Q v).
    std::vector<double> v(size_t(nx) * size_t(nz), 0.0);
    auto at = [&](int i, int k) -> double& { return v[size_t(k) * size_t(nx) + size_t(i)]; };
    for (int i = 0; i < nx; ++i) at(i, 0) = -S(xs[size_t(i)], 0);
    const double cz = 1 / (dz * dz);
    const double omega = 2 / (1 + std::sin(3.14159265358979323846 / (2 * nz)));
    for (int sweep = 0; sweep < 100000; ++sweep) {
        double change = 0;
        for (int k = 1; k < nz; ++k)
            for (int i = 0; i < nx; ++i) {
                const double x = xs[size_t(i)], z = k * dz;
                // Mirror nodes beyond the sides, the mirror carrying the normal gradient -dS/dn.
                const double hl = i > 0 ? x - xs[size_t(i - 1)] : xs[1];
                const double hr = i < nx - 1 ? xs[size_t(i + 1)] - x : hl;
                const double left = i > 0 ? at(i - 1, k) : at(1, k);
                const double right = i < nx - 1 ? at(i + 1, k) : at(nx - 2, k) - 2 * hl * dSdx(x, z);
                const double below = k < nz - 1 ? at(i, k + 1) : at(i, nz - 2) - 2 * dz * dSdz(x, z);
                const double wl = 2 / (hl * (hl + hr)), wr = 2 / (hr * (hl + hr));
                const double next = (wl * left + wr * right + cz * (at(i, k - 1) + below)) / (wl + wr + 2 * cz);
                const double delta = omega * (next - at(i, k));
                at(i, k) += delta;
                change = std::max(change, std::abs(delta));
            }
        if (change < 1e-10) break;
    }
    const int row = int(b / dz);
    const double t = b / dz - row, vDrain = (1 - t) * at(0, row) + t * at(0, row + 1);
    const double Q = -1 / (S(r, b) + vDrain);
    return 2 * kTwoPi / Q;
}

// The coefficient the model computes, against the grid solution and against the figures of the
// closed form with the drain's depth in the image terms.
TEST(Ponded, KirkhamCoefficientOfTheGeometryAgreesWithANumericalSolution)
{
    struct Case {
        double h, b, L, published; // cm; published: 0 where none is quoted
    } cases[] = {
        {150, 122, 3048, 14.2}, {130, 122, 3048, 16.2}, {160, 122, 3048, 13.8},
        {400, 122, 305, 14.1},  {1000, 122, 3048, 12.4}, {200, 90, 914, 0},
    };
    for (const Case& c : cases) {
        const double G = kirkhamCoefficient(c.b, c.L, c.h, 0.51), numerical = numericalKirkhamG(c.b, c.L, c.h, 0.51);
        std::printf("h %5.0f b %4.0f L %5.0f: G %.3f, grid %.3f\n", c.h, c.b, c.L, G, numerical);
        EXPECT_NEAR(G, numerical, 0.02 * numerical) << c.h << " " << c.b << " " << c.L;
        if (c.published > 0) EXPECT_NEAR(G, c.published, 0.05) << c.h << " " << c.b << " " << c.L;
    }
}

// Closer drains carry more water and leave less to run off.
TEST(Design, CloserDrainsGiveMoreDrainFlowAndLessRunoff)
{
    ModelInputs in = inputsWithWeather(1981, 1985, 3, 110);
    double lastDrain = 1e9, lastRunoff = -1;
    for (double spacing : {762.0, 1524.0, 3048.0, 6096.0}) {
        in.design = designFor(spacing);
        const std::vector<DayResult> r = simulate(in);
        const double drain = sum(r, &DayResult::drainFlow), runoff = sum(r, &DayResult::runoff);
        EXPECT_LT(drain, lastDrain) << spacing;
        EXPECT_GT(runoff, lastRunoff) << spacing;
        lastDrain = drain;
        lastRunoff = runoff;
    }
}

// A weir raised from November to mid-March (and from June to August at 60 cm) holds the water
// table up and the drains carry less.
TEST(Design, ManagedDrainageHoldsTheWaterTableUpAndDrainsLess)
{
    ModelInputs in = inputsWithWeather(1981, 1986, 5, 95);
    in.soil = soilOf(fixture::vanGenuchtenSoi(.061, .399, .0111, 1.472, .502, 200));
    in.design.impermeableDepthCm = 200;
    in.design.layers = {{200, .502}};
    const std::vector<DayResult> free = simulate(in);
    in.design.managed = true;
    const WeirSchedule weir = parseWeirScheduleLine(" 1 15 1 15152001520015200 1 60 1 60 1 601520015200 1 15 1 15", "w", 5);
    for (CropFile& c : in.crops) c.weir = weir;
    const std::vector<DayResult> managed = simulate(in);
    for (int y = 1981; y <= 1986; ++y) EXPECT_LT(sum(managed, &DayResult::drainFlow, y), sum(free, &DayResult::drainFlow, y)) << y;
    double freeDepth = 0, managedDepth = 0;
    int raisedDays = 0;
    for (size_t i = 0; i < free.size(); ++i) {
        const Date d = dateOf(dayNumber(1981, 1, 1) + long(i));
        const bool raised = d.month <= 2 || d.month >= 11 || (d.month >= 6 && d.month <= 8);
        if (!raised) continue;
        ++raisedDays;
        freeDepth += free[i].waterTableDepth;
        managedDepth += managed[i].waterTableDepth;
        // The drains never pull the water table below the crest while the weir is up in winter.
        if (d.month <= 2 || d.month == 12) EXPECT_LE(managed[i].drainFlow > 0 ? managed[i].waterTableDepth : 0, 15 + 1e-6);
    }
    EXPECT_LT(managedDepth / raisedDays, freeDepth / raisedDays - 5); // at least 5 cm shallower on average
}

// The rotation takes the first crop file in the first year, the second in the next, and so on.
TEST(Crops, RotationAlternatesTheCropFilesYearByYear)
{
    ModelInputs in = inputsWithWeather(1981, 1984, 9);
    in.crops[0].cropCoefficient.fill(0);
    in.crops[0].bareSoilCoefficient = 0; // no ET at all in this crop's years
    const std::vector<DayResult> r = simulate(in);
    EXPECT_EQ(sum(r, &DayResult::et, 1981), 0);
    EXPECT_GT(sum(r, &DayResult::et, 1982), 20);
    EXPECT_EQ(sum(r, &DayResult::et, 1983), 0);
    EXPECT_GT(sum(r, &DayResult::et, 1984), 20);
}

// Precipitation on cold days lies as snow and reaches the soil only as it melts by degree days.
TEST(Snow, LiesBelowTheSnowTemperatureAndMeltsByDegreeDays)
{
    ModelInputs in = drainageOnly(20, soilOf(fixture::claySoi()), designFor(3048));
    in.initialWaterTableCm = 122;
    for (size_t i = 0; i < in.climate.days.size(); ++i) {
        WeatherDay& w = in.climate.days[i];
        w = WeatherDay{{}, -6, -10};
        if (i < 5) w.rainCm[12] = 1.0; // 5 cm of snow water in five cold days
        if (i >= 10) w.maxC = 7, w.minC = 5; // mean 6 deg C: 0.6 cm x (6 - 2) = 2.4 cm a day
    }
    const std::vector<DayResult> r = simulate(in);
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(r[size_t(i)].aboveSoil, std::min(5.0, i + 1.0)) << i;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r[size_t(i)].runoff + r[size_t(i)].et, 0) << i;
    // Day 10 melts 2.4 cm, day 11 another 2.4, day 12 the last 0.2 (what has not soaked in stays on the surface).
    const double soakedIn = r[9].airVolume - r[12].airVolume + sum({r[10], r[11], r[12]}, &DayResult::drainFlow);
    EXPECT_NEAR(soakedIn + r[12].aboveSoil + sum({r[10], r[11], r[12]}, &DayResult::runoff) + sum({r[10], r[11], r[12]}, &DayResult::et), 5.0, 1e-6);
}

// The output columns give the balance on their own, and column 1 is the decimal-year date.
TEST(DailyOutput, ColumnsAndDates)
{
    EXPECT_DOUBLE_EQ(decimalYear(1992, 32), 1992 + 31.75 / 366);
    EXPECT_DOUBLE_EQ(decimalYear(1991, 365), 1991 + 364.75 / 365);
    const std::string text = formatDailyOutput({{1991, 365, 1.23456, 0, 0.1, 0.25, 80.5, 3.1, 0}});
    EXPECT_EQ(text, "1991.99932 1.2346 0.0000 0.1000 0.2500 80.50 3.1000 0.0000\r\n");
}

// ET meets the crop's demand while the water table feeds the roots; with the water table deep
// the root zone dries and ET falls short of it, less and less as the days go by.
TEST(Evapotranspiration, LimitedByTheUpwardFluxAndTheRootZone)
{
    auto dry = [](double startDepth) {
        const ModelSoil sandyLoam = soilOf(fixture::vanGenuchtenSoi(.039, .387, .0267, 1.449, 1.595, 200));
        DrainageDesign d = designFor(30480, 1.595); // 1000 ft: the drains hardly matter
        d.impermeableDepthCm = 200;
        d.layers = {{200, 1.595}};
        ModelInputs in = drainageOnly(200, sandyLoam, d);
        in.initialWaterTableCm = startDepth;
        in.climate.latitude = 0; // 12-hour days: the same demand every day
        for (WeatherDay& w : in.climate.days) w = WeatherDay{{}, 30, 20};
        in.season.roots = {{1, 60}, {365, 60}};
        for (CropFile& c : in.crops) c.bareSoilCoefficient = 1, c.cropCoefficient.fill(1);
        return simulate(in);
    };
    const double demand = thornthwaitePetCm(25, 50, 0, 1);
    const std::vector<DayResult> shallow = dry(20), deep = dry(190);
    // Water table within the root zone: ET is the demand.
    EXPECT_NEAR(shallow[0].et, demand, 1e-9);
    EXPECT_NEAR(shallow[5].et, demand, 1e-9);
    // Water table near the impermeable layer: once the root zone has given up its water
    // (about 7 cm in this soil), ET falls.
    EXPECT_LT(deep[150].et, 0.5 * demand);
    for (size_t i = 1; i < 200; ++i) EXPECT_LE(deep[i].et, deep[i - 1].et + 1e-9) << i;
    EXPECT_LT(sum(deep, &DayResult::et), sum(shallow, &DayResult::et));
}


namespace {

// 45 days at a mean of -12 deg C over a wet clay (water table 40 cm down), which freeze it a metre
// deep, then mild days of 6 deg C, which thaw its top within the first day; half a centimetre of
// rain at noon on days 30, 32, 34 (frozen) and 50, 52 (thawed).
// The rain stays liquid whatever the cold, so that it meets the frozen ground.
constexpr int kRainDays[] = {30, 32, 34, 50, 52};
ModelInputs coldSpell(double initialSnowCm = 0, const std::string& soi = fixture::claySoi())
{
    ModelInputs in = drainageOnly(60, soilOf(soi), designFor(3048));
    in.initialWaterTableCm = 40;
    in.snow.snowBelowC = -30;
    in.snow.initialSnowCm = initialSnowCm;
    for (size_t i = 0; i < in.climate.days.size(); ++i) in.climate.days[i] = i < 45 ? WeatherDay{{}, -10, -14} : WeatherDay{{}, 8, 4};
    for (int d : kRainDays) in.climate.days[size_t(d)].rainCm[12] = 0.5;
    return in;
}

} // namespace

// Frozen wet ground takes no water: rain fills the surface storage (1 cm) and the rest runs off,
// the soil's air volume changing only by what the drains carry. Once the ground has thawed the
// rain soaks in again, the water left standing too.
TEST(Frost, ColdSpellOverAWetProfileStopsInfiltrationUntilThaw)
{
    const std::vector<DayResult> r = simulate(coldSpell());
    EXPECT_DOUBLE_EQ(r[30].aboveSoil, 0.5);
    EXPECT_DOUBLE_EQ(r[32].aboveSoil, 1.0);
    EXPECT_DOUBLE_EQ(r[34].aboveSoil, 1.0);
    EXPECT_DOUBLE_EQ(r[34].runoff, 0.5);
    for (int d = 30; d < 45; ++d) EXPECT_NEAR(r[size_t(d)].airVolume, r[size_t(d - 1)].airVolume + r[size_t(d)].drainFlow, 1e-12) << d;
    for (int d = 50; d <= 52; d += 2) {
        EXPECT_EQ(r[size_t(d)].runoff, 0) << d;
        EXPECT_EQ(r[size_t(d)].aboveSoil, 0) << d;
        EXPECT_LT(r[size_t(d)].airVolume, r[size_t(d - 1)].airVolume + r[size_t(d)].drainFlow + r[size_t(d)].et - 0.4) << d;
    }
    // The pond that stood on the frozen ground has soaked in by the rain days after the thaw.
    EXPECT_EQ(r[49].aboveSoil, 0);
    // The saturated soil within the frost does not drain: the drains carry less while it lasts.
    ModelInputs open = coldSpell();
    open.frost.criticalIce = 1; // ice never seals
    const std::vector<DayResult> unfrozen = simulate(open);
    EXPECT_LT(r[40].drainFlow, 0.5 * unfrozen[40].drainFlow);
    EXPECT_GT(r[60].drainFlow, 0.5 * unfrozen[60].drainFlow) << "the thaw restores the flow";
}

// Snow keeps the cold from the soil: under 6 cm of snow water (20 cm once it has settled) the
// same spell leaves the ground open and the rain soaks in. Dry frozen soil (a sand with the water table
// deep, its top holding less ice than the critical 0.2) lets water in too.
TEST(Frost, SnowpackAndDrySoilKeepTheGroundOpen)
{
    const std::vector<DayResult> snowy = simulate(coldSpell(6.0));
    for (int d : {30, 32, 34}) EXPECT_NEAR(snowy[size_t(d)].aboveSoil, 6.0, 1e-9) << "only the snow lies on the ground, day " << d;
    ModelInputs sand = coldSpell(0, fixture::vanGenuchtenSoi(.053, .375, .0352, 3.177, 26.779, 200));
    sand.initialWaterTableCm = 150;
    sand.design.impermeableDepthCm = 200;
    sand.design.layers = {{200, 26.779}};
    const std::vector<DayResult> dry = simulate(sand);
    for (int d : {30, 32, 34}) EXPECT_EQ(dry[size_t(d)].aboveSoil, 0) << d;
    // The same sand frozen as wet as the clay: sealed.
    sand.frost.criticalIce = 0.0;
    EXPECT_DOUBLE_EQ(simulate(sand)[30].aboveSoil, 0.5);
}

// The heat flow against Neumann's solution of freezing from a cold surface: a saturated soil at
// 0 deg C whose water all freezes at 0, the surface held at -10 deg C, no heat from below. The
// front lies at X = 2 lambda sqrt(alpha t), lambda e^(lambda^2) erf(lambda) = Ste / sqrt(pi), Ste
// = C dT / (L theta); the routine's depth is its ice over theta. 5 % for the 10 cm cells.
TEST(Frost, FrostDepthFollowsNeumannsSolution)
{
    FrostSettings s;
    s.freezingCurve = {{0, 0}};
    s.deepTempC = 0;
    std::array<double, SoilFrost::kCells> water{};
    water.fill(0.4);
    SoilFrost frost(s, water, -10);
    const auto& mid = SoilFrost::cellDepths();
    const double C = 2.0e6 * 0.6 + 4.18e6 * 0.4, k = std::pow(2.9, 0.6) * std::pow(2.2, 0.4), L = 3.34e8 * 0.4;
    const double ste = C * 10 / L;
    double lo = 0, hi = 2; // lambda by bisection
    for (int i = 0; i < 60; ++i) {
        const double m = (lo + hi) / 2;
        (m * std::exp(m * m) * std::erf(m) < ste / std::sqrt(3.14159265358979) ? lo : hi) = m;
    }
    for (int day = 1; day <= 40; ++day) {
        frost.advance(-10, 0, water);
        if (day % 10) continue;
        double ice = 0, top = 0;
        for (size_t i = 0; i < SoilFrost::kCells; ++i) {
            const double thickness = 2 * (mid[i] - top);
            ice += frost.ice(i) * thickness;
            top += thickness;
        }
        const double expected = 100 * 2 * lo * std::sqrt(k / C * day * 86400.0);
        EXPECT_NEAR(ice / 0.4, expected, 0.05 * expected) << "day " << day;
    }
}

// No day below freezing: the output is byte for byte what the model gave before it knew frost
// (with the ponded-drain coefficient of the geometry).
TEST(Frost, WarmStationGivesTheOutputOfBefore)
{
    std::ifstream f(std::filesystem::path(__FILE__).parent_path() / "fixtures" / "warm_station.plt", std::ios::binary);
    ASSERT_TRUE(f) << "the fixture file";
    const std::string before((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::string now = formatDailyOutput(simulate(warmStation()));
    EXPECT_EQ(now.size(), before.size());
    EXPECT_TRUE(now == before) << "the daily output differs";
}

// The frost settings of the general input file as the model-run window writes it: TB and CICE of
// line 73, the snow density of line 79, the freezing curve of lines 81-92; and the lines the
// routine cannot use named by their number.
TEST(GeneralInput, FrostSettingsAndTheirErrors)
{
    const fixture::DataRoot d;
    const std::string original = d.generalText();
    const GeneralInput g = parseGeneralInput(original, "f.gen");
    EXPECT_EQ(g.frost.deepTempC, 10.0);
    EXPECT_EQ(g.frost.criticalIce, 0.2);
    EXPECT_EQ(g.frost.snowDensityKgM3, 100.0);
    ASSERT_EQ(g.frost.freezingCurve.size(), 11u);
    EXPECT_EQ(g.frost.freezingCurve[1].tempC, -1.0);
    EXPECT_EQ(g.frost.freezingCurve[1].unfrozenWater, 0.19);
    EXPECT_EQ(g.frost.freezingCurve[10].tempC, -10.0);

    struct Case {
        int line;
        std::string text;
    } cases[] = {
        {73, "   1.200   1.168    .260   1.248    10.0     8.0    -1.1     2.0     6.0     1.5"}, // CICE above 1
        {73, "   1.200   1.168    .260   1.248   -10.0     8.0    -1.1     2.0     6.0      .2"}, // TB below 0
        {81, "0"},
        {81, "12"},
        {83, "   0.5     .190"},  // above 0 deg C
        {84, "  -0.5     .045"},  // the temperature rises again
        {84, "  -2.0     .300"},  // more water unfrozen at a lower temperature
        {85, "  -3.0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        for (std::string_view l : splitLines(original)) lines.emplace_back(l);
        lines[size_t(c.line - 1)] = c.text;
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        try {
            parseGeneralInput(text, "f.gen");
            ADD_FAILURE() << "accepted line " << c.line << ": " << c.text;
        } catch (const InputError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text << ": " << e.what();
        }
    }
    // No initial snowpack may come with a density of 0: new snow is then fresh snow.
    std::string text = original;
    const size_t at = text.find("      .00   100.00");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 18, "      .00      .00");
    EXPECT_EQ(parseGeneralInput(text, "f.gen").frost.snowDensityKgM3, 100.0);
}
