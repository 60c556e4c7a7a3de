// The calculators' arithmetic: sizing by the performance curve and the contributing area of a
// tile layout, with the worked examples and the inputs that must stop the calculation.
#include "efficacy.h"
#include "failure.h"
#include "numtext.h"
#include "sizing.h"
#include "tilearea.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace bio;

namespace {
// Checks the arithmetic without any window: density from the curve, area from density, the points
// of the drawn curve, and the acreage of a tile layout. Sizing runs in two steps, loadingDensity
// and then areaForLoadingDensity, and either may throw Failure. Values that cannot be held in
// single precision count as failures too, not as infinities. The coefficients are floats, so
// expected values worked out in double are compared with a tolerance.
constexpr float kAlpha = 95.42f;
constexpr float kBeta = 0.435f;
} // namespace

TEST(EfficacySizing, DefaultsGiveTheDesignArea)
{
    const float ld = efficacy::loadingDensity(kAlpha, kBeta, 50);
    // 20 acres / 4.418 * 100 = 452.7 square feet. The leading space in the rounded texts is part
    // of the expected output.
    const float area = areaForLoadingDensity(20, ld);
    EXPECT_NEAR(ld, 4.418, 0.001);
    EXPECT_NEAR(area, 452.7, 0.05);
    EXPECT_EQ(rounded(ld, 2, true), " 4.42");
    EXPECT_EQ(rounded(area, 1, true), " 452.7");
}

TEST(EfficacySizing, ResultsAreHeldInSinglePrecision)
{
    const double exact = std::pow(95.42 / 50.0, 1.0 / 0.435);
    const float ld = efficacy::loadingDensity(kAlpha, kBeta, 50);
    // Stored as a float: equal to some float, and within float error of the exact value.
    EXPECT_EQ(static_cast<double>(ld), static_cast<double>(static_cast<float>(ld)));
    // Neighbouring floats near 4.4 lie about 5e-7 apart, so 1e-5 leaves room for the rounded
    // coefficients but not for a real change of formula.
    EXPECT_NEAR(ld, exact, 1e-5);
}

TEST(EfficacySizing, RemovalAboveAlphaIsNotCapped)
{
    const float ld = efficacy::loadingDensity(kAlpha, kBeta, 100);
    // 95.42 / 100 is below 1, and so is its power, about 0.898. The smaller density then needs the
    // larger area, about 2228 against 453.
    EXPECT_LT(ld, 1.0f);
    EXPECT_GT(areaForLoadingDensity(20, ld), areaForLoadingDensity(20, efficacy::loadingDensity(kAlpha, kBeta, 50)));
}

TEST(EfficacySizing, NoContributingAreaGivesNoArea)
{
    EXPECT_EQ(areaForLoadingDensity(0, efficacy::loadingDensity(kAlpha, kBeta, 50)), 0.0f);
}

TEST(EfficacySizing, NegativeBaseWithWholeExponentHasAValue)
{
    // beta = 1: the exponent is whole, so a negative alpha gives a negative density, no failure.
    EXPECT_FLOAT_EQ(efficacy::loadingDensity(-50, 1, 50), -1.0f);
}

TEST(EfficacySizing, InputsThatStopTheSizing)
{
    struct Case { const char* what; float alpha, beta, removal, acres; };
    // The last rows are about range: 1e30 / 1e-30 = 1e60 raised to 2.3 fits a double but not a
    // float, and beta -0.5 makes the exponent -2, so a base of 0 would be divided by.
    const Case cases[] = {
        {"removal 0", kAlpha, kBeta, 0, 20},
        {"beta 0", kAlpha, 0, 50, 20},
        {"alpha 0 makes the density 0", 0, kBeta, 50, 20},
        {"negative base, fractional exponent", -95.42f, kBeta, 50, 20},
        {"negative removal, fractional exponent", kAlpha, kBeta, -50, 20},
        {"density beyond single precision", 1e30f, kBeta, 1e-30f, 20},
        {"area beyond single precision", kAlpha, kBeta, 50, 3e38f},
        {"zero to a negative power", 0, -0.5f, 50, 20},
    };
    for (const auto& c : cases) {
        // Both steps sit in one block because the rows fail in different ones: an alpha of 0 makes
        // the density 0, which cannot be divided by, while the 3e38 acres overflow in the area.
        EXPECT_THROW(
            {
                const float ld = efficacy::loadingDensity(c.alpha, c.beta, c.removal);
                areaForLoadingDensity(c.acres, ld);
            },
            Failure)
            << c.what;
    }
}

TEST(EfficacyCurve, DrawnFromOneToSixteen)
{
    const auto xs = efficacy::curveDensities();
    // 15 / 0.2 = 75 steps plus the starting point. Asserted, since the lines below index into the
    // list.
    ASSERT_EQ(xs.size(), 76u);
    EXPECT_DOUBLE_EQ(xs[0], 1.0);
    EXPECT_DOUBLE_EQ(xs[1], 1.2);
    // Allows just a few units in the last place, so rounding errors must not pile up over the 75
    // steps.
    EXPECT_DOUBLE_EQ(xs.back(), 16.0);
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 0.2, 1e-12);
}

