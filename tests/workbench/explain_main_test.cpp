// The main window's explanation table: titles and texts by index, shared entries included.
#include "failure.h"
#include "mainexplanations.h"

#include <gtest/gtest.h>

#include <string>

using namespace bio;

namespace {

// This sentence closes the entries 4, 6, 18 and 23. It has to stand before kEntries, whose strings
// are built from it when the program starts.
const std::string kVariable =
    "For variable stop log settings, residence times or design flow rates, the PERFORMANCE "
    "ANALYSIS button should be used.";

// The text is a std::string and not a plain pointer because some entries are put together at run
// time from a literal and kVariable; adjacent literals are joined by the compiler before that
// addition.
struct Entry {
    int index;
    const char* title;
    std::string text;
};

// These texts are compared character for character, so double blanks, trailing blanks and spelling
// all count, and a change to a text in the program has to be made here as well. The indexes left
// out, 5, 7, 10, 11, 13, 19 and 20, repeat another entry and are checked further down. Entries 9
// and 12 have the same title but different texts, so they are two entries and not a shared one.
const Entry kEntries[] = {
    {0, "Area of contributing drainage system",
     "In instances where the drainage area is unknown, this tool can be used to estimate the "
     "contributing area.  "},
    {1, "Design Flow Rate(in/day)",
     "It is recommended that the bioreactor be sized to handle annual or monthly flows with a 10% "
     "probability of exceedance (POE). This corresponds to annual or monthly flows with a 10-year "
     "return period (The POE is the inverse of the return period) .  The annual value, or some "
     "other selected value, can be entered below. Alternatively, this tool can be used to "
     "determine monthly design flows based on historic daily flow data, or derived from DRAINMOD "
     "simulations."},
    {2, "Exceedance Probability for Design Flow (%)",
     "It is recommended that the bioreactor be sized to handle annual or monthly flows with a 10% "
     "probability of exceedance (POE). This corresponds to annual or monthly flows with a 10-year "
     "return period (The POE is the inverse of the return period.  This tool can be used to "
     "determine annual or monthly design flows based on historic daily flow data, or derived from "
     "DRAINMOD simulations."},
    {3, "Bioreactor Surface Area (square feet)",
     "This tool can be used to size a bioreactor based on performance, in regions with historic "
     "bioreactor performance data. The relationship between desired percentage of nitrate removal "
     "and the contributing drainage area determines the bioreactor surface area. In the absence "
     "of performance data bioreactor can be sized using flow rate, residence time, or both."},
    {4, "Height of Upstream and Downstream Stop logs (inches)",
     "Stop log heights are relative to the tile invert. These values are used for sizing a system "
     "based on a single design flow and residence time. When the UPDATE button is selected, these "
     "values are used to determine actual flow capacity and residence time. " + kVariable},
    {6, "Bioreactor Length and Width (feet)",
     " For fixed bioreactor surface area and stop log settings, increasing the width increases the "
     "flow rate and decreases the residence time, while increasing the width decreases the flow "
     "rate and increases the residence time.\r\r" + kVariable},
    {8, "Bioreactor Thickness (feet)",
     "This is the thickness of the woodchip layer. Where possible, such as when a bioreactor is "
     "located in a filter strip or an uncultivated area,  this layer should extend to the soil "
     "surface. Woodchips under a soil layer will be compressed, resulting in reduced porosity and "
     "hydraulic conductivity. These properties should be determined under the conditions that "
     "will prevail at the site. The woodchips should be separated from an overlying soil layer by "
     "a plastic or geotextile liner."},
    {9, "Woodchips Costs", "Woodchip costs"},
    {12, "Woodchips Costs", "Woodchips Costs"},
    {14, "Average Annual Drain Flow (inches)",
     "Though this value may be directed specified, it is updated based on the result of DRAINMOD "
     "simulations with historic climate and specified soil date, and drainage system layout"},
    {15, "Average Nitrate-N Concentration (mg/L)",
     "In the currect version of the program, this value has to be directly specified."},
    {16, "Update Cost", "Used to update costs after changes have been made on the Cost Window."},
    {17, "Optimize Transport",
     "Size is adjusted up so that an integral number of filled truckloads of woodchips are used."},
    {18, "Actual Bioreactor Performance",
     "These values are derived from the flow rate and stop log settings on this screen, and can be "
     "changed by adjusting the bioreactor length or width. " + kVariable},
    {21, "Volumetric Design Flow Rate (cfs)",
     "The Volumetric Design Flow Rate is the product of the design flow rate and the watershed "
     "area. This value is used when a single flow rate is used to size a system."},
    {22, "Anticipated Annual Load Removal (%)",
     "The annual load removal is derived from the performance curve. "},
    {23, "Update",
     "This button is used to calculate flow capacity and residence time based on the values shown "
     "on this screen. " + kVariable},
    {24, "Cost Analysis",
     "This button is used to estimate the unit cost of nitrate removal in a bioreactor, in regions "
     "with historic bioreactor performance curves"},
    {25, "Performance Analysis",
     "This button is used to size bioreactors in situations with variable stop log settings, "
     "residence times or design flow rates."},
    {26, "Create Report",
     "This button has been used to create a report. This report is stored as an Excel file."},
};

} // namespace

