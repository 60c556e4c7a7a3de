// The main window's cost screen on the real window: Update Cost, Optimize Transport, closing
// the screen and Performance Analysis.
#include "WindowTest.h"
#include "frmBioreactor.h"

#include <QAbstractButton>
#include <QCheckBox>

using namespace bio;
using namespace bio::test;

namespace {

// Each test starts on a shown main window with its start texts. The window has to be shown because
// Qt reports a child as visible only when its parents are, and several tests ask isVisible().
class CostWindow : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        w = Forms::get<frmBioreactor>();
        w->show();
    }
    // The click toggles the box, so this expects it to be unchecked beforehand. ASSERT_TRUE ends
    // only this helper when it fails; the calling test goes on.
    void checkPerformanceCurve()
    {
        click(w, "chkPC");
        ASSERT_TRUE(qobject_cast<QCheckBox*>(widget(w, "chkPC"))->isChecked());
    }
    bool optimizeEnabled() { return widget(w, "cmdOptimizeArea")->isEnabled(); }
    frmBioreactor* w = nullptr;
};

// The fields stand in the order in which Update Cost fills them. A run that stops partway
// therefore leaves the fields at the end of this list unwritten, which the failure table below
// relies on.
const char* const kCostResults[] = {"txtWoodChipsCosts", "txtOtherCosts", "txtOverallCost",
                                    "txtAnnualNitrateRemoval", "txtNRemovalCost"};

QStringList costResults(QWidget* w)
{
    QStringList out;
    for (const char* f : kCostResults) out << text(w, f);
    return out;
}

} // namespace

TEST_F(CostWindow, StartTextsGiveTwoTruckloadsAndADollarTwentyFivePerPound)
{
    click(w, "cmdCost");
    // Optimize Transport needs the truckload count of a finished cost update, so its button stays
    // disabled until one has succeeded.
    EXPECT_FALSE(optimizeEnabled());
    click(w, "cmdCostUpdate");
    // 453 sq ft at 48 in is 1.68 loads, counted as 2 at 2000 each; with the other costs of 2800
    // that makes 6800. Over 10 years at 543.87 lb a year this is 1.25 per pound. The nitrate field
    // is written with one fixed decimal and so has no leading blank.
    EXPECT_EQ(costResults(w), (QStringList{" 4000", " 2800", " 6800", "27.2", " 1.25"}));
    EXPECT_TRUE(optimizeEnabled());
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join("; ").toStdString();
}

TEST_F(CostWindow, OptimizeTransportSizesTheAreaForTheWholeTruckloads)
{
    click(w, "cmdCost");
    click(w, "cmdCostUpdate");
    click(w, "cmdOptimizeArea");
    // Two loads of 40 cu yd fill 540 sq ft at 4 ft thick, and the unchanged width of 10 ft gives
    // the length of 54 ft.
    EXPECT_EQ(text(w, "txtBioArea"), " 540");
    EXPECT_EQ(text(w, "txtLength"), " 54");
    EXPECT_EQ(text(w, "txtRemoval"), " 54");
    // The longer bed has a flatter gradient, so the capacity falls by 45.3 / 54, from .0606 to
    // .051. The residence time grows by the square of 54 / 45.3, from 1.88 to 2.7 hours, because
    // the volume also increases.
    EXPECT_EQ(text(w, "txtFlowCapacity"), " .051");
    EXPECT_EQ(text(w, "txtHRT"), " 2.7");
    EXPECT_EQ(text(w, "txtFlowRatio"), " 80.7");
    // The cost screen's removal is still 50 %, so the costs stay.
    EXPECT_EQ(costResults(w), (QStringList{" 4000", " 2800", " 6800", "27.2", " 1.25"}));
    // Update then repeats the evaluation of the new design.
    click(w, "cmdUpdate");
    EXPECT_EQ(text(w, "txtFlowCapacity"), " .051");
    EXPECT_EQ(text(w, "txtHRT"), " 2.7");
    EXPECT_EQ(text(w, "txtFlowRatio"), " 80.7");
}

TEST_F(CostWindow, OptimizeTransportWithThePerformanceCurveUsesItsRemoval)
{
    click(w, "cmdCost");
    checkPerformanceCurve();
    click(w, "cmdCostUpdate");
    // The first cost update still used 50 %. Optimize Transport writes 54 into the anticipated
    // removal and then runs the cost update again, so the costs below follow from 54: 6800 /
    // (587.4 x 10) = 1.16.
    click(w, "cmdOptimizeArea");
    EXPECT_EQ(text(w, "txtRemoval"), " 54");
    EXPECT_EQ(text(w, "txtAnnualNitrateRemoval"), "29.4");
    EXPECT_EQ(text(w, "txtNRemovalCost"), " 1.16");
}