TEST(EfficacyCurve, RemovalAtADensity)
{
    struct Case { double x; double removal; };
    const Case cases[] = {{1, 95.42}, {4.418, 50.0}, {16, 95.42 / std::pow(16.0, 0.435)}};
    for (const auto& c : cases)
        EXPECT_NEAR(efficacy::curveRemoval(kAlpha, kBeta, c.x), c.removal, 0.01) << c.x;
    // 1 to any power is 1, so the result is alpha itself, but as the float widened to double,
    // which is not the same number as 95.42.
    EXPECT_DOUBLE_EQ(efficacy::curveRemoval(kAlpha, kBeta, 1), static_cast<double>(kAlpha));
}

TEST(EfficacyCurve, OverflowingCoefficientsStopTheCurve)
{
    EXPECT_THROW(efficacy::curveRemoval(kAlpha, 1e30f, 1.2), Failure);  // x^beta overflows
    EXPECT_THROW(efficacy::curveRemoval(kAlpha, -1e30f, 1.2), Failure); // x^beta underflows to 0
    // 16^300 is 2^1200, beyond a double, whereas 1.2^300 is about 6e23 and fits. A curve can
    // therefore fail after many good points.
    EXPECT_THROW(efficacy::curveRemoval(kAlpha, 300, 16), Failure);     // only late on the curve
    EXPECT_NO_THROW(efficacy::curveRemoval(kAlpha, 300, 1.2));
    // An alpha of 0 is a valid flat curve here, although the sizing rejects it.
    EXPECT_DOUBLE_EQ(efficacy::curveRemoval(0, kBeta, 2), 0.0);
}

namespace {
// The layout of the worked example; cases change single fields of it, so their expected values
// depend on these numbers.
tilearea::Layout defaults(tilearea::Crossing crossing)
{
    tilearea::Layout l;
    l.length = 10000;
    l.spacing = 100;
    l.ends = 2;
    l.intersections = 1;
    l.angleDegrees = 55;
    l.crossing = crossing;
    return l;
}
} // namespace

TEST(TileArea, DefaultsForEachCrossing)
{
    struct Case { tilearea::Crossing crossing; double acres; const char* shown; };
    // The rows differ in what one intersection takes off. With the known angle it is 5,000 / sin
    // 55°, about 6,104 square feet, leaving 1,001,750, or 22.997 acres. Rounded to two places that
    // is 23.00, shown without its zeros.
    const Case cases[] = {
        {tilearea::Crossing::Perpendicular, 23.0224, " 23.02"},
        {tilearea::Crossing::UnknownAngles, 22.9748, " 22.97"},
        {tilearea::Crossing::KnownAngle, 22.9970, " 23"},
    };
    for (const auto& c : cases) {
        const double acres = tilearea::areaAcres(defaults(c.crossing));
        EXPECT_NEAR(acres, c.acres, 0.0001) << static_cast<int>(c.crossing);
        EXPECT_EQ(rounded(acres, 2), c.shown) << static_cast<int>(c.crossing);
    }
    // 1,000,000 - 5,000 + 7,853.98 square feet with perpendicular laterals.
    EXPECT_NEAR(tilearea::areaSquareFeet(defaults(tilearea::Crossing::Perpendicular)), 1002853.98, 0.1);
}

TEST(TileArea, AngleOfZeroFailsOnlyWhenItIsUsed)
{
    for (auto crossing : {tilearea::Crossing::Perpendicular, tilearea::Crossing::UnknownAngles}) {
        auto l = defaults(crossing);
        l.angleDegrees = 0;
        // Not just free of failure: the angle must have no influence at all on these two
        // crossings.
        EXPECT_DOUBLE_EQ(tilearea::areaAcres(l), tilearea::areaAcres(defaults(crossing)));
    }
    auto known = defaults(tilearea::Crossing::KnownAngle);
    known.angleDegrees = 0;
    EXPECT_THROW(tilearea::areaAcres(known), Failure);
    known.intersections = 0; // 0 / 0 still divides by zero
    EXPECT_THROW(tilearea::areaAcres(known), Failure);
}

TEST(TileArea, TileEndsRoundHalvesToEven)
{
    struct Case { double typed; double counted; };
    // Half a tile end is worth nearly 2,000 square feet in this layout, so a fraction that was not
    // rounded away would show clearly in the comparison.
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {2.4, 2}, {2.6, 3}, {-0.5, 0}};
    for (const auto& c : cases) {
        auto typed = defaults(tilearea::Crossing::Perpendicular);
        typed.ends = c.typed;
        auto counted = typed;
        counted.ends = c.counted;
        EXPECT_FLOAT_EQ(tilearea::areaSquareFeet(typed), tilearea::areaSquareFeet(counted)) << c.typed;
    }
}

TEST(TileArea, InputsThatStopTheCalculation)
{
    struct Case { const char* what; double length, spacing, ends, intersections; };
    // Each row isolates one limit. 40000 exceeds the 32767 of a signed 16-bit number. In the last
    // row a length of 0 removes the strips and no intersections are counted, so the overflow has
    // to come from 30000 half-discs on a spacing of 1e19.
    const Case cases[] = {
        {"ends beyond 16 bits", 10000, 100, 40000, 1},
        {"length beyond single precision", 1e39, 100, 2, 1},
        {"strips beyond single precision", 1e20, 1e20, 2, 0},
        {"half-discs beyond single precision", 0, 1e19, 30000, 0},
    };
    for (const auto& c : cases) {
        auto l = defaults(tilearea::Crossing::Perpendicular);
        l.length = c.length;
        l.spacing = c.spacing;
        l.ends = c.ends;
        l.intersections = c.intersections;
        EXPECT_THROW(tilearea::areaAcres(l), Failure) << c.what;
    }
}
