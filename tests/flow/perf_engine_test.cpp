// The performance engine: stop-log flows, day of year, bypass, load reduction, costs, optimiser.
#include "failure.h"
#include "numtext.h"
#include "performance.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bio;
using namespace bio::perf;

namespace {

// The default design: area 453, width 10, thickness 48, conductivity 0.15, porosity 0.7.
constexpr float kT = 48, kK = 0.15f, kN = 0.7f, kW = 10, kA = 453;

struct RowCase {
    float up, down;
    const char* flow;
    const char* hours;
};

} // namespace

TEST(PerfStopLog, DefaultScheduleRowsShowTheirFlowAndResidenceTime)
{
    const RowCase rows[] = {
        {45, 38, " .067", " 4.6"}, {24, 7, " .061", " 1.9"},  {36, 24, " .083", " 2.7"},
        {24, 12, " .05", " 2.7"},  {45, 38, " .067", " 4.6"}, {45, 38, " .067", " 4.6"},
    };
    const float length = lengthFromArea(kA, kW);
    EXPECT_EQ(plainSingle(toSingle(intFloor(length + 0.5))), " 45");
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.up) + "/" + std::to_string(r.down));
        RowFlow f = stopLogFlow(kT, kK, kN, kW, length, r.up, r.down);
        EXPECT_EQ(rounded(f.flowRate, 3, true), r.flow);
        EXPECT_EQ(rounded(f.residenceTime, 1, true), r.hours);
    }
}

TEST(PerfStopLog, WaterDepthIsCutAtTheThickness)
{
    // Mean height 41.5 in over a 24-inch bed: the depth is the bed's 2 ft.
    const float length = lengthFromArea(kA, kW);
    RowFlow thin = stopLogFlow(24, kK, kN, kW, length, 45, 38);
    RowFlow full = stopLogFlow(kT, kK, kN, kW, length, 45, 38);
    EXPECT_NEAR(thin.flowRate / full.flowRate, 24.0 / 41.5, 1e-5);
    // The depth cancels in the residence time.
    EXPECT_NEAR(thin.residenceTime, full.residenceTime, 1e-4);
}

TEST(PerfStopLog, ImpossibleSettingsFailWithTheirReason)
{
    struct Case {
        float width, length, thickness, up, down;
        const char* reason;
    } cases[] = {
        {10, 45.3f, 48, 30, 30, "heights are equal (30 inches)"},
        {10, 45.3f, 0, 45, 38, "water depth is 0"},
        {10, 0, 48, 45, 38, "length is 0"},
    };
    for (const auto& c : cases) {
        try {
            stopLogFlow(c.thickness, kK, kN, c.width, c.length, c.up, c.down);
            ADD_FAILURE() << "no failure for " << c.reason;
        } catch (const Failure& f) {
            EXPECT_NE(std::string(f.what()).find(c.reason), std::string::npos) << f.what();
        }
    }
    EXPECT_THROW(lengthFromArea(453, 0), Failure);
}

TEST(PerfDayOfYear, MonthStartPlusDayWithoutLeapDay)
{
    struct Case {
        double month, day;
        float expected;
    } cases[] = {
        {1, 1, 1}, {3, 16, 75}, {5, 16, 136}, {9, 15, 258}, {11, 7, 311}, {12, 31, 365},
        {2, 29, 60}, {3, 1, 60},       // no leap day
        {3, 15.5, 74.5},               // a fractional day stays fractional
        {1.5, 1, 1}, {2.5, 1, 60},     // the month index rounds half to even: 0.5 -> 0, 1.5 -> 2
        {12, 40, 374},                 // days are not checked
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(dayOfYear(c.month, c.day), c.expected) << c.month << "/" << c.day;
}

TEST(PerfDayOfYear, NoMonthFails)
{
    for (double m : {0.0, -3.0, 0.4, 13.0, 12.6}) {
        EXPECT_THROW(dayOfYear(m, 1), Failure) << m;
    }
}

namespace {

struct BypassFixture : ::testing::Test {
    DayTable design{};
    DayTable shares{};
    void monthly(float v)
    {
        std::array<float, 12> m;
        m.fill(v);
        design = dailyDesignFlows(m);
    }
};

} // namespace

TEST(PerfDailyFlows, MonthsFillTheirDaysAndDecemberReachesDay366)
{
    std::array<float, 12> m{};
    for (int i = 0; i < 12; ++i) m[static_cast<size_t>(i)] = static_cast<float>(i + 1);
    DayTable t = dailyDesignFlows(m);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[1], 1);
    EXPECT_EQ(t[31], 1);
    EXPECT_EQ(t[32], 2);
    EXPECT_EQ(t[59], 2);
    EXPECT_EQ(t[60], 3);
    EXPECT_EQ(t[335], 12);
    EXPECT_EQ(t[366], 12);
    EXPECT_EQ(t[367], 0);
    EXPECT_EQ(t[370], 0);
}

