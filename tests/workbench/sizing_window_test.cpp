// Sizing by the performance curve on the main window: the removal for an area when the area is
// left, the area for a removal when the removal or the contributing area is left.
#include "MainWindowTest.h"

#include <map>

using namespace bio;
using namespace bio::test;

namespace {

// The fields that snapshot compares. txtConArea, txtDC and txtDownDepth are not among them, so a
// case may change those without listing them as expected changes.
const QStringList kSizingFields = {"txtBioArea", "txtLength", "txtWidth", "txtRemoval", "txtDesignFlow",
                                   "txtFlowCapacity", "txtHRT", "txtFlowRatio"};

class SizingWindow : public MainWindowTest {
protected:
    std::map<QString, QString> snapshot()
    {
        std::map<QString, QString> m;
        for (const QString& n : kSizingFields) m[n] = text(w, n);
        return m;
    }
};

} // namespace

TEST_F(SizingWindow, LeavingTheStartAreaGivesRemoval51)
{
    // The field is left without a change: 453 / 10 gives the length 45.3, and the curve value
    // 50.014 goes up to 51.
    leave(w, "txtBioArea");
    EXPECT_EQ(t("txtLength"), " 45.3");
    EXPECT_EQ(t("txtRemoval"), " 51");
    // A computed value would read " .063", so the zero and the missing space show that the start
    // text was not rewritten.
    EXPECT_EQ(t("txtDesignFlow"), "0.063"); // no design flow, no Update
    EXPECT_EQ(t("txtFlowCapacity"), "");
}

