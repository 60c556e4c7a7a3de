/*
 * Estimates the area drained by a tile system from five typed numbers and an angle option, and
 * passes the acres to the main window. The constructor builds the controls under fixed names and
 * the other methods look them up by those names, so a renamed control must change in both places.
 * A chooser panel covers the calculator until a button hides it; load brings it back and
 * calculates. calculate copies its result into the main window, and closeWindow then calls that
 * window's volumetricDesignFlow. The sketch is a fixed drawing that does not follow the inputs.
 */
#include "frmTileInfluence.h"

#include "Controls.h"
#include "Guard.h"
#include "Platform.h"
#include "PictureBox.h"
#include "Settings.h"
#include "frmBioreactor.h"
#include "numtext.h"
#include "tilearea.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>
#include <exception>

namespace bio {

namespace {

// The picture box and the image share this size, and formulaSketch places things by pixel
// constants within it, so a new size means moving the drawing too.
constexpr QSize kSketchSize(471, 255);

// Inputs: field, label caption, design text, explanation index (-1: none).
struct Input {
    const char* field;
    const char* caption;
    const char* start;
    int explain;
};
// A row's position counts: the constructor numbers the lblInput labels by it, and enableAngle
// takes index 4 for the angle's label, so txtAngle must stay fifth. The constructor's loop has its
// own count of five.
const Input kInputs[] = {
    {"txtLength", "Cumulative tile length (feet)", "10000", 0},
    {"txtSpacing", "Spacing (feet)", "100", 1},
    {"txtEnds", "# of tile ends (outlet excluded)", "2", 2},
    {"txtIntersect", "# of tile intersections", "1", -1},
    {"txtAngle", "Tile intersection angle (degrees)", "55", -1},
};

// Rows are addressed by the explain index in kInputs, so a row inserted in between would shift the
// explanations of the fields after it.
const ExplanationRow kExplanations[] = {
    {"Cumulative Tile Length", " The sum of the lengths of all laterals and mains in the tile-drained system"},
    {"Spacing",
     "Drain spacing for common soils of Brevalon: on the Aldmoor, Brenlow, Carrick, Dunsel and Elwick "
     "series, drains 3 feet deep are placed 80 to 100 feet apart, or drains 4 feet deep 100 to 120 feet "
     "apart. On the Farrow and Glenrise series, drains should be less than 70 feet apart at depths of 18 to "
     "30 inches. Significant yield increases have been reported at narrow spacings; an economic analysis "
     "is recommended case by case."},
    {"Number of Tile Ends", "Not counting the outlet.Tile ends enclosed by border tiles should also be excluded."},
};

// The sketch of the formula: a main L1 from the outlet and a lateral L2 joining it at an angle,
// each with its strip of width S, a half-disc at each tile end, the overlap taken away.
QImage formulaSketch()
{
    QImage img(kSketchSize, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);

    const double s = 40;                      // spacing in the sketch, pixels
    const double angle = 55 * M_PI / 180;     // the lateral's angle to the main
    const QPointF outlet(34, 180), mainEnd(270, 180), junction(110, 180);
    // Screen y grows downward, so the sine is negated to make the lateral rise. The normal below
    // is this vector turned a quarter, about (0.82, 0.57), pointing right and down.
    const QPointF dir(std::cos(angle), -std::sin(angle)); // along the lateral
    const QPointF normal(-dir.y(), dir.x());
    const QPointF lateralEnd = junction + 150 * dir;
    const double along = s / 2 / std::sin(angle); // half the strip's width along the main

    const QColor stripFill(214, 232, 250), stripEdge(90, 130, 190);
    const QColor discFill(204, 238, 204), discEdge(60, 150, 60);
    const QColor overlapEdge(200, 30, 30);

    // Strip of the main.
    g.setPen(QPen(stripEdge, 1));
    g.setBrush(stripFill);
    g.drawRect(QRectF(outlet.x(), outlet.y() - s / 2, mainEnd.x() - outlet.x(), s));
    // Strip of the lateral, from the main's centre line up to its end.
    QPolygonF lateral;
    // The base is cut along the main, not square to the lateral, so it is wider than the strip:
    // along is 20 / sin 55, about 24.4, which gives 48.8 pixels for a strip of 40. The corners run
    // round the outline; swapping the last two would cross the edges.
    lateral << QPointF(junction.x() - along, junction.y()) << QPointF(junction.x() + along, junction.y())
            << lateralEnd + s / 2 * normal << lateralEnd - s / 2 * normal;
    g.drawPolygon(lateral);

    // Half-discs at the two tile ends (the outlet is not a tile end).
    g.setPen(QPen(discEdge, 1));
    g.setBrush(discFill);
    const QRectF mainDisc(mainEnd.x() - s / 2, mainEnd.y() - s / 2, s, s);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: 180 degrees from
    // -90 is the right half. The lateral's half-disc is turned with its line and runs from -35 to
    // 145.
    g.drawPie(mainDisc, -90 * 16, 180 * 16);
    // The same 55 as in angle above, in degrees for the pie and the arc; the two must change
    // together.
    const double lateralDeg = 55;
    const QRectF lateralDisc(lateralEnd.x() - s / 2, lateralEnd.y() - s / 2, s, s);
    g.drawPie(lateralDisc, static_cast<int>((lateralDeg - 90) * 16), 180 * 16);

    // The overlap: the lateral's strip inside the main's upper half-strip.
    const double shift = (s / 2) / std::tan(angle);
    QPolygonF overlap;
    overlap << QPointF(junction.x() - along, junction.y()) << QPointF(junction.x() + along, junction.y())
            << QPointF(junction.x() + along + shift, junction.y() - s / 2)
            << QPointF(junction.x() - along + shift, junction.y() - s / 2);
    g.setPen(QPen(overlapEdge, 1.5));
    g.setBrush(QBrush(overlapEdge, Qt::BDiagPattern));
    g.drawPolygon(overlap);

    // The tile lines.
    g.setPen(QPen(Qt::black, 2.5));
    g.drawLine(outlet, mainEnd);
    g.drawLine(junction, lateralEnd);
    // Outlet arrow.
    g.setPen(QPen(Qt::black, 1.5));
    g.drawLine(outlet, outlet + QPointF(-18, 0));
    g.drawLine(outlet + QPointF(-18, 0), outlet + QPointF(-12, -4));
    g.drawLine(outlet + QPointF(-18, 0), outlet + QPointF(-12, 4));

    QFont f = QApplication::font();
    f.setPixelSize(13);
    f.setBold(true);
    g.setFont(f);
    g.setPen(Qt::black);
    g.drawText(QPointF(200, 176), QStringLiteral("L1"));
    g.drawText(lateralEnd - 70 * dir - 34 * normal + QPointF(-10, 4), QStringLiteral("L2"));

    // Angle at the junction, between the main (to the right) and the lateral.
    f.setBold(false);
    f.setPixelSize(12);
    g.setFont(f);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::NoBrush);
    // The arc and its label lie beyond the hatched overlap, which reaches about 40 pixels right
    // of the junction.
    const double r = 50;
    g.drawArc(QRectF(junction.x() - r, junction.y() - r, 2 * r, 2 * r), 0, static_cast<int>(lateralDeg * 16));
    const double labelAt = 22 * M_PI / 180;
    g.drawText(junction + (r + 6) * QPointF(std::cos(labelAt), -std::sin(labelAt)), QStringLiteral("\u03b8"));

