/*
 * Shows how the bioreactor performs under up to six stop-log settings a year: flow rate and
 * residence time for each setting, bypass flow, load reduction and cost, with two plots and an
 * area optimiser. Update() is the central path: it refreshes the flow source, computes each
 * schedule row, tallies the bypass, draws the plots and then updates removal and cost. Values
 * travel through the text boxes of this window and of the main window, so a step often reads back
 * what an earlier one wrote, and the order of calls matters. Flows come from a daily flow file or
 * from one constant design flow; the text in txtFileName tells which. bypassFraction_,
 * flowFileLines_ and startArea_ carry results from one action to the next.
 */
#include "frmResidenceTime.h"

#include "ClickLabel.h"
#include "Controls.h"
#include "Guard.h"
#include "PictureBox.h"
#include "Platform.h"
#include "costs.h"
#include "dailyflow.h"
#include "failure.h"
#include "frmBioEfficacy.h"
#include "frmBioreactor.h"
#include "frmMsgBox.h"
#include "numtext.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace bio {

// Stands in txtFileName in place of a path when the constant design flow is in use.
// refreshFlowSource() compares against it, so nothing else should write this text there.
const QString frmResidenceTime::kConstantMarker = QStringLiteral("User Specified Design Flow");

namespace {

using perf::kMonthStart;

const QColor kReadOnlyBack(236, 236, 236);
constexpr int kRowHeight = 24;
constexpr int kButtonHeight = 26;

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

// The starting texts of one schedule row, kept as strings because they go straight into edit
// boxes.
struct Row {
    const char *month, *day, *up, *down;
};
// The dates rise from 1 January to 31 December, and a setting lasts until the date of the next
// row: the second row, 24 up and 7 down, holds from 16 March to 16 May. The upstream level is
// above the downstream one in each row.
const Row kScheduleDesign[6] = {
    {"1", "1", "45", "38"},  {"3", "16", "24", "7"},  {"5", "16", "36", "24"},
    {"9", "15", "24", "12"}, {"11", "7", "45", "38"}, {"12", "31", "45", "38"},
};

// The explanation table of the window's labels.
const ExplanationRow kExplanations[11] = {
    {"Specification of Suitable Stop Log Levels in the Upstream and Downstream Bioreactor Structures for Different Periods of the Year",
     "Bioreactors can be operated so as to not restrict drainage from the contributing area by adjusting the level of the stop logs in the upstream (diversion) structure throughout the year.  Raising the diversion height raises the outlet level of the drainage system in the contributing area, thereby reducing the drainage intensity of the system. The objective is to set the diversion height to be as close to the soil surface as practicable, and thus increase the bioreactor treatment volume, taking the drainage requirements of the contributing area into account. After harvest, there is no need for intensive drainage, and the diversion stop logs can be set close to the surface. However, the diversion height should be lowered two weeks before planting when there is a need for rapid removal of water from the contributing area. In general, the diversion height can be set at the control elecation specified in the Conservation Practice Standard for Drainage Water Management (TAVR - 554)."
     "\r\n\n"
     "The stop logs in the downstream (capacity control) structure should be set a minimum of 7.5 cm below the elevation of the stop logs in the upstream structure. The smaller the difference between upstream and downstream stop log elevations, the greater will be the storage capacity, and thus water residence time, in the bioreactor.  However, the lower will be the flow capacity through the bioreactor. Thus the bioreactor dimensions have to be optimized to meet both flow and residence time constraints. The routine allows for up to six stop log adjustments each year. The information is used to calculate the flow rate and residence time corresponding to each setting. "},
    {"Automated Optimization Procedure",
     "This tool allows the user to automatically meet the critical residence time and flow rate specifications, and thereby increasing nitrate load reductions."},
    {"Manual Optimization Procedure",
     "This tool allows the user to manually alter width and area of the bioreactor to meet residence time and flow rate specifications."},
    {"Maximum Flow Percentage",
     "The system is optimized so that the actual flow exceeeds this percentage of  the maximum monthly design flow. Decreases in this percenage will result in slower flow rates during some parts of the year."},
    {"Maximum Hydraulic Retention Time Percentage",
     "The system is optimized so that the retention exceeeds this percentage of  the maximum monthly retention time. Decreases in this percentage will result in longer retention times for some parts of the year."},
    {"Convergence (ft)", "When successive estimates of width differs by less than this value, convergence is assumed."},
    {"Load Reduction",
     "The value from the performance curve is adjusted to account for untreated water that bypasses the bioreactor."},
    {"Treatment Cost ($/lb of N Removed)",
     "Cost is based the mean annual drain flow, and the mean nitrate concentration and system costs specified on the main interface."},
    {"Residence Time",
     "Critical residence time is shown in red and the residence times based on the stop log settings are shown in blue. The critical residence time line is horizontal since only an annual value was specified. Residence time is the average amount of time that any one particle of water spends in the bioreactor. The residence time (along with flow rate) is determined based upon the user-specified stop log settings."},
    {"Flow Rate",
     "The monthly 10 year-24 hour flow rates are shown in red and the actual flow rates based upon the stop log settings are shown in black. The annual 10 year-24 hour flow rate is shown as a dashed red line.  The flow rate (along with residence time) of tile-drained water through the bioreactor is determined based upon the user-specified stop log settings."},
    {"Percent Bypass Flow",
     "The sum of the product of the percentage by which the design flow exceeds the flow capacity of the bioreactor, and the percentage of total flow on any day of the year, on days when the design flow exceeds the flow capacity."},
};

QString q(const std::string& s) { return QString::fromStdString(s); }

// The window is fetched at each use instead of being kept as a pointer.
frmBioreactor* mainWindow() { return Forms::get<frmBioreactor>(); }

// The window's fields leave the cursor after their start text, where Qt puts it; a read-only one
// is grey and takes no focus.
QLineEdit* addEdit(QWidget* parent, const QString& name, const QString& text, QRect r, bool readOnly = false)
{
    auto* e = field(parent, name, text, r, Cursor::AtEnd);
    if (readOnly) makeReadOnly(e, kReadOnlyBack);
    return e;
}

// The window's captions are unnamed and stand on one line unless told to wrap.
QLabel* addLabel(QWidget* parent, const QString& text, QRect r, Qt::Alignment align = kLeftMiddle,
                 Wrap wrap = Wrap::None)
{
    return caption(parent, QString(), text, r, align, wrap);
}

// Makes the large square buttons that switch between the two optimisation frames, "A" on the
// manual one and "M" on the automatic one.
QPushButton* addLetterButton(QWidget* parent, const QString& name, const QString& letter, int x, int y)
{
    QPushButton* b = button(parent, name, letter, {x, y, 56, 56});
    QFont f = b->font();
    f.setPointSize(22);
    f.setBold(true);
    b->setFont(f);
    return b;
}

QGroupBox* addFrame(QWidget* parent, const QString& name, const QString& title, QRect r)
{
    auto* f = frame(parent, name, title, r);
    f->setAutoFillBackground(true); // a frame in front hides the one behind it
    return f;
}

} // namespace