TEST_F(BypassFixture, StretchAddsTheExcessShareOfDaysAboveTheFlowRate)
{
    monthly(0.1f);
    shares.fill(0.01f);
    BypassTally t(design, shares);
    t.addStretch(10, 11, 0.05f); // two days, half of each bypasses
    EXPECT_NEAR(t.bypassFraction(), 2 * 0.5 * 0.01, 1e-7);
}

TEST_F(BypassFixture, DesignFlowEqualToTheFlowRateAddsNothing)
{
    monthly(0.1f);
    shares.fill(0.01f);
    BypassTally t(design, shares);
    t.addStretch(1, 365, 0.1f);
    EXPECT_EQ(t.bypassFraction(), 0);
}

TEST_F(BypassFixture, StretchBoundsRoundHalfToEvenAndBackwardStretchesCountNothing)
{
    monthly(0.2f);
    shares.fill(0.01f);
    struct Case {
        double s, e;
        int days;
    } cases[] = {
        {10.5, 12.5, 3}, // 10..12
        {11.5, 12.5, 2}, // 12..12 ... 12 to 12 is one day: 11.5 -> 12, 12.5 -> 12
        {20, 10, 0},
        {-5, 1, 1},      // day 0 has no design flow; negative days are outside the table
        {365, 400, 2},   // 365, 366; days above 366 have no design flow
    };
    cases[1].days = 1;
    for (const auto& c : cases) {
        BypassTally t(design, shares);
        t.addStretch(c.s, c.e, 0.1f);
        EXPECT_NEAR(t.bypassFraction(), c.days * 0.5 * 0.01, 1e-6) << c.s << ".." << c.e;
    }
}

TEST_F(BypassFixture, ANegativeFlowRateOnADayWithoutDesignFlowAddsNothing)
{
    shares.fill(0.01f);
    BypassTally t(design, shares); // every design flow 0
    t.addStretch(0, 365, -0.5f);
    EXPECT_EQ(t.bypassFraction(), 0);
}

TEST_F(BypassFixture, ABypassBeyondSinglePrecisionFails)
{
    // A flow rate hugely negative (the downstream height far above the upstream one) against a
    // tiny design flow: the first day's excess share is already beyond the float range.
    monthly(1e-30f);
    shares.fill(0.01f);
    BypassTally t(design, shares);
    EXPECT_THROW(t.addStretch(1, 2, -1e30f), Failure);
}

TEST_F(BypassFixture, DefaultScheduleHasNoEndOfYearPoint)
{
    monthly(0.063f);
    shares.fill(static_cast<float>(1 / 365.25));
    BypassTally t(design, shares);
    const float days[] = {1, 75, 136, 258, 311, 365};
    const float flows[] = {0.067f, 0.061f, 0.083f, 0.05f, 0.067f, 0.067f};
    for (int i = 0; i < 6; ++i) t.addPoint({days[i], 1, flows[i]});
    EXPECT_FALSE(t.closeYear());
    ASSERT_EQ(t.points().size(), 6u);
    // Days 75..136 at .061 and 258..311 at .05 lie below the design flow .063.
    const double expected = (136 - 75 + 1) * (0.063 - 0.061) / 0.063 / 365.25 +
                            (311 - 258 + 1) * (0.063 - 0.05) / 0.063 / 365.25;
    EXPECT_NEAR(t.bypassFraction(), expected, 1e-5);
}

TEST_F(BypassFixture, EndOfYearPointRepeatsTheLastRowAndMeasuresToDay365)
{
    monthly(0.063f);
    shares.fill(0.001f);
    BypassTally t(design, shares);
    t.addPoint({1, 4.6f, 0.067f});
    t.addPoint({258, 2.7f, 0.05f});
    EXPECT_TRUE(t.closeYear());
    ASSERT_EQ(t.points().size(), 3u);
    EXPECT_EQ(t.points()[2].day, 365);
    EXPECT_EQ(t.points()[2].residenceTime, 2.7f);
    EXPECT_EQ(t.points()[2].flowRate, 0.05f);
    // 258..365 against .05 (108 days); 1..258 against .067 adds nothing.
    EXPECT_NEAR(t.bypassFraction(), 108 * (0.063 - 0.05) / 0.063 * 0.001, 1e-6);
}

TEST_F(BypassFixture, FirstStretchRunsFromDayZeroAtTheFirstRowsFlow)
{
    monthly(0.2f);
    shares.fill(0.01f);
    BypassTally t(design, shares);
    t.addPoint({1, 1, 0.1f});
    EXPECT_NEAR(t.bypassFraction(), 0.5 * 0.01, 1e-7); // day 1 only; day 0 has no flow
}

