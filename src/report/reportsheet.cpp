/*
 * Describes the design report as data: a Sheet with an ordered list of steps (texts, window
 * fields, merges, formatting) and a list of scaled pictures. Small builders make single steps, the
 * section functions append them to one shared list, and makeDesignReport runs the sections in a
 * set order before it adds the pictures. designReport builds that sheet once and hands out the
 * same constant object afterwards. No cell is written and no window is read here; the steps just
 * name them. parseRange and cellName convert between addresses and zero-based cells.
 */
#include "reportsheet.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace bio::report {

// Gives two zero-based corners, both included: B3 becomes row 2, column 1 for both corners, and
// A4:E4 becomes row 3, columns 0 to 4. A malformed address throws std::invalid_argument quoting
// the whole text, even when just one half is at fault.
Range parseRange(std::string_view address)
{
    auto bad = [&] { return std::invalid_argument("not a cell address: " + std::string(address)); };
    auto parseCell = [&](std::string_view a) {
        size_t i = 0;
        int col = 0;
        // Letters count in base 26 with A as 1, so AA is 1 x 26 + 1 = 27, which is column 26 once
        // shifted to zero. The casts are needed because the character functions have undefined
        // behaviour for negative char values.
        while (i < a.size() && std::isalpha(static_cast<unsigned char>(a[i]))) {
            col = col * 26 + (std::toupper(static_cast<unsigned char>(a[i])) - 'A' + 1);
            ++i;
        }
        // Refuses an address with no letters, more than three letters, or no digits after them. An
        // empty half, as in "A1:", ends here too.
        if (i == 0 || i > 3 || i == a.size()) throw bad();
        int row = 0;
        for (size_t j = i; j < a.size(); ++j) {
            // The row is tested before it is multiplied, which keeps it well inside an int however
            // many digits follow.
            if (!std::isdigit(static_cast<unsigned char>(a[j])) || row > 1048576) throw bad();
            row = row * 10 + (a[j] - '0');
        }
        if (row < 1) throw bad();
        return Cell{row - 1, col - 1};
    };
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos) {
        const Cell c = parseCell(address);
        return {c, c};
    }
    const Cell a = parseCell(address.substr(0, colon)), b = parseCell(address.substr(colon + 1));
    // Reversed corners are refused, not swapped, so callers can rely on the first being the top
    // left. A second colon, as in A1:B2:C3, has already failed inside parseCell because it is not
    // a digit.
    if (b.row < a.row || b.col < a.col) throw bad();
    return {a, b};
}