TEST_F(CostWindow, AThinnerBedNeedsOneTruckloadAndOptimizeShrinksTheArea)
{
    setText(w, "txtThickness", "30");
    click(w, "cmdCost");
    click(w, "cmdCostUpdate");
    // 453 sq ft at 30 in is 1.05 loads, which rounds down to 1. The area that one load fills, 40 x
    // 27 / 2.5 = 432, is then smaller than the 453 it started from.
    EXPECT_EQ(text(w, "txtWoodChipsCosts"), " 2000");
    EXPECT_EQ(text(w, "txtOverallCost"), " 4800");
    click(w, "cmdOptimizeArea");
    EXPECT_EQ(text(w, "txtBioArea"), " 432");
}

TEST_F(CostWindow, OptimizeTransportKeepsTheTruckloadsOfTheLastCostUpdate)
{
    click(w, "cmdCost");
    click(w, "cmdCostUpdate"); // 2 truckloads
    setText(w, "txtTruckCapacity", "20");
    click(w, "cmdOptimizeArea"); // 2 x 20 x 27 / 4, then the cost update counts 2 again
    // Counting again for the new capacity would give 453 x 4 / 27 / 20 = 3.36, so 3 loads and 405
    // sq ft. The 270 shows that the stored count of 2 is what is used.
    EXPECT_EQ(text(w, "txtBioArea"), " 270");
    EXPECT_EQ(text(w, "txtWoodChipsCosts"), " 4000");
}

TEST_F(CostWindow, TheCostScreensRemovalLiesOverTheAnticipatedRemoval)
{
    QWidget* removal2 = widget(w, "txtRemoval2");
    EXPECT_FALSE(removal2->isVisible());
    setText(w, "txtRemoval", "60");
    click(w, "cmdCost");
    EXPECT_TRUE(removal2->isVisible());
    // Opening the cost screen copies the anticipated removal into its own field, which then covers
    // the original at exactly the same place.
    EXPECT_EQ(text(w, "txtRemoval2"), "60");
    EXPECT_EQ(removal2->geometry(), widget(w, "txtRemoval")->geometry());
    EXPECT_TRUE(widget(w, "fraCost")->isVisible());
    EXPECT_EQ(w->screenInFront(), frmBioreactor::CostScreen);

    // Another screen in front keeps the cost screen's removal shown until the screen is closed.
    click(w, "cmdEstimating");
    EXPECT_TRUE(removal2->isVisible());
    // The estimating screen is closed and the cost screen brought to the front again before its
    // own exit button is used.
    click(w, "cmdCloseWoodChipsForm");
    click(w, "cmdCost");
    click(w, "cmdExitCostScreen");
    EXPECT_FALSE(removal2->isVisible());
    EXPECT_FALSE(widget(w, "fraCost")->isVisible());
    EXPECT_EQ(w->screenInFront(), frmBioreactor::MainScreen);
}

TEST_F(CostWindow, TheRemovalComesFromTheCostScreenUnlessThePerformanceCurveIsChosen)
{
    click(w, "cmdCost");
    setText(w, "txtRemoval2", "60"); // the anticipated removal under it stays 50
    click(w, "cmdCostUpdate");
    // The pounds scale with the removal: 27.19 x 60 / 50 = 32.63 per acre. A 27.2 here would mean
    // that the covered field had been read.
    EXPECT_EQ(text(w, "txtAnnualNitrateRemoval"), "32.6");
    EXPECT_TRUE(widget(w, "txtRemoval2")->isVisible());

    checkPerformanceCurve();
    click(w, "cmdCostUpdate");
    // With the curve chosen the 60 typed on the cost screen is ignored and the anticipated removal
    // of 50 counts.
    EXPECT_EQ(text(w, "txtAnnualNitrateRemoval"), "27.2");
    EXPECT_FALSE(widget(w, "txtRemoval2")->isVisible()) << "the anticipated removal shows again";
}