// The builders create the controls and wire() then looks them up by name, so wire() must stay
// last. Values from the main window are filled in later by load().
frmResidenceTime::frmResidenceTime() : Form(QStringLiteral("frmResidenceTime"))
{
    setWindowTitle(QStringLiteral("Bioreactor Performance Under Current Configuration"));
    setFixedSize(1000, 572);
    buildSchedule();
    buildOptimiseFrames();
    buildBottomRow();
    buildPanels();
    buildHiddenShares();
    wire();
}

void frmResidenceTime::buildSchedule()
{
    fraFile1_ = addFrame(this, QStringLiteral("fraFile1"), QStringLiteral("Stoplog Settings"), {8, 6, 492, 230});
    const char* heads[6] = {"Month", "Day", "Up Stream", "Down Stream", "Flowrate  (cfs) ", "Residence Time (hr) "};
    // The last column ends early enough for the explanation square to keep inside the frame.
    const int xs[6] = {10, 66, 122, 200, 278, 376};
    const int ws[6] = {52, 52, 74, 74, 94, 94};
    for (int c = 0; c < 6; ++c)
        addLabel(fraFile1_, QString::fromLatin1(heads[c]), {xs[c], 20, ws[c], 32}, Qt::AlignCenter, Wrap::Words);
    explainAt(fraFile1_, 0, {474, 30, kExplainSize, kExplainSize});
    const char* names[6] = {"txtMonth", "txtDay", "txtUp", "txtDown", "txtFlowRate", "txtResidenceTime"};
    // Rows are 28 pixels apart from 56, so the sixth starts at 196 and ends at 220, inside the 230
    // pixel frame. Each box is named by its column and numbered by its row, which is how Update()
    // and StopLogFlow() address it.
    for (int k = 0; k < 6; ++k) {
        const Row& r = kScheduleDesign[k];
        const char* texts[6] = {r.month, r.day, r.up, r.down, "", ""};
        for (int c = 0; c < 6; ++c) {
            // The two last columns are results written by StopLogFlow(), hence read-only and empty
            // at the start.
            const bool readOnly = c >= 4 || (k == 0 && c < 2); // the schedule always begins on 1 January
            QLineEdit* e = addEdit(fraFile1_, indexed(QString::fromLatin1(names[c]), k), QString::fromLatin1(texts[c]),
                                   {xs[c], 56 + k * 28, ws[c], kRowHeight}, readOnly);
            e->setAlignment(Qt::AlignCenter);
        }
    }
}

// Both frames occupy the same rectangle and both stay shown; the one raised last covers the other.
// The manual frame is built first and so starts behind, until load() raises it.
void frmResidenceTime::buildOptimiseFrames()
{
    // Manual frame.
    QGroupBox* m = addFrame(this, indexed(QStringLiteral("fraOptimize"), 0), QStringLiteral("Manual Optimization"),
                            {8, 242, 492, 180});
    fraOptimize_[0] = m;
    addLabel(m, QStringLiteral("Width (feet)"), {10, 26, 200, kRowHeight});
    button(m, QStringLiteral("cmdWidthDown"), QStringLiteral("<<="), {214, 25, 44, kButtonHeight});
    addEdit(m, QStringLiteral("txtWidth"), QString(), {262, 26, 80, kRowHeight});
    button(m, QStringLiteral("cmdWidthUp"), QStringLiteral("=>>"), {346, 25, 44, kButtonHeight});
    addLabel(m, QStringLiteral("Area (sq. ft.)"), {10, 62, 200, kRowHeight});
    button(m, QStringLiteral("cmdAreaDown"), QStringLiteral("<<="), {214, 61, 44, kButtonHeight});
    addEdit(m, QStringLiteral("txtBioArea"), QStringLiteral("0"), {262, 62, 80, kRowHeight});
    button(m, QStringLiteral("cmdAreaUp"), QStringLiteral("=>>"), {346, 61, 44, kButtonHeight});
    addLabel(m, QStringLiteral("Critical Residence Time (hours)"), {10, 98, 200, kRowHeight});
    // This single annual value becomes the dotted line of the residence-time plot, while the
    // monthly values in fraTemperature form its red steps.
    addEdit(m, QStringLiteral("txtHRTCritical"), QStringLiteral("3.6"), {262, 98, 80, kRowHeight});
    button(m, QStringLiteral("cmdTemp"), QStringLiteral("<<="), {346, 97, 44, kButtonHeight});
    addLabel(m, QStringLiteral("Design Flow Rate (cfs)"), {10, 134, 200, kRowHeight});
    // Read-only because it is a result: load() takes it from the main window and annualFlows()
    // recomputes it from a flow file.
    addEdit(m, QStringLiteral("txtDesignFlowrate"), QString(), {262, 134, 80, kRowHeight}, true);
    button(m, QStringLiteral("cmdMonthly"), QStringLiteral("<<="), {346, 133, 44, kButtonHeight});
    // Index 0 runs the optimiser and also brings the automatic frame forward; index 1 on that
    // frame runs it in place.
    addLetterButton(m, indexed(QStringLiteral("cmdOptimize"), 0), QStringLiteral("A"), 410, 56);
    explainAt(m, 1, {472, 60, kExplainSize, kExplainSize});

    // Automatic frame, on the same place.
    QGroupBox* a = addFrame(this, indexed(QStringLiteral("fraOptimize"), 1), QStringLiteral("Automatic Optimization"),
                            {8, 242, 492, 180});
    fraOptimize_[1] = a;
    addLabel(a, QStringLiteral("Max. Flow (%)"), {10, 26, 150, kRowHeight});
    addEdit(a, QStringLiteral("txtPercentMaxFlow"), QStringLiteral("100"), {164, 26, 80, kRowHeight});
    explainAt(a, 3, {250, 32, kExplainSize, kExplainSize});
    addLabel(a, QStringLiteral("Max. HRT (%)"), {10, 62, 150, kRowHeight});
    addEdit(a, QStringLiteral("txtPercentMaxHRT"), QStringLiteral("100"), {164, 62, 80, kRowHeight});
    explainAt(a, 4, {250, 68, kExplainSize, kExplainSize});
    addLabel(a, QStringLiteral("Convergence (ft)"), {10, 98, 150, kRowHeight});
    addEdit(a, QStringLiteral("txtConvergenceCriterion"), QStringLiteral("1.0"), {164, 98, 80, kRowHeight});
    explainAt(a, 5, {250, 104, kExplainSize, kExplainSize});
    addLabel(a, QStringLiteral("Bio Area (sq.ft.)"), {10, 134, 150, kRowHeight});
    // Filled by optimize() after a converged run, so it stays blank until then.
    addEdit(a, QStringLiteral("txtOptArea"), QString(), {164, 134, 80, kRowHeight}, true);
    button(a, indexed(QStringLiteral("cmdOptimize"), 1), QStringLiteral("Optimize"), {284, 64, 100, 40});
    // This button only returns to the manual frame; it computes nothing.
    addLetterButton(a, QStringLiteral("cmdStopOptimize"), QStringLiteral("M"), 410, 56);
    explainAt(a, 2, {472, 60, kExplainSize, kExplainSize});
}

