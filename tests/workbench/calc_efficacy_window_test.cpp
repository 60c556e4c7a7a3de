// The efficacy-curve calculator on the real windows: its first touch from the main window, the
// calculation and its trap, the chart on picPlot, Reset, Close Window and the explanations.
#include "PictureBox.h"
#include "calc_windows.h"
#include "frmBioEfficacy.h"

#include <QApplication>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

using namespace bio;
using namespace bio::test;

namespace {

// Drives the efficacy calculator as a user would: each case starts with a fresh main window, opens
// the calculator from it or takes it from the registry, types into fields, clicks, and reads back
// texts, messages and chart pixels. Opening for the first time already calculates and writes area,
// acreage and removal into the main window, so many cases expect the results of that first run,
// 452.7 for 20 acres at 50%, to survive whatever fails later. The chart is checked by colour
// through the pixel helpers below, which map user coordinates with the picture box's own scale.
class EfficacyWindow : public CalcWindowTest {
protected:
    frmBioEfficacy* open() { return openFromMain<frmBioEfficacy>("cmdBioreactorArea"); }
    PictureBox* plot(frmBioEfficacy* w) { return w->findChild<PictureBox*>("picPlot"); }
};

// Exact match on red, green and blue; the alpha channel is ignored and there is no tolerance, so a
// blended edge pixel does not count.
bool isColour(const QColor& c, int r, int g, int b) { return c.red() == r && c.green() == g && c.blue() == b; }

// Whether a pixel of the colour lies within `radius` pixels of the user point.
bool colourNear(PictureBox* p, double x, double y, int r, int g, int b, int radius = 1)
{
    // The cast below truncates the pixel position, so a drawn line can lie one pixel off; the
    // default radius of 1 searches a 3 by 3 block to absorb that. Radius 0 tests the single pixel.
    const QPointF at = p->toPixel(x, y);
    const QImage& img = p->image();
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q(static_cast<int>(at.x()) + dx, static_cast<int>(at.y()) + dy);
            // The bounds test comes first because pixelColor may only be asked for positions
            // inside the image; points off the chart simply never match.
            if (img.rect().contains(q) && isColour(img.pixelColor(q), r, g, b)) return true;
        }
    return false;
}

// Pixels of the colour along a vertical (x fixed, from y0 to y1) or horizontal (y fixed, from x0
// to x1) line, and the other pixels, in the pixel line nearest it that holds most of the colour.
struct PixelRun {
    // Both counts come from the same pixel line. A dotted line needs both to be high: coloured
    // alone would also accept a solid line.
    int coloured = 0, other = 0;
};
PixelRun countAlong(PictureBox* p, bool vertical, double at, double from, double to, int r, int g, int b)
{
    const QImage& img = p->image();
    // Maps a position along the line to pixels, with the fixed coordinate supplied by `at`, so the
    // rest of the function serves both directions.
    auto pixel = [&](double along) { return vertical ? p->toPixel(at, along) : p->toPixel(along, at); };
    const QPointF a = pixel(from), z = pixel(to);
    const int line = static_cast<int>(vertical ? a.x() : a.y());
    // Sorting the two ends lets callers give from and to in user units even where the user axis
    // runs against the pixel axis; otherwise the loop over k would be empty.
    const int lo = static_cast<int>(std::min(vertical ? a.y() : a.x(), vertical ? z.y() : z.x()));
    const int hi = static_cast<int>(std::max(vertical ? a.y() : a.x(), vertical ? z.y() : z.x()));
    PixelRun best;
    // Tries the computed pixel line and its two neighbours, since truncation or pen placement can
    // shift the drawn line by one.
    for (int l = line - 1; l <= line + 1; ++l) {
        PixelRun n;
        for (int k = lo; k <= hi; ++k) {
            const QPoint q = vertical ? QPoint(l, k) : QPoint(k, l);
            if (!img.rect().contains(q)) continue;
            (isColour(img.pixelColor(q), r, g, b) ? n.coloured : n.other)++;
        }
        // Strictly greater, so the first of equal lines wins. If no line holds the colour, the
        // result stays 0 and 0, which means `other` says nothing unless `coloured` is above 0.
        if (n.coloured > best.coloured) best = n;
    }
    return best;
}

// The expected curve in double precision, worked out apart from the code under test: at x = 8 the
// defaults give 95.42 / 8^0.435, about 38.6.
double curveAt(double alpha, double beta, double x) { return alpha / std::pow(x, beta); }
// Inverse of curveAt, solving for x: (95.42 / 50)^(1 / 0.435) is about 4.418, the x position of
// the default design point.
double densityFor(double alpha, double beta, double removal) { return std::pow(alpha / removal, 1 / beta); }

} // namespace

