// The main window's hydraulic evaluation, volumetric design flow and the steps that keep the
// surface area when a dimension is edited, driven as a user drives them.
#include "MainWindowTest.h"

using namespace bio;
using namespace bio::test;

namespace {

using HydraulicWindow = MainWindowTest;

} // namespace

TEST_F(HydraulicWindow, UpdateWithTheStartTexts)
{
    // Gradient 17 / 12 / 45.3 = .03127 and depth 15.5 / 12 = 1.29 ft give .15 x .03127 x 10 x 1.29
    // = .061 cfs. The pore volume of 409.6 cu ft divided by that flow is 1.9 hours.
    click(w, "cmdUpdate");
    EXPECT_EQ(t("txtFlowCapacity"), " .061");
    EXPECT_EQ(t("txtHRT"), " 1.9");
    EXPECT_EQ(t("txtFlowRatio"), " 96.2");
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(HydraulicWindow, UpdateForOtherStopLogHeights)
{
    struct Case { const char* up; const char* down; const char* capacity; const char* hours; const char* ratio; };
    // For 45 and 38 the drop is only 7 in but the water stands 3.46 ft deep, so the capacity rises
    // slightly to .067 while the residence time more than doubles. In the last row the depth is
    // the same as at the start and only the sign of the gradient turns.
    const Case cases[] = {
        {"45", "38", " .067", " 4.6", " 106"},
        {"60", "50", " .11", " 3.2", " 175.2"},  // water depth held at the woodchip thickness
        {"7", "24", "-.061", "-1.9", "-96.2"},   // upstream lower than downstream is not checked
    };
    for (const Case& c : cases) {
        setText(w, "txtUpDepth", c.up);
        setText(w, "txtDownDepth", c.down);
        click(w, "cmdUpdate");
        EXPECT_EQ(t("txtFlowCapacity"), c.capacity) << c.up << "/" << c.down;
        EXPECT_EQ(t("txtHRT"), c.hours) << c.up << "/" << c.down;
        EXPECT_EQ(t("txtFlowRatio"), c.ratio) << c.up << "/" << c.down;
    }
}

TEST_F(HydraulicWindow, UpdateStopsAtTheFailingStepAndKeepsWhatItWrote)
{
    // One flag covers both capacity and residence time because they are written together once the
    // whole evaluation has succeeded. The ratio comes after them and can fail on its own.
    struct Case {
        const char* field; const char* value;
        bool capacityWritten;
        const char* message;
    };
    // Text that is not a number reads as 0, so "none" ends as a zero capacity and "abc" as a zero
    // design flow. A zero capacity is not shown, since the residence time fails before anything is
    // written.
    const Case cases[] = {
        {"txtLength", "0", false, "Update stopped: the length is 0, so the gradient cannot be computed."},
        {"txtDownDepth", "24", false,
         "Update stopped: the flow capacity is 0, so the residence time cannot be computed."},
        {"TxtConductivity", "none", false,
         "Update stopped: the flow capacity is 0, so the residence time cannot be computed."},
        {"txtThickness", "0", false,
         "Update stopped: the flow capacity is 0, so the residence time cannot be computed."},
        // Dimensions and woodchips are held in single precision: beyond its range the evaluation
        // stops at reading them.
        {"txtThickness", "1e39", false, "Update stopped: the number 1e39 in the thickness is too large to hold."},
        {"txtLength", "-4e38", false, "Update stopped: the number -4e38 in the length is too large to hold."},
        {"txtDesignFlow", "abc", true,
         "Update stopped: the volumetric design flow is 0, so the ratio of capacity to design flow "
         "cannot be computed."},
    };
    for (const Case& c : cases) {
        // A new window per row brings back the start texts and empty results; otherwise the field
        // broken by the row before would still be broken.
        fresh();
        setText(w, c.field, c.value);
        click(w, "cmdUpdate");
        EXPECT_EQ(t("txtFlowCapacity"), c.capacityWritten ? " .061" : "") << c.field;
        EXPECT_EQ(t("txtHRT"), c.capacityWritten ? " 1.9" : "") << c.field;
        EXPECT_EQ(t("txtFlowRatio"), "") << c.field;
        ASSERT_EQ(platform->messages.size(), 1u) << c.field;
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_EQ(platform->messages.back().icon, MsgIcon::Critical);
    }
}

TEST_F(HydraulicWindow, AFailedUpdateKeepsTheResultsOfTheLastOne)
{
    click(w, "cmdUpdate");
    setText(w, "txtLength", "0");
    click(w, "cmdUpdate");
    // The failure comes at the gradient, before any write, so the earlier results stay although
    // they no longer belong to the length shown.
    EXPECT_EQ(t("txtFlowCapacity"), " .061");
    EXPECT_EQ(t("txtFlowRatio"), " 96.2");
}

TEST_F(HydraulicWindow, LeavingTheDesignFlowRateWritesTheVolumetricDesignFlow)
{
    enter(w, "txtDC", "0.075");
    EXPECT_EQ(t("txtDesignFlow"), " .063");
    // Setting the area alone computes nothing. The design flow follows when the rate is left: 40 x
    // 43560 x 0.1 / 12 / 86400 = .168.
    setText(w, "txtConArea", "40");
    enter(w, "txtDC", "0.1");
    EXPECT_EQ(t("txtDesignFlow"), " .168");
    EXPECT_EQ(t("txtFlowCapacity"), ""); // no Update
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(HydraulicWindow, ClickingTheFlowLabelsRecomputesTheDesignFlow)
{
    for (const char* label : {"lblDrainageCoefficient", "lblExceedanceProbability"}) {
        fresh();
        // The text is set without leaving the field, so the new design flow can come only from the
        // click on the label.
        setText(w, "txtDC", "0.1");
        click(w, label);
        EXPECT_EQ(t("txtDesignFlow"), " .084") << label; // 20 acres at 0.1 in/day
    }
}

TEST_F(HydraulicWindow, LeavingADimensionKeepsTheArea)
{
    // Leaving a field runs its step even when nothing was edited; the leading blank shows that the
    // length was written again. The later edits give 453 / 12 = 37.75 and 453 / 30 = 15.1.
    leave(w, "txtWidth");
    EXPECT_EQ(t("txtLength"), " 45.3");
    leave(w, "txtLength");
    EXPECT_EQ(t("txtWidth"), " 10");
    enter(w, "txtWidth", "12");
    EXPECT_EQ(t("txtLength"), " 37.75");
    enter(w, "txtLength", "30");
    EXPECT_EQ(t("txtWidth"), " 15.1");
    EXPECT_EQ(t("txtBioArea"), "453");
    EXPECT_EQ(t("txtRemoval"), "50");
}

TEST_F(HydraulicWindow, AZeroDimensionLeavesTheOtherAndSaysWhy)
{
    enter(w, "txtWidth", "0");
    EXPECT_EQ(t("txtLength"), "45.3");
    EXPECT_EQ(lastMessage(), "Length from the area stopped: the width is 0, so the length cannot be computed "
                             "from the area.");
    // An empty text counts as 0. The width still reads "0" from the first edit because the failed
    // step does not write to it.
    enter(w, "txtLength", "");
    EXPECT_EQ(t("txtWidth"), "0");
    EXPECT_EQ(lastMessage(), "Width from the area stopped: the length is 0, so the width cannot be computed "
                             "from the area.");
}

TEST_F(HydraulicWindow, EditingAFieldBeforeUpdateRunsItsStepFirst)
{
    // Leaving the length for the Update button sets the width before the evaluation reads it.
    enter(w, "txtLength", "90.6");
    click(w, "cmdUpdate");
    EXPECT_EQ(t("txtWidth"), " 5");
    // With the new width of 5 the capacity is .15 x .01564 x 5 x 1.29 = .015. Reading the old
    // width of 10 would give twice that.
    EXPECT_EQ(t("txtFlowCapacity"), " .015");
}

TEST_F(HydraulicWindow, FieldsThatRunNothingWhenLeft)
{
    // These fields feed the evaluation, but only the Update button starts it; even a typed design
    // flow stays as it is.
    for (const char* name : {"txtPOE", "txtUpDepth", "txtDownDepth", "txtThickness", "TxtConductivity",
                             "txtPorosity", "txtDesignFlow"}) {
        enter(w, name, "3");
    }
    EXPECT_EQ(t("txtLength"), "45.3");
    EXPECT_EQ(t("txtWidth"), "10");
    EXPECT_EQ(t("txtDesignFlow"), "3");
    EXPECT_EQ(t("txtFlowCapacity"), "");
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(HydraulicWindow, NoInputStopsTheProgram)
{
    // Whatever is typed, every step either writes its results or reports why it stopped.
    const char* inputs[] = {"", "abc", "-1", "0", "1e308", "-1e308", "1e-300", "9e99999", "1,5", " .5e", "3.4e38"};
    const char* fields[] = {"txtConArea", "txtDC", "txtBioArea", "txtWidth", "txtLength", "txtRemoval",
                            "txtThickness", "TxtConductivity", "txtPorosity", "txtUpDepth", "txtDownDepth",
                            "txtDesignFlow"};
    for (const char* field : fields) {
        for (const char* input : inputs) {
            // Each of the 132 pairs gets a new window, so a failure belongs to one field and one
            // input. Inside the macro a comma needs parentheses around it, as braces do not keep
            // the argument together.
            Forms::reset();
            w = Forms::get<frmBioreactor>();
            EXPECT_NO_THROW({
                enter(w, field, input);
                click(w, "cmdUpdate");
                for (const char* other : fields) leave(w, other);
            }) << field << " = " << input;
        }
    }
}