void frmResidenceTime::buildBottomRow()
{
    addLabel(this, QStringLiteral("Load Reduction (%)"), {12, 432, 130, kRowHeight});
    addEdit(this, QStringLiteral("txtRemoval"), QString(), {146, 432, 80, kRowHeight}, true);
    explainAt(this, 6, {230, 438, kExplainSize, kExplainSize});
    addLabel(this, QStringLiteral("Cost ($/lb of N) "), {262, 432, 130, kRowHeight});
    addEdit(this, QStringLiteral("txtNRemovalCost"), QString(), {396, 432, 80, kRowHeight}, true);
    explainAt(this, 7, {480, 438, kExplainSize, kExplainSize});
    addLabel(this, QStringLiteral("Length (feet)"), {12, 466, 130, kRowHeight});
    addEdit(this, QStringLiteral("txtLength"), QStringLiteral("0"), {146, 466, 80, kRowHeight}, true);
    addLabel(this, QStringLiteral("Width (feet)"), {262, 466, 130, kRowHeight});
    // Repeats the width outside the optimisation frames, so it remains visible when the automatic
    // frame covers txtWidth. Code that sets txtWidth sets this box as well.
    addEdit(this, QStringLiteral("txtWidth2"), QStringLiteral("0"), {396, 466, 80, kRowHeight}, true);
    button(this, QStringLiteral("cmdCalculate"), QStringLiteral("Update"), {12, 516, 150, 40});
    button(this, QStringLiteral("cmdExit"), QStringLiteral("Close Window"), {350, 516, 150, 40});
}

// The plots, the monthly residence times and the monthly flows share one corner of the window. The
// three show functions keep one of them visible at a time.
void frmResidenceTime::buildPanels()
{
    const int px0 = 512, py0 = 6, pw = 480, ph = 556;

    // Plots panel.
    picHolder_ = place<QWidget>(this, QStringLiteral("picHolder"), {px0, py0, pw, ph});
    // Builds a titled plot with its month letters and returns the picture box, which the caller
    // keeps for drawPlot().
    auto plotBlock = [&](int top, const QString& title, const QString& titleName, int explain, const QString& picName) {
        QLabel* t = caption(picHolder_, titleName, title, {0, top, pw, 20}, Qt::AlignCenter, Wrap::None);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        explainAt(picHolder_, explain, {pw / 2 + 70, top + 4, kExplainSize, kExplainSize});
        // The plot has its design size (5850 by 1935 twips), which the report's pictures keep;
        // it stands centred in the space of its block.
        const int plotW = px(5850), plotH = px(1935);
        // The border takes one pixel on each side, so the frame is two pixels larger than the
        // plot. It is centred across the panel and, below the 22 pixels of title, within a space
        // of 202.
        const QRect frameRect((pw - plotW - 2) / 2, top + 22 + (202 - plotH - 2) / 2, plotW + 2, plotH + 2);
        auto* border = place<QFrame>(picHolder_, QString(), frameRect);
        border->setFrameShape(QFrame::Box);
        auto* pic = place<PictureBox>(border, picName, {1, 1, plotW, plotH});
        const char* initials = "JFMAMJJASOND";
        for (int m = 0; m < 12; ++m) {
            // The middle of the month is the mean of its start and the next month's start, so the
            // table needs a thirteenth entry for December.
            const double mid = (kMonthStart[static_cast<size_t>(m)] + kMonthStart[static_cast<size_t>(m) + 1]) / 2.0;
            // The day is scaled to the plot width as a fraction of 365, the same range drawPlot()
            // uses, and 8 is half the width of the 16 pixel label. The letter therefore sits under
            // the middle of its month.
            const int x = frameRect.left() + static_cast<int>(1 + mid / 365.0 * plotW) - 8;
            addLabel(picHolder_, QString(QLatin1Char(initials[m])), {x, frameRect.bottom() + 2, 16, 18}, Qt::AlignCenter);
        }
        return pic;
    };
    picPlot_ = plotBlock(0, QStringLiteral("RESIDENCE TIME"), QStringLiteral("lblPlotTitle(0)"), 8,
                         QStringLiteral("picPlot"));
    picPlot2_ = plotBlock(252, QStringLiteral("FLOWRATE"), QStringLiteral("lblPlotTitle(1)"), 9,
                          QStringLiteral("picPlot2"));
    addLabel(picHolder_, QStringLiteral("Percent Bypass Flow"), {120, 512, 150, kRowHeight});
    // The box can be edited, but Update() overwrites it and does not read it.
    addEdit(picHolder_, QStringLiteral("txtBypass"), QString(), {274, 512, 80, kRowHeight});
    explainAt(picHolder_, 10, {360, 518, kExplainSize, kExplainSize});

    // Monthly critical residence times.
    fraTemperature_ = addFrame(this, QStringLiteral("fraTemperature"),
                               QStringLiteral("Monthly Critical Residence Time (hours)"), {px0, py0, pw, 260});
    // Months fill the left column first: m = 7 gives column 1, row 1, so August's caption stands
    // at x = 260, y = 68.
    for (int m = 0; m < 12; ++m) {
        const int col = m / 6, row = m % 6;
        addLabel(fraTemperature_, QString::fromLatin1(kMonthNames[m]), {24 + col * 236, 32 + row * 36, 100, kRowHeight});
        addEdit(fraTemperature_, indexed(QStringLiteral("txtMonthlyTemp"), m), QStringLiteral("3.6"),
                {128 + col * 236, 32 + row * 36, 80, kRowHeight});
    }

    // Monthly design flows and their source.
    fraMonthly_ = addFrame(this, QStringLiteral("fraMonthly"), QStringLiteral("Monthly Design Flows (cfs)"),
                           {px0, py0, pw, 372});
    // Holds the path of the flow file, the constant-flow marker, or nothing. Update() acts on this
    // text, so a path typed here is read at the next update and an empty box opens the file
    // dialog.
    addEdit(fraMonthly_, QStringLiteral("txtFileName"), QString(), {12, 30, 420, kRowHeight});
    auto* picSF = place<ClickLabel>(fraMonthly_, QStringLiteral("picSF"), {440, 28, 28, 28}, QString());
    picSF->setToolTip(QStringLiteral("Read Existing Daily Flow File"));
    {
        // A small open-folder picture.
        QPixmap icon(28, 28);
        // A new pixmap has undefined contents, so it is cleared before painting.
        icon.fill(Qt::transparent);
        QPainter g(&icon);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QColor(120, 90, 20));
        g.setBrush(QColor(230, 190, 90));
        g.drawRect(3, 8, 22, 15);
        g.drawRect(3, 5, 9, 4);
        g.setBrush(QColor(250, 215, 120));
        g.drawPolygon(QPolygon({QPoint(6, 12), QPoint(26, 12), QPoint(23, 23), QPoint(3, 23)}));
        // Painting ends before the pixmap is handed to the label.
        g.end();
        picSF->setPixmap(icon);
    }
    button(fraMonthly_, QStringLiteral("Command1"), QStringLiteral("Use Constant Value (in/day)"), {12, 66, 210, 28});
    // A depth per day in inches, unlike the monthly boxes below, which hold cubic feet per second;
    // fillConstantFlow() converts between them.
    addEdit(fraMonthly_, QStringLiteral("txtDC"), QString(), {228, 68, 80, kRowHeight});
    for (int m = 0; m < 12; ++m) {
        const int col = m / 6, row = m % 6;
        addLabel(fraMonthly_, QString::fromLatin1(kMonthNames[m]), {24 + col * 236, 112 + row * 34, 100, kRowHeight});
        addEdit(fraMonthly_, indexed(QStringLiteral("txtMonthlyDesignFlow"), m), QString(),
                {128 + col * 236, 112 + row * 34, 80, kRowHeight});
    }
    addLabel(fraMonthly_, QStringLiteral("Exceedance Probability for Monthly Flows"), {12, 326, 270, kRowHeight});
    // The 15 is only a placeholder until load() copies the main window's probability.
    addEdit(fraMonthly_, QStringLiteral("txtPOE"), QStringLiteral("15"), {286, 326, 60, kRowHeight});
    button(fraMonthly_, QStringLiteral("cmdReCalc"), QStringLiteral("<<="), {352, 325, 44, kButtonHeight});
}

