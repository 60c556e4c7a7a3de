/*
 * Checks the hydraulic arithmetic without a window. evaluate takes a Bed and works from gradient
 * to water depth, flow capacity and residence time, and it raises Failure at the first step that
 * cannot be computed. The ratio to the design flow, the volumetric design flow and the length or
 * width from the area are separate functions with failures of their own. Most tests change one or
 * two values of the start design, so their results can be compared with its figures.
 */
#include "failure.h"
#include "hydraulics.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bio;

namespace {

// The design that the main window starts with.
Bed startBed()
{
    // Length and width are in feet, while thickness and both stop log heights are in inches.
    Bed b;
    b.length = 45.3f;
    b.width = 10;
    b.thickness = 48;
    b.conductivity = 0.15f;
    b.porosity = 0.7f;
    b.up = 24;
    b.down = 7;
    return b;
}

} // namespace

TEST(Hydraulics, EvaluatesTheStartDesign)
{
    const Evaluation e = evaluate(startBed());
    // The gradient is (24 - 7) / 12 / 45.3, and the capacity is conductivity x gradient x width x
    // depth.
    EXPECT_NEAR(e.gradient, 0.031273, 1e-6);
    EXPECT_NEAR(e.depth, 1.29167, 1e-5);
    EXPECT_NEAR(e.capacity, 0.060591, 1e-6);
    EXPECT_NEAR(e.residenceTime, 1.8777, 1e-4);
    EXPECT_NEAR(flowRatio(e.capacity, 0.063), 96.18, 0.01);
}

TEST(Hydraulics, WaterDepthIsTheMeanStopLogHeightUpToTheThickness)
{
    struct Case { double up, down; float thickness; double depth; };
    // The mean height is capped before the change to feet: 55 in is cut to 48, which is 4 ft.
    const Case cases[] = {
        {24, 7, 48, 15.5 / 12},
        {45, 38, 48, 41.5 / 12},
        {60, 50, 48, 4},   // the mean 55 in stands above the woodchips
        {48, 48, 48, 4},
        {10, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(waterDepth(c.up, c.down, c.thickness), c.depth, 1e-6) << c.up << " " << c.down;
}

TEST(Hydraulics, HigherStopLogsGiveMoreDepthAndLongerResidence)
{
    Bed b = startBed();
    b.up = 45;
    b.down = 38;
    const Evaluation e = evaluate(b);
    EXPECT_NEAR(e.gradient, 0.0128771, 1e-7);
    // The drop shrinks from 17 to 7 in, but the depth grows 2.7 times, so the capacity still rises
    // a little.
    EXPECT_NEAR(e.capacity, 0.066800, 1e-6);
    EXPECT_NEAR(e.residenceTime, 4.560, 1e-3);
}

TEST(Hydraulics, LowerUpstreamThanDownstreamComesOutNegative)
{
    Bed b = startBed();
    b.up = 7;
    b.down = 24;
    const Evaluation e = evaluate(b);
    EXPECT_LT(e.gradient, 0);
    EXPECT_NEAR(e.capacity, -0.060591, 1e-6);
    EXPECT_NEAR(e.residenceTime, -1.8777, 1e-4);
}

TEST(Hydraulics, EvaluationFailsWhereItCannotGoOn)
{
    struct Case { const char* what; std::function<void(Bed&)> change; const char* reason; };
    // Different causes share one reason because a zero in the drop, conductivity, width or depth
    // shows up only as a zero capacity. The length fails earlier, as a divisor of the gradient.
    const Case cases[] = {
        {"zero length", [](Bed& b) { b.length = 0; }, "the length is 0, so the gradient cannot be computed"},
        {"equal stop logs", [](Bed& b) { b.down = b.up; },
         "the flow capacity is 0, so the residence time cannot be computed"},
        {"zero conductivity", [](Bed& b) { b.conductivity = 0; },
         "the flow capacity is 0, so the residence time cannot be computed"},
        {"zero width", [](Bed& b) { b.width = 0; },
         "the flow capacity is 0, so the residence time cannot be computed"},
        {"zero thickness", [](Bed& b) { b.thickness = 0; },
         "the flow capacity is 0, so the residence time cannot be computed"},
        {"no stop logs", [](Bed& b) { b.up = 0; b.down = 0; },
         "the flow capacity is 0, so the residence time cannot be computed"},
        {"gradient beyond single precision", [](Bed& b) { b.up = 1e300; b.length = 1e-30f; },
         "the gradient is too large to hold"},
    };
    for (const Case& c : cases) {
        Bed b = startBed();
        c.change(b);
        // The exception is caught by hand because EXPECT_THROW would not let the reason be
        // compared. The window tests expect this same wording after "Update stopped: ".
        try {
            evaluate(b);
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(std::string(f.what()), c.reason) << c.what;
        }
    }
}

TEST(Hydraulics, RatioNeedsADesignFlow)
{
    EXPECT_NEAR(flowRatio(0.060591, 0.063), 96.176, 1e-3);
    EXPECT_THROW(flowRatio(0.06, 0), Failure);
}

TEST(Hydraulics, VolumetricDesignFlow)
{
    EXPECT_NEAR(volumetricDesignFlow(20, 0.075), 0.0630208, 1e-7);
    EXPECT_NEAR(volumetricDesignFlow(40, 0.1), 0.16806, 1e-5);
    EXPECT_NEAR(volumetricDesignFlowSingle(20, 0.075f), 0.0630208, 1e-7);
    // A zero area is a valid flow of 0; it becomes an error only as a divisor in flowRatio.
    EXPECT_EQ(volumetricDesignFlow(0, 0.075), 0);
    // Each factor fits a float, but their product does not.
    EXPECT_THROW(volumetricDesignFlowSingle(3e38f, 3e38f), Failure);
}

TEST(Hydraulics, OtherDimensionKeepsTheArea)
{
    EXPECT_DOUBLE_EQ(lengthFromArea(453, 10), 45.3);
    EXPECT_DOUBLE_EQ(widthFromArea(453, 45.3), 10);
    EXPECT_THROW(lengthFromArea(453, 0), Failure);
    EXPECT_THROW(widthFromArea(453, 0), Failure);
}