TEST_F(CostWindow, AFailedStepKeepsWhatWasWrittenBefore)
{
    // Each row breaks one step of the cost update. Without drain flow the nitrate is a valid 0.0
    // per acre, and only the division by it fails. At 1000000 per truck the total of 2002800 /
    // 5438.7 lb is about 368 a pound, or 36824 cents, which is more than 16 bits hold.
    const struct {
        const char* what;
        const char* field;
        const char* value;
        QStringList results; // after the failure; "" fields stay empty
        bool optimizeEnabled;
    } cases[] = {
        {"no truck capacity", "txtTruckCapacity", "0", {"", "", "", "", ""}, false},
        {"no contributing area", "txtConArea", "0", {" 4000", " 2800", " 6800", "", ""}, false},
        {"no expected life", "txtBioreactorLife", "0", {" 4000", " 2800", " 6800", "27.2", ""}, false},
        {"no drain flow", "txtAnnualTileFlow", "0", {" 4000", " 2800", " 6800", "0.0", ""}, false},
        {"368 $/lb does not fit", "txtTruckCost", "1000000", {" 2000000", " 2800", " 2002800", "27.2", ""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row needs empty result fields and an empty message list, or the texts of the row
        // before would count as its own. The window pointer has to be fetched again after the
        // reset.
        Forms::reset();
        platform->messages.clear();
        w = Forms::get<frmBioreactor>();
        click(w, "cmdCost");
        setText(w, c.field, c.value);
        click(w, "cmdCostUpdate");
        EXPECT_EQ(costResults(w), c.results);
        // Optimize Transport stays disabled even where the truckloads were already computed, since
        // only a complete cost update enables it.
        EXPECT_EQ(optimizeEnabled(), c.optimizeEnabled);
        ASSERT_EQ(platform->messages.size(), 1u);
        EXPECT_TRUE(platform->messages[0].text.startsWith("Update Cost stopped: "))
            << platform->messages[0].text.toStdString();
        EXPECT_EQ(platform->messages[0].icon, MsgIcon::Critical);
    }
}

TEST_F(CostWindow, AFailedCostPerPoundKeepsTheEarlierOne)
{
    click(w, "cmdCost");
    click(w, "cmdCostUpdate");
    setText(w, "txtTruckCost", "1000000"); // 368 $/lb
    click(w, "cmdCostUpdate");
    // The failing step leaves its field as it was; it does not clear it.
    EXPECT_EQ(text(w, "txtNRemovalCost"), " 1.25");
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains("cost per pound")) << platform->messages[0].text.toStdString();
}

TEST_F(CostWindow, OptimizeTransportWithoutThicknessChangesNothing)
{
    click(w, "cmdCost");
    click(w, "cmdCostUpdate");
    setText(w, "txtThickness", "0");
    click(w, "cmdOptimizeArea");
    // The missing leading blank shows that these are still the start texts, as a computed value
    // would read " 453". The division by the thickness fails before the area is written.
    EXPECT_EQ(text(w, "txtBioArea"), "453");
    EXPECT_EQ(text(w, "txtLength"), "45.3");
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.startsWith("Optimize Transport stopped: "));
}

TEST_F(CostWindow, OptimizeTransportStopsWhereRemovalFromAreaFails)
{
    click(w, "cmdCost");
    click(w, "cmdCostUpdate");
    setText(w, "txtWidth", "0"); // the length from the area fails first
    click(w, "cmdOptimizeArea");
    // The steps run in the order area, length, removal, Update. The area is already written when
    // the length fails on the zero width, and nothing after that runs.
    EXPECT_EQ(text(w, "txtBioArea"), " 540");
    EXPECT_EQ(text(w, "txtRemoval"), "50");
    EXPECT_EQ(text(w, "txtFlowCapacity"), "") << "Update did not run";
    ASSERT_EQ(platform->messages.size(), 1u);
}

TEST_F(CostWindow, PerformanceAnalysisSizesForTheCostScreensRemoval)
{
    // Never opened: the cost screen's removal is still "50".
    setText(w, "txtRemoval", "60");
    click(w, "cmdReTime");
    // The sizing works from the removal held by the cost screen and writes it over the 60 typed on
    // the main screen.
    EXPECT_EQ(text(w, "txtRemoval"), "50");
    EXPECT_EQ(text(w, "txtBioArea"), " 452.7");
    EXPECT_EQ(text(w, "txtLength"), " 45.3");
    EXPECT_EQ(text(w, "txtDesignFlow"), " .063");
    EXPECT_EQ(text(w, "txtFlowCapacity"), " .061");
}

TEST_F(CostWindow, PerformanceAnalysisTakesTheEditedCostScreenRemoval)
{
    click(w, "cmdCost");
    setText(w, "txtRemoval2", "51");
    click(w, "cmdReTime");
    EXPECT_EQ(text(w, "txtRemoval"), "51");
    EXPECT_EQ(text(w, "txtBioArea"), " 473.8");
}

TEST_F(CostWindow, PerformanceAnalysisGoesOnAfterTheSizingMessage)
{
    click(w, "cmdCost");
    setText(w, "txtRemoval2", "0");
    setText(w, "txtConArea", "40");
    setText(w, "txtDC", "0.1");
    click(w, "cmdReTime");
    ASSERT_FALSE(platform->messages.empty());
    EXPECT_EQ(platform->messages[0].text, "Please check your input data");
    EXPECT_EQ(platform->messages[0].title, "Warning");
    EXPECT_EQ(text(w, "txtBioArea"), "453");
    // 40 acres x 43560 x 0.1 / 12 / 86400 s = .168 cfs. The sizing only warns and leaves the area
    // alone, and the steps after it still run.
    EXPECT_EQ(text(w, "txtDesignFlow"), " .168") << "the design flow is still computed";
}
