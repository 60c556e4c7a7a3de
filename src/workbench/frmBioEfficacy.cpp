/*
 * Runs the calculator window that turns a desired removal and a contributing area into a loading
 * density and a bed area. Its chart has two layers: a fixed picture with axes and the default
 * curve, and over it picPlot, redrawn from the coefficients in the fields. load() takes the area
 * from the main window and calculates; calculate() plots first, then shows the results and copies
 * them to the main window. Closing the window has the main window recompute its design flow.
 */
#include "frmBioEfficacy.h"

#include "Controls.h"
#include "FieldNumbers.h"
#include "Guard.h"
#include "PictureBox.h"
#include "efficacy.h"
#include "failure.h"
#include "frmBioreactor.h"
#include "numtext.h"
#include "sizing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <exception>

namespace bio {

namespace {

const QColor kResultGrey(224, 224, 224);
const QColor kCoefficientBlue(0, 0, 192);
const QColor kGridGrey(200, 200, 200);
const QColor kCurveRed(255, 0, 0);
const QColor kDesignBlue(0, 0, 255);

// Chart picture and the plotting area inside it, where picPlot lies (pixels).
constexpr QSize kChartSize(446, 325);
// Measured from the corner of the chart picture. chartBackground scales its axes by this rectangle
// and picPlot is placed with it, so the two layers line up only while both use it.
constexpr QRect kPlotArea(52, 30, 384, 250);

// A row's position is the index given to explainAt: 0 and 1 lie on the plot, 2 beside the desired
// efficacy.
const ExplanationRow kExplanations[] = {
    {"Load Reduction",
     " Percentage nitrate load removed annually. Interface for specifying performance curve given the "
     "relationship between bioreactor loading density and reduction in annual nitrate load. "},
    {"Loading Density",
     "Acres of contributing drainage area per 100 square feet of the bioreactor. Interface for specifying "
     "performance curve given the relationship between bioreactor loading density and reduction in annual "
     "nitrate load."},
    {"Desired Efficiency of Removal (%)",
     "Desired percenage of nitrate load to be removed annually. Recommended percentage removal is between "
     "50 to 80%."},
};

const char* const kResultTip = "It is assumend that the drainage coefficient is 3/8 inch per day and that "
                               "the spacing between drains is 100 feet.";

// The chart's own picture: title, axes with their scales and titles, and the curve of the
// default coefficients (under picPlot, which shows the current one).
QImage chartBackground()
{
    QImage img(kChartSize, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    const QRect plot = kPlotArea;
    // The scales are 384 / 16 = 24 pixels per density unit and 250 / 100 = 2.5 pixels per per
    // cent.
    const double ux = plot.width() / efficacy::kChartMaxDensity;
    const double uy = plot.height() / efficacy::kChartMaxRemoval;
    // Turns a density and a removal into picture pixels. Pixel rows grow downwards, so the removal
    // is counted from the top: (0, 100) falls on (52, 30) and (16, 0) on (436, 280).
    auto at = [&](double x, double y) {
        return QPointF(plot.left() + x * ux, plot.top() + (efficacy::kChartMaxRemoval - y) * uy);
    };

    QFont titleFont = QApplication::font();
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    g.setFont(titleFont);
    g.setPen(Qt::black);
    g.drawText(QRect(0, 4, img.width(), 22), Qt::AlignCenter,
               QStringLiteral("Brevalon Bioreactor Performance Curve"));

    QFont small = QApplication::font();
    small.setPixelSize(11);
    g.setFont(small);
    // The axes run one pixel outside the plotting area, at x 51 and y 280, so picPlot, which
    // covers that area, does not hide them.
    const int left = plot.left() - 1, bottom = plot.top() + plot.height();
    g.setPen(QPen(Qt::black, 1));
    g.drawLine(QPointF(left, plot.top()), QPointF(left, bottom));
    g.drawLine(QPointF(left, bottom), QPointF(plot.left() + plot.width(), bottom));
    for (int i = 0; i <= 10; ++i) {
        const double y = at(0, 10 * i).y();
        g.drawLine(QPointF(left - 4, y), QPointF(left, y));
        g.drawText(QRectF(left - 34, y - 8, 28, 16), Qt::AlignRight | Qt::AlignVCenter, QString::number(10 * i));
    }
    for (int i = 0; i <= 16; ++i) {
        const double x = at(i, 0).x();
        g.drawLine(QPointF(x, bottom), QPointF(x, bottom + 4));
        g.drawText(QRectF(x - 12, bottom + 5, 24, 14), Qt::AlignHCenter | Qt::AlignTop, QString::number(i));
    }

    QFont axisFont = QApplication::font();
    axisFont.setPixelSize(12);
    g.setFont(axisFont);
    g.drawText(QRect(plot.left(), bottom + 21, plot.width(), 18), Qt::AlignCenter,
               QStringLiteral("Loading Density, Ld (acres / 100 sq ft of bioreactor)"));
    // The origin moves to the middle of the vertical axis and the quarter turn makes the title
    // read upwards. In the turned system the text's width runs along the axis, so the rectangle
    // takes the plot's height as its width. The state is restored because the curve below is drawn
    // in unturned pixels.
    g.save();
    g.translate(8, plot.top() + plot.height() / 2.0);
    g.rotate(-90);
    g.drawText(QRectF(-plot.height() / 2.0, -8, plot.height(), 18), Qt::AlignCenter,
               QStringLiteral("Load Reduction, Lr (%)"));
    g.restore();

    // The default curve, as picPlot draws it.
    const float alpha = 95.42f, beta = 0.435f;
    QPainterPath path;
    bool first = true;
    for (double x : efficacy::curveDensities()) {
        const QPointF p = at(x, efficacy::curveRemoval(alpha, beta, x));
        if (first) path.moveTo(p);
        else path.lineTo(p);
        first = false;
    }
    // Clipping comes after the axes, scales and titles, since these lie outside the plotting area
    // and would be cut off.
    g.setClipRect(plot);
    g.setPen(QPen(kCurveRed, 2));
    g.drawPath(path);
    return img;
}

} // namespace

// Creates the controls first and connects them last, as the wiring needs the buttons and
// explanation squares to exist. Nothing is calculated here: the contributing area comes from the
// main window, which load() reads.
frmBioEfficacy::frmBioEfficacy() : Form(QStringLiteral("frmBioEfficacy"))
{
    setWindowTitle(QStringLiteral("Bioreactor Efficacy Curve "));
    setFixedSize(744, 388);

    // Inputs and results, left.
    caption(this, indexed(QStringLiteral("lblInput"), 0), QStringLiteral("Contributing drainage area (acres)"),
            QRect(14, 52, 150, 34));
    field(this, QStringLiteral("txtConArea"), QStringLiteral("20"), QRect(170, 57, 72, 24));
    caption(this, indexed(QStringLiteral("lblInput"), 2), QStringLiteral("Desired Efficacy of Removal (%)"),
            QRect(14, 98, 150, 34));
    field(this, QStringLiteral("txtEfficiency"), QStringLiteral("50"), QRect(170, 103, 72, 24));
    explainAt(this, 2, QRect(248, 109, kExplainSize, kExplainSize));
    caption(this, QStringLiteral("Label2"), QStringLiteral("Loading density      (acres/ 100 square feet)"),
            QRect(14, 144, 150, 34));
    auto* density = field(this, QStringLiteral("txtLDensity"), QString(), QRect(170, 149, 72, 24));
    caption(this, QStringLiteral("Label1"), QStringLiteral("Bioreactor Design Area (square feet)"),
            QRect(14, 190, 150, 34));
    auto* area = field(this, QStringLiteral("txtArea"), QString(), QRect(170, 195, 72, 24));
    // Both results are written by the program only. They start grey and take the window background
    // once calculate() has a value for them.
    for (auto* e : {density, area}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        e->setToolTip(QString::fromLatin1(kResultTip));
        setFieldBackground(e, kResultGrey);
    }

    auto* calculateButton =
        button(this, QStringLiteral("cmdCalculate"), QStringLiteral("Calculate"), QRect(14, 250, 228, 34));
    auto* clear = button(this, QStringLiteral("cmdClear"), QStringLiteral("Reset"), QRect(14, 292, 228, 34));
    auto* exit = button(this, QStringLiteral("cmdExit"), QStringLiteral("Close Window"), QRect(14, 334, 228, 34));

    // The chart, right: a free heading, the background picture and the plot over its plotting area.
    auto* location = field(this, QStringLiteral("txtLocation"), QStringLiteral("Enter Location Here"),
                           QRect(284, 12, kChartSize.width(), 28));
    location->setAlignment(Qt::AlignCenter);
    QFont headingFont = location->font();
    headingFont.setPointSizeF(12);
    headingFont.setBold(true);
    location->setFont(headingFont);

    // The background is drawn once and kept; later plots change picPlot alone.
    Picture1 = place<PictureBox>(this, QStringLiteral("Picture1"), QRect(QPoint(284, 48), kChartSize));
    Picture1->setImage(chartBackground());

    // As a child of Picture1 it is placed in the picture's own pixels, which is what kPlotArea
    // holds.
    picPlot = place<PictureBox>(Picture1, QStringLiteral("picPlot"), kPlotArea);

    // The formula line over the plot: Lr = alpha /Ld with beta raised as the exponent.
    QFont formulaFont = font();
    formulaFont.setPointSizeF(14.25);
    QFont exponentFont = font();
    exponentFont.setPointSizeF(9.75);
    // Makes one piece of the formula. Editable pieces are the blue coefficients; the others are
    // frameless, read-only text that looks like part of the chart.
    auto formulaPart = [&](const QString& name, const QString& start, const QRect& at, bool editable) {
        auto* e = field(picPlot, name, start, at);
        e->setFont(formulaFont);
        if (!editable) {
            e->setReadOnly(true);
            e->setFrame(false);
        } else {
            setColour(e, QPalette::Text, kCoefficientBlue);
            e->setAlignment(Qt::AlignCenter);
        }
        return e;
    };
    formulaPart(QStringLiteral("Text1"), QStringLiteral("Lr ="), QRect(180, 16, 46, 30), false)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    formulaPart(QStringLiteral("txtAlpha"), QStringLiteral("95.42"), QRect(228, 16, 64, 30), true);
    formulaPart(QStringLiteral("Text2"), QStringLiteral("/Ld"), QRect(293, 16, 36, 30), false);
    // Beta stands 10 pixels higher than the other pieces and gets the smaller font, so that it
    // reads as an exponent.
    formulaPart(QStringLiteral("txtBeta"), QStringLiteral("0.435"), QRect(328, 6, 48, 22), true)
        ->setFont(exponentFont);
    explainAt(picPlot, 0, QRect(254, 50, kExplainSize, kExplainSize));
    explainAt(picPlot, 1, QRect(346, 32, kExplainSize, kExplainSize));

    onClick(calculateButton, QStringLiteral("Calculate"), [this] { calculate(); });
    onClick(clear, QStringLiteral("Reset"), [this] { reset(); });
    onClick(exit, QStringLiteral("Close Window"), [this] { closeWindow(); });
    wireExplanations(this, kExplanations);
}

void frmBioEfficacy::load()
{
    centreOnScreen(this);
    // This must come before calculate(), which works from this window's field and writes it back
    // to the main window.
    setText(QStringLiteral("txtConArea"), Forms::get<frmBioreactor>()->text(QStringLiteral("txtConArea")));
    calculate();
}

void frmBioEfficacy::calculate()
{
    // Any failure here, the plot included, is the user's input: one message, and what was drawn
    // or written before it stays.
    try {
        // The coefficients are read before the plot is cleared, so one that cannot be read leaves
        // the previous curve standing.
        CurveAlpha = singleNumber(*this, QStringLiteral("txtAlpha"));
        CurveBeta = singleNumber(*this, QStringLiteral("txtBeta"));
        picPlot->cls();
        PlotCurve();

        const float removal = singleNumber(*this, QStringLiteral("txtEfficiency"));
        const float acres = singleNumber(*this, QStringLiteral("txtConArea"));
        // The starting 20 acres and 50 % give a density of about 4.42 acres per 100 sq ft, so a
        // bed of about 453 sq ft.
        const float density = efficacy::loadingDensity(CurveAlpha, CurveBeta, removal);
        const float area = areaForLoadingDensity(acres, density);

        setFieldBackground(txt(QStringLiteral("txtLDensity")), systemWindowBackground());
        setText(QStringLiteral("txtLDensity"), rounded(density, 2, true));
        setFieldBackground(txt(QStringLiteral("txtArea")), systemWindowBackground());
        setText(QStringLiteral("txtArea"), rounded(area, 1, true));

        // Reached only when every step above has succeeded, so a failed calculation leaves the
        // main window's values alone. The area is passed on as the rounded text shown here, not as
        // the full number.
        auto* main = Forms::get<frmBioreactor>();
        main->setText(QStringLiteral("txtBioArea"), text(QStringLiteral("txtArea")));
        main->setText(QStringLiteral("txtConArea"), text(QStringLiteral("txtConArea")));
        main->setText(QStringLiteral("txtRemoval"), text(QStringLiteral("txtEfficiency")));
    } catch (const std::exception&) {
        showCheckInput();
    }
}

void frmBioEfficacy::PlotCurve()
{
    // Sets the box's coordinates to density across and removal upwards, with 100 at the top, so
    // the drawing calls below take acres and per cent instead of pixels.
    picPlot->setScale(0, efficacy::kChartMaxRemoval, efficacy::kChartMaxDensity, 0);
    picPlot->cls();
    picPlot->setDrawWidth(1);
    for (int i = 1; i <= 16; ++i) picPlot->line(i, 0, i, 100, kGridGrey);
    for (int i = 1; i <= 10; ++i) picPlot->line(0, 10 * i, 16, 10 * i, kGridGrey);

    // Read again here because this method is public and may be called without calculate() before
    // it.
    CurveAlpha = singleNumber(*this, QStringLiteral("txtAlpha"));
    CurveBeta = singleNumber(*this, QStringLiteral("txtBeta"));

    picPlot->setDrawWidth(2);
    const auto xs = efficacy::curveDensities();
    // The first density is 1, and 1 to any power is 1, so the curve starts at alpha whatever beta
    // is.
    double lastX = xs.front(), lastY = CurveAlpha;
    picPlot->pset(lastX, lastY, kCurveRed);
    for (size_t i = 1; i < xs.size(); ++i) {
        const double y = efficacy::curveRemoval(CurveAlpha, CurveBeta, xs[i]);
        picPlot->line(lastX, lastY, xs[i], y, kCurveRed);
        lastX = xs[i];
        lastY = y;
    }

    // Read only after the curve is drawn: a removal of 0 makes loadingDensity fail, and the curve
    // then stays without a design point.
    const float removal = singleNumber(*this, QStringLiteral("txtEfficiency"));
    const double density = efficacy::loadingDensity(CurveAlpha, CurveBeta, removal);
    picPlot->setDrawWidth(1);
    picPlot->setDrawStyle(DrawStyle::Dot);
    // Two lines meet at the design point: for 50 % one rises from (4.42, 0) to (4.42, 50) and the
    // other runs left from there to (0, 50).
    picPlot->line(density, 0, density, removal, kDesignBlue);
    picPlot->line(density, removal, 0, removal, kDesignBlue);
    // The grid code sets its width but not its style, so without this the next plot would draw a
    // dotted grid.
    picPlot->setDrawStyle(DrawStyle::Solid);
}

// Takes the contributing area from the main window again and empties the results. The coefficients
// and the drawn curve are left as they are until the next calculation.
void frmBioEfficacy::reset()
{
    setText(QStringLiteral("txtConArea"), Forms::get<frmBioreactor>()->text(QStringLiteral("txtConArea")));
    setText(QStringLiteral("txtEfficiency"), QStringLiteral("60"));
    for (const char* name : {"txtArea", "txtLDensity"}) {
        setText(QString::fromLatin1(name), QString());
        setFieldBackground(txt(QString::fromLatin1(name)), systemButtonFace());
    }
}

void frmBioEfficacy::closeWindow()
{
    hide();
    // calculate() may have changed the main window's contributing area, and the design flow there
    // depends on it.
    Forms::get<frmBioreactor>()->volumetricDesignFlow();
}

} // namespace bio