// The day-of-year shares live in edit boxes that are never seen, because their parent frames are
// hidden. Ten frames of 40 give boxes 0 to 399; day 366 is box 6 of frame 9. The calculations use
// 1 to 366. They stay named boxes because the exceedance window writes them by name, while this
// class uses the pointers in dayPer_.
void frmResidenceTime::buildHiddenShares()
{
    for (int f = 0; f < 10; ++f) {
        auto* frame = new QWidget(this);
        frame->setObjectName(indexed(QStringLiteral("fraDaily"), f));
        frame->hide();
        for (int i = 0; i < 40; ++i) {
            const int k = f * 40 + i;
            auto* e = new QLineEdit(frame);
            e->setObjectName(indexed(QStringLiteral("txtDayPer"), k));
            dayPer_[static_cast<size_t>(k)] = e;
        }
    }
}

void frmResidenceTime::wire()
{
    // This local name hides the button() helper that creates buttons; inside wire() it looks up an
    // existing control.
    auto button = [this](const QString& name) { return control(name); };
    onClick(button(QStringLiteral("cmdCalculate")), QStringLiteral("Update"), [this] { Update(); });
    onClick(button(QStringLiteral("cmdExit")), QStringLiteral("Close Window"), [this] { closeWindow(); });
    onClick(button(QStringLiteral("cmdTemp")), QStringLiteral("Showing the critical residence times"),
            [this] { showTemperaturePanel(); });
    onClick(button(QStringLiteral("cmdMonthly")), QStringLiteral("Showing the monthly design flows"),
            [this] { showMonthlyPanel(); });
    onClick(button(QStringLiteral("picSF")), QStringLiteral("Choosing a daily flow file"), [this] { chooseFlowFile(); });
    onClick(button(QStringLiteral("Command1")), QStringLiteral("Use Constant Value"), [this] { useConstantFlow(); });
    onClick(button(QStringLiteral("cmdReCalc")), QStringLiteral("Recalculation"), [this] { recalculate(); });
    onClick(button(QStringLiteral("cmdAreaDown")), QStringLiteral("Area step"), [this] { stepArea(false); });
    onClick(button(QStringLiteral("cmdAreaUp")), QStringLiteral("Area step"), [this] { stepArea(true); });
    onClick(button(QStringLiteral("cmdWidthDown")), QStringLiteral("Width step"), [this] { stepWidth(false); });
    onClick(button(QStringLiteral("cmdWidthUp")), QStringLiteral("Width step"), [this] { stepWidth(true); });
    // The loop index is captured by value, so each button keeps its own number after the loop
    // ends.
    for (int i = 0; i < 2; ++i)
        onClick(button(indexed(QStringLiteral("cmdOptimize"), i)), QStringLiteral("Optimize"), [this, i] { optimize(i); });
    onClick(button(QStringLiteral("cmdStopOptimize")), QStringLiteral("Manual optimization"),
            [this] { showManualFrame(); });
    wireExplanations(this, static_cast<int>(std::size(kExplanations)), [this](int i) { explain(i); });
}

// ---- reading fields -----------------------------------------------------------------------

namespace {

// Reads a box and narrows it to single precision. The message names the form and the field, since
// boxes with the same name exist in several windows.
float singleField(const Form* f, const QString& name)
{
    return checkedSingle(f->number(name), "the number in " + f->objectName().toStdString() + "." +
                                              name.toStdString() + " is too large for its field");
}

} // namespace

// value() reads this window and mainValue() the main one. txtWidth, txtLength and txtBioArea exist
// in both and can differ until they are copied, so the choice between the two functions matters.
float frmResidenceTime::value(const QString& name) const { return singleField(this, name); }
float frmResidenceTime::mainValue(const QString& name) const { return singleField(mainWindow(), name); }

// Entry 0 is January. One box that cannot be converted fails the whole call.
std::array<float, 12> frmResidenceTime::monthlyValues(const QString& name) const
{
    std::array<float, 12> v{};
    for (int m = 0; m < 12; ++m) v[static_cast<size_t>(m)] = value(indexed(name, m));
    return v;
}

// ---- load ---------------------------------------------------------------------------------

void frmResidenceTime::load()
{
    fraOptimize_[0]->raise();
    frmBioreactor* main = mainWindow();
    // The boxes start from the main window's texts, copied as they stand, so no rounding is added.
    setText(QStringLiteral("txtDesignFlowrate"), main->text(QStringLiteral("txtDesignFlow")));
    setText(QStringLiteral("txtPOE"), main->text(QStringLiteral("txtPOE")));
    setText(QStringLiteral("txtDC"), main->text(QStringLiteral("txtDC")));
    setText(QStringLiteral("txtWidth"), main->text(QStringLiteral("txtWidth")));
    setText(QStringLiteral("txtWidth2"), main->text(QStringLiteral("txtWidth")));
    setText(QStringLiteral("txtLength"), main->text(QStringLiteral("txtLength")));
    setText(QStringLiteral("txtRemoval"), main->text(QStringLiteral("txtRemoval")));
    setText(QStringLiteral("txtBioArea"), main->text(QStringLiteral("txtBioArea")));
    // The optimiser starts its search from this area. Stepping the area or optimising does not
    // change it, so a repeated run starts from the same point.
    startArea_ = value(QStringLiteral("txtBioArea"));
    fraMonthly_->hide();
    fraTemperature_->hide();
    picHolder_->show();
    centreOnScreen(this);
}