std::string cellName(Cell c)
{
    std::string letters;
    // Column letters have no zero digit, hence n - 1 in both places. Column 27 starts at n = 28:
    // 27 % 26 = 1 gives B, then n = 27 / 26 = 1 puts A in front, making AB.
    for (int n = c.col + 1; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters + std::to_string(c.row + 1);
}

namespace {

// (twips / k) to a whole number, ties to even, times f; held in single precision.
float pictureSide(int twips, float k, float f)
{
    const float units = static_cast<float>(twips) / k;
    // Ties go to even under the default rounding mode, which nearbyint follows. A side of 5850
    // twips with k = 7 gives 835.71, rounded to 836, and 836 x 0.4 = 334.4; scaling before
    // rounding would give another size.
    return static_cast<float>(std::nearbyint(units)) * f;
}

} // namespace

// Width and height have their own divisors, so a picture with 7 and 4 changes its proportions,
// while one with equal divisors keeps them apart from rounding.
float Picture::widthPoints() const { return pictureSide(designWidthTwips, kW, f); }
float Picture::heightPoints() const { return pictureSide(designHeightTwips, kH, f); }

// In Excel's header codes &D stands for the current date, while the time is plain text fixed by
// the caller. An ampersand in it would be read as the start of another code.
std::string rightHeader(std::string_view hhmm) { return "Date and Time: &D " + std::string(hhmm); }

namespace {

using W = Window;

Step step(Step::Kind kind, const char* range)
{
    // The values are matched to Step's members by position, so a change in the order of those
    // members must be repeated here. The builders below fill in the empty ones they need.
    Step s{kind, range, {}, {}, {}, 0};
    return s;
}
Step text(const char* range, const char* t)
{
    Step s = step(Step::WriteText, range);
    s.text = t;
    return s;
}
Step field(const std::string& range, W w, std::string name)
{
    Step s = step(Step::WriteField, range.c_str());
    s.field = {w, std::move(name)};
    return s;
}
Step merge(const char* range) { return step(Step::Merge, range); }
Step aligned(const char* range, HAlign a)
{
    Step s = step(Step::Align, range);
    s.align = a;
    return s;
}
Step centre(const char* range) { return aligned(range, HAlign::Centre); }
Step left(const char* range) { return aligned(range, HAlign::Left); }
Step right(const char* range) { return aligned(range, HAlign::Right); }
Step middle(const char* range) { return step(Step::AlignMiddle, range); }
Step emphasis(const char* range) { return step(Step::Emphasis, range); }
Step fontSize(const char* range, double size)
{
    Step s = step(Step::FontSize, range);
    s.size = size;
    return s;
}

// A heading: its text in the range's top-left cell, then the range merged and centred.
void heading(std::vector<Step>& s, const char* cell, const char* range, const char* t)
{
    // The cell and the range are passed separately and nothing checks that they agree, so a
    // heading that moves needs both changed.
    s.insert(s.end(), {text(cell, t), merge(range), centre(range)});
}

// Control array members name(from) to name(to) down a column from the cell (column, firstRow).
void fieldColumn(std::vector<Step>& s, const char* column, int firstRow, W w, const char* name, int from, int to)
{
    // Both ends are included, and the row follows i - from, not i. Members 6 to 11 starting at row
    // 14 therefore fill rows 14 to 19.
    for (int i = from; i <= to; ++i) {
        s.push_back(field(column + std::to_string(firstRow + i - from), w,
                          std::string(name) + "(" + std::to_string(i) + ")"));
    }
}

// Contributing area of the drainage system (A4 to E10).
void contributingArea(std::vector<Step>& s)
{
    heading(s, "A4", "A4:E4", "Contributing Area of Drainage System");
    // Members 0 to 4 land in A5 to A9, each beside its value in column E below.
    fieldColumn(s, "A", 5, W::TileInfluence, "lblInput", 0, 4); // the first read of the calculator
    s.insert(s.end(), {
        field("A10", W::TileInfluence, "Label1"),
        field("E10", W::TileInfluence, "txtArea"),
        field("E5", W::TileInfluence, "txtLength"),
        field("E6", W::TileInfluence, "txtSpacing"),
        field("E7", W::TileInfluence, "txtEnds"),
        field("E8", W::TileInfluence, "txtIntersect"),
        field("E9", W::TileInfluence, "txtAngle"),
    });
}

// Drain-flow empirical distribution and the monthly design flows (A13 to I20).
void flowDistribution(std::vector<Step>& s)
{
    heading(s, "A13", "A13:E13", "Drain Flow Emperical Distribution Function");
    s.insert(s.end(), {
        field("A14", W::Exceedance, "Label6"), // the first read of the exceedance window
        field("A15", W::Exceedance, "Label2"),
        field("A16", W::Exceedance, "Label5"),
        field("A17", W::Exceedance, "Label1"),
        field("A18", W::Exceedance, "Label4"),
        text("A19", "Prbability of Exceedance"),
        text("A20", "Design Drainage Coefficient (in/Day)"),
        field("E14", W::Exceedance, "txtNoOfPoints"),
        field("E15", W::Exceedance, "txtFlowDays"),
        field("E16", W::Exceedance, "txtMax"),
        field("E17", W::Exceedance, "txtAvg"),
        field("E18", W::Exceedance, "txtStDev"),
        field("E19", W::Exceedance, "txtPOE"),
        field("E20", W::Exceedance, "txtProb"),
    });
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Runs parallel to months, so both need twelve entries in the same order. The names stand
    // right-aligned in F and H, next to their values in G and I: Jul is entry 6, in H14, beside
    // member 6 in I14.
    static const char* const cells[] = {"F14", "F15", "F16", "F17", "F18", "F19",
                                        "H14", "H15", "H16", "H17", "H18", "H19"};
    for (int m = 0; m < 12; ++m) s.insert(s.end(), {text(cells[m], months[m]), right(cells[m])});
    fieldColumn(s, "G", 14, W::Exceedance, "txtMonthlyDesignFlow", 0, 5);
    fieldColumn(s, "I", 14, W::Exceedance, "txtMonthlyDesignFlow", 6, 11);
    s.insert(s.end(), {merge("F13:I13"), centre("F13:I13"), text("F13", "Monthly Design Flow (in/day)")});
}

// Efficacy curve and the bioreactor's dimensions (A32 to E39).
void efficacy(std::vector<Step>& s)
{
    heading(s, "A32", "A32:E32", "Bioreactor Efficacy Curve and Dimensions");
    // The left alignment of E5:E47 reaches beyond this block. It also covers the values that
    // contributingArea and flowDistribution put in column E, so narrowing it to these rows would
    // change theirs.
    s.insert(s.end(), {
        field("A33", W::BioEfficacy, "lblInput(0)"), // the first read of the calculator
        field("A34", W::BioEfficacy, "lblInput(2)"),
        text("A35", "Loading Density (ac/100 sq ft)"),
        text("A36", "Bioreactor Design Area (sq ft)"),
        field("E33", W::BioEfficacy, "txtConArea"),
        field("E34", W::BioEfficacy, "txtEfficiency"),
        field("E35", W::BioEfficacy, "txtLDensity"),
        field("E36", W::BioEfficacy, "txtArea"),
        left("E5:E47"),
        field("A37", W::Bioreactor, "Label4"),
        field("A38", W::Bioreactor, "Label3"),
        field("A39", W::Bioreactor, "Label14"),
        field("E37", W::Bioreactor, "txtWidth"),
        field("E38", W::Bioreactor, "txtLength"),
        field("E39", W::Bioreactor, "txtThickness"),
    });
}

// Design parameters and hydraulic results (J1 to P10).
void designParameters(std::vector<Step>& s)
{
    heading(s, "J1", "J1:P1", "Design Parameters");
    // A label in J and its value in P are tied just by the row in their addresses, not by their
    // order in this list. Moving a line means changing both steps.
    s.insert(s.end(), {
        field("J2", W::Bioreactor, "Label1"),
        field("J3", W::Bioreactor, "Label2"),
        field("J4", W::Bioreactor, "Label5"),
        field("J5", W::Bioreactor, "Label6"),
        field("P4", W::Bioreactor, "TxtConductivity"),
        field("P5", W::Bioreactor, "txtPorosity"),
        field("P2", W::Bioreactor, "txtUpDepth"),
        field("P3", W::Bioreactor, "txtDownDepth"),
        field("J6", W::Bioreactor, "Label10"),
        field("P6", W::Bioreactor, "txtDesignFlow"),
        field("J7", W::Bioreactor, "Label9"),
        field("P7", W::Bioreactor, "txtRemoval"),
        field("J8", W::Bioreactor, "Label11"),
        field("P8", W::Bioreactor, "txtFlowCapacity"),
        field("J9", W::Bioreactor, "Label13"),
        field("P9", W::Bioreactor, "txtFlowRatio"),
        field("J10", W::Bioreactor, "Label12"),
        field("P10", W::Bioreactor, "txtHRT"),
    });
}

// Cost analysis (J24 to P42); the labels are the report's own texts.
void costAnalysis(std::vector<Step>& s)
{
    heading(s, "J24", "J24:P24", "Cost Analysis");
    heading(s, "J25", "J25:K25", "Woodchips");
    // Rows 30, 35 and 40 stay free to separate the groups, so a further line in a group would use
    // up its gap or push the later addresses down.
    s.insert(s.end(), {
        text("J26", "Expected Life (years)"),
        field("P26", W::Bioreactor, "txtBioreactorLife"),
        text("J27", "Truck Capacity (cubic yards)"),
        field("P27", W::Bioreactor, "txtTruckCapacity"),
        text("J28", "Cost per Truckload ($)"),
        field("P28", W::Bioreactor, "txtTruckCost"),
        text("J29", "COST OF WOODCHIPS ($)"),
        field("P29", W::Bioreactor, "txtWoodChipsCosts"),
        emphasis("J29"),
        emphasis("P29"),
    });
    heading(s, "J31", "J31:L31", "Structures/Installation");
    s.insert(s.end(), {
        text("J32", "Cost of Control Structure(s) ($)"),
        field("P32", W::Bioreactor, "txtStructureCost"),
        text("J33", "Installation Cost ($)"),
        field("P33", W::Bioreactor, "txtInstallationCost"),
        text("J34", "COST OF STRUCTURES AND INSTALLATION ($)"),
        field("P34", W::Bioreactor, "txtOtherCosts"),
    });
    heading(s, "J36", "J36:K36", "Nitrate/Flow");
    s.insert(s.end(), {
        text("J37", "Average Annual Drain Flow (inches)"),
        field("P37", W::Bioreactor, "txtAnnualTileFlow"),
        text("J38", "Average Nitrate Concentration (ppm)"),
        field("P38", W::Bioreactor, "txtNitrateConcentration"),
        text("J39", "NITRATE REMOVAL (lbs/acre/year)"),
        field("P39", W::Bioreactor, "txtAnnualNitrateRemoval"),
    });
    // The last two labels are made as headings, so they are merged from J to M and centred, unlike
    // the plain labels in the rows above.
    heading(s, "J41", "J41:M41", "OVERALL COST ($)");
    s.push_back(field("P41", W::Bioreactor, "txtOverallCost"));
    heading(s, "J42", "J42:M42", "COST of N REMOVAL ($/lb)");
    s.push_back(field("P42", W::Bioreactor, "txtNRemovalCost"));
}

// Performance analysis (S1 to AA34): the stop-log schedule in rows 4 to 9 and the settings.
void performance(std::vector<Step>& s)
{
    heading(s, "S1", "S1:AA1", "Performance Analysis");
    s.insert(s.end(), {
        text("S3", "Month"),
        text("T3", "Day"),
        text("U3", "Upstream"),
        text("V3", "Downstream"),
        text("X3", "Flowrate (cfs)"),
        text("Z3", "Residence Time (hr)"),
        field("S4", W::ResidenceTime, "txtMonth(0)"), // the first read of the performance window
        left("S4:Z9"),
        merge("U2:V2"),
        centre("U2:V2"),
        text("U2", "Stop log settings (in)"),
    });
    // Member 0 is already placed in S4 by the list above, so this column starts at row 5 with
    // member 1. The other columns start at row 4 with member 0, which keeps the six schedule rows
    // aligned.
    fieldColumn(s, "S", 5, W::ResidenceTime, "txtMonth", 1, 5);
    fieldColumn(s, "T", 4, W::ResidenceTime, "txtDay", 0, 5);
    fieldColumn(s, "U", 4, W::ResidenceTime, "txtUp", 0, 5);
    fieldColumn(s, "V", 4, W::ResidenceTime, "txtDown", 0, 5);
    fieldColumn(s, "X", 4, W::ResidenceTime, "txtFlowRate", 0, 5);
    fieldColumn(s, "Z", 4, W::ResidenceTime, "txtResidenceTime", 0, 5);
    s.insert(s.end(), {
        text("S11", "If Manual Optimization:"),
        text("S12", "Critical Residence Time (hr)"),
        field("X12", W::ResidenceTime, "txtHRTCritical"),
        text("S13", "Design Flow Rate (cfs)"),
        field("X13", W::ResidenceTime, "txtDesignFlowrate"),
        text("S15", "If Automated Optimization:"),
        text("S16", "Max. Flow (%)"),
        field("X16", W::ResidenceTime, "txtPercentMaxFlow"),
        text("S17", "Max. HRT (%)"),
        field("X17", W::ResidenceTime, "txtPercentMaxHRT"),
        text("S18", "Convergence (ft)"),
        field("X18", W::ResidenceTime, "txtConvergenceCriterion"),
    });
    // These titles stand one row above T20 and T35, where makeDesignReport anchors the two plots.
    // Move a title and its plot together.
    heading(s, "T19", "T19:Z19", "Residence Time (Jan thru Dec)");
    heading(s, "T34", "T34:Z34", "Flowrate (Jan thru Dec)");
}

Sheet makeDesignReport()
{
    Sheet sheet;
    sheet.widthColumns = "A1:z55";
    sheet.rightFooter = " Page: &P of &N";
    // A reference, so that the appended steps land in the sheet itself. The title's text goes to
    // C2 before A1:I2 is merged, because C2 is no longer a separate cell afterwards; the write has
    // to stay ahead of the merge.
    auto& s = sheet.steps;
    // The title: the report screen's caption, shown by the merged block A1:I2.
    s.insert(s.end(), {
        fontSize("A1:I2", 15),
        field("C2", W::Bioreactor, "Label25"),
        merge("A1:I2"),
        centre("A1:I2"),
        middle("A1:I2"),
        emphasis("A1:I2"),
    });
    // Picks out the main heading of each block by its top-left cell. A block that moves needs its
    // address changed here as well as in its own function.
    for (const char* cell : {"A4", "A13", "A32", "J1", "J24", "S1"}) s.push_back(emphasis(cell));
    contributingArea(s);
    flowDistribution(s);
    efficacy(s);
    designParameters(s);
    costAnalysis(s);
    performance(s);

    auto pic = [](W w, const char* box, const char* anchor, float kW, float kH, float f, int wt, int ht) {
        return Picture{{w, box}, anchor, kW, kH, f, wt, ht};
    };
    // The anchors sit in space the sections leave free: K11 lies between the design parameters and
    // the cost analysis, and A22 and F22 lie between the flow distribution and the efficacy block.
    // The K11 picture uses 0.6, so 6408 twips become 427.2, then 427, then 256.2 points.
    sheet.pictures = {
        pic(W::ResidenceTime, "picPlot", "T20", 7, 4, 0.4f, 5850, 1935),
        pic(W::ResidenceTime, "picPlot2", "T35", 7, 4, 0.4f, 5850, 1935),
        pic(W::BioEfficacy, "Picture1", "F32", 14, 14, 0.4f, 6690, 4875),
        pic(W::Exceedance, "picPlot", "A22", 13.5f, 13.5f, 0.4f, 6975, 3855),
        pic(W::Exceedance, "picPlot1", "F22", 15, 15, 0.4f, 7095, 4095),
        pic(W::TileInfluence, "Picture1", "F5", 15, 15, 0.4f, 7065, 3825),
        pic(W::Bioreactor, "Picture1", "K11", 15, 15, 0.6f, 6408, 4212),
    };
    return sheet;
}

} // namespace

const Sheet& designReport()
{
    // Built on the first call; the language guarantees a single initialisation even when threads
    // call at once. The reference stays valid until the program's static objects are destroyed,
    // and callers share the one sheet.
    static const Sheet sheet = makeDesignReport();
    return sheet;
}

} // namespace bio::report