TEST_F(EfficacyWindow, FirstClickWritesTheSizingIntoTheMainWindowBeforeShowing)
{
    // Must exist before the click, because it records the main window's fields at the first Show
    // event. Checking after open() returns could not tell whether they were written before or
    // after showing.
    ShowWatch watch("frmBioEfficacy", {"txtBioArea", "txtConArea", "txtRemoval"});
    // Values that differ from the expected ones, so the checks below prove an overwrite. The 75
    // also shows that the first sizing uses the calculator's own 50 and not the main window's
    // removal.
    setText(main, "txtBioArea", "999");
    setText(main, "txtRemoval", "75");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Bioreactor Efficacy Curve ");
    EXPECT_TRUE(watch.shown);
    EXPECT_EQ(watch.atShow["txtBioArea"], " 452.7");
    EXPECT_EQ(watch.atShow["txtRemoval"], "50");

    EXPECT_EQ(text(w, "txtConArea"), "20");
    EXPECT_EQ(text(w, "txtLDensity"), " 4.42");
    EXPECT_EQ(text(w, "txtArea"), " 452.7");
    EXPECT_EQ(text(main, "txtBioArea"), " 452.7");
    EXPECT_EQ(text(main, "txtConArea"), "20");
    EXPECT_EQ(text(main, "txtRemoval"), "50");
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(EfficacyWindow, LaterOpeningsOnlyShowAgainWhileResetCopiesTheContributingArea)
{
    auto* w = open();
    // Hiding keeps the instance, so the next open() must return the same pointer without sizing
    // again: the 123 typed into the main window stays.
    w->hide();
    setText(main, "txtConArea", "40");
    setText(main, "txtBioArea", "123");
    EXPECT_EQ(open(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(text(w, "txtConArea"), "20");
    EXPECT_EQ(text(main, "txtBioArea"), "123");

    // Reset is the step that reads the main window's acreage again; reopening alone leaves the
    // calculator at 20.
    click(w, "cmdClear");
    EXPECT_EQ(text(w, "txtConArea"), "40");
}

TEST_F(EfficacyWindow, CoefficientsAreFieldsByName)
{
    // Other windows read the coefficients through these fields.
    auto* w = Forms::get<frmBioEfficacy>();
    EXPECT_EQ(text(w, "txtAlpha"), "95.42");
    EXPECT_EQ(text(w, "txtBeta"), "0.435");
    EXPECT_FLOAT_EQ(w->CurveAlpha, 95.42f);
    EXPECT_FLOAT_EQ(w->CurveBeta, 0.435f);
    EXPECT_EQ(text(w, "Text1"), "Lr =");
    EXPECT_EQ(text(w, "Text2"), "/Ld");
    EXPECT_EQ(text(w, "txtLocation"), "Enter Location Here");
    EXPECT_EQ(text(w, indexed("lblInput", 0)), "Contributing drainage area (acres)");
    EXPECT_EQ(text(w, indexed("lblInput", 2)), "Desired Efficacy of Removal (%)");
}

TEST_F(EfficacyWindow, CalculateUsesTheEditedFields)
{
    auto* w = open();
    struct Case { const char* alpha; const char* beta; const char* removal; const char* acres;
                  const char* density; const char* area; };
    // Expected area is acres / density * 100: the last row gives (80 / 40)^(1 / 0.5) = 4, then 10
    // / 4 * 100 = 250. Removal 100 gives a density of about 0.898, shown as .9, while the area of
    // 2227.6 comes from the unrounded density.
    const Case cases[] = {
        {"95.42", "0.435", "50.0", "20", " 4.42", " 452.7"},  // removal passed on as typed
        {"95.42", "0.435", "100", "20", " .9", " 2227.6"},    // above alpha: Ld below 1, no cap
        {"95.42", "0.435", "50", "", " 4.42", " 0"},          // no contributing area: no area
        {"80", "0.5", "40", "10", " 4", " 250"},
    };
    for (const auto& c : cases) {
        setText(w, "txtAlpha", c.alpha);
        setText(w, "txtBeta", c.beta);
        setText(w, "txtEfficiency", c.removal);
        setText(w, "txtConArea", c.acres);
        click(w, "cmdCalculate");
        EXPECT_EQ(text(w, "txtLDensity"), c.density) << c.removal;
        EXPECT_EQ(text(w, "txtArea"), c.area) << c.removal;
        EXPECT_EQ(text(main, "txtBioArea"), c.area) << c.removal;
        EXPECT_EQ(text(main, "txtConArea"), c.acres) << c.removal;
        // Compares text, not numbers: 50.0 must arrive as 50.0, and the empty acreage must arrive
        // empty although it counts as 0 in the calculation.
        EXPECT_EQ(text(main, "txtRemoval"), c.removal) << c.removal;
    }
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(EfficacyWindow, ChartShowsTheRedCurveAndTheDottedDesignPoint)
{
    auto* w = open();
    auto* p = plot(w);
    const double alpha = 95.42, beta = 0.435;
    // Three points across the chart, at about 70.6, 38.6 and 30.3 percent, so a curve of the wrong
    // shape cannot pass by touching one of them.
    for (double x : {2.0, 8.0, 14.0})
        EXPECT_TRUE(colourNear(p, x, curveAt(alpha, beta, x), 255, 0, 0)) << "curve at " << x;
    // The curve is near 38.6 at x = 8, so red around 80 would mean a stray line or a filled area.
    EXPECT_FALSE(colourNear(p, 8, 80, 255, 0, 0, 2));
    // The grid: a vertical line at x = 5 away from the curve and the design point.
    EXPECT_TRUE(colourNear(p, 5, 85, 200, 200, 200));

    const double ld = densityFor(alpha, beta, 50);
    // Stops at 45, short of the design point at 50, where the red curve crosses and would disturb
    // the count.
    const PixelRun up = countAlong(p, true, ld, 5, 45, 0, 0, 255);
    EXPECT_GT(up.coloured, 10) << "dotted line up to the design point";
    EXPECT_GT(up.other, 10) << "dotted, not solid";
    // The 0.3 margins keep the count off the axis at the left and off the corner with the vertical
    // dotted line at the right.
    const PixelRun across = countAlong(p, false, 50, 0.3, ld - 0.3, 0, 0, 255);
    EXPECT_GT(across.coloured, 10) << "dotted line across to the removal axis";
    EXPECT_GT(across.other, 10);
    EXPECT_EQ(countAlong(p, true, ld, 60, 95, 0, 0, 255).coloured, 0) << "nothing above the design point";
}

TEST_F(EfficacyWindow, ZeroRemovalRedrawsGridAndCurveAndKeepsTheOldResults)
{
    auto* w = open();
    auto* p = plot(w);
    // A different alpha makes the redrawn curve distinguishable: at x = 8 it passes near 28.3
    // instead of 38.6.
    setText(w, "txtAlpha", "70");
    setText(w, "txtEfficiency", "0");
    // A marker that a successful calculation would overwrite; it must still be there after the
    // failure.
    setText(main, "txtBioArea", "111");
    click(w, "cmdCalculate");

    // Dividing by a removal of 0 stops the sizing only after the grid and the curve are drawn, so
    // the chart changes while the result fields and the main window do not.
    EXPECT_TRUE(warned());

    // The new curve is drawn, the old one and its design point are gone.
    EXPECT_TRUE(colourNear(p, 8, curveAt(70, 0.435, 8), 255, 0, 0));
    EXPECT_FALSE(colourNear(p, 8, curveAt(95.42, 0.435, 8), 255, 0, 0, 0));
    EXPECT_EQ(countAlong(p, true, densityFor(95.42, 0.435, 50), 5, 45, 0, 0, 255).coloured, 0);
    EXPECT_TRUE(colourNear(p, 5, 85, 200, 200, 200, 1));

    EXPECT_EQ(text(w, "txtLDensity"), " 4.42");
    EXPECT_EQ(text(w, "txtArea"), " 452.7");
    EXPECT_EQ(text(main, "txtBioArea"), "111");
    EXPECT_EQ(text(main, "txtRemoval"), "50");
}

TEST_F(EfficacyWindow, InputsThatStopTheCalculation)
{
    auto* w = open();
    struct Case { const char* what; const char* alpha; const char* beta; const char* removal; const char* acres; };
    // Each row fails at its own step. Beta 0 divides by zero in the exponent, and an empty removal
    // counts as 0. An acreage of 3e38 still fits a float, but 3e38 / 4.418 * 100 does not. With
    // beta 1e30 the curve already overflows at x = 1.2.
    const Case cases[] = {
        {"beta 0", "95.42", "0", "50", "20"},
        {"alpha 0 gives Ld 0", "0", "0.435", "50", "20"},
        {"negative base, fractional exponent", "-95.42", "0.435", "50", "20"},
        {"empty removal", "95.42", "0.435", "", "20"},
        {"area too large", "95.42", "0.435", "50", "3e38"},
        {"number beyond range", "95.42", "0.435", "1e400", "20"},
        {"curve overflows", "95.42", "1e30", "50", "20"},
    };
    for (const auto& c : cases) {
        // warned() demands exactly one message, so those of the previous row have to go first.
        platform->messages.clear();
        setText(w, "txtAlpha", c.alpha);
        setText(w, "txtBeta", c.beta);
        setText(w, "txtEfficiency", c.removal);
        setText(w, "txtConArea", c.acres);
        click(w, "cmdCalculate");
        EXPECT_TRUE(warned()) << c.what;
        EXPECT_EQ(text(w, "txtArea"), " 452.7") << c.what;
        EXPECT_EQ(text(main, "txtBioArea"), " 452.7") << c.what;
        // Telling mainly for the row with 3e38 acres: that text must not reach the main window
        // when the area fails. The other rows type 20 anyway.
        EXPECT_EQ(text(main, "txtConArea"), "20") << c.what;
    }
}

TEST_F(EfficacyWindow, ResetPutsSixtyAndKeepsTheChart)
{
    auto* w = open();
    // A deep copy, so the comparison below is against pixels that later drawing cannot touch.
    const QImage before = plot(w)->image().copy();
    setText(w, "txtEfficiency", "45");
    click(w, "cmdClear");
    // Reset puts 60, not the 50 the window opens with, and it neither recalculates nor writes to
    // the main window, which keeps 452.7 and 50.
    EXPECT_EQ(text(w, "txtEfficiency"), "60");
    EXPECT_EQ(text(w, "txtArea"), "");
    EXPECT_EQ(text(w, "txtLDensity"), "");
    EXPECT_EQ(plot(w)->image(), before);
    EXPECT_EQ(text(main, "txtBioArea"), " 452.7");
    EXPECT_EQ(text(main, "txtRemoval"), "50");
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    // Emptied result fields take the button colour; the next successful calculation gives them the
    // normal field background again.
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(w, "txtArea"))->palette().color(QPalette::Base), buttonFace);
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(w, "txtLDensity"))->palette().color(QPalette::Base), buttonFace);

    click(w, "cmdCalculate");
    const QColor window = QApplication::palette().color(QPalette::Base);
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(w, "txtArea"))->palette().color(QPalette::Base), window);
    EXPECT_EQ(text(main, "txtRemoval"), "60");
}