TEST_F(SizingWindow, RemovalForAreas)
{
    struct Case { const char* acres; const char* area; const char* width; const char* length; const char* removal; };
    // The removal is the curve value plus a half, rounded: 49.99988 gives 50, while 51.0006
    // already gives 52. The length keeps its second decimal here, 452.7 / 10 = 45.27, whereas
    // sizing from a removal shows 45.3.
    const Case cases[] = {
        {"20", "452.7", "10", " 45.27", " 50"}, // curve value 49.99988
        {"20", "473.8", "10", " 47.38", " 52"}, // curve value 51.0006
        {"20", "495.4", "10", " 49.54", " 52"}, // curve value 51.9993
        {"40", "100", "8", " 12.5", " 20"},   // curve value 19.18
        {"1", "2000", "20", " 100", " 352"},  // no upper bound on the removal
    };
    for (const Case& c : cases) {
        // The acres and the width are set first, because leaving the area is what starts the
        // calculation.
        setText(w, "txtConArea", c.acres);
        setText(w, "txtWidth", c.width);
        enter(w, "txtBioArea", c.area);
        EXPECT_EQ(t("txtLength"), c.length) << c.area;
        EXPECT_EQ(t("txtRemoval"), c.removal) << c.area;
    }
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(SizingWindow, LeavingTheRemovalSizesTheAreaAndEvaluates)
{
    // Unlike leaving the area, this also evaluates the design, so flow, capacity, retention time
    // and ratio are filled in.
    enter(w, "txtRemoval", "50");
    EXPECT_EQ(t("txtBioArea"), " 452.7");
    EXPECT_EQ(t("txtLength"), " 45.3");
    EXPECT_EQ(t("txtDesignFlow"), " .063");
    EXPECT_EQ(t("txtFlowCapacity"), " .061");
    EXPECT_EQ(t("txtHRT"), " 1.9");
    EXPECT_EQ(t("txtFlowRatio"), " 96.2");
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(SizingWindow, AreaForRemovals)
{
    struct Case { const char* removal; const char* width; const char* area; const char* length; };
    // The length is the area over the width, shown with one decimal: 2227.6 / 10 gives 222.8 and
    // 452.7 / 8 gives 56.6.
    const Case cases[] = {
        {"100", "10", " 2227.6", " 222.8"},
        {"50", "8", " 452.7", " 56.6"},
        {"95.42", "10", " 2000", " 200"}, // loading density 1
    };
    for (const Case& c : cases) {
        setText(w, "txtWidth", c.width);
        enter(w, "txtRemoval", c.removal);
        EXPECT_EQ(t("txtBioArea"), c.area) << c.removal;
        EXPECT_EQ(t("txtLength"), c.length) << c.removal;
    }
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(SizingWindow, AreaAndRemovalInTurnWalkUpTheCurve)
{
    leave(w, "txtBioArea");
    EXPECT_EQ(t("txtRemoval"), " 51");
    // A removal of 51 needs 473.8, whose curve value is 51.0006. That rounds up to 52, so going
    // back and forth does not return to the same removal.
    leave(w, "txtRemoval");
    EXPECT_EQ(t("txtBioArea"), " 473.8");
    EXPECT_EQ(t("txtLength"), " 47.4");
    leave(w, "txtBioArea");
    EXPECT_EQ(t("txtRemoval"), " 52");
    // Going on, the design settles where the curve value falls just below a whole number.
    for (int i = 0; i < 4; ++i) {
        // The first pass turns 52 into 495.4, whose curve value 51.9993 rounds to 52 again. The
        // passes after it must change nothing.
        leave(w, "txtRemoval");
        leave(w, "txtBioArea");
    }
    EXPECT_EQ(t("txtBioArea"), " 495.4");
    EXPECT_EQ(t("txtRemoval"), " 52");
}

TEST_F(SizingWindow, LeavingTheContributingAreaResizes)
{
    // Twice the acres at the same removal of 50 need twice the area, 905.4 instead of 452.7, and
    // carry twice the design flow. The capacity falls to about half, so the flow ratio drops from
    // 96.2 to about a quarter of that.
    enter(w, "txtConArea", "40");
    EXPECT_EQ(t("txtBioArea"), " 905.4");
    EXPECT_EQ(t("txtLength"), " 90.5");
    EXPECT_EQ(t("txtDesignFlow"), " .126");
    EXPECT_EQ(t("txtFlowCapacity"), " .03");
    EXPECT_EQ(t("txtHRT"), " 7.5");
    EXPECT_EQ(t("txtFlowRatio"), " 24.1");
}

TEST_F(SizingWindow, RemovalThatCannotBeSizedWarnsAndChangesNothing)
{
    for (const char* removal : {"0", "none", "-50"}) {
        fresh();
        auto before = snapshot();
        setText(w, "txtRemoval", removal);
        // The typed removal is itself in the snapshot, so it is entered by hand as the one
        // expected difference.
        before["txtRemoval"] = removal;
        // The contributing area is left, not the removal, because leaving the removal writes the
        // design flow even after a warning and the snapshot would then differ.
        leave(w, "txtConArea");
        EXPECT_TRUE(warned()) << removal;
        EXPECT_EQ(snapshot(), before) << removal;
    }
}

TEST_F(SizingWindow, FailuresPartWayKeepWhatWasWritten)
{
    struct Case {
        const char* what;
        std::map<QString, QString> set;
        std::map<QString, QString> expected; // fields that changed
    };
    // The steps write area, length, design flow, capacity, retention time and flow ratio in that
    // order, and each case stops at a different one. Without a width only the area is written.
    // With the lower stop log at 24, equal to the upper one, the design flow is the last. With no
    // design flow only the ratio is missing.
    const Case cases[] = {
        {"no contributing area", {{"txtConArea", "0"}},
         {{"txtBioArea", " 0"}, {"txtLength", " 0"}, {"txtDesignFlow", " 0"}}},
        {"no width", {{"txtWidth", "0"}}, {{"txtBioArea", " 452.7"}}},
        {"equal stop logs", {{"txtDownDepth", "24"}},
         {{"txtBioArea", " 452.7"}, {"txtLength", " 45.3"}, {"txtDesignFlow", " .063"}}},
        {"design flow rate 0", {{"txtDC", "0"}},
         {{"txtBioArea", " 452.7"}, {"txtLength", " 45.3"}, {"txtDesignFlow", " 0"},
          {"txtFlowCapacity", " .061"}, {"txtHRT", " 1.9"}}},
    };
    for (const Case& c : cases) {
        // Starts each case from a fresh state, so the input and results of the one before do not
        // carry over.
        fresh();
        for (const auto& [name, value] : c.set) setText(w, name, value);
        auto expected = snapshot();
        for (const auto& [name, value] : c.set) if (expected.count(name)) expected[name] = value;
        // Fields that are not listed keep the text from before, which proves that the steps after
        // the failure wrote nothing.
        for (const auto& [name, value] : c.expected) expected[name] = value;
        leave(w, "txtConArea");
        EXPECT_TRUE(warned()) << c.what;
        EXPECT_EQ(snapshot(), expected) << c.what;
    }
}

TEST_F(SizingWindow, LeavingTheRemovalWritesTheDesignFlowOnceMoreEvenAfterAWarning)
{
    setText(w, "txtRemoval", "0");
    // The new rate makes the rewritten flow visible: .063 * 0.1 / 0.075 = .084. The area stays at
    // 453 because a removal of 0 cannot be sized.
    setText(w, "txtDC", "0.1");
    leave(w, "txtRemoval");
    EXPECT_TRUE(warned());
    EXPECT_EQ(t("txtDesignFlow"), " .084");
    EXPECT_EQ(t("txtBioArea"), "453");
}

TEST_F(SizingWindow, RemovalFromAreaStopsAtTheFailingStep)
{
    struct Case {
        const char* what; const char* acres; const char* area; const char* width;
        const char* length; const char* message;
    };
    // The length shows how far each case came. Without a width it keeps its start text "45.3",
    // while the later failures find it already rewritten with a leading space, as " 45.3" or " 0".
    const Case cases[] = {
        {"no width", "20", "453", "0", "45.3",
         "Removal from the area stopped: the width is 0, so the length cannot be computed from the area."},
        {"no area", "20", "0", "10", " 0",
         "Removal from the area stopped: the surface area is 0, so the loading density cannot be computed."},
        {"no contributing area", "0", "453", "10", " 45.3",
         "Removal from the area stopped: the loading density is 0 or negative, so the performance curve has "
         "no value."},
        {"negative contributing area", "-20", "453", "10", " 45.3",
         "Removal from the area stopped: the loading density is 0 or negative, so the performance curve has "
         "no value."},
        {"curve value beyond 16 bits", "0.000001", "453", "10", " 45.3",
         "Removal from the area stopped: the anticipated removal is too large to hold."},
    };
    for (const Case& c : cases) {
        fresh();
        setText(w, "txtConArea", c.acres);
        setText(w, "txtWidth", c.width);
        enter(w, "txtBioArea", c.area);
        EXPECT_EQ(t("txtLength"), c.length) << c.what;
        // The start text without a leading space: a removal is written only when every step before
        // it succeeded.
        EXPECT_EQ(t("txtRemoval"), "50") << c.what;
        ASSERT_EQ(platform->messages.size(), 1u) << c.what;
        EXPECT_EQ(platform->messages[0].text, c.message);
    }
}