// ---- schedule, bypass, removal ---------------------------------------------------------------

float frmResidenceTime::DayOfYear(double IMontH, double Iday) const { return perf::dayOfYear(IMontH, Iday); }

// Computes one schedule row from the boxes and writes its flow rate and residence time back. The
// area comes from the main window but the width from this one, and the width and the derived
// length are then copied to the main window. Rows are counted from 0 here and from 1 in messages.
void frmResidenceTime::StopLogFlow(int k)
{
    frmBioreactor* main = mainWindow();
    const float thickness = mainValue(QStringLiteral("txtThickness"));
    const float area = mainValue(QStringLiteral("txtBioArea"));
    const float conductivity = mainValue(QStringLiteral("TxtConductivity"));
    const float porosity = mainValue(QStringLiteral("txtPorosity"));
    const float width = value(QStringLiteral("txtWidth"));
    const float length = perf::lengthFromArea(area, width);
    // Only the displayed length is rounded to whole feet, 41.5 becoming 42; the flow calculation
    // below uses the unrounded one.
    setText(QStringLiteral("txtLength"), plainSingle(toSingle(intFloor(length + 0.5))));
    main->setText(QStringLiteral("txtWidth"), text(QStringLiteral("txtWidth")));
    main->setText(QStringLiteral("txtLength"), text(QStringLiteral("txtLength")));
    const float up = value(indexed(QStringLiteral("txtUp"), k));
    const float down = value(indexed(QStringLiteral("txtDown"), k));
    perf::RowFlow r;
    try {
        // Failures are caught only to add the row number, so that the user knows which of the six
        // settings to correct.
        r = perf::stopLogFlow(thickness, conductivity, porosity, width, length, up, down);
    } catch (const Failure& f) {
        throw Failure("in stop-log row " + std::to_string(k + 1) + ", " + f.what());
    }
    // Update() reads these rounded texts back for the bypass tally and the plots, so those work
    // with the figures the user sees.
    setText(indexed(QStringLiteral("txtFlowRate"), k), rounded(r.flowRate, 3, true));
    setText(indexed(QStringLiteral("txtResidenceTime"), k), rounded(r.residenceTime, 1, true));
}

// Recomputes the load reduction from the main window's area and width, the curve parameters of the
// efficacy calculator and the bypass fraction last stored. Callers that change dimensions here
// must copy them to the main window first.
void frmResidenceTime::RemovalUpdate()
{
    // The first reading creates the efficacy calculator, whose load rewrites the main window's
    // contributing area, area and removal before they are read here.
    frmBioEfficacy* efficacy = Forms::get<frmBioEfficacy>();
    const float alpha = singleField(efficacy, QStringLiteral("txtAlpha"));
    const float beta = singleField(efficacy, QStringLiteral("txtBeta"));
    frmBioreactor* main = mainWindow();
    const double area = main->number(QStringLiteral("txtBioArea"));
    const double width = main->number(QStringLiteral("txtWidth"));
    // The main window's length is rewritten to two decimals: 500 square feet at a width of 12 feet
    // gives 41.67. A width of 0 stops here with the given message.
    main->setText(QStringLiteral("txtLength"),
                  rounded(checkedDiv(area, width, "the width is 0, so the length cannot be computed"), 2));
    const perf::Removal r = perf::loadReduction(alpha, beta, mainValue(QStringLiteral("txtConArea")), area,
                                                bypassFraction_);
    main->setText(QStringLiteral("txtRemoval"), plainSingle(r.reduction));
    setText(QStringLiteral("txtRemoval"), plainSingle(r.reduction));
}

void frmResidenceTime::Update()
{
    // The first removal below is meant to be free of bypass, so the fraction left by the previous
    // update is cleared. The removal is computed again at the end with the new fraction.
    bypassFraction_ = 0;
    RemovalUpdate();
    // Must come before the flows and shares are read, because it may rewrite the monthly boxes,
    // the day shares and the design flow rate. With an empty file name it also opens the file
    // dialog.
    refreshFlowSource();
    showPlots();

    // qMax and hMax collect the largest value of everything each plot will show: the dotted line,
    // the monthly steps and the schedule results. A value left out could be drawn above the top
    // edge.
    float qMax = value(QStringLiteral("txtDesignFlowrate"));
    float hMax = 0;
    const std::array<float, 12> flows = monthlyValues(QStringLiteral("txtMonthlyDesignFlow"));
    const std::array<float, 12> critical = monthlyValues(QStringLiteral("txtMonthlyTemp"));
    for (size_t m = 0; m < 12; ++m) {
        qMax = std::max(qMax, flows[m]);
        hMax = std::max(hMax, critical[m]);
    }
    dailyDesignFlow_ = perf::dailyDesignFlows(flows);

    frmBioreactor* main = mainWindow();
    main->setText(QStringLiteral("txtDesignFlow"), text(QStringLiteral("txtDesignFlowrate")));
    main->setText(QStringLiteral("txtPOE"), text(QStringLiteral("txtPOE")));

    perf::DayTable shares{};
    // Day shares count from 1 to match the day of the year, so box 0 is passed over.
    for (size_t j = 1; j <= 366; ++j)
        shares[j] = checkedSingle(readNumber(dayPer_[j]->text().toStdString()),
                                  "the day share in txtDayPer(" + std::to_string(j) + ") is too large");
    perf::BypassTally tally(dailyDesignFlow_, shares);
    points_.clear();
    for (int k = 0; k < 6; ++k) {
        // A row without a month is not in use, which is how a schedule of fewer than six settings
        // is entered.
        if (text(indexed(QStringLiteral("txtMonth"), k)).isEmpty()) continue;
        // Fills the flow rate and residence time boxes that are read just below, so it must run
        // first.
        StopLogFlow(k);
        perf::SchedulePoint p;
        try {
            p.day = DayOfYear(number(indexed(QStringLiteral("txtMonth"), k)), number(indexed(QStringLiteral("txtDay"), k)));
        } catch (const Failure& f) {
            throw Failure("in stop-log row " + std::to_string(k + 1) + ", " + f.what());
        }
        p.residenceTime = value(indexed(QStringLiteral("txtResidenceTime"), k));
        p.flowRate = value(indexed(QStringLiteral("txtFlowRate"), k));
        hMax = std::max(hMax, p.residenceTime);
        qMax = std::max(qMax, p.flowRate);
        tally.addPoint(p);
        // Stored after each row, so if a later row fails, the members still describe the rows
        // already tallied.
        points_ = tally.points();
        bypassFraction_ = tally.bypassFraction();
    }
    // The results are fetched once more because closing the year works on the tally after its last
    // point.
    tally.closeYear();
    points_ = tally.points();
    bypassFraction_ = tally.bypassFraction();

    setText(QStringLiteral("txtBypass"), plainSingle(perf::bypassPercent(bypassFraction_)));
    const float critical0 = value(QStringLiteral("txtHRTCritical"));
    hMax = std::max(hMax, critical0);

    drawPlot(picPlot_, hMax, critical, true, critical0);
    drawPlot(picPlot2_, qMax, flows, false, value(QStringLiteral("txtDesignFlowrate")));

    // Repeated now that the bypass fraction is known. It must precede the cost, which is computed
    // from the removal this writes to the main window.
    RemovalUpdate();
    CostUpdate();
}