    // Spacing S across the main's strip.
    const double sx = 240;
    g.drawLine(QPointF(sx, outlet.y() - s / 2), QPointF(sx, outlet.y() + s / 2));
    g.drawLine(QPointF(sx - 3, outlet.y() - s / 2 + 5), QPointF(sx, outlet.y() - s / 2));
    g.drawLine(QPointF(sx + 3, outlet.y() - s / 2 + 5), QPointF(sx, outlet.y() - s / 2));
    g.drawLine(QPointF(sx - 3, outlet.y() + s / 2 - 5), QPointF(sx, outlet.y() + s / 2));
    g.drawLine(QPointF(sx + 3, outlet.y() + s / 2 - 5), QPointF(sx, outlet.y() + s / 2));
    g.drawText(QPointF(sx + 5, outlet.y() + 16), QStringLiteral("S"));
    g.drawText(QPointF(outlet.x() - 22, outlet.y() + 36), QStringLiteral("outlet"));
    g.setPen(discEdge);
    g.drawText(QPointF(mainEnd.x() - 20, mainEnd.y() + 38), QStringLiteral("+ \u03c0S\u00b2/8"));
    g.drawText(lateralEnd + QPointF(24, 4), QStringLiteral("+ \u03c0S\u00b2/8"));
    g.setPen(overlapEdge);
    g.drawText(QPointF(junction.x() - 78, junction.y() - 28), QStringLiteral("\u2212 overlap"));

