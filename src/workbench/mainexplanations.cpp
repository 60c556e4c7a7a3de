/*
 * Holds the help texts as constants built at start-up and hands them out by label index. Each
 * entry pairs a title with a text, and a table of pointers maps the indexes to the entries, so
 * several labels can share one without a copy. The constants are built in the order they stand
 * here, so kVariableSettings must stay above the entries that append it. A lookup checks the
 * index, follows the pointer and returns a reference; nothing changes after start-up.
 */
#include "mainexplanations.h"

#include "failure.h"

#include <array>

namespace bio {

namespace {

// Several labels explain related fields and share one entry; the pieces of a text follow each
// other with nothing between them.
const std::string kVariableSettings =
    std::string("For variable stop log settings, residence times or design flow rates, ") +
    "the PERFORMANCE ANALYSIS button should be used.";

const Explanation kContributingArea{
    "Area of contributing drainage system",
    "In instances where the drainage area is unknown, this tool can be used to estimate the "
    "contributing area.  "};

// The explicit std::string makes the + signs join text, since two bare literals cannot be added;
// literals with no + between them are joined by the compiler. The space at a seam has to be inside
// one of the pieces.
const Explanation kDesignFlowRate{
    "Design Flow Rate(in/day)",
    std::string("It is recommended that the bioreactor be sized to handle annual or monthly flows "
                "with a 10% probability of exceedance (POE).") +
        " This corresponds to annual or monthly flows with a 10-year return period (The POE is "
        "the inverse of the return period) . " +
        " The annual value, or some other selected value, can be entered below. Alternatively, "
        "this tool can be used to determine " +
        "monthly design flows based on historic daily flow data, or derived from DRAINMOD "
        "simulations."};

// The opening repeats that of kDesignFlowRate as a separate copy, so a change to the
// recommendation has to be made in both. The return period is one divided by the probability: 1 /
// 0.10 = 10 years.
const Explanation kExceedanceProbability{
    "Exceedance Probability for Design Flow (%)",
    std::string("It is recommended that the bioreactor be sized to handle annual or monthly flows "
                "with a 10% probability of exceedance (POE).") +
        " This corresponds to annual or monthly flows with a 10-year return period (The POE is "
        "the inverse of the return period. " +
        " This tool can be used to determine annual or " +
        "monthly design flows based on historic daily flow data, or derived from DRAINMOD "
        "simulations."};

const Explanation kSurfaceArea{
    "Bioreactor Surface Area (square feet)",
    std::string("This tool can be used to size a bioreactor based on performance, in regions with "
                "historic bioreactor performance data. The relationship between desired "
                "percentage of nitrate removal and the contributing drainage area determines the "
                "bioreactor surface area.") +
        " In the absence of performance data bioreactor can be sized using flow rate, residence "
        "time, or both."};

// Serves indexes 4 and 5, so the wording has to suit both fields. The piece before
// kVariableSettings ends in a space because that sentence starts without one.
const Explanation kStopLogs{
    "Height of Upstream and Downstream Stop logs (inches)",
    std::string("Stop log heights are relative to the tile invert. These values are used for "
                "sizing a system based on a single design flow and residence time. When the "
                "UPDATE button is selected, ") +
        "these values are used to determine actual flow capacity and residence time. " +
        kVariableSettings};

// Two carriage returns without a line feed separate the last sentence.
const Explanation kLengthWidth{
    "Bioreactor Length and Width (feet)",
    std::string(" For fixed bioreactor surface area and stop log settings, increasing the width "
                "increases the flow rate and decreases the residence time, while increasing the "
                "width decreases the flow rate and increases the residence time.") +
        "\r\r" + kVariableSettings};

const Explanation kThickness{
    "Bioreactor Thickness (feet)",
    std::string("This is the thickness of the woodchip layer. Where possible, such as when a "
                "bioreactor is located in a filter strip or an uncultivated area,  this layer "
                "should extend to the soil surface.") +
        " Woodchips under a soil layer will be compressed, resulting in reduced porosity and "
        "hydraulic conductivity. These properties should be determined under the conditions that "
        "will prevail at the site." +
        " The woodchips should be separated from an overlying soil layer by a plastic or "
        "geotextile liner."};

// Serves indexes 9, 10 and 11, so an edit shows under all three labels. To give one of them its
// own text, add a constant and change just that pointer in kTable.
const Explanation kWoodchipCosts{"Woodchips Costs", "Woodchip costs"};
const Explanation kStructureCosts{"Woodchips Costs", "Woodchips Costs"};

const Explanation kAnnualDrainFlow{
    "Average Annual Drain Flow (inches)",
    "Though this value may be directed specified, it is updated based on the result of DRAINMOD "
    "simulations with historic climate and specified soil date, and drainage system layout"};

const Explanation kNitrateConcentration{
    "Average Nitrate-N Concentration (mg/L)",
    "In the currect version of the program, this value has to be directly specified."};

const Explanation kUpdateCost{
    "Update Cost", "Used to update costs after changes have been made on the Cost Window."};

const Explanation kOptimizeTransport{
    "Optimize Transport",
    "Size is adjusted up so that an integral number of filled truckloads of woodchips are used."};

const Explanation kPerformance{
    "Actual Bioreactor Performance",
    std::string("These values are derived from the flow rate and stop log settings on this "
                "screen, and can be changed by adjusting the bioreactor length or width. ") +
        kVariableSettings};

const Explanation kVolumetricDesignFlow{
    "Volumetric Design Flow Rate (cfs)",
    "The Volumetric Design Flow Rate is the product of the design flow rate and the watershed "
    "area. This value is used when a single flow rate is used to size a system."};

const Explanation kRemoval{"Anticipated Annual Load Removal (%)",
                           "The annual load removal is derived from the performance curve. "};

// The first piece ends at its full stop, so the space is added on its own; without it the two
// sentences would run together.
const Explanation kUpdate{
    "Update",
    std::string("This button is used to calculate flow capacity and residence time based on the "
                "values shown on this screen.") +
        " " + kVariableSettings};

const Explanation kCostAnalysis{
    "Cost Analysis",
    "This button is used to estimate the unit cost of nitrate removal in a bioreactor, in "
    "regions with historic bioreactor performance curves"};

const Explanation kPerformanceAnalysis{
    "Performance Analysis",
    "This button is used to size bioreactors in situations with variable stop log settings, "
    "residence times or design flow rates."};

const Explanation kCreateReport{
    "Create Report",
    "This button has been used to create a report. This report is stored as an Excel file."};

// The position in this list is the label index, so an entry put in the middle shifts all later
// ones. The number of pointers has to match kMainExplanationCount: one too many does not compile,
// but a missing one leaves a null pointer at the end, which would pass the range check and then be
// followed.
const std::array<const Explanation*, kMainExplanationCount> kTable{
    &kContributingArea,  // 0  cmdDrainageArea
    &kDesignFlowRate,    // 1  lblDrainageCoefficient
    &kExceedanceProbability, // 2 lblExceedanceProbability
    &kSurfaceArea,       // 3  cmdBioreactorArea
    &kStopLogs,          // 4  txtUpDepth
    &kStopLogs,          // 5  txtDownDepth
    &kLengthWidth,       // 6  txtWidth
    &kLengthWidth,       // 7  txtLength
    &kThickness,         // 8  txtThickness
    &kWoodchipCosts,     // 9  txtBioreactorLife
    &kWoodchipCosts,     // 10 txtTruckCapacity
    &kWoodchipCosts,     // 11 txtTruckCost
    &kStructureCosts,    // 12 txtStructureCost
    &kStructureCosts,    // 13 txtInstallationCost
    &kAnnualDrainFlow,   // 14 txtAnnualTileFlow
    &kNitrateConcentration, // 15 txtNitrateConcentration
    &kUpdateCost,        // 16 cmdCostUpdate
    &kOptimizeTransport, // 17 cmdOptimizeArea
    &kPerformance,       // 18 txtFlowCapacity
    &kPerformance,       // 19 txtFlowRatio
    &kPerformance,       // 20 txtHRT
    &kVolumetricDesignFlow, // 21 txtDesignFlow
    &kRemoval,           // 22 txtRemoval
    &kUpdate,            // 23 cmdUpdate
    &kCostAnalysis,      // 24 cmdCost
    &kPerformanceAnalysis, // 25 cmdReTime
    &kCreateReport,      // 26 cmdReport
};

} // namespace

// Returns a reference to the constant itself, so labels that share an entry get the same object: 6
// and 7 both yield kLengthWidth. The strings are built during static initialization, so call this
// from main onwards, not from another file's static initializer.
const Explanation& mainExplanation(int index)
{
    // 26 is the last index that passes; 27 and -1 throw with the number in the message. The test
    // must come before the lookup, because operator[] does no check that can be relied on and the
    // cast would turn -1 into a huge index.
    if (index < 0 || index >= kMainExplanationCount)
        throw Failure("there is no explanation number " + std::to_string(index));
    return *kTable[static_cast<size_t>(index)];
}

} // namespace bio