// Draws one plot: red steps for the monthly requirement, coloured steps for the schedule results
// in points_, and a dotted red line for the annual value. The residence flag picks which value of
// a point is drawn, its colour and the wording of failures. The maximum must cover everything
// drawn.
void frmResidenceTime::drawPlot(PictureBox* pic, float maximum, const std::array<float, 12>& monthly,
                                bool residence, float dotted)
{
    // A maximum of 0 would give a scale without height, so it is refused before anything is drawn.
    if (maximum == 0)
        throw Failure(residence ? "every residence time is 0, so the residence-time plot has no height"
                                : "every flow rate is 0, so the flow plot has no height");
    // Five per cent of headroom keeps the highest line off the top edge: a maximum of 2 gives a
    // top of 2.1.
    const double top = checkedSingle(1.05 * maximum, residence ? "the residence times are too large to plot"
                                                                : "the flow rates are too large to plot");
    // Zero stands a line's width above the bottom edge, so that a step at 0 shows in full rather
    // than half hidden under the border.
    const double lift = 2; // pixels
    // The bottom is set slightly below 0. With a height of 129 pixels and a top of 2.1 it is -2.1
    // * 2 / 127, about -0.033, which puts 0 two pixels above the edge. The lower limit of 1 keeps
    // a very small picture from dividing by 0 or less.
    pic->setScale(0, top, 365, -top * lift / std::max(1.0, pic->height() - lift));
    pic->setDrawStyle(DrawStyle::Solid);
    pic->cls();

    pic->setDrawWidth(1);
    // Grey lines mark the eleven boundaries between months; the year's own ends need none.
    for (size_t m = 1; m <= 11; ++m) pic->line(kMonthStart[m], 0, kMonthStart[m], top, QColor(200, 200, 200));

    const QColor red(255, 0, 0);
    pic->setDrawWidth(2);
    // Each month is a level line followed by a riser to the next month's value. December is drawn
    // separately after the loop, because it ends at day 365 and has no next month.
    for (size_t m = 0; m <= 10; ++m) {
        pic->line(kMonthStart[m], monthly[m], kMonthStart[m + 1], monthly[m], red);
        pic->line(kMonthStart[m + 1], monthly[m], kMonthStart[m + 1], monthly[m + 1], red);
    }
    pic->line(kMonthStart[11], monthly[11], 365, monthly[11], red);

    const QColor steps = residence ? QColor(0, 0, 255) : QColor(0, 0, 0);
    // Writing the test as p + 1 keeps it correct for an empty list, where size() - 1 would wrap
    // round. Fewer than two points draw nothing. A value of 0.5 at day 1 and 0.8 at day 75 gives a
    // level line at 0.5 up to day 75 and then a rise to 0.8.
    for (size_t p = 0; p + 1 < points_.size(); ++p) {
        const perf::SchedulePoint& a = points_[p];
        const perf::SchedulePoint& b = points_[p + 1];
        const float va = residence ? a.residenceTime : a.flowRate;
        const float vb = residence ? b.residenceTime : b.flowRate;
        pic->line(a.day, va, b.day, va, steps);
        pic->line(b.day, va, b.day, vb, steps);
    }

    // The line width goes back to 1 for the dotted line, and the style returns to solid afterwards
    // so that the picture is not left drawing dots.
    pic->setDrawWidth(1);
    pic->setDrawStyle(DrawStyle::Dot);
    pic->line(1, dotted, 365, dotted, red);
    pic->setDrawStyle(DrawStyle::Solid);
}

// ---- panels, close, explanations --------------------------------------------------------------

void frmResidenceTime::showPlots()
{
    fraMonthly_->hide();
    fraTemperature_->hide();
    picHolder_->show();
}

// Shows the monthly critical residence times over the plots' place; the next Update() brings the
// plots back.
void frmResidenceTime::showTemperaturePanel()
{
    fraMonthly_->hide();
    picHolder_->hide();
    fraTemperature_->show();
}

void frmResidenceTime::showMonthlyPanel()
{
    fraMonthly_->show();
    fraTemperature_->hide();
    picHolder_->hide();
}

void frmResidenceTime::closeWindow()
{
    hide();
    // Brings the main window's length and removal up to date with the current dimensions, using
    // the bypass fraction of the last update. The cost is not recomputed here.
    RemovalUpdate();
}

void frmResidenceTime::explain(int i)
{
    showExplanation(kExplanations[i]);
}

// ---- flow sources ---------------------------------------------------------------------------

void frmResidenceTime::refreshFlowSource()
{
    // There are three cases: an empty name asks for a file, the marker keeps the flows and shares
    // already in the boxes, and anything else is taken as a path.
    const QString name = text(QStringLiteral("txtFileName"));
    if (name.isEmpty()) {
        // A file taken here is measured with its own shares, annual flow and design flow rate at
        // once, as every later Update measures it; the choice alone leaves them to the next Update.
        if (const std::optional<DailyFlowFile> file = takeFlowFile()) annualFlows(*file, flowFileLines_);
        return;
    }
    if (name == kConstantMarker) return;
    // The file is read and counted at each update, so changes made to it on disk are picked up.
    const DailyFlowFile file = DailyFlowFile::read(name.toStdString());
    flowFileLines_ = CountLines(file, CountWidth::Bits32);
    monthlyFlows(file, flowFileLines_);
    // Replaces the day shares, the main window's annual flow and the design flow rate, which the
    // rest of Update() then uses.
    annualFlows(file, flowFileLines_);
}

void frmResidenceTime::chooseFlowFile() { takeFlowFile(); }