TEST(PerfBypass, PercentHasOneDecimal)
{
    EXPECT_EQ(plainSingle(bypassPercent(0)), " 0");
    EXPECT_EQ(plainSingle(bypassPercent(0.01234f)), " 1.2");
    EXPECT_EQ(plainSingle(bypassPercent(0.01251f)), " 1.3");
    EXPECT_THROW(bypassPercent(1e37f), Failure); // 1E+39 percent does not fit a single
}

TEST(PerfRemoval, CurveCutAt100AndRoundedAfterTheBypass)
{
    struct Case {
        double conArea, area;
        float bypass;
        float curveNear, reduction;
    } cases[] = {
        {20, 453, 0, 50.01f, 51},   // just above 50 goes up to 51
        {20, 453, 0.1f, 50.01f, 46}, // 45.01 + 0.5 goes up
        {0.5, 453, 0, 100, 100},    // the curve is cut at 100 (100 is even: stays)
        {0.5, 453, 0.01f, 100, 100}, // 99 + 0.5 -> 100
        {0.5, 453, 0.49f, 100, 51},  // 50.999999 is not whole: up to 51, not through 51.5 to 52
    };
    for (const auto& c : cases) {
        Removal r = loadReduction(95.42f, 0.435f, c.conArea, c.area, c.bypass);
        EXPECT_NEAR(r.curve, c.curveNear, 0.05) << c.conArea << " " << c.bypass;
        EXPECT_EQ(r.reduction, c.reduction) << c.conArea << " " << c.bypass;
    }
}

TEST(PerfRemoval, WholeValuesStayWhenEvenAndGoUpWhenOdd)
{
    // alpha 50 with Ld 1 (beta 0) gives exactly 50; alpha 51 gives 51.
    EXPECT_EQ(loadReduction(50, 0, 1, 100, 0).reduction, 50);
    EXPECT_EQ(loadReduction(51, 0, 1, 100, 0).reduction, 52);
}

TEST(PerfRemoval, NoAreaOrNoContributingAreaFails)
{
    EXPECT_THROW(loadReduction(95.42f, 0.435f, 20, 0, 0), Failure);
    EXPECT_THROW(loadReduction(95.42f, 0.435f, 0, 453, 0), Failure);
    EXPECT_THROW(loadReduction(95.42f, 0.435f, -20, 453, 0), Failure); // negative density, fractional power
    EXPECT_THROW(loadReduction(95.42f, 0.435f, 20, 453, 1e37f), Failure); // a reduction beyond the float range
}

TEST(PerfRemoval, NoContributingAreaHasACurveValueWhenTheExponentIsNotPositive)
{
    // Ld = 0: Ld^-beta is 1 for beta 0 and 0 for a negative beta; only a positive beta fails.
    struct Case {
        float beta;
        float curve, reduction;
    } cases[] = {
        {0, 95.42f, 96},
        {-0.5f, 0, 0},
    };
    for (const auto& c : cases) {
        Removal r = loadReduction(95.42f, c.beta, 0, 453, 0);
        EXPECT_FLOAT_EQ(r.curve, c.curve) << c.beta;
        EXPECT_EQ(r.reduction, c.reduction) << c.beta;
    }
}

TEST(PerfCost, TruckloadsAndNitrogen)
{
    EXPECT_EQ(wholeTruckLoads(453, 48, 40), 2);
    EXPECT_EQ(wholeTruckLoads(540, 48, 40), 2);  // exactly 2
    EXPECT_EQ(wholeTruckLoads(675, 48, 40), 2);  // 2.5 goes to the even 2
    EXPECT_EQ(wholeTruckLoads(945, 48, 40), 4);  // 3.5 goes to 4
    EXPECT_THROW(wholeTruckLoads(453, 48, 0), Failure);

    const float n = nitrogenRemoved(20, 20, 12, 0.5f);
    EXPECT_NEAR(n, 543.87, 0.01);
    EXPECT_EQ(fixed(n / 20.0, 1), "27.2");
}

