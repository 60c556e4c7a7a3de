/*
 * Checks the performance-curve arithmetic in both directions: from area through loading density
 * and curve value to a whole removal, and from a removal back through loading density to an area.
 * Each step takes the result of the one before, and input that a step cannot use must end in a
 * Failure. Fractional results are compared within a tolerance, whole removals exactly.
 */
#include "failure.h"
#include "sizing.h"

#include <gtest/gtest.h>

using namespace bio;

TEST(Sizing, RemovalFromTheStartArea)
{
    // 100 * 20 / 453 = 4.41501.
    const float ld = loadingDensity(20, 453);
    EXPECT_NEAR(ld, 4.41501, 1e-5);
    const double c = curveRemoval(ld);
    EXPECT_NEAR(c, 50.014, 1e-3);
    EXPECT_EQ(anticipatedRemoval(c), 51); // any fraction goes up, so not 50
}

TEST(Sizing, AnticipatedRemovalAddsAHalfThenRoundsTiesToEven)
{
    struct Case { double curve; short removal; };
    // 50.014 + 0.5 = 50.514 rounds to 51. The ties show the even rule: 50.5 goes to 50 and 51.5 to
    // 52.
    const Case cases[] = {
        {50.014, 51}, {49.9999, 50}, {49.99988, 50}, {51.0006, 52},
        {50.0, 50},   // a whole even value stays
        {51.0, 52},   // a whole odd value goes up
        {0.2, 1}, {120.3, 121}, {32766.4, 32767},
    };
    for (const Case& c : cases) EXPECT_EQ(anticipatedRemoval(c.curve), c.removal) << c.curve;
}

TEST(Sizing, RemovalBeyondSixteenBitsFails)
{
    // 32767 + 0.5 is a tie that goes to the even 32768, one more than a 16-bit short holds.
    // 32766.4 still fits, as 32767.
    EXPECT_THROW(anticipatedRemoval(32767), Failure);
    EXPECT_THROW(anticipatedRemoval(1e9), Failure);
}

TEST(Sizing, CurveValuesAlongTheDesignPath)
{
    struct Case { double acres, area, curve; };
    const Case cases[] = {
        {20, 452.7, 49.99988}, {20, 473.8, 51.0006}, {20, 495.4, 51.99927},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(curveRemoval(loadingDensity(c.acres, c.area)), c.curve, 1e-4) << c.area;
}

TEST(Sizing, AreaForARemoval)
{
    struct Case { float removal, density, area; };
    const Case cases[] = {
        {50, 4.41791f, 452.70f},
        {51, 4.22130f, 473.79f},
        {100, 0.89783f, 2227.59f},
        {95.42f, 1.0f, 2000.0f}, // at alpha the loading density is 1
    };
    for (const Case& c : cases) {
        const float x = loadingDensityForRemoval(c.removal);
        EXPECT_NEAR(x, c.density, 1e-5) << c.removal;
        EXPECT_NEAR(areaForLoadingDensity(20, x), c.area, 0.01) << c.removal;
    }
}

TEST(Sizing, FailuresOfTheCurve)
{
    EXPECT_THROW(loadingDensity(20, 0), Failure);         // no surface area
    EXPECT_THROW(curveRemoval(0), Failure);               // no contributing area
    EXPECT_THROW(curveRemoval(-4.4), Failure);            // negative density
    EXPECT_THROW(loadingDensityForRemoval(0), Failure);   // nothing to size for
    EXPECT_THROW(loadingDensityForRemoval(-50), Failure); // negative removal
    EXPECT_THROW(loadingDensityForRemoval(1e-30f), Failure); // density beyond single precision
    EXPECT_THROW(areaForLoadingDensity(20, 0), Failure);
}