// Asks for a flow file and fills the monthly flows from it. Returns the contents so that the
// caller need not read the file again, or nothing when the constant flow was used instead.
std::optional<DailyFlowFile> frmResidenceTime::takeFlowFile()
{
    // Every failure from here on falls back to the constant design flow.
    try {
        CommonDialog& dialog = cdlOpen_;
        dialog.filter = QStringLiteral("DRAINMOD Plot Files(*.plt) |*.plt");
        dialog.initDir.clear(); // the current folder
        const std::optional<QString> path = dialog.showOpen(this);
        // A cancelled dialog is turned into a failure so that it takes the same fallback as a file
        // that cannot be read.
        if (!path) throw Failure("the file dialog was cancelled");
        // An ampersand in the path is a character, not a shortcut mark.
        fraFile1_->setTitle(QString(*path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        DailyFlowFile file = DailyFlowFile::read(path->toStdString());
        flowFileLines_ = CountLines(file, CountWidth::Bits32);
        monthlyFlows(file, flowFileLines_);
        // The name is stored only after the monthly flows were computed, so it refers to a file
        // that could be used.
        setText(QStringLiteral("txtFileName"), *path);
        return file;
    } catch (const std::exception&) {
        showMessage(QStringLiteral("Dialog was cancelled. User Specified Design Flow will be used"), QString(), 0);
        fillConstantFlow();
        return std::nullopt;
    }
}

void frmResidenceTime::useConstantFlow() { fillConstantFlow(); }

// Gives all twelve months the same flow and all days the same share. The design flow rate box is
// left as it is.
void frmResidenceTime::fillConstantFlow()
{
    setText(QStringLiteral("txtFileName"), kConstantMarker);
    const double dc = value(QStringLiteral("txtDC"));
    const double conArea = mainValue(QStringLiteral("txtConArea"));
    // With the area in acres, this converts inches per day to cubic feet per second: 10 acres at
    // 0.5 in/day is 10 * 43560 * 0.5 / 12 = 18150 cubic feet a day, and divided by 86400 seconds
    // about 0.210.
    const std::string cfs = roundedFlowText(conArea * 43560 * dc / 12 / 24 / 60 / 60, 3);
    for (int m = 0; m < 12; ++m) setText(indexed(QStringLiteral("txtMonthlyDesignFlow"), m), cfs);
    // One day's part of an average year, about 0.00274. With equal shares, bypass on any day
    // counts the same.
    const QString share = q(bare(1 / 365.25));
    for (int j = 1; j <= 366; ++j) dayPer_[static_cast<size_t>(j)]->setText(share);
}

void frmResidenceTime::recalculate()
{
    // The line count kept from the last count: the file is not counted again.
    const DailyFlowFile file = DailyFlowFile::read(text(QStringLiteral("txtFileName")).toStdString());
    // Both calls read txtPOE anew, which is how a changed probability takes effect. flowFileLines_
    // must still belong to the file named in the box.
    monthlyFlows(file, flowFileLines_);
    annualFlows(file, flowFileLines_);
}

// The caller supplies the line count, and flowFileLines_ is not touched. The same holds for
// AnnualFlows().
void frmResidenceTime::MonthlyFlows(const QString& path, int lines)
{
    monthlyFlows(DailyFlowFile::read(path.toStdString()), lines);
}

void frmResidenceTime::AnnualFlows(const QString& path, int lines)
{
    annualFlows(DailyFlowFile::read(path.toStdString()), lines);
}

// Fills the twelve boxes at the probability in txtPOE. Unlike the exceedance window, this one
// supplies the contributing area for the main figures, because its own boxes hold cubic feet per
// second.
void frmResidenceTime::monthlyFlows(const DailyFlowFile& file, int lines)
{
    MonthlyFlowsCopy copy;
    copy.monthCount = CountWidth::Bits32;
    copy.probabilityPercent = [this] { return number(QStringLiteral("txtPOE")); };
    copy.contributingArea = [] { return mainWindow()->number(QStringLiteral("txtConArea")); };
    copy.write = [this](int month, const std::string& t) {
        setText(indexed(QStringLiteral("txtMonthlyDesignFlow"), month - 1), t);
    };
    bio::MonthlyFlows(file, lines, copy);
}

// Derives three things from one pass over the file: the day shares, the main window's annual flow
// and this window's design flow rate.
void frmResidenceTime::annualFlows(const DailyFlowFile& file, int lines)
{
    const FlowDayStatistics stats = flowDayStatistics(file, lines, CountWidth::Bits32);
    for (int j = 1; j <= 366; ++j) dayPer_[static_cast<size_t>(j)]->setText(q(plainSingle(stats.shares[static_cast<size_t>(j)])));
    // Scales the total to a year of 365.25 days on the basis of flowDays: 300 inches over 7305
    // flow days gives 15. The exceedance window divides by the span of the file's lines instead,
    // so the two figures can differ.
    const float annual = toSingle(static_cast<double>(stats.total) * 365.25 / stats.flowDays);
    mainWindow()->setText(QStringLiteral("txtAnnualTileFlow"), roundedFlowText(annual, 2));
    // The design flow is looked up among the flow days as a depth and then converted with the
    // contributing area, so both txtPOE and txtConArea affect the result.
    const float v = designValue(stats.sorted, stats.flowDays, probabilityOf(number(QStringLiteral("txtPOE"))));
    const float cfs = cubicFeetPerSecond(mainWindow()->number(QStringLiteral("txtConArea")), v);
    setText(QStringLiteral("txtDesignFlowrate"), roundedFlowText(cfs, 3));
}

// ---- area and width steps, optimiser, cost -------------------------------------------------

namespace {

// RemovalUpdate() reads the dimensions from the main window, so this must be called before it once
// they have changed here.
void copyDimensionsToMain(const Form* w)
{
    frmBioreactor* main = mainWindow();
    for (const char* name : {"txtBioArea", "txtWidth", "txtLength"})
        main->setText(QString::fromLatin1(name), w->text(QString::fromLatin1(name)));
}

} // namespace

// Changes the area by 50 square feet at a fixed width and recomputes the length. Only the removal
// follows at once; the schedule, plots and cost wait for the next Update().
void frmResidenceTime::stepArea(bool up)
{
    float area = value(QStringLiteral("txtBioArea"));
    if (up) area = toSingle(area + 50.0);
    else if (area > 100) area = toSingle(area - 50.0);
    else return;
    setText(QStringLiteral("txtBioArea"), plainSingle(area));
    setText(QStringLiteral("txtLength"),
            plain(checkedDiv(area, value(QStringLiteral("txtWidth")), "the width is 0, so the length cannot be computed")));
    copyDimensionsToMain(this);
    RemovalUpdate();
}

// Changes the width by one foot at a fixed area, so a wider bed becomes shorter. At 600 square
// feet, going from 12 to 13 feet takes the length from 50 to about 46.15.
void frmResidenceTime::stepWidth(bool up)
{
    const float area = value(QStringLiteral("txtBioArea"));
    float width = value(QStringLiteral("txtWidth"));
    if (up) width = toSingle(width + 1.0);
    else if (width > 3) width = toSingle(width - 1.0);
    else return;
    setText(QStringLiteral("txtWidth"), plainSingle(width));
    setText(QStringLiteral("txtWidth2"), text(QStringLiteral("txtWidth")));
    setText(QStringLiteral("txtLength"),
            plain(checkedDiv(area, value(QStringLiteral("txtWidth")), "the width is 0, so the length cannot be computed")));
    copyDimensionsToMain(this);
    RemovalUpdate();
}

void frmResidenceTime::showManualFrame() { fraOptimize_[0]->raise(); }

// Searches for an area that meets both the flow and the residence-time targets, then applies it
// and runs a full update. It works from the results shown in the schedule, so an Update() should
// have filled those boxes first. The argument is the button index.
void frmResidenceTime::optimize(int i)
{
    perf::OptimiserInput in;
    in.flowPercent = value(QStringLiteral("txtPercentMaxFlow"));
    in.residencePercent = value(QStringLiteral("txtPercentMaxHRT"));
    in.convergence = value(QStringLiteral("txtConvergenceCriterion"));
    // The three settings are read before the frames are switched, so an unusable number fails with
    // the manual frame still in front.
    if (i == 0) fraOptimize_[1]->raise();
    in.startArea = startArea_;
    in.thickness = mainValue(QStringLiteral("txtThickness"));
    in.conductivity = mainValue(QStringLiteral("TxtConductivity"));
    in.porosity = mainValue(QStringLiteral("txtPorosity"));

    const std::array<float, 12> flows = monthlyValues(QStringLiteral("txtMonthlyDesignFlow"));
    const std::array<float, 12> critical = monthlyValues(QStringLiteral("txtMonthlyTemp"));
    for (size_t m = 0; m < 12; ++m) {
        // The largest monthly flow and critical residence time are what the percentages entered on
        // the frame refer to.
        in.maxMonthlyFlow = std::max(in.maxMonthlyFlow, flows[m]);
        in.maxMonthlyResidence = std::max(in.maxMonthlyResidence, critical[m]);
    }
    dailyDesignFlow_ = perf::dailyDesignFlows(flows);

    // The rows with the least flow rate and the least residence time, as the last Update showed them.
    int e = 0, f = 0;
    // The starting values are far above any real result, so the first row in use replaces them.
    float leastFlow = 1e27f, leastHours = 1e27f;
    for (int k = 0; k < 6; ++k) {
        if (text(indexed(QStringLiteral("txtMonth"), k)).isEmpty()) continue;
        const float flow = value(indexed(QStringLiteral("txtFlowRate"), k));
        const float hours = value(indexed(QStringLiteral("txtResidenceTime"), k));
        // The comparison is strict, so on a tie the earlier row is kept: flows of 0.4, 0.3 and 0.3
        // select the second row. If no row is in use, e and f stay 0 and the first row's levels
        // are taken.
        if (flow < leastFlow) { leastFlow = flow; e = k; }
        if (hours < leastHours) { leastHours = hours; f = k; }
    }
    // The row with the shortest residence time limits the retention and the row with the least
    // flow limits the capacity, so the optimiser receives the levels of both. They may be the same
    // row.
    in.upHrt = value(indexed(QStringLiteral("txtUp"), f));
    in.downHrt = value(indexed(QStringLiteral("txtDown"), f));
    in.upFlow = value(indexed(QStringLiteral("txtUp"), e));
    in.downFlow = value(indexed(QStringLiteral("txtDown"), e));

    const perf::OptimiserResult r = perf::optimiseArea(in);
    optimiserSteps_ = r.steps;
    // Without convergence the search is reported and the method returns before any dimension is
    // written, in this window or the main one.
    if (!r.converged) {
        showMessage(QStringLiteral("The optimization did not converge: after %1 steps of 10 square feet from %2 square "
                                   "feet, the two widths still differ by more than the convergence of %3 feet "
                                   "(at %4 square feet: %5 and %6 feet). The area was left as it was.")
                        .arg(r.steps)
                        .arg(q(bareSingle(in.startArea)), q(bareSingle(in.convergence)), q(bareSingle(r.area)),
                             q(bareSingle(r.widthHrt)), q(bareSingle(r.widthFlow))),
                    QString(), 48);
        return;
    }
    // The width is shown in whole feet, but the length is computed from the unrounded width: 600
    // square feet at 12.4 feet gives a width of 12 and a length of 48, from 48.39.
    setText(QStringLiteral("txtWidth"), plainSingle(toSingle(intFloor(r.width + 0.5))));
    setText(QStringLiteral("txtWidth2"), text(QStringLiteral("txtWidth")));
    const double length = checkedDiv(r.area, r.width, "the optimised width is 0, so the length cannot be computed");
    setText(QStringLiteral("txtLength"), plainSingle(toSingle(intFloor(length + 0.5))));
    setText(QStringLiteral("txtBioArea"), plainSingle(r.area));
    frmBioreactor* main = mainWindow();
    for (const char* name : {"txtWidth", "txtLength", "txtBioArea"})
        main->setText(QString::fromLatin1(name), text(QString::fromLatin1(name)));
    setText(QStringLiteral("txtOptArea"), plainSingle(r.area));
    RemovalUpdate();
    // Recomputes the schedule, bypass, plots and cost for the new dimensions. It takes them from
    // the boxes, so the copying above has to be finished.
    Update();
}

// Works on main-window boxes and writes each partial sum before a later line reads it back, so the
// order of the statements matters. It also needs the removal and the annual flow to be current,
// which is why Update() calls it last.
void frmResidenceTime::CostUpdate()
{
    frmBioreactor* main = mainWindow();
    auto mv = [main](const char* name) { return main->number(QString::fromLatin1(name)); };
    // Woodchips are charged by the whole truck load, so the cost moves in steps of one load: 4
    // loads at 300 cost 1200.
    const short loads = perf::wholeTruckLoads(mv("txtBioArea"), mv("txtThickness"), mv("txtTruckCapacity"));
    main->setText(QStringLiteral("txtWoodChipsCosts"),
                  plain(checkedFinite(loads * mv("txtTruckCost"), "the woodchip cost is too large")));
    main->setText(QStringLiteral("txtOtherCosts"), plain(checkedFinite(mv("txtStructureCost") + mv("txtInstallationCost"),
                                                                        "the structure and installation cost is too large")));
    // Adds the two amounts just written to their boxes.
    main->setText(QStringLiteral("txtOverallCost"), plain(checkedFinite(mv("txtWoodChipsCosts") + mv("txtOtherCosts"),
                                                                         "the total cost is too large")));
    // The box holds a per cent and the nitrogen calculation takes a fraction, so 45 becomes 0.45.
    const float removal = toSingle(mainValue(QStringLiteral("txtRemoval")) / 100.0);
    const float conArea = mainValue(QStringLiteral("txtConArea"));
    const float nitrogen = perf::nitrogenRemoved(conArea, mainValue(QStringLiteral("txtAnnualTileFlow")),
                                                 mainValue(QStringLiteral("txtNitrateConcentration")), removal);
    main->setText(QStringLiteral("txtAnnualNitrateRemoval"),
                  fixed(toSingle(costs::nitratePerAcre(nitrogen, conArea)), 1, true));
    // The cost per pound is a whole number of cents until it is shown: 137 cents appear as 1.37. A
    // short holds up to 32767 cents, or 327.67.
    const short cents = costs::costPerPoundCents(mv("txtOverallCost"), nitrogen, mv("txtBioreactorLife"));
    main->setText(QStringLiteral("txtNRemovalCost"), plain(cents / 100.0));
    setText(QStringLiteral("txtNRemovalCost"), plain(cents / 100.0));
}

} // namespace bio