TEST_F(EfficacyWindow, CloseHidesAndRecomputesTheDesignFlow)
{
    auto* w = open();
    // Leaves 40 acres in the main window, so the 20 found after reopening proves that the
    // calculator was not filled again.
    expectCloseRecomputesTheDesignFlow(w);
    // Hidden, not discarded: it shows again as it was left.
    EXPECT_EQ(open(), w);
    EXPECT_EQ(text(w, "txtConArea"), "20");
}

TEST_F(EfficacyWindow, TitleBarCloseDiscardsAndTheNextTouchSizesAgain)
{
    auto* w = open();
    setText(w, "txtEfficiency", "70");
    w->close();
    // Lets pending events run before the registry is asked. The window counts as discarded from
    // here on, so `w` must not be used again.
    QApplication::processEvents();
    EXPECT_EQ(Forms::existing<frmBioEfficacy>(), nullptr);
    setText(main, "txtConArea", "40");
    auto* again = open();
    EXPECT_EQ(text(again, "txtEfficiency"), "50");
    EXPECT_EQ(text(again, "txtConArea"), "40");
    // A new instance sizes again from the main window: twice the default acreage gives twice the
    // area, 40 / 4.418 * 100 = 905.4. The removal is back at 50, not the 70 typed before.
    EXPECT_EQ(text(main, "txtBioArea"), " 905.4");
}

TEST_F(EfficacyWindow, ExplanationLabels)
{
    auto* w = open();
    struct Case { int index; const char* title; const char* start; const char* end; };
    const Case cases[] = {
        {0, "Load Reduction", " Percentage nitrate load removed annually.", "annual nitrate load. "},
        {1, "Loading Density", "Acres of contributing drainage area per 100 square feet", "annual nitrate load."},
        {2, "Desired Efficiency of Removal (%)", "Desired percenage of nitrate load", "between 50 to 80%."},
    };
    for (const auto& c : cases) {
        // Compares the title in full but just the beginning and end of the prompt, spaces
        // included, so changes in the middle of a text go unnoticed here.
        const ShownExplanation e = explain(w, c.index);
        EXPECT_EQ(e.title, c.title);
        EXPECT_TRUE(e.prompt.startsWith(c.start)) << e.prompt.toStdString();
        EXPECT_TRUE(e.prompt.endsWith(c.end)) << e.prompt.toStdString();
    }
    EXPECT_TRUE(platform->messages.empty());
}
