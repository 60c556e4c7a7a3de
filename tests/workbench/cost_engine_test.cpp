// The cost arithmetic: truckloads, nitrate removed, cost per pound and the transport area.
#include "costs.h"
#include "failure.h"
#include "numtext.h"

#include <gtest/gtest.h>

using namespace bio;

namespace {

// Area is in square feet, thickness in inches and capacity in cubic yards per truck; loads is the
// unrounded count and whole the 16-bit count made from it. The first row runs 453 x 48 / 12 = 1812
// cu ft, / 27 = 67.11 cu yd, / 40 = 1.67778 loads, which rounds to 2.
struct TruckCase {
    double area, thickness, capacity;
    double loads;
    short whole;
};

} // namespace

TEST(CostTruckLoads, RoundToTheNearestWholeTruckloadWithTiesToEven)
{
    const TruckCase cases[] = {
        {453, 48, 40, 1.67778, 2}, // start texts
        {453, 30, 40, 1.04861, 1}, // thinner bed: a fraction below one half goes down
        {540, 48, 40, 2.0, 2},     // the area Optimize Transport gives
        {675, 48, 40, 2.5, 2},     // tie to the even number
        {945, 48, 40, 3.5, 4},
        {0, 48, 40, 0.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " thickness " << c.thickness);
        float loads = costs::truckLoads(c.area, c.thickness, c.capacity);
        EXPECT_NEAR(loads, c.loads, 5e-6);
        EXPECT_EQ(costs::wholeTruckLoads(loads), c.whole);
    }
}

TEST(CostTruckLoads, FailWithoutCapacityAndBeyondSixteenBits)
{
    // A zero capacity fails in truckLoads itself. A huge area still gives a load count, about 3.7
    // million here, and fails only when that is turned into a 16-bit whole number; 32767 is the
    // last one that fits.
    EXPECT_THROW(costs::truckLoads(453, 48, 0), Failure);
    float huge = costs::truckLoads(1e9, 48, 40);
    EXPECT_THROW(costs::wholeTruckLoads(huge), Failure);
    EXPECT_EQ(costs::wholeTruckLoads(32767.0f), 32767);
}

TEST(CostNitrate, StartTextsRemove27Point2PoundsPerAcre)
{
    float pounds = costs::annualNitratePounds(20, 20, 12, costs::removalFraction(50));
    EXPECT_NEAR(pounds, 543.87, 0.005);
    EXPECT_EQ(fixed(costs::nitratePerAcre(pounds, 20), 1), "27.2");
    // The removal of the performance curve after Optimize Transport, 54 %.
    float pounds54 = costs::annualNitratePounds(20, 20, 12, costs::removalFraction(54));
    EXPECT_EQ(fixed(costs::nitratePerAcre(pounds54, 20), 1), "29.4");
}

TEST(CostNitrate, EachStepIsHeldInSinglePrecision)
{
    // 20 acres, 20 in: 1452000 cu ft, then litres, milligrams and pounds each stored as floats.
    float volume = toSingle(20.0 * 43560 * 20 / 12);
    float litres = toSingle(volume * 28.3168466);
    float mg = toSingle(litres * 12.0 * costs::removalFraction(50));
    float pounds = toSingle(mg / 453592.37);
    // The comparison is exact on purpose: a step kept in double precision can differ in the last
    // bit of the result.
    EXPECT_EQ(costs::annualNitratePounds(20, 20, 12, costs::removalFraction(50)), pounds);
}

TEST(CostNitrate, NoContributingAreaFailsThePerAcreStep)
{
    // Zero acres is valid for the total, which comes out as exactly 0; the failure belongs to the
    // division by the area that follows.
    float pounds = costs::annualNitratePounds(0, 20, 12, 0.5f);
    EXPECT_EQ(pounds, 0.0f);
    EXPECT_THROW(costs::nitratePerAcre(pounds, 0), Failure);
}

namespace {

// The cost is total / (pounds x life), with total in dollars, pounds per year and life in years:
// 6800 / (543.87 x 10) = 1.25029, held as 125 cents.
struct CentsCase {
    const char* what;
    double total;
    float pounds;
    double life;
    short cents;
};

} // namespace

TEST(CostPerPound, RoundsToFourDecimalsThenToWholeCentsBothTiesToEven)
{
    const float startPounds = costs::annualNitratePounds(20, 20, 12, 0.5f);
    const float curvePounds = costs::annualNitratePounds(20, 20, 12, costs::removalFraction(54));
    // The two roundings must keep their order. 1.00505 becomes 1.0050 at four decimals, then 100.5
    // cents, which goes to the even 100; rounding straight to cents would give 101.
    const CentsCase cases[] = {
        {"start texts: 1.25029", 6800, startPounds, 10, 125},
        {"removal of the curve, 54 %", 6800, curvePounds, 10, 116},
        {"cents tie goes down to even", 1.225, 1, 1, 122},
        {"cents tie goes up to even", 1.235, 1, 1, 124},
        {"four-decimal tie first, then the cents tie", 1.00505, 1, 1, 100},
        {"largest that fits", 327.67, 1, 1, 32767},
        {"negative costs are kept", -2.5, 1, 1, -250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(costs::costPerPoundCents(c.total, c.pounds, c.life), c.cents);
    }
    EXPECT_EQ(plain(costs::costPerPoundCents(6800, startPounds, 10) / 100.0), " 1.25");
}

TEST(CostPerPound, FailsWhereItCannotBeComputedOrHeld)
{
    // 327.675 is 32767.5 cents, and the tie goes to the even 32768, one more than a 16-bit number
    // holds.
    const struct { const char* what; double total; float pounds; double life; } cases[] = {
        {"no nitrate removed", 6800, 0, 10},
        {"no expected life", 6800, 543.87f, 0},
        {"400 $/lb", 400, 1, 1},
        {"327.675 $/lb rounds to 32768 cents", 327.675, 1, 1},
        {"below the negative range", -400, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(costs::costPerPoundCents(c.total, c.pounds, c.life), Failure);
    }
}

TEST(CostTransportArea, FillsTheWholeTruckloadsExactly)
{
    // Two loads of 40 cu yd are 2160 cu ft, which at 4 ft thick cover 540 sq ft; one load is 1080
    // cu ft and covers 432 at 2.5 ft.
    EXPECT_EQ(plain(costs::transportArea(2, 40, 48)), " 540");
    EXPECT_EQ(plain(costs::transportArea(1, 40, 30)), " 432");
    EXPECT_THROW(costs::transportArea(2, 40, 0), Failure);
}
