// The main window's explanation labels open the explanation dialog with their entry.
#include "WindowTest.h"
#include "frmBioreactor.h"
#include "mainexplanations.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace bio;
using namespace bio::test;

using ExplainWindow = WindowTest;

// One window serves all labels, so this also shows that one explanation does not get in the way of
// the next. Each label is checked against the wording given here and against the shared table.
TEST_F(ExplainWindow, EveryLabelShowsItsTitleAndText)
{
    auto* w = Forms::get<frmBioreactor>();
    // Unlike the table test, this lists all 27 indexes, shared ones included, because every label
    // is a widget of its own. The opening words are enough to tell apart entries with equal
    // titles, such as 9 and 12.
    const struct { int index; const char* title; const char* textStart; } labels[] = {
        {0, "Area of contributing drainage system", "In instances where the drainage area"},
        {1, "Design Flow Rate(in/day)", "It is recommended"},
        {2, "Exceedance Probability for Design Flow (%)", "It is recommended"},
        {3, "Bioreactor Surface Area (square feet)", "This tool can be used to size"},
        {4, "Height of Upstream and Downstream Stop logs (inches)", "Stop log heights"},
        {5, "Height of Upstream and Downstream Stop logs (inches)", "Stop log heights"},
        {6, "Bioreactor Length and Width (feet)", " For fixed bioreactor"},
        {7, "Bioreactor Length and Width (feet)", " For fixed bioreactor"},
        {8, "Bioreactor Thickness (feet)", "This is the thickness"},
        {9, "Woodchips Costs", "Woodchip costs"},
        {10, "Woodchips Costs", "Woodchip costs"},
        {11, "Woodchips Costs", "Woodchip costs"},
        {12, "Woodchips Costs", "Woodchips Costs"},
        {13, "Woodchips Costs", "Woodchips Costs"},
        {14, "Average Annual Drain Flow (inches)", "Though this value"},
        {15, "Average Nitrate-N Concentration (mg/L)", "In the currect version"},
        {16, "Update Cost", "Used to update costs"},
        {17, "Optimize Transport", "Size is adjusted up"},
        {18, "Actual Bioreactor Performance", "These values are derived"},
        {19, "Actual Bioreactor Performance", "These values are derived"},
        {20, "Actual Bioreactor Performance", "These values are derived"},
        {21, "Volumetric Design Flow Rate (cfs)", "The Volumetric Design Flow Rate"},
        {22, "Anticipated Annual Load Removal (%)", "The annual load removal"},
        {23, "Update", "This button is used to calculate"},
        {24, "Cost Analysis", "This button is used to estimate"},
        {25, "Performance Analysis", "This button is used to size"},
        {26, "Create Report", "This button has been used"},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.index);
        // Clearing first makes the size check count this click alone; the check has to be fatal
        // because the first element is read right after it.
        platform->explanations.clear();
        click(w, indexed("lblExplain", l.index));
        ASSERT_EQ(platform->explanations.size(), 1u);
        const auto& e = platform->explanations[0];
        EXPECT_EQ(e.title, l.title);
        EXPECT_TRUE(e.prompt.startsWith(l.textStart)) << e.prompt.toStdString();
        // The full text must match the table entry, while the prefix above would catch a table and
        // label that are wrong together.
        EXPECT_EQ(e.prompt, QString::fromStdString(mainExplanation(l.index).text));
        EXPECT_EQ(e.buttons, 64);
        EXPECT_EQ(e.owner, nullptr);
        EXPECT_EQ(e.textAlignment, 0);
        EXPECT_EQ(e.x, -2);
        EXPECT_EQ(e.y, -2);
    }
    // Explanations go through their own channel and leave the message list empty.
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(ExplainWindow, ClickingALabelWhileEditingRunsNoLeaveStep)
{
    auto* w = Forms::get<frmBioreactor>();
    w->show();
    w->activateWindow();
    // A field gets the keyboard focus only in an active window, and without focus there would be
    // nothing to leave.
    QApplication::setActiveWindow(w);
    auto* width = qobject_cast<QLineEdit*>(widget(w, "txtWidth"));
    width->setFocus();
    width->setText("20");
    QTest::mouseClick(widget(w, indexed("lblExplain", 6)), Qt::LeftButton);
    EXPECT_EQ(platform->explanations.size(), 1u);
    // Had the leave step run, the length would be 453 / 20 = 22.65.
    EXPECT_EQ(text(w, "txtLength"), "45.3") << "the length from the area did not run";
}