    // The formula, right.
    g.setPen(Qt::black);
    const double fx = 322;
    double y = 40;
    // Draws at the current baseline and then moves y down by gap, so the order of the calls is the
    // order on the picture. The larger gaps set blocks apart; the last line lands at y 220 of 255.
    auto lineOf = [&](const QString& t, double gap = 20) {
        g.drawText(QPointF(fx, y), t);
        y += gap;
    };
    f.setBold(true);
    f.setPixelSize(13);
    g.setFont(f);
    lineOf(QStringLiteral("Area of influence"), 24);
    f.setBold(false);
    f.setPixelSize(12);
    g.setFont(f);
    lineOf(QStringLiteral("A = L \u00d7 S"));
    lineOf(QStringLiteral("    \u2212 I \u00d7 S\u00b2 / (2 sin \u03b8)"));
    lineOf(QStringLiteral("    + E \u00d7 \u03c0 S\u00b2 / 8"), 28);
    lineOf(QStringLiteral("L = L1 + L2 + ..."));
    lineOf(QStringLiteral("I: tile intersections"));
    lineOf(QStringLiteral("E: tile ends"));
    lineOf(QStringLiteral("\u03b8: intersection angle"), 28);
    lineOf(QStringLiteral("acres = A / 43560"));
    return img;
}

} // namespace

// The order matters: the fixed size must be set before the chooser takes rect(), the inputs must
// exist before enableAngle looks them up, and the chooser is made last so that it stacks above its
// siblings.
frmTileInfluence::frmTileInfluence() : Form(QStringLiteral("frmTileInfluence"))
{
    setWindowTitle(QStringLiteral("Contributing Area of Drainage System"));
    setFixedSize(826, 326);

    // The layout calculator: options, inputs and result left, sketch and buttons right.
    auto* options = frame(this, QStringLiteral("Frame2"), QString(), QRect(12, 6, 316, 96));
    // The object names do not describe the choices; the captions do. calculate and the click
    // handlers rely on this pairing.
    const struct { const char* name; const char* caption; } kOptions[] = {
        {"optPlastic", "Unknown Intersection Angles"},
        {"optClayCon", "Known Intersection Angle"},
        {"optPerpendicular", "Laterals Perpendicular to Main"},
    };
    for (int i = 0; i < 3; ++i)
        option(options, QString::fromLatin1(kOptions[i].name), QString::fromLatin1(kOptions[i].caption),
               QRect(12, 10 + 27 * i, 290, 24));
    // No handler is wired yet, so the enableAngle call below is what switches the angle field off
    // to match.
    control<QRadioButton>(QStringLiteral("optPerpendicular"))->setChecked(true);

    auto* inputs = frame(this, QStringLiteral("Frame1"), QString(), QRect(12, 108, 316, 166));
    for (int i = 0; i < 5; ++i) {
        const Input& in = kInputs[i];
        const int y = 10 + 30 * i;
        caption(inputs, indexed(QStringLiteral("lblInput"), i), QString::fromLatin1(in.caption),
                QRect(10, y, 214, 24));
        field(inputs, QString::fromLatin1(in.field), QString::fromLatin1(in.start), QRect(226, y, 64, 24))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (in.explain >= 0) explainAt(inputs, in.explain, QRect(294, y + 6, kExplainSize, kExplainSize));
    }
    txt(QStringLiteral("txtEnds"))
        ->setToolTip(QStringLiteral("Tile ends enclosed by border tiles should also be excluded."));
    enableAngle(false);

    caption(this, QStringLiteral("Label1"), QStringLiteral("Area of Influence (acres)"), QRect(22, 286, 200, 24));
    auto* result = field(this, QStringLiteral("txtArea"), QString(), QRect(238, 286, 64, 24));
    result->setReadOnly(true);
    result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFieldBackground(result, systemButtonFace());

    place<PictureBox>(this, QStringLiteral("Picture1"), QRect(QPoint(342, 12), kSketchSize))->setImage(formulaSketch());

    auto* calculateButton =
        button(this, QStringLiteral("cmdCalculate"), QStringLiteral("Update"), QRect(342, 280, 151, 34));
    auto* clear = button(this, QStringLiteral("cmdClear"), QStringLiteral("Reset"), QRect(502, 280, 151, 34));
    auto* exit = button(this, QStringLiteral("cmdExit"), QStringLiteral("Close Window"), QRect(662, 280, 151, 34));

    // The chooser, in front of everything.
    auto* chooser = place<QFrame>(this, QStringLiteral("Frame3"), rect());
    // Without a filled background the calculator's controls would show through the panel.
    chooser->setAutoFillBackground(true);
    QFont big = font();
    big.setPointSizeF(13);
    big.setBold(true);
    auto* web = button(chooser, QStringLiteral("Command1"), QStringLiteral("Estimate Area from Tile Size and Slope"),
                       QRect(163, 62, 500, 90));
    auto* layout = button(chooser, QStringLiteral("Command2"), QStringLiteral("Estimate Area from Tile System Layout"),
                          QRect(163, 174, 500, 90));
    for (auto* b : {web, layout}) b->setFont(big);

    onClick(calculateButton, QStringLiteral("Update"), [this] { calculate(); });
    onClick(clear, QStringLiteral("Reset"), [this] { reset(); });
    onClick(exit, QStringLiteral("Close Window"), [this] { closeWindow(); });
    onClick(web, QStringLiteral("Estimate Area from Tile Size and Slope"), [this] { openWebTool(); });
    onClick(layout, QStringLiteral("Estimate Area from Tile System Layout"),
            [this] { control(QStringLiteral("Frame3"))->hide(); });
    // Clicking an option only switches the angle field; the area stays as it was until Update is
    // pressed.
    onClick(control(QStringLiteral("optClayCon")), QStringLiteral("Known Intersection Angle"),
            [this] { enableAngle(true); });
    onClick(control(QStringLiteral("optPerpendicular")), QStringLiteral("Laterals Perpendicular to Main"),
            [this] { enableAngle(false); });
    onClick(control(QStringLiteral("optPlastic")), QStringLiteral("Unknown Intersection Angles"),
            [this] { enableAngle(false); });
    wireExplanations(this, kExplanations);
}

