/*
 * Computes a drainage design from a drain's depth, spacing, layer depth and radius, and lays it
 * out with the window's values as the lines of a model run's input. ComputeDrainageDesign has to
 * run first: it fills the figures and their texts, or throws Failure. DrainageDesign::line joins
 * the texts into one line, which generalInputLines sets among literal lines and values copied as
 * given. No state is kept between calls, and the lines go back to the caller unwritten.
 */
#include "generalinput.h"

#include "dataroot.h"
#include "failure.h"
#include "numtext.h"

#include <cmath>

namespace bio::sim {

namespace {

constexpr double kPi = 3.141593;

// Pads on the left only: a text of ten or more characters is returned uncut and moves the later
// fields to the right.
std::string field10(const std::string& s) { return s.size() >= 10 ? s : std::string(10 - s.size(), ' ') + s; }

const std::string kBelowLayer = "the drain lies at or below the impermeable layer, so the drainage design cannot be computed";
const std::string kNoLayer = "the impermeable layer depth is 0, so the drainage design cannot be computed";

} // namespace

std::string twoDecimals(double v) { return fixed(v, 2); }

std::string DrainageDesign::line() const
{
    std::string l;
    // The order of this list is the column order of the design line.
    for (const std::string* s : {&strDrainDepth, &strEffectiveDepth, &strDrainSpacing, &strSm, &strDC, &strSl,
                                 &strKirkhamG, &strW})
        l += field10(*s);
    return l;
}

DrainageDesign ComputeDrainageDesign(double DrainDepth, double DrainSpace, double ImpLayerDepth, double R)
{
    const double h = ImpLayerDepth, L = DrainSpace, r = R;
    DrainageDesign out;
    const double d = h - DrainDepth;
    out.ActualDepth = d;

    const double ratio = checkedDiv(d, L, "the drain spacing is 0, so the drainage design cannot be computed");
    // The ratio of d to L picks the formula. With h 300, drain depth 100 and L 2000, d is 200, the
    // ratio 0.1 and alpha 3.55 - 0.16 + 0.02 = 3.41; with r 0.5 the effective depth is about 91.5.
    // A ratio of 0.3 or more, or not above 0, takes the branch that uses only L and r.
    if (ratio > 0 && ratio < 0.3) {
        const double alpha = 3.55 - 1.6 * ratio + 2 * ratio * ratio;
        out.effectiveDepth = d / (1 + ratio * (2.546479 * checkedLog(d / r, kBelowLayer) - alpha));
    } else {
        out.effectiveDepth = kPi * L / (8 * (checkedLog(L / r, kBelowLayer) - 1.15));
    }

    // The cosines and the series below divide by h, so this test must precede them.
    if (h == 0) throw Failure(kNoLayer);
    const double a = std::cos(kPi * r / (2 * h));
    const double b = std::cos(kPi * (2 * d - r) / (2 * h));
    double S = 0;
    for (int m = 1;; ++m) {
        const double x = kPi * m * L / (2 * h);
        const double C = (std::exp(x) + std::exp(-x)) / 2;
        // Far out the ratio tends to 1 and its logarithm to 0; cosh overflows before that shows.
        const double t = std::isfinite(C) ? checkedLog((C + a) * (C - b) / ((C - a) * (C + b)), kBelowLayer) : 0;
        // The term is added before it is tested, so the first one below 0.1 still counts. The 0
        // set on overflow ends the loop here too.
        S += t;
        if (t < 0.1) break;
        if (m > 1000000) throw Failure("the series of Kirkham's G does not converge");
    }
    const double G = 2 * checkedLog(std::tan(kPi * (2 * d - r) / (4 * h)) / std::tan(kPi * r / (4 * h)), kBelowLayer) + 2 * S;
    // The floor of the hundredfold value cuts instead of rounding: 5.678 gives 5.67.
    out.kirkhamG = intFloor(checkedFinite(100 * G, kBelowLayer)) / 100;

    out.strDrainDepth = twoDecimals(DrainDepth);
    out.strEffectiveDepth = twoDecimals(checkedFinite(out.effectiveDepth, kBelowLayer));
    out.strDrainSpacing = "  " + twoDecimals(L);
    out.strSm = twoDecimals(1);
    out.strDC = twoDecimals(5.3);
    out.strSl = twoDecimals(1);
    out.strKirkhamG = twoDecimals(out.kirkhamG);
    out.strW = twoDecimals(100);
    return out;
}

std::vector<std::string> generalInputLines(const GeneralInputs& in, const DrainageDesign& design)
{
    // Flags 1 and 3 select the first text of each pair below; any other value, the default 0
    // included, selects the second.
    const bool corn = in.cropFlag == 1 || in.cropFlag == 3;
    std::vector<std::string> l = {
        "*** Job Title ***",
        in.selectedCounty + " - " + in.selectedSoil + " - " + in.selectedCrop,
        in.genFile,
        "*** Printout and Input Control ***",
        " 1 101 " + dataPathText("\\outputs"),
        "*** Climate ***",
        in.weather1,
        in.weather2,
        in.weather3,
        in.pet,
        "*** Drainage System Design ***" + std::string(46, ' ') + "C:\\D",
        in.waterTableManagement ? " 2" : " 1",
        design.line(),
        "           0    0.000000E+00    0.000000E+00",
        "           0    0.000000E+00    0.000000E+00    0.000000E+00",
        "           0    0.000000E+00    0.000000E+00    0.000000E+00    0.000000E+00",
        "      1.00       .10       .00",
        " 1160 1160 1160 1160 1160 1160 1160 1160 1160 1160 1160 1160",
        "*** Soils ***",
        in.soils1,
        in.soils2,
        "99     .00",
        "*** Traficability ***",
        " 415 9 1 814               2.0       2.0       1.0",
        "12311231 820               2.0       2.0       1.0",
        "*** Crop ***",
        "      .175",
        corn ? " 4101030       30.00" : " 5 1 915       30.00",
        corn ? " 4101030" : " 5 1 915",
        "7",
        " 1 1  4.00 5 1  7.00 630 80.00 716 90.00 831 90.0010 1  7.001231  4.00",
        "*** Wastewater Irrigation ***",
        " 0    0 0 365   0  0",
        " 0 0       0 0       0 0       0 0",
        "    .00000    .00000  .00  .00  .00  .00  .00  .00  .00  .00  .00  .00  .00  .00",
        "WET *** Wetlands Information ***",
        "0",
        "   1 365",
        " 30.0  14",
        "COM *** Combo Drainage Weir Settings ***",
    };
    // These 24 lines follow the 40 above; 17 from the tail and the eleven freezing lines make 92.
    // A line added or dropped shifts all that come after it.
    for (int i = 0; i < 24; ++i) l.push_back(" 0  0  0    .0");
    const char* const tail[] = {
        "FPE *** Fixed Avg Daily PET for the month(cm) ***",
        "    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00",
        "MRA *** Monthly Ranking ***",
        "0",
        "FAC *** Daily PET Factors ***",
        "0",
        "STM *** Soil Temperature ***",
        "      ZA      ZB     TKA     TKB      TB    TLAG   TSNOW   TMELT    CDEG    CICE",
        "   1.200   1.168    .260   1.248    10.0     8.0    -1.1     2.0     6.0      .2",
        "Initial Soil Temperature",
        "2",
        "    .0   -4.40",
        " 500.0   10.00",
        "Initial snow depth(m) & density(kg/m3)",
        "      .00   100.00",
        "Freezing characteristic curve",
        "11",
    };
    l.insert(l.end(), std::begin(tail), std::end(tail));
    // Must directly follow the tail, whose last text, "11", matches the number of these entries.
    l.insert(l.end(), in.freezing.begin(), in.freezing.end());
    return l;
}

} // namespace bio::sim