// This checks the 20 separate entries against the full wording. The seven shared indexes are then
// only compared with one of these, and together the two tests cover 0 to 26.
TEST(ExplainMain, EachEntryHasItsTitleAndText)
{
    for (const auto& e : kEntries) {
        // All rows fail on the same source lines, so the index in the trace is what tells which
        // entry is wrong.
        SCOPED_TRACE(e.index);
        EXPECT_EQ(mainExplanation(e.index).title, e.title);
        EXPECT_EQ(mainExplanation(e.index).text, e.text);
    }
}

// Equality alone would also hold if both entries were wrong. It is enough here because each index
// on the right-hand side, 4, 6, 9, 12 and 18, has its wording checked in the table above.
TEST(ExplainMain, RelatedFieldsShareOneEntry)
{
    // The first number is the repeating label and the second the entry it repeats. Labels 10 and
    // 11 follow 9 while 13 follows 12, although all of them are titled Woodchips Costs.
    const struct { int index, sameAs; } shared[] = {
        {5, 4}, {7, 6}, {10, 9}, {11, 9}, {13, 12}, {19, 18}, {20, 18},
    };
    for (const auto& s : shared) {
        SCOPED_TRACE(s.index);
        // Title and text are compared separately, since a wrong index among the woodchip entries
        // would show in the text alone.
        EXPECT_EQ(mainExplanation(s.index).title, mainExplanation(s.sameAs).title);
        EXPECT_EQ(mainExplanation(s.index).text, mainExplanation(s.sameAs).text);
    }
}

// The break is two carriage returns with no line feed. Turning it into the usual newline would
// change the string that the dialog receives, so both the absence of a line feed and the place of
// the break are checked.
TEST(ExplainMain, LengthAndWidthTextBreaksWithTwoCarriageReturnsOnly)
{
    const std::string& t = mainExplanation(6).text;
    EXPECT_EQ(t.find('\n'), std::string::npos);
    // The searched piece spans the seam between the entry's own text and the shared sentence, so
    // it also shows that nothing, not even a blank, stands between the break and that sentence.
    EXPECT_NE(t.find("time.\r\rFor variable"), std::string::npos);
}

// An index outside the table must raise Failure and not read past either end.
TEST(ExplainMain, NoEntryOutsideTheLabels)
{
    EXPECT_THROW(mainExplanation(-1), Failure);
    // The count itself is the first index that is too high and the count less one the last valid
    // one, so these two lines fix the upper limit from both sides.
    EXPECT_THROW(mainExplanation(kMainExplanationCount), Failure);
    EXPECT_NO_THROW(mainExplanation(kMainExplanationCount - 1));
}