void frmTileInfluence::load()
{
    centreOnScreen(this);
    QWidget* chooser = control(QStringLiteral("Frame3"));
    chooser->show();
    chooser->raise();
    // With usable inputs this fills the result and the main window's area while the chooser still
    // covers the calculator.
    calculate();
}

// The field keeps its text while disabled, and calculate still reads it.
void frmTileInfluence::enableAngle(bool enabled)
{
    control(QStringLiteral("txtAngle"))->setEnabled(enabled);
    control(indexed(QStringLiteral("lblInput"), 4))->setEnabled(enabled);
}

void frmTileInfluence::calculate()
{
    // Any failure is the user's input: one message; the result and the main window keep theirs.
    try {
        tilearea::Layout layout;
        layout.length = number(QStringLiteral("txtLength"));
        layout.spacing = number(QStringLiteral("txtSpacing"));
        layout.intersections = number(QStringLiteral("txtIntersect"));
        layout.ends = number(QStringLiteral("txtEnds"));
        layout.angleDegrees = number(QStringLiteral("txtAngle"));
        // optClayCon is not asked for: with neither of the other two checked, the angle counts as
        // known.
        if (control<QRadioButton>(QStringLiteral("optPlastic"))->isChecked())
            layout.crossing = tilearea::Crossing::UnknownAngles;
        else if (control<QRadioButton>(QStringLiteral("optPerpendicular"))->isChecked())
            layout.crossing = tilearea::Crossing::Perpendicular;
        else
            layout.crossing = tilearea::Crossing::KnownAngle;
        // Nothing is written to a control before this returns, which is what keeps the old result
        // on a failure. By the sketch's formula at a right angle, the design texts give 1000000 -
        // 5000 + 7854 = 1002854 square feet, or 23.02 acres.
        const double acres = tilearea::areaAcres(layout);

        setFieldBackground(txt(QStringLiteral("txtArea")), systemWindowBackground());
        setText(QStringLiteral("txtArea"), rounded(acres, 2));
        // Sends the rounded text rather than the double, so both windows show the same figure.
        Forms::get<frmBioreactor>()->setText(QStringLiteral("txtConArea"), text(QStringLiteral("txtArea")));
    } catch (const std::exception&) {
        showCheckInput();
    }
}

// Leaves the chosen option and the main window's area alone; a new result needs another calculate.
void frmTileInfluence::reset()
{
    for (const Input& in : kInputs) setText(QString::fromLatin1(in.field), QString::fromLatin1(in.start));
    setText(QStringLiteral("txtArea"), QString());
    setFieldBackground(txt(QStringLiteral("txtArea")), systemButtonFace());
}

void frmTileInfluence::openWebTool()
{
    control(QStringLiteral("Frame3"))->hide();
    // The outcome is kept so that this window is hidden before the message appears.
    const bool opened = platform().openUrl(settings::kTileCapacityToolUrl);
    hide();
    if (!opened)
        showMessage(QStringLiteral("The web page ") + settings::kTileCapacityToolUrl +
                        QStringLiteral(" could not be opened."),
                    QString(), 48);
}

// Does not calculate: numbers typed since the last Update are not sent, and the main window keeps
// the area it was last given. The chooser is put back in front for the next opening.
void frmTileInfluence::closeWindow()
{
    QWidget* chooser = control(QStringLiteral("Frame3"));
    chooser->show();
    chooser->raise();
    hide();
    Forms::get<frmBioreactor>()->volumetricDesignFlow();
}

} // namespace bio