namespace {

// The default design's optimiser: the least residence time is row 1 (24/7), the least flow rate
// row 3 (24/12); constant monthly design flow .063 cfs, critical residence time 3.6 h.
OptimiserInput defaultOptimiser()
{
    OptimiserInput in;
    in.startArea = 453;
    in.thickness = kT;
    in.conductivity = kK;
    in.porosity = kN;
    in.maxMonthlyFlow = 0.063f;
    in.maxMonthlyResidence = 3.6f;
    in.upHrt = 24;
    in.downHrt = 7;
    in.upFlow = 24;
    in.downFlow = 12;
    return in;
}

double gapAt(const OptimiserInput& in, double area)
{
    double wh = std::sqrt(in.porosity * area * area * 12 / 3600 / (in.upHrt - in.downHrt) / in.conductivity /
                          (in.residencePercent / 100 * in.maxMonthlyResidence));
    double h = std::min((in.upFlow + in.downFlow) / 2.0, static_cast<double>(in.thickness)) / 12;
    double wq = std::sqrt(in.flowPercent / 100 * in.maxMonthlyFlow * 12 * area / (in.upFlow - in.downFlow) /
                          in.conductivity / h);
    return wq - wh;
}

} // namespace

TEST(PerfOptimiser, StopsAtTheFirstGridAreaWithinTheConvergence)
{
    OptimiserInput in = defaultOptimiser();
    OptimiserResult r = optimiseArea(in);
    ASSERT_TRUE(r.converged);
    EXPECT_GT(r.steps, 0);
    EXPECT_FLOAT_EQ(r.area, 453 + 10.0f * r.steps);
    EXPECT_LE(std::fabs(gapAt(in, r.area)), 1.0 + 1e-4);
    EXPECT_GT(std::fabs(gapAt(in, r.area - 10)), 1.0); // the area before did not meet it
    EXPECT_FLOAT_EQ(r.width, (r.widthHrt + r.widthFlow) / 2);
}

TEST(PerfOptimiser, WalksDownFromAStartAboveTheCrossing)
{
    OptimiserInput in = defaultOptimiser();
    in.startArea = 3000;
    OptimiserResult r = optimiseArea(in);
    ASSERT_TRUE(r.converged);
    EXPECT_FLOAT_EQ(r.area, 3000 - 10.0f * r.steps);
    EXPECT_LE(std::fabs(gapAt(in, r.area)), 1.0 + 1e-4);
}

TEST(PerfOptimiser, SameInputGivesTheSameArea)
{
    OptimiserInput in = defaultOptimiser();
    EXPECT_EQ(optimiseArea(in).area, optimiseArea(in).area);
}

TEST(PerfOptimiser, ConvergenceFinerThanOneStepStopsAtTheBound)
{
    OptimiserInput in = defaultOptimiser();
    in.convergence = 1e-6f;
    OptimiserResult r = optimiseArea(in, 5000);
    EXPECT_FALSE(r.converged);
    EXPECT_EQ(r.steps, 5000);
    // It swings about the crossing near 1100 sq ft.
    EXPECT_NEAR(r.area, 1100, 20);
}

TEST(PerfOptimiser, ZeroFlowTargetOffTheGridRunsToTheBound)
{
    OptimiserInput in = defaultOptimiser();
    in.flowPercent = 0;
    in.startArea = 455;
    in.convergence = 0.01f; // finer than the residence width at 5 sq ft
    OptimiserResult r = optimiseArea(in, 1000);
    EXPECT_FALSE(r.converged);
    EXPECT_FLOAT_EQ(r.area, 455 - 10.0f * 1000);
}

TEST(PerfOptimiser, ImpossibleTargetsFailWithTheirReason)
{
    struct Case {
        const char* name;
        void (*change)(OptimiserInput&);
        const char* reason;
    } cases[] = {
        {"no residence target", [](OptimiserInput& i) { i.residencePercent = 0; }, "residence-time target is 0"},
        {"no critical times", [](OptimiserInput& i) { i.maxMonthlyResidence = 0; }, "residence-time target is 0"},
        {"equal heights (hrt row)", [](OptimiserInput& i) { i.downHrt = 24; }, "least residence time has equal"},
        {"equal heights (flow row)", [](OptimiserInput& i) { i.downFlow = 24; }, "least flow rate has equal"},
        {"no conductivity", [](OptimiserInput& i) { i.conductivity = 0; }, "conductivity is 0"},
        {"no depth", [](OptimiserInput& i) { i.thickness = 0; }, "water depth"},
        {"heights reversed", [](OptimiserInput& i) { i.upHrt = 7; i.downHrt = 24; }, "lies below the downstream"},
        {"area steps below 0", [](OptimiserInput& i) { i.startArea = 5; i.maxMonthlyFlow = 1e-9f; i.convergence = 1e-6f; }, "stepped to"},
    };
    for (const auto& c : cases) {
        OptimiserInput in = defaultOptimiser();
        c.change(in);
        try {
            optimiseArea(in);
            ADD_FAILURE() << c.name << ": no failure";
        } catch (const Failure& f) {
            EXPECT_NE(std::string(f.what()).find(c.reason), std::string::npos) << c.name << ": " << f.what();
        }
    }
}
