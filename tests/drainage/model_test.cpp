// The physics of the field water balance, on small fixtures built in memory: each case says what
// it shows, the figure expected, and the tolerance with its reason.
#include "datafixture.h"

#include <gtest/gtest.h>

#include "calendar.h"
#include "climate.h"
#include "model.h"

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

// Days of cold, dry, windless weather: no ET (Thornthwaite gives 0 below 0 deg C) and no rain.
ModelInputs drainageOnly(int days, const ModelSoil& soil, const DrainageDesign& d)
{
    ModelInputs in;
    in.climate.firstYear = 2001;
    in.climate.lastYear = 2001 + days / 365;
    in.climate.days.assign(size_t(dayNumber(in.climate.lastYear, 12, 31) - dayNumber(2001, 1, 1) + 1), WeatherDay{{}, -5, -10});
    in.soil = soil;
    in.design = d;
    in.season = cornSeason();
    in.crops = rotation();
    in.initialWaterTableCm = 0;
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
    } cases[] = {
        {"clay, free drainage, rotation", 3048, false, 85, 0, fixture::claySoi()},
        {"clay, managed, initial snow", 3048, true, 85, 5, fixture::claySoi()},
        {"wet sandy loam, close drains", 1524, false, 140, 0, fixture::vanGenuchtenSoi(.039, .387, .0267, 1.449, 1.595, 200)},
        {"dry silt loam, wide drains", 6096, false, 55, 0, fixture::vanGenuchtenSoi(.065, .439, .0051, 1.663, .76, 200)},
    };
    for (const Case& c : cases) {
        ModelInputs in = inputsWithWeather(1981, 1990, 11);
        in.climate = inputsWithWeather(1981, 1990, 11, c.rainCm).climate;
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

// With water standing on the surface the drains carry Kirkham's q = 4 pi K (t + b - r) / (G L),
// t the ponded depth, unless the drainage coefficient is less.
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
        DrainageDesign d = designFor(c.spacing, c.k);
        d.drainageCoefficientCmDay = c.dc;
        ModelSoil soil = soilOf(fixture::claySoi());
        soil.layers[0].ks = c.k;
        ModelInputs in = drainageOnly(30, soil, d);
        for (WeatherDay& w : in.climate.days) w = WeatherDay{{}, -5, -6}; // no ET
        for (WeatherDay& w : in.climate.days) w.rainCm.fill(0);
        // Rain above any infiltration keeps the surface storage full; the rain is liquid at 5 deg C.
        for (WeatherDay& w : in.climate.days) {
            w.rainCm.fill(2.0);
            w.maxC = 1;
            w.minC = -1;
        }
        in.snow.snowBelowC = -3;
        const std::vector<DayResult> r = simulate(in);
        const double kirkham = 4 * 3.14159265358979 * c.k * (d.surfaceStorageCm + d.drainDepthCm - d.drainRadiusCm) /
                               (d.kirkhamG * d.spacingCm) * 24;
        const double expected = std::min(kirkham, c.dc);
        // Steady ponding from the second day; 1 % for the hour in which the pond first stands.
        for (size_t i = 2; i < r.size(); ++i) EXPECT_NEAR(r[i].drainFlow, expected, 0.01 * expected) << c.why << ", day " << i;
        EXPECT_DOUBLE_EQ(r.back().waterTableDepth, 0) << c.why;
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
