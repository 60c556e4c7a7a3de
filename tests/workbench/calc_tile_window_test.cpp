// The contributing-area calculator on the real windows: its first touch from the main window,
// the chooser, the options, the calculation and its trap, Reset, Close Window and the web tool.
#include "Settings.h"
#include "calc_windows.h"
#include "frmTileInfluence.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

using namespace bio;
using namespace bio::test;

namespace {

class TileWindow : public CalcWindowTest {
protected:
    frmTileInfluence* open() { return openFromMain<frmTileInfluence>("cmdDrainageArea"); }
    // Opens the layout calculator through the chooser.
    frmTileInfluence* openLayout()
    {
        auto* w = open();
        click(w, "Command2");
        return w;
    }
    // isVisible is also false when the window itself is hidden, so the answer means something only
    // while the window is shown.
    static bool chooserShown(frmTileInfluence* w) { return widget(w, "Frame3")->isVisible(); }
};

} // namespace

TEST_F(TileWindow, FirstClickWritesTheAreaIntoTheMainWindowBeforeShowing)
{
    // Installed before the click, so that the acreage is caught at the Show event and the order of
    // writing and showing is really tested.
    ShowWatch watch("frmTileInfluence", {"txtConArea"});
    EXPECT_EQ(text(main, "txtConArea"), "20");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Contributing Area of Drainage System");
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(watch.atShow["txtConArea"], " 23.02");
    EXPECT_EQ(text(main, "txtConArea"), " 23.02");
    EXPECT_EQ(text(w, "txtArea"), " 23.02");
    EXPECT_TRUE(chooserShown(w));
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(TileWindow, SecondClickOnlyShowsItAgain)
{
    auto* w = openLayout();
    w->hide();
    // Puts back a value other than the calculated 23.02; had the second click calculated again, it
    // would be overwritten.
    setText(main, "txtConArea", "20");
    EXPECT_EQ(open(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(text(main, "txtConArea"), "20");
    EXPECT_FALSE(chooserShown(w)) << "the layout calculator shows as it was left";
}

TEST_F(TileWindow, FieldsAndCaptionsAtStart)
{
    auto* w = open();
    struct Case { const char* name; const char* text; };
    // The same text() call reads fields, labels and button captions, so one table covers them all.
    const Case cases[] = {
        {"txtLength", "10000"}, {"txtSpacing", "100"}, {"txtEnds", "2"}, {"txtIntersect", "1"},
        {"txtAngle", "55"},
        {"lblInput(0)", "Cumulative tile length (feet)"}, {"lblInput(1)", "Spacing (feet)"},
        {"lblInput(2)", "# of tile ends (outlet excluded)"}, {"lblInput(3)", "# of tile intersections"},
        {"lblInput(4)", "Tile intersection angle (degrees)"}, {"Label1", "Area of Influence (acres)"},
        {"Command1", "Estimate Area from Tile Size and Slope"}, {"Command2", "Estimate Area from Tile System Layout"},
        {"cmdCalculate", "Update"}, {"cmdClear", "Reset"}, {"cmdExit", "Close Window"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(w, c.name), c.text) << c.name;
    EXPECT_TRUE(qobject_cast<QRadioButton*>(widget(w, "optPerpendicular"))->isChecked());
    // The angle and its label start disabled because the perpendicular option, selected at the
    // start, does not use it.
    EXPECT_FALSE(widget(w, "txtAngle")->isEnabled());
    EXPECT_FALSE(widget(w, "lblInput(4)")->isEnabled());
}

TEST_F(TileWindow, OptionsGiveTheirAreas)
{
    auto* w = openLayout();
    struct Case { const char* option; const char* shown; bool angleEnabled; };
    // Starts with an option that is not yet selected and ends on the initial one, so the angle
    // field is seen switching on and off again.
    const Case cases[] = {
        {"optPlastic", " 22.97", false},
        {"optClayCon", " 23", true},
        {"optPerpendicular", " 23.02", false},
    };
    for (const auto& c : cases) {
        // Restored in each round so that a write caused by the option click alone would be
        // noticed; otherwise the previous result would hide it.
        setText(main, "txtConArea", "20");
        click(w, c.option);
        EXPECT_EQ(widget(w, "txtAngle")->isEnabled(), c.angleEnabled) << c.option;
        EXPECT_EQ(widget(w, "lblInput(4)")->isEnabled(), c.angleEnabled) << c.option;
        EXPECT_EQ(text(main, "txtConArea"), "20") << "choosing an option does not recalculate";
        click(w, "cmdCalculate");
        EXPECT_EQ(text(w, "txtArea"), c.shown) << c.option;
        EXPECT_EQ(text(main, "txtConArea"), c.shown) << c.option;
    }
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(TileWindow, TileEndsCountAsWholeNumbers)
{
    auto* w = openLayout();
    struct Case { const char* typed; const char* counted; };
    const Case cases[] = {{"2.5", "2"}, {"3.5", "4"}};
    for (const auto& c : cases) {
        // The whole number is calculated first and its result kept as the expectation, so the case
        // states the rounding rule without fixed areas. 2.5 goes down and 3.5 goes up: halves go
        // to the even number.
        setText(w, "txtEnds", c.counted);
        click(w, "cmdCalculate");
        const QString expected = text(w, "txtArea");
        setText(w, "txtEnds", c.typed);
        click(w, "cmdCalculate");
        EXPECT_EQ(text(w, "txtArea"), expected) << c.typed;
    }
}

TEST_F(TileWindow, AngleOfZero)
{
    auto* w = openLayout();
    setText(w, "txtAngle", "0");
    // The order matters: the plastic option comes last, so its 22.97 is the result that must
    // survive the failure below.
    for (const char* option : {"optPerpendicular", "optPlastic"}) {
        click(w, option);
        click(w, "cmdCalculate");
        EXPECT_TRUE(platform->messages.empty()) << option << ": the sine is computed but not used";
    }
    EXPECT_EQ(text(w, "txtArea"), " 22.97");

    click(w, "optClayCon");
    click(w, "cmdCalculate");
    // Here the sine of 0 is a divisor. The old result stays in both windows, where the default
    // angle would have given 23.
    EXPECT_TRUE(warned());
    EXPECT_EQ(text(w, "txtArea"), " 22.97");
    EXPECT_EQ(text(main, "txtConArea"), " 22.97");
}

TEST_F(TileWindow, InputsThatStopTheCalculation)
{
    auto* w = openLayout();
    struct Case { const char* field; const char* typed; };
    const Case cases[] = {
        {"txtEnds", "40000"},     // beyond 16 bits
        {"txtLength", "1e39"},    // beyond single precision
        {"txtSpacing", "1e400"},  // beyond any number
    };
    for (const auto& c : cases) {
        platform->messages.clear();
        // Restores the start values so that a row fails through its own field and not through the
        // one before. Reset does not write to the main window, which therefore keeps the 23.02 of
        // the first opening.
        click(w, "cmdClear");
        setText(w, c.field, c.typed);
        click(w, "cmdCalculate");
        EXPECT_TRUE(warned()) << c.field;
        EXPECT_EQ(text(main, "txtConArea"), " 23.02") << c.field;
    }
    // Texts that are not numbers read as 0: no failure.
    click(w, "cmdClear");
    setText(w, "txtLength", "abc");
    // Drops the warning of the last failing row; without this the check for no messages could not
    // pass.
    platform->messages.clear();
    click(w, "cmdCalculate");
    EXPECT_TRUE(platform->messages.empty());
    // With length 0 just the corrections remain: 7,853.98 - 5,000 = 2,853.98 square feet, or
    // 0.0655 acres, shown as .07.
    EXPECT_EQ(text(w, "txtArea"), " .07");
}

TEST_F(TileWindow, ResetKeepsTheOptionAndTheMainWindow)
{
    auto* w = openLayout();
    click(w, "optClayCon");
    setText(w, "txtAngle", "30");
    setText(w, "txtLength", "5000");
    click(w, "cmdCalculate");
    // Taken before Reset, at about 11.43 acres for the shorter length and the 30 degree angle, so
    // it cannot be mistaken for a default result.
    const QString result = text(main, "txtConArea");
    click(w, "cmdClear");

    // The first element names its type, from which the type of the list is deduced; the braces
    // after it could not supply one.
    for (auto [name, start] : {std::pair{"txtLength", "10000"}, {"txtSpacing", "100"}, {"txtEnds", "2"},
                               {"txtIntersect", "1"}, {"txtAngle", "55"}})
        EXPECT_EQ(text(w, name), start) << name;
    EXPECT_EQ(text(w, "txtArea"), "");
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(w, "txtArea"))->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Button));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(widget(w, "optClayCon"))->isChecked());
    // The angle goes back to 55 but stays enabled, because its state follows the option, which
    // Reset does not touch.
    EXPECT_TRUE(widget(w, "txtAngle")->isEnabled());
    EXPECT_EQ(text(main, "txtConArea"), result);
}

TEST_F(TileWindow, CloseShowsTheChooserNextTimeAndRecomputesTheDesignFlow)
{
    auto* w = openLayout();
    // Close Window also returns the calculator to its chooser, unlike a plain hide(), after which
    // the layout calculator is still showing. The 40 acres checked below were typed by this
    // helper.
    expectCloseRecomputesTheDesignFlow(w);
    EXPECT_EQ(open(), w);
    EXPECT_TRUE(chooserShown(w));
    EXPECT_EQ(text(main, "txtConArea"), "40") << "reopening does not recalculate";
}

TEST_F(TileWindow, WebToolOpensTheAddressAndHides)
{
    auto* w = open();
    click(w, "Command1");
    // Asserted, because the next line reads the first entry.
    ASSERT_EQ(platform->urls.size(), 1);
    EXPECT_EQ(platform->urls[0], settings::kTileCapacityToolUrl);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(platform->messages.empty());
    EXPECT_EQ(open(), w);
    // Opening the web tool turns the window to the layout calculator while hiding it, so the next
    // opening skips the chooser.
    EXPECT_FALSE(chooserShown(w)) << "the layout calculator shows next time";
}

TEST_F(TileWindow, WebToolThatCannotOpenSaysSo)
{
    struct NoBrowser : ScriptedPlatform {
        bool openUrl(const QString& url) override
        {
            // Still records the request as the scripted platform does, then reports failure.
            ScriptedPlatform::openUrl(url);
            return false;
        }
    };
    auto p = std::make_unique<NoBrowser>();
    // The fixture's pointer has to be switched before ownership moves on, because `p` is empty
    // afterwards and the checks read messages through `platform`.
    platform = p.get();
    setPlatform(std::move(p));
    auto* w = open();
    click(w, "Command1");
    // The window hides whether or not the address could be opened; the failure shows up as one
    // message that contains the address.
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(settings::kTileCapacityToolUrl));
    EXPECT_TRUE(platform->messages[0].text.contains("could not be opened"));
}

TEST_F(TileWindow, ExplanationLabels)
{
    auto* w = openLayout();
    struct Case { int index; const char* title; const char* text; };
    // A null text marks a prompt that is checked for fragments instead of in full. The other
    // prompts must match to the letter, spaces included.
    const Case cases[] = {
        {0, "Cumulative Tile Length", " The sum of the lengths of all laterals and mains in the tile-drained system"},
        {1, "Spacing", nullptr},
        {2, "Number of Tile Ends", "Not counting the outlet.Tile ends enclosed by border tiles should also be excluded."},
    };
    for (const auto& c : cases) {
        const ShownExplanation e = explain(w, c.index);
        EXPECT_EQ(e.title, c.title);
        if (c.text) EXPECT_EQ(e.prompt, c.text);
        else EXPECT_TRUE(e.prompt.contains("Brevalon") && e.prompt.contains("80 to 100 feet")) << e.prompt.toStdString();
    }
}
