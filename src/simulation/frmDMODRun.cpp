/*
 * Builds the model-run window in code, gathers soil, climate and drain values into text lines held
 * as members, writes them as the drainage model's input files, runs the model and shows its daily
 * output as charts and monthly figures. InitializeSoilWeather fills the soil and climate members,
 * and GenerateDailyFlows writes the files from them, so the hand-over comes before a run. Widgets
 * are found again by object name, often with an index, which makes those names part of the logic.
 * A file choice replaces one input and rewrites the same files. Failures travel as Failure
 * exceptions, while drain values out of range are reported through ErrorFlag.
 */
#include "frmDMODRun.h"

#include "Controls.h"
#include "DisableXX.h"
#include "FlowCharts.h"
#include "Guard.h"
#include "PictureBox.h"
#include "dataroot.h"
#include "failure.h"
#include "frmDMSoilInput.h"
#include "frmStatemap.h"
#include "generalinput.h"
#include "numtext.h"
#include "plainfile.h"
#include "projectfile.h"
#include "replacefile.h"
#include "soilclimate.h"

#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bio {

namespace {

// The window's width in pixels stays fixed; its height changes through setHeightTwips. The tab
// control and the climate panel take kWidth - 16, and the weir group and the result pages lay
// themselves out on kWidth - 24.
constexpr int kWidth = 640;
constexpr int kRow = 22;
// The tab control's top edge; the climate panel lies over it at the same place.
constexpr int kTabTop = 66;
// Where the weir controls start on the "Calculations" page: right below the buttons.
constexpr int kWeirTop = 214;
// The left edge of the page's frames.
constexpr int kPageMargin = 8;

// January is entry 0, so a month number m from 1 to 12 is found at m - 1. The weir month lists are
// filled from these spellings, and load sets its starting months with the same words.
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// The bytes are read as Latin-1, one character for each byte. A literal with UTF-8 characters
// beyond ASCII would come out garbled.
QString q(const char* s) { return QString::fromLatin1(s); }

// The small picture of the file buttons: an open folder.
QIcon folderIcon()
{
    QPixmap pm(18, 16);
    // A new pixmap holds undefined pixels, so it is cleared before the painter draws on it.
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(120, 90, 20), 1));
    g.setBrush(QColor(235, 190, 80));
    // The half-pixel offsets put the centre of the one-pixel pen in the middle of a pixel, which
    // keeps the straight edges crisp under antialiasing.
    g.drawRect(QRectF(1.5, 3.5, 14, 10));
    g.drawRect(QRectF(1.5, 1.5, 6, 2));
    g.setBrush(QColor(250, 215, 120));
    QPainterPath front;
    front.moveTo(3.5, 6.5);
    front.lineTo(16.5, 6.5);
    front.lineTo(14.5, 13.5);
    front.lineTo(1.5, 13.5);
    front.closeSubpath();
    g.drawPath(front);
    return QIcon(pm);
}

// The picture on the " Annual POE Plot " tab: a control structure in its trench, seen in section,
// with the stop logs holding the water back and the drain line entering below.
QImage controlStructurePicture(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    // Every position below is a fraction of w or h, so the drawing fits whatever size it is given.
    // The image starts with undefined content; the sky down to 0.35 h and the earth below it cover
    // all of it, and the green strip then hides the seam between them.
    const double w = size.width(), h = size.height();
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.35);
    sky.setColorAt(0, QColor(150, 190, 230));
    sky.setColorAt(1, QColor(215, 232, 245));
    g.fillRect(QRectF(0, 0, w, h * 0.35), sky);
    g.fillRect(QRectF(0, h * 0.35, w, h * 0.65), QColor(120, 92, 60));
    g.fillRect(QRectF(0, h * 0.33, w, h * 0.04), QColor(90, 140, 60));
    // The woodchip bed on the left.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(190, 150, 90));
    g.drawRect(QRectF(w * 0.05, h * 0.42, w * 0.48, h * 0.42));
    g.setBrush(QColor(160, 120, 70));
    // The remainders scatter the chips without a random source, so the picture is the same each
    // time. For i = 3 the terms are 111 % 100 = 11 and 159 % 100 = 59, which puts the chip 11%
    // across and 59% down. The pattern repeats after 100 chips, and the largest remainder, 99,
    // still leaves a chip inside the bed.
    for (int i = 0; i < 140; ++i) {
        const double x = w * 0.06 + (i * 37 % 100) / 100.0 * w * 0.46;
        const double y = h * 0.43 + (i * 53 % 100) / 100.0 * h * 0.4;
        g.drawEllipse(QRectF(x, y, w * 0.012, h * 0.008));
    }
    // The structure: a grey box with its stop logs and the water behind them.
    g.setBrush(QColor(170, 170, 175));
    g.setPen(QPen(QColor(90, 90, 95), 2));
    g.drawRect(QRectF(w * 0.58, h * 0.22, w * 0.16, h * 0.66));
    g.setPen(Qt::NoPen);
    // The alpha of 200 lets a little of the grey box show through the water, so the box has to be
    // drawn first.
    g.setBrush(QColor(80, 130, 200, 200));
    g.drawRect(QRectF(w * 0.59, h * 0.48, w * 0.065, h * 0.39));
    g.setBrush(QColor(110, 80, 45));
    g.setPen(QPen(QColor(70, 50, 30), 1));
    // Six logs, each 0.05 h high at steps of 0.053 h, leave thin gaps between them. The last ends
    // at 0.55 + 0.265 + 0.05 = 0.865 h, inside the box, which ends at 0.88 h. They begin at 0.655
    // w, exactly where the water stops.
    for (int k = 0; k < 6; ++k)
        g.drawRect(QRectF(w * 0.655, h * 0.55 + k * h * 0.053, w * 0.02, h * 0.05));
    // The drain line into the structure and the outlet beyond it.
    g.setPen(Qt::NoPen);
    // The two pipes meet the box at its sides: the first runs from the bed's edge at 0.53 w to
    // 0.58 w, the second starts at 0.74 w.
    g.setBrush(QColor(60, 60, 60));
    g.drawRect(QRectF(w * 0.53, h * 0.8, w * 0.05, h * 0.04));
    g.drawRect(QRectF(w * 0.74, h * 0.8, w * 0.2, h * 0.04));
    return img;
}

// Works on a copy of the widget's font, so family and size stay as they are and the widget changes
// only when the caller sets the result.
QFont boldFont(const QWidget* w)
{
    QFont f = w->font();
    f.setBold(true);
    return f;
}

// An editable box can hold text that is not among its items, as the weir dates do. The crop box is
// not editable, so its text is one of its items, which TakeCropPractice relies on.
QComboBox* combo(QWidget* parent, const QString& name, const QRect& r, const QStringList& items, bool editable)
{
    auto* c = place<QComboBox>(parent, name, r);
    c->setEditable(editable);
    c->addItems(items);
    return c;
}

// The prompt takes entry 0, so an entry's index equals its month number: January is 1 and November
// is 11.
QStringList monthList()
{
    QStringList l{QStringLiteral("month")};
    for (const char* m : kMonthNames) l << q(m);
    return l;
}

// As in monthList, the prompt at entry 0 makes index and day number agree. The list runs to 31
// whatever month is chosen beside it.
QStringList dayList()
{
    QStringList l{QStringLiteral("day")};
    for (int d = 1; d <= 31; ++d) l << QString::number(d);
    return l;
}

} // namespace

// Creates the widgets and connects them; the starting values of a session are set in load.
frmDMODRun::frmDMODRun() : Form(QStringLiteral("frmDMODRun"))
{
    setCentredOnFirstShow(true);
    setWindowTitle(QString());
    build();
}

// The widgets come first and the handlers last, because control finds a widget by its name and so
// needs it to exist. The climate panel is built after the tabs it has to cover.
void frmDMODRun::build()
{
    setFixedSize(kWidth, px(6000));

    // The selection row and the input file names.
    field(this, QStringLiteral("txtState"), QString(), {8, 8, 120, kRow});
    field(this, QStringLiteral("txtCounty"), QStringLiteral("Ostlevane"), {134, 8, 160, kRow});
    field(this, QStringLiteral("txtSoil"), QStringLiteral("Drummer"), {300, 8, 160, kRow});
    button(this, QStringLiteral("cmdNewSoil"), QStringLiteral(" New Soil"), {468, 7, 96, kRow + 2});
    button(this, QStringLiteral("cmdAddFile"), QStringLiteral("+"), {570, 7, 28, kRow + 2});
    // The index has one meaning throughout: 0 is rainfall, 1 temperature, 2 soil. The file button,
    // its tip, its field and GetFile all share it. The first two fields hold file names with their
    // extension, the soil field a name without one.
    const char* const inputs[] = {"vemira.rai", "vemira.tem", "Drummer"};
    const char* const tips[] = {"Choose a rainfall file", "Choose a temperature file", "Choose a soil file"};
    for (int i = 0; i < 3; ++i) {
        auto* e = field(this, indexed(QStringLiteral("txtDMInput"), i), q(inputs[i]), {8 + i * 200, 36, 160, kRow});
        e->setReadOnly(true);
        auto* b = place<QPushButton>(this, indexed(QStringLiteral("picGetFile"), i), {170 + i * 200, 36, 26, kRow});
        b->setIcon(folderIcon());
        b->setToolTip(q(tips[i]));
    }
    // These hidden fields hold the full path of a chosen file: GetFile writes the path of choice i
    // to field i + 3, while field i shows the name.
    for (int i = 3; i < 6; ++i) field(this, indexed(QStringLiteral("txtDMInput"), i), QString(), {8, 36, 10, kRow})->hide();

    // The order in which pages are added fixes their numbers: Calculations is 0, then come the
    // exceedance plot, the histograms and the monthly data as 1 to 3. Selections such as
    // setCurrentIndex(2) depend on it.
    auto* tabs = place<QTabWidget>(this, QStringLiteral("SSTab1"), {8, kTabTop, kWidth - 16, px(4500)});
    auto* calc = new QWidget;
    calc->setObjectName(QStringLiteral("tabCalculations"));
    tabs->addTab(calc, QStringLiteral("Calculations"));
    buildCalculations(calc);
    buildWeirControls(calc);
    buildResultTabs();
    buildClimatePanel();

    // Handlers.
    onClick(control(QStringLiteral("cmdContinue1")), QStringLiteral("Generate Daily Flows"),
            [this] { GenerateDailyFlows(); });
    onClick(control(QStringLiteral("cmdClose")), QStringLiteral("Close"), [this] { CloseClimatePanel(); });
    onClick(control(QStringLiteral("cmdNewSoil")), QStringLiteral("New Soil"), [this] { NewSoil(); });
    onClick(control(QStringLiteral("Command1")), QStringLiteral("Exit"), [this] { CloseWindow(); });
    onClick(control(QStringLiteral("Check2")), QStringLiteral("Managed Drainage"), [this] { Check2_Click(); });
    onClick(control(QStringLiteral("chkFallow")), QStringLiteral("Fallow season"), [this] { chkFallow_Click(); });
    // The handlers capture i by value, since they run long after the loop has ended. For the end
    // buttons i is the result page, for picGetFile it is the kind of input.
    for (int i = 0; i < 3; ++i) {
        onClick(control(indexed(QStringLiteral("cmdQuit"), i)), QStringLiteral("Close Window"), [this] { CloseWindow(); });
        onClick(control(indexed(QStringLiteral("cmdRestart"), i)), QStringLiteral("Create New Daily File"),
                [this] { Restart(); });
        onClick(control(indexed(QStringLiteral("cmdSavePlot"), i)), QStringLiteral("Save DRAINMOD Daily File"),
                [this, i] { SavePlot(i); });
        onClick(control(indexed(QStringLiteral("picGetFile"), i)), QStringLiteral("File choice"), [this, i] { GetFile(i); });
    }
    // For the year and month buttons 0 is the start and 1 the end of the simulation; for cmdReCalc
    // 0 is the histogram page and 1 the data page.
    for (int i = 0; i < 2; ++i) {
        onClick(control(indexed(QStringLiteral("cmdReCalc"), i)), QStringLiteral("Recalculate"), [this, i] { ReCalc(i); });
        onClick(control(indexed(QStringLiteral("cmdYearDown"), i)), QStringLiteral("Year"), [this, i] { YearButton(i, false); });
        onClick(control(indexed(QStringLiteral("cmdYearUp"), i)), QStringLiteral("Year"), [this, i] { YearButton(i, true); });
        onClick(control(indexed(QStringLiteral("cmdMonthDown"), i)), QStringLiteral("Month"),
                [this, i] { MonthButton(i, false); });
        onClick(control(indexed(QStringLiteral("cmdMonthUP"), i)), QStringLiteral("Month"), [this, i] { MonthButton(i, true); });
    }
}

// Lays out the page with the drain values, the dates and the run buttons. The progress label and
// bar are made here too but stay hidden until a step has something to report.
void frmDMODRun::buildCalculations(QWidget* page)
{
    auto* drain = frame(page, QStringLiteral("Frame1"), QStringLiteral("Drainage and Cropping"), {8, 6, 296, 150});
    caption(drain, QStringLiteral("Label5"), QStringLiteral("Drain Spacing  (ft)"), {12, 24, 150, kRow});
    field(drain, QStringLiteral("txtSpacing1"), QStringLiteral("100"), {170, 24, 70, kRow});
    caption(drain, QStringLiteral("Label6"), QStringLiteral("Drain Depth (ft)"), {12, 52, 150, kRow});
    field(drain, QStringLiteral("txtDepth1"), QStringLiteral("4"), {170, 52, 70, kRow});
    // The three texts must stay exactly as TakeCropPractice compares them. Their order matters as
    // well, since load selects the third by its index.
    auto* crop = combo(drain, QStringLiteral("cboCrop"), {12, 84, 228, kRow + 2},
                       {QStringLiteral("Continuous Corn"), QStringLiteral("Continuous Soybean"),
                        QStringLiteral("Corn/Soybean Rotation")},
                       false);
    crop->setToolTip(QStringLiteral("Select Crop Practice"));
    place<QCheckBox>(drain, QStringLiteral("Check2"), {12, 118, 220, kRow}, QStringLiteral("Managed Drainage "));

    auto* dates = frame(page, QStringLiteral("Frame2"), QStringLiteral("Simulation Dates"), {312, 6, 300, 150});
    // One line of the date frame. Start and end share their base names and differ in the index, so
    // "txtYear" with 0 is the start year and with 1 the end year.
    struct Row { const char* label; const char* box; const char* down; const char* up; int index; const char* start; };
    const Row rows[] = {
        {"Start Year", "txtYear", "cmdYearDown", "cmdYearUp", 0, "1960"},
        {"Start Month", "txtMonth", "cmdMonthDown", "cmdMonthUP", 0, "1"},
        {"End Year", "txtYear", "cmdYearDown", "cmdYearUp", 1, "1989"},
        {"End Month", "txtMonth", "cmdMonthDown", "cmdMonthUP", 1, "12"},
    };
    int y = 22;
    // The captions carry on the numbering after Label5 and Label6, so the four rows become Label7
    // to Label10.
    int labelNo = 7;
    for (const Row& r : rows) {
        caption(dates, QStringLiteral("Label%1").arg(labelNo++), q(r.label), {12, y, 90, kRow});
        button(dates, indexed(q(r.down), r.index), QStringLiteral("<<="), {106, y, 44, kRow});
        auto* e = field(dates, indexed(q(r.box), r.index), q(r.start), {156, y, 76, kRow});
        e->setAlignment(Qt::AlignCenter);
        button(dates, indexed(q(r.up), r.index), QStringLiteral("=>>"), {238, y, 44, kRow});
        // The rows stand at 22, 52, 82 and 112; the last one ends at 134, inside the frame's
        // height of 150.
        y += 30;
    }

    button(page, QStringLiteral("cmdContinue1"), QStringLiteral("Generate Daily Flows"), {8, 168, 200, 34});
    button(page, QStringLiteral("Command1"), QStringLiteral("Exit"), {216, 168, 88, 34});

    auto* progress = caption(page, QStringLiteral("lblProgress"), QStringLiteral("Progress"), {312, 166, 300, 20});
    progress->setFont(boldFont(progress));
    progress->hide();
    auto* back = caption(page, QStringLiteral("lblBack"), QString(), {312, 190, 300, 16});
    back->setFrameShape(QFrame::Box);
    back->hide();
    // The coloured bar lies two pixels inside the box of lblBack and is created after it, so it is
    // drawn on top.
    auto* face = caption(page, QStringLiteral("lblFace"), QString(), {314, 192, 120, 12});
    // A label does not paint its Window colour by itself; without this the blue set below would
    // not appear.
    face->setAutoFillBackground(true);
    setColour(face, QPalette::Window, QColor(0, 0, 160));
    face->hide();
}

// Builds the fallow and growing season frames from one table. All of it hangs on a single parent
// widget, so one show or hide of weirControls moves the whole group in or out of sight.
void frmDMODRun::buildWeirControls(QWidget* page)
{
    // The weir controls as one group under the buttons, in sight only with managed drainage.
    auto* weir = place<QWidget>(page, QStringLiteral("weirControls"), {0, kWeirTop, kWidth - 24, 164});
    auto* fallowOnly = place<QCheckBox>(weir, QStringLiteral("chkFallow"), {kPageMargin, 0, 320, kRow},
                                        QStringLiteral("Controlled drainage in fallow season only."));
    fallowOnly->setChecked(true);

    // Holds the object names and captions of one season's frame, in the order in which the loop
    // below creates the widgets. The names differ between the seasons because load fills each box
    // by its own name.
    struct Season {
        const char* frame; const char* title;
        const char* raiseLabel; const char* raiseMonth; const char* raiseDay;
        const char* lowerLabel; const char* lowerMonth; const char* lowerDay;
        const char* depthLabel; const char* depthText; const char* depth;
    };
    const Season seasons[] = {
        {"frmFallow", "Fallow Season", "Label14", "cboRaiseWTmonth", "cboRaiseWTday", "Label15",
         "cboLowerWTmonth", "cboLowerWTday", "Label16", "Depth from soil surface to raised weir (in)", "txtWTdepth"},
        {"frmGrow", "Growing Season", "Label17", "cboRaiseMonG", "cboRaiseDayG", "Label18", "cboLowerMonG",
         "cboLowerDayG", "Label19", "Depth from soil surface to raised weir", "txtWTDG"},
    };
    int left = kPageMargin;
    for (const Season& s : seasons) {
        auto* f = frame(weir, q(s.frame), q(s.title), {left, kRow + 6, px(3600), 134});
        // The next frame starts one margin after this one. If px gave a width of 240, the second
        // frame would stand at 8 + 240 + 8 = 256.
        left += f->width() + kPageMargin;
        caption(f, q(s.raiseLabel), QStringLiteral("Date to Raise Weir"), {8, 20, 200, 16});
        combo(f, q(s.raiseMonth), {8, 36, 130, kRow}, monthList(), true)->setEditText(QStringLiteral("month"));
        combo(f, q(s.raiseDay), {144, 36, 64, kRow}, dayList(), true)->setEditText(QStringLiteral("day"));
        caption(f, q(s.lowerLabel), QStringLiteral("Date to Lower Weir"), {8, 60, 200, 16});
        combo(f, q(s.lowerMonth), {8, 76, 130, kRow}, monthList(), true)->setEditText(QStringLiteral("month"));
        combo(f, q(s.lowerDay), {144, 76, 64, kRow}, dayList(), true)->setEditText(QStringLiteral("day"));
        caption(f, q(s.depthLabel), q(s.depthText), {8, 100, 166, 30});
        field(f, q(s.depth), QString(), {180, 104, 48, kRow});
    }
    // Matches the checked "fallow season only" box above. Qt remembers an explicit hide, so
    // showing the weir group later does not bring this frame into view with it.
    control(QStringLiteral("frmGrow"))->hide();
    weir->hide();
}

// Adds the three result pages. SSTab1 must already exist, as the pages are added to the tab
// control found by that name.
void frmDMODRun::buildResultTabs()
{
    auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    const int pageWidth = kWidth - 24;
    // Each result page gets the same three buttons; i keeps their names apart and is the number
    // the handlers in build are connected by.
    auto endButtons = [this](QWidget* page, int i, int y) {
        button(page, indexed(QStringLiteral("cmdSavePlot"), i), QStringLiteral("Save DRAINMOD Daily File"),
               {8, y, 200, 30});
        button(page, indexed(QStringLiteral("cmdRestart"), i), QStringLiteral("Create New Daily File"),
               {216, y, 180, 30});
        button(page, indexed(QStringLiteral("cmdQuit"), i), QStringLiteral("Close Window"), {404, y, 140, 30});
    };
    // The exceedance field appears on two pages, and ReCalc writes the value used back to both.
    // The button is 26 high and starts 2 above the 22-high row, which centres it on the row.
    auto probability = [this](QWidget* page, int i, int y, const char* label) {
        caption(page, q(label), QStringLiteral(" Probability of Exceedance"), {8, y, 180, kRow});
        field(page, indexed(QStringLiteral("txtProb"), i), QStringLiteral("10"), {192, y, 60, kRow});
        button(page, indexed(QStringLiteral("cmdReCalc"), i), QStringLiteral("<<-- Recalculate"), {260, y - 2, 140, 26});
    };

    auto* poe = new QWidget;
    poe->setObjectName(QStringLiteral("tabAnnualPOE"));
    tabs->addTab(poe, QStringLiteral(" Annual POE Plot "));
    auto* picture = place<PictureBox>(poe, QStringLiteral("Picture1"), {8, 8, pageWidth - 16, 392});
    // The drawing is made for the size the widget has now, so the picture must have its geometry
    // before this call.
    picture->setImage(controlStructurePicture(picture->size()));
    // The chart is a child of the picture and covers nearly all of it. While load keeps it hidden
    // the drawing is seen; a finished run shows the chart over it.
    auto* edf = makeFlowChart(picture, QStringLiteral("Chart1"));
    edf->setGeometry(8, 8, picture->width() - 16, picture->height() - 24);
    auto* line = place<QFrame>(picture, QStringLiteral("Line1"), {8, picture->height() - 12, picture->width() - 16, 3});
    line->setFrameShape(QFrame::HLine);
    line->setLineWidth(2);
    endButtons(poe, 0, 410);

    auto* hist = new QWidget;
    hist->setObjectName(QStringLiteral("tabMonthlyHistograms"));
    tabs->addTab(hist, QStringLiteral("Monthly Histograms"));
    makeFlowChart(hist, QStringLiteral("chtMonthlyFlow"))->setGeometry(8, 8, pageWidth - 16, 356);
    probability(hist, 0, 374, "Label3");
    endButtons(hist, 1, 410);

    auto* data = new QWidget;
    data->setObjectName(QStringLiteral("tabMonthlyData"));
    tabs->addTab(data, QStringLiteral("Monthly Data"));
    auto* heading = caption(data, QStringLiteral("Label2"), QStringLiteral("Monthly Design Flows (in/day)"),
                            {8, 10, pageWidth - 16, 24}, Qt::AlignCenter, Wrap::None);
    heading->setFont(boldFont(heading));
    for (int m = 0; m < 12; ++m) {
        // Months run down two columns of six. August, m = 7, has column 1 and row 1, so it stands
        // at x = 60 + 270 = 330 and y = 50 + 42 = 92.
        const int x = 60 + (m / 6) * 270, y = 50 + (m % 6) * 42;
        caption(data, indexed(QStringLiteral("lblMonth"), m), q(kMonthNames[m]), {x, y, 100, kRow},
                Qt::AlignRight | Qt::AlignVCenter, Wrap::None);
        field(data, indexed(QStringLiteral("txtMonthlyDesignFlow"), m), QString(), {x + 110, y, 100, kRow});
    }
    probability(data, 1, 374, "Label4");
    endButtons(data, 2, 410);
}

// Fills the panel that lies over the tab control when the window opens. Closing it goes through
// CloseClimatePanel, which uncovers the tabs.
void frmDMODRun::buildClimatePanel()
{
    auto* panel = frame(this, QStringLiteral("fraMonthlyPET"), QStringLiteral("Specify Climate Parameters for Selected Location"),
                        {8, kTabTop, kWidth - 16, px(4500)});
    // Without a filled background the tab control underneath would show between the panel's
    // widgets.
    panel->setAutoFillBackground(true);
    caption(panel, QStringLiteral("Label20"), QStringLiteral("Monthly PET Factors"), {16, 26, 300, kRow})
        ->setFont(boldFont(panel));
    const char* const factors[] = {"5.83", "4.18", "3.01", "1.75", "1.24", "1.01",
                                   "0.99", "0.91", "1.06", "1.26", "1.87", "2.07"};
    for (int m = 0; m < 12; ++m) {
        // Here the months run across, six to a row, unlike the Monthly Data page. August, m = 7,
        // stands at x = 16 + 100 = 116 and y = 54 + 52 = 106, with its field 18 lower.
        const int x = 16 + (m % 6) * 100, y = 54 + (m / 6) * 52;
        caption(panel, indexed(QStringLiteral("lblPetMonth"), m), q(kMonthNames[m]), {x, y, 90, 18}, kLeftMiddle,
                Wrap::None);
        field(panel, indexed(QStringLiteral("txtMonthlypet"), m), q(factors[m]), {x, y + 18, 70, kRow});
    }
    caption(panel, QStringLiteral("Label1"), QStringLiteral("Latitude"), {16, 168, 90, 18});
    field(panel, QStringLiteral("txtPOE"), QStringLiteral("10"), {16, 186, 70, kRow});
    caption(panel, QStringLiteral("Label21"), QStringLiteral("Heat Index"), {116, 168, 90, 18});
    field(panel, QStringLiteral("txtLength"), QStringLiteral("4500"), {116, 186, 70, kRow})->setReadOnly(true);
    button(panel, QStringLiteral("cmdClose"), QStringLiteral("Close"), {16, 232, 120, 30});
    // Puts the panel on top of its sibling widgets, the tab control among them, which has the same
    // rectangle.
    panel->raise();
}

// Heights are given in twips and turned into pixels by px; the width stays as it is. The fixed
// size also keeps the user from resizing the window.
void frmDMODRun::setHeightTwips(int twips)
{
    setFixedSize(kWidth, px(twips));
    // Grown after a run or for the weir controls, the window moves up rather than off the screen.
    keepOnScreen(this);
}

// Puts the window in its starting state: first page, charts hidden, default crop, weir dates and
// drain values. The widgets must have been built, since all of them are reached by name.
void frmDMODRun::load()
{
    auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    // A finished run stretches the tab control to px(7400), so the height is set back along with
    // the window's.
    tabs->resize(tabs->width(), px(4500));
    tabs->setCurrentIndex(0);
    control(QStringLiteral("Line1"))->hide();
    control(QStringLiteral("Chart1"))->hide();
    setHeightTwips(6000);
    DisableCloseCommand(this);
    setCloseDiscards(true);
    // Entry 2 is "Corn/Soybean Rotation", which TakeCropPractice turns into crop flag 3.
    control<QComboBox>(QStringLiteral("cboCrop"))->setCurrentIndex(2);
    setText(QStringLiteral("cboRaiseWTmonth"), QStringLiteral("November"));
    setText(QStringLiteral("cboRaiseWTday"), QStringLiteral("1"));
    setText(QStringLiteral("cboLowerWTmonth"), QStringLiteral("March"));
    setText(QStringLiteral("cboLowerWTday"), QStringLiteral("15"));
    setText(QStringLiteral("txtWTdepth"), QStringLiteral("6"));
    setText(QStringLiteral("cboRaiseMonG"), QStringLiteral("June"));
    setText(QStringLiteral("cboRaiseDayG"), QStringLiteral("1"));
    setText(QStringLiteral("cboLowerMonG"), QStringLiteral("September"));
    setText(QStringLiteral("cboLowerDayG"), QStringLiteral("15"));
    setText(QStringLiteral("txtWTDG"), QStringLiteral("24"));
    setText(QStringLiteral("txtSpacing1"), QStringLiteral("100"));
    setText(QStringLiteral("txtDepth1"), QStringLiteral("4"));
    TakeStateWord();
    // Gives the window its own month table afresh; monthlyFlows passes this member on with each
    // evaluation.
    monthStarts_ = kMonthStarts;
}

// Takes the state word from the map window. This also brings back "Other" when soilLayerPath had
// changed the member to "Brevalon" for an earlier soil.
void frmDMODRun::TakeStateWord()
{
    StateFolder = Forms::get<frmStatemap>()->text(QStringLiteral("lblState")).toStdString();
    setText(QStringLiteral("txtState"), StateFolder);
}


// Asks the check box itself each time, so there is no separate flag that could fall out of step
// with what the user sees.
bool frmDMODRun::managedDrainage() const { return control<QCheckBox>(QStringLiteral("Check2"))->isChecked(); }

// ---- The hand-over and the drain values ----

void frmDMODRun::InitializeSoilWeather()
{
    // The county must come from the field on every hand-over, because ReadClimateFile replaces
    // this member with the path of the county's climate file.
    strSelectedCounty = text(QStringLiteral("txtCounty")).toStdString();
    strSelectedSoil = text(QStringLiteral("txtSoil")).toStdString();
    TakeCropPractice();
    // Starts the hand-over without weir management; both input files are shaped by this flag.
    intWTMflag = 0;

    // One message at most is shown, for the first gap in the order county, soil, crop. The return
    // then leaves the soil and climate files unread.
    const char* missing = nullptr;
    if (strSelectedCounty == " " || strSelectedCounty == "Select a County") missing = "Please enter a county.";
    else if (strSelectedSoil == " " || strSelectedSoil == "Select a Soil Type") missing = "Please enter a soil type.";
    else if (intCropflag == 0) missing = "Please enter a crop.";
    if (missing) {
        showMessage(q(missing), QStringLiteral("Error"));
        return;
    }
    // The soil is read before the climate because soilLayerPath can change StateFolder from
    // "Other" to "Brevalon", and ReadClimateFile builds its paths from the changed word.
    ReadSoilLayerFile();
    ShowProgress(QStringLiteral("Soil Files Initialized"));
    ReadClimateFile();
    setText(QStringLiteral("lblProgress"), QStringLiteral("Weather Files Initialized"));
}

// Turns the crop text into the flag the input files use. A text that matches none of the three
// leaves the flag as it was, and a flag still at 0 is what InitializeSoilWeather reports as a
// missing crop.
void frmDMODRun::TakeCropPractice()
{
    strSelectedCrop = text(QStringLiteral("cboCrop")).toStdString();
    if (strSelectedCrop == "Continuous Corn") intCropflag = 1;
    else if (strSelectedCrop == "Continuous Soybean") intCropflag = 2;
    else if (strSelectedCrop == "Corn/Soybean Rotation") intCropflag = 3;
}

// Reads the drain fields in feet, checks their ranges and converts them to centimetres. The
// outcome is in ErrorFlag, which callers test before using the values: after a failed check the
// members still hold feet.
void frmDMODRun::SetDrainParameters()
{
    // The conversion below overwrites these members, so each call starts again from the fields;
    // converting the stored values a second time would multiply them by 30.48 twice.
    DrainSpace1 = number(QStringLiteral("txtSpacing1"));
    DrainDepth1 = number(QStringLiteral("txtDepth1"));
    ErrorFlag = 0;
    if (DrainSpace1 < 10 || DrainSpace1 > 1000) {
        showMessage(QStringLiteral("Drain Spacing must be greater than 10ft but less than 1000ft."),
                    QStringLiteral("Drain Spacing"), 16);
        ErrorFlag = 1;
    } else if (DrainDepth1 < 1 || DrainDepth1 > 8) {
        showMessage(QStringLiteral("Drain Depth must be greater than 1ft but less than 8ft."),
                    QStringLiteral("Drain Depth"), 16);
        ErrorFlag = 1;
    }
    if (ErrorFlag == 1) return;
    // A spacing of 100 ft becomes 3048 cm. The largest spacing that passes the check, 1000 ft,
    // gives 30480, which still fits the 16-bit limit of 32767.
    DrainSpace1 = checkedInt16(DrainSpace1 * 30.48, "the drain spacing in centimetres is beyond 16 bits");
    DrainDepth1 = checkedInt16(DrainDepth1 * 30.48, "the drain depth in centimetres is beyond 16 bits");
}

// Shows the bar and sets its count to the first step; from there AdvanceProgress hands on 1, 2, 3
// and so on.
void frmDMODRun::ProgressBar()
{
    control(QStringLiteral("lblBack"))->show();
    control(QStringLiteral("lblFace"))->show();
    progressCount = 1;
}

// Sets the text before showing the label, so the label does not appear with an older message.
void frmDMODRun::ShowProgress(const QString& caption)
{
    setText(QStringLiteral("lblProgress"), caption);
    control(QStringLiteral("lblProgress"))->show();
}

// The present count goes to SetProgress first and is raised afterwards, so the next call reports
// the following step.
void frmDMODRun::AdvanceProgress()
{
    stdProgress().SetProgress(this, progressCount);
    ++progressCount;
}

// ---- Soil and climate inputs ----

void frmDMODRun::ReadSoilLayerFile()
{
    // The soil field holds a name without extension: "Drummer" leads to Drummer.dsi in the state's
    // soils folder. The file is read completely before takeSoilLayers changes the soil members, so
    // a failed read leaves them alone.
    const std::string stem = text(indexed(QStringLiteral("txtDMInput"), 2)).toStdString();
    const std::string path = soilLayerPath(stem);
    takeSoilLayers(stem, path, sim::readSoilLayers(path));
}

// Besides forming the path this may change StateFolder, which affects every path built from that
// word afterwards. With the root C:\KAVRO and the state "Other", the soil "Drummer" gives
// C:\KAVRO\Brevalon\soils\Drummer.dsi.
std::string frmDMODRun::soilLayerPath(const std::string& stem)
{
    // "Other" reads its soils from Brevalon's folder: the window's state word changes, txtState not.
    if (StateFolder == "Other") StateFolder = "Brevalon";
    return sim::dataPathText("\\" + StateFolder + "\\soils\\" + stem + ".dsi");
}

// Takes over a soil that has already been read and forms the text lines for the general input file
// from it. It reads no file itself, which lets GetFile do its reading before anything changes.
void frmDMODRun::takeSoilLayers(const std::string& stem, const std::string& path, const sim::SoilLayers& soil)
{
    strSoil = stem;
    strSoilRep = path;
    ImpLayerDepth = soil.impLayerDepth;
    wiltpoint = soil.wiltpoint;
    bulkdensity = soil.bulkdensity;
    R = 0.51;
    // Uses the layer depth and the value set just above, so those assignments have to stay in
    // front. WriteGeneralInputFile passes the same two members to the drainage design, which keeps
    // the line and the design in agreement.
    strSoils1 = sim::soilsLine1(ImpLayerDepth, R);
    strSoils2 = sim::soilsLine2(soil);
    strT = sim::freezingLines(soil);
}

// Follows the county's climate file to its rainfall and temperature files, then derives the common
// years and the climate line. It expects strSelectedCounty to hold the bare county name.
void frmDMODRun::ReadClimateFile()
{
    // From here on the member is a path: "Ostlevane" becomes the state's weather folder followed
    // by Ostlevane.clm. A second call without taking the name from the field again would build a
    // path out of a path.
    strSelectedCounty = sim::dataPathText("\\" + StateFolder + "\\weather\\" + strSelectedCounty + ".clm");
    const sim::ClimateIndex c = sim::readClimateIndex(strSelectedCounty);
    climateValue1 = c.value1;
    climateValue2 = c.value2;
    strPET = c.petLine;
    setText(indexed(QStringLiteral("txtDMInput"), 0), c.rainfallFile);
    setText(indexed(QStringLiteral("txtDMInput"), 1), c.temperatureFile);
    // The folder is spelled WEATHER here and weather above; both reach the same folder, because
    // dataPath matches names without regard to case.
    SetRainfile(sim::dataPathText("\\" + StateFolder + "\\WEATHER\\" + c.rainfallFile));
    SetTemperature(sim::dataPathText("\\" + StateFolder + "\\WEATHER\\" + c.temperatureFile));
    // Needs the first and last years of both records, so it comes after both files have been read.
    setOverlapYears();
    // A last year before the first means that the records share no year. The message does not end
    // the method; the year fields and the climate line are still filled.
    if (overlapLast_ < overlapFirst_)
        showMessage(QStringLiteral("Temperature and Rainfall files do not have overlapping years"), QString());
    setText(indexed(QStringLiteral("txtYear"), 0), plain(overlapFirst_));
    setText(indexed(QStringLiteral("txtYear"), 1), bare(overlapLast_));
    buildClimateLine();
}

// The years are read while the argument is formed, so a file that cannot be read throws before any
// rainfall member changes. SetTemperature works the same way.
void frmDMODRun::SetRainfile(const std::string& rnfile) { takeRainfall(rnfile, sim::rainfallYears(rnfile)); }

void frmDMODRun::SetTemperature(const std::string& tnfile) { takeTemperature(tnfile, sim::temperatureYears(tnfile)); }

void frmDMODRun::takeRainfall(const std::string& rnfile, const sim::RecordYears& y)
{
    // The weather line is the station, one blank and the full path of the record.
    strWeather1 = y.station + " " + rnfile;
    RYear1 = y.first;
    RYear2 = y.last.value_or(RYear2);
}

void frmDMODRun::takeTemperature(const std::string& tnfile, const sim::RecordYears& y)
{
    strWeather2 = y.station + " " + tnfile;
    TYear1 = y.first;
    // A record whose later lines do not carry its station leaves the last year as it was.
    if (y.last) TYear2 = *y.last;
}

// Refreshes the years both records cover. They go into the climate line and also limit how far
// YearButton can step.
void frmDMODRun::setOverlapYears()
{
    const sim::OverlapYears o = sim::overlapYears(RYear1, RYear2, TYear1, TYear2);
    overlapFirst_ = o.first;
    overlapLast_ = o.last;
}

// Must follow setOverlapYears. The two climate values come from the last climate file read, so a
// newly chosen rainfall or temperature file is combined with the values already there.
void frmDMODRun::buildClimateLine()
{
    strWeather3 = sim::climateLine(overlapFirst_, overlapLast_, climateValue1, climateValue2);
}

// Handles the three file buttons, with index 0 for rainfall, 1 for temperature and 2 for soil. It
// asks for a file, reads everything that depends on it, then updates fields and members and
// rewrites the input files if the drain values pass.
void frmDMODRun::GetFile(int index)
{
    auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    tabs->setCurrentIndex(0);
    static const char* const filters[] = {"DRAINMOD Rainfall Files(*.rai) |*.rai",
                                          "DRAINMOD Temperature Files(*.tem) |*.tem",
                                          "DRAINMOD Soil Files(*.sin) |*.sin"};
    static const char* const patterns[] = {"*.rai", "*.tem", "*.sin"};
    dlgCommon.filter = q(filters[index]);
    dlgCommon.fileName = q(patterns[index]);
    dlgCommon.initDir = QString::fromStdString(
        sim::dataPathText("\\" + StateFolder + (index == 2 ? "\\soils" : "\\Weather")));
    const auto chosen = dlgCommon.showOpen(this);
    // A cancelled dialog leaves the inputs unchanged.
    if (!chosen) return;
    const std::string path = chosen->toStdString();
    // Accepts either kind of separator: "C:\data\vemira.rai" gives "vemira.rai". A path without
    // one gives an empty name, which the soil choice below refuses.
    const size_t slash = path.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? std::string() : path.substr(slash + 1);

    // Everything the choice reads is read before a field or value changes: a file that cannot be
    // read stops the choice with the window as it was, so its fields and the input files written
    // from them name the same records.
    std::optional<sim::RecordYears> record;
    if (index == 0) record = sim::rainfallYears(path);
    else if (index == 1) record = sim::temperatureYears(path);
    else if (name.size() < 4) throw Failure("the soil file name \"" + name + "\" is too short to have an extension");
    // Cuts the four characters of the extension: "Drummer.sin" has 11 characters and leaves the 7
    // of "Drummer". The layers are then read from Drummer.dsi in the state's soils folder,
    // whichever folder the .sin file was picked from. For a weather file the present soil is read
    // again.
    const std::string stem =
        index == 2 ? name.substr(0, name.size() - 4) : text(indexed(QStringLiteral("txtDMInput"), 2)).toStdString();
    const std::string soilPath = soilLayerPath(stem);
    const sim::SoilLayers soil = sim::readSoilLayers(soilPath);

    setText(indexed(QStringLiteral("txtDMInput"), index + 3), path);
    // For a soil the name with its extension stands here for a moment; the stem replaces it below,
    // since ReadSoilLayerFile adds its own extension to this field.
    setText(indexed(QStringLiteral("txtDMInput"), index), name);
    SetDrainParameters();
    // Drain values that failed their check are still in feet: the chosen file is taken, but no
    // input file is written with them (the next run writes both from the fields).
    const bool drainsChecked = ErrorFlag == 0;
    if (drainsChecked) {
        // WriteGeneralInputFile uses DrainDepth and DrainSpace rather than the freshly read pair,
        // so checked values have to be copied across before the files are written.
        DrainDepth = DrainDepth1;
        DrainSpace = DrainSpace1;
    }
    if (index == 0) takeRainfall(path, *record);
    else if (index == 1) takeTemperature(path, *record);
    else setText(indexed(QStringLiteral("txtDMInput"), 2), stem);
    // The record taken just above may cover other years, so the common years, both year fields and
    // the climate line are renewed in that order.
    setOverlapYears();
    setText(indexed(QStringLiteral("txtYear"), 0), plain(overlapFirst_));
    setText(indexed(QStringLiteral("txtYear"), 1), plain(overlapLast_));
    buildClimateLine();
    // Uses the layers read earlier instead of opening the file again. It must come before
    // WriteInputFiles, which names and fills the files from strSoil and the soil lines.
    takeSoilLayers(stem, soilPath, soil);
    if (drainsChecked) WriteInputFiles();
    tabs->setCurrentIndex(0);
    // The window is taller with managed drainage, to leave room for the weir controls.
    setHeightTwips(managedDrainage() ? 8260 : 5895);
}

// ---- The input files and the engine ----

void frmDMODRun::WriteProjectFile()
{
    // A counter that was not set adds nothing to the names, while 0 counts as a number and is
    // passed on as "0".
    const sim::ProjectFileNames n =
        sim::projectFileNames(INFILE, counter ? std::to_string(*counter) : std::string(), strSoil);
    strProjFile = n.projFile;
    strGenFile = n.genFile;
    strMisFile = n.misFile;
    strWdvFile = n.wdvFile;
    sim::ProjectInputs in;
    in.genFile = strGenFile;
    in.stateFolder = StateFolder;
    in.infile = INFILE;
    in.soil = strSoil;
    in.misFile = strMisFile;
    in.wdvFile = strWdvFile;
    in.rainfallName = text(indexed(QStringLiteral("txtDMInput"), 0)).toStdString();
    in.temperatureName = text(indexed(QStringLiteral("txtDMInput"), 1)).toStdString();
    in.cropFlag = intCropflag;
    // A nonzero flag counts here, whereas the general input file asks for exactly 1; a new flag
    // value would therefore be treated differently by the two files.
    in.weirCrops = intWTMflag != 0;
    sim::writeModelFile(strProjFile, sim::projectFileLines(in), "the project file");
}

void frmDMODRun::WriteGeneralInputFile()
{
    // The design is computed before anything is written, so a drain at or below the impermeable
    // layer leaves no half-written file for the engine.
    const sim::DrainageDesign design = sim::ComputeDrainageDesign(DrainDepth, DrainSpace, ImpLayerDepth, R);
    sim::GeneralInputs in;
    in.selectedCounty = strSelectedCounty;
    in.selectedSoil = strSelectedSoil;
    in.selectedCrop = strSelectedCrop;
    in.genFile = strGenFile;
    in.weather1 = strWeather1;
    in.weather2 = strWeather2;
    in.weather3 = strWeather3;
    in.pet = strPET;
    in.soils1 = strSoils1;
    in.soils2 = strSoils2;
    in.freezing = strT;
    in.cropFlag = intCropflag;
    in.waterTableManagement = intWTMflag == 1;
    sim::writeModelFile(strGenFile, sim::generalInputLines(in, design), "the general input file");
}

// The project file comes first because WriteProjectFile also forms strGenFile, the name under
// which the general input file is written.
void frmDMODRun::WriteInputFiles()
{
    WriteProjectFile();
    WriteGeneralInputFile();
}

// Starts the model on the project file, waits for it and turns a bad end into a Failure.
// strProjFile must therefore be written before the call.
void frmDMODRun::RunEngine()
{
    const std::string program = sim::dataPathText("\\program\\dmhydro.exe");
    strShell = program + " " + strProjFile;
    const qint64 pid = platform().startProgram(QString::fromStdString(program), {QString::fromStdString(strProjFile)}, true);
    if (pid == 0) throw Failure("the drainage model \"" + program + "\" could not be started");
    // The exit state is asked for after this wait, when the process has ended.
    exeCmd().WaitForTerm(pid);
    // The charts would show an earlier run's output as this one's: a failed run stops here.
    const ProgramExit end = platform().programExit(pid);
    // An end that could not be determined counts as success here, just like status 0; the caller
    // then finds out from the output file whether there is a result.
    if (!end.known || (!end.crashed && end.exitCode == 0)) return;
    // A crash is reported as such, without the status number.
    std::string why = end.crashed ? std::string("the drainage model crashed")
                                  : "the drainage model ended with status " + std::to_string(end.exitCode);
    // The model's last error line is added without its closing full stops: "No soil file." with
    // status 2 gives "the drainage model ended with status 2: No soil file".
    std::string line = end.lastErrorLine.trimmed().toStdString();
    while (!line.empty() && line.back() == '.') line.pop_back();
    if (!line.empty()) why += ": " + line;
    throw Failure(why);
}

// Runs free drainage, then managed drainage if it is ticked, and afterwards shows the output. Any
// failure on the way leaves by exception before the charts are touched.
void frmDMODRun::GenerateDailyFlows()
{
    ShowProgress(QStringLiteral("Writing Drainage Input Files"));
    SetDrainParameters();
    // SetDrainParameters has already told the user what is wrong, so the run ends here without
    // writing anything.
    if (ErrorFlag == 1) return;
    // The crop practice shown is the one that runs, also when it was changed after the hand-over.
    TakeCropPractice();
    INFILE = "Run";
    ShowProgress(QStringLiteral("Simulating Free Drainage"));
    DrainDepth = DrainDepth1;
    DrainSpace = DrainSpace1;
    // A counter that is unset or 0 becomes 1, so the first free-drainage run is written under
    // number 1.
    counter = counter.value_or(0) + 1;
    // A run that stops part-way still ends with the run number back at 0, so the next run and a
    // file choice write the names they would after a finished run.
    struct RunNumberBack {
        frmDMODRun* w;
        ~RunNumberBack() { w->counter = 0; }
    } back{this};
    WriteInputFiles();
    // Returns after the model has ended and throws if it failed, so the steps below can count on a
    // finished run.
    RunEngine();
    AdvanceProgress();
    // Reset here as well as by the guard, so that RunManagedDrainage begins with the number at 0.
    counter = 0;
    if (managedDrainage()) RunManagedDrainage();
    control(QStringLiteral("lblBack"))->hide();
    control(QStringLiteral("lblFace"))->hide();
    control(QStringLiteral("lblProgress"))->show();

    // The output is read once and given to both the curves and the monthly figures, so the two
    // show the same data.
    const DailyFlowFile output = readOutput();
    PlotCurves(chart(QStringLiteral("Chart1")), output);
    monthlyFlows(output);
    PlotMonthlyFlows();

    // The window grows before the tab control does, giving the stretched page the room it needs.
    setHeightTwips(9000);
    auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    // Page 2 holds the monthly histograms.
    tabs->setCurrentIndex(2);
    tabs->resize(tabs->width(), px(7400));
    control(QStringLiteral("Chart1"))->show();
    control(QStringLiteral("Line1"))->show();
}

// ---- The engine's daily output ----

std::string frmDMODRun::outputFile() const { return sim::dataPathText("\\outputs\\run1.plt"); }

DailyFlowFile frmDMODRun::readOutput() const
{
    const std::string path = outputFile();
    std::error_code ec;
    // With the error code argument a missing folder or an unreadable path gives false instead of a
    // filesystem exception, so the user gets the message below.
    if (!std::filesystem::is_regular_file(path, ec))
        throw Failure("there is no daily output \"" + path + "\": the drainage model has not written it in this data folder");
    return DailyFlowFile::read(path);
}

// Reads the output file again, for a recalculation without a new run; the overload in lower case
// takes output that is already in memory.
void frmDMODRun::MonthlyFlows() { monthlyFlows(readOutput()); }

void frmDMODRun::monthlyFlows(const DailyFlowFile& output)
{
    const std::int32_t Ik = CountLines(output, CountWidth::Bits16);
    MonthlyFlowsCopy copy;
    copy.monthCount = CountWidth::Bits16;
    // The field is read when the function is called, so ReCalc only has to set txtPOE beforehand
    // for a new percentage to take effect.
    copy.probabilityPercent = [this] { return number(QStringLiteral("txtPOE")); };
    copy.write = [this](int month, const std::string& text) {
        // Months arrive as 1 to 12 and the fields count from 0, so March, month 3, fills
        // txtMonthlyDesignFlow with index 2.
        setText(indexed(QStringLiteral("txtMonthlyDesignFlow"), month - 1), text);
    };
    bio::MonthlyFlows(output, Ik, copy, monthStarts_);
}

// Both callers run this after the monthly figures have been worked out.
void frmDMODRun::PlotMonthlyFlows()
{
    bio::PlotMonthlyFlows(chart(QStringLiteral("chtMonthlyFlow")), *this, FlowChartWindow::ModelRun);
}

// Applies the percentage typed on one page to the existing output, without running the model
// again. The index tells which page's button was pressed.
void frmDMODRun::ReCalc(int index)
{
    txtPrbb = checkedSingle(number(indexed(QStringLiteral("txtProb"), index)), "the probability is too large");
    const std::string shown = plainSingle(txtPrbb);
    // txtPOE must be set before MonthlyFlows, which takes the percentage from there. The other two
    // lines keep both pages alike: 20 entered on the data page also appears on the histogram page.
    setText(QStringLiteral("txtPOE"), shown);
    setText(indexed(QStringLiteral("txtProb"), 0), shown);
    setText(indexed(QStringLiteral("txtProb"), 1), shown);
    MonthlyFlows();
    PlotMonthlyFlows();
}

// The three buttons do the same thing, so the index is ignored: the model's daily output is copied
// to a file the user names.
void frmDMODRun::SavePlot(int)
{
    dlgCommon.initDir = QString::fromStdString(sim::dataPathText("\\outputs"));
    dlgCommon.filter = QStringLiteral("DRAINMOD Daily Files (*.plt)|*.plt");
    const auto chosen = dlgCommon.showSave(this);
    if (!chosen) return;
    QString name = *chosen;
    // "flows" is saved as "flows.plt", while "flows.plt" stays as typed.
    if (!name.contains(QStringLiteral(".plt"), Qt::CaseSensitive)) name += QStringLiteral(".plt");
    const std::string source = outputFile();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec))
        throw Failure("there is no daily output \"" + source + "\" to save: run the drainage model first");
    // The whole source is in memory before the target is replaced, so a failed read leaves an
    // existing target as it was, and choosing the source itself as the target still writes
    // complete content.
    const std::string bytes = readPlainFile(source, {"the daily output", "a daily flow file", kRecordFileBytes});
    replaceFile(name.toStdString(), bytes, "the daily flow file");
}

// ---- Buttons ----

void frmDMODRun::MonthButton(int index, bool up)
{
    const QString name = indexed(QStringLiteral("txtMonth"), index);
    int m = checkedInt16(number(name), "the month is beyond 16 bits");
    // Steps around the year's end: up from 12 gives 1 and down from 1 gives 12. A typed value past
    // the ends is pulled in the same way, so up from 15 also gives 1. The year field is not
    // changed with it.
    m = up ? (m + 1 > 12 ? 1 : m + 1) : (m - 1 < 1 ? 12 : m - 1);
    setText(name, plain(m));
}

void frmDMODRun::YearButton(int index, bool up)
{
    const QString name = indexed(QStringLiteral("txtYear"), index);
    const int y = checkedInt16(number(name), "the year is beyond 16 bits");
    // Steps stop at the common years of the two records: with 1960 to 1989, up at 1989 and down at
    // 1960 do nothing.
    if (up && y < overlapLast_) setText(name, plain(y + 1));
    else if (!up && y > overlapFirst_) setText(name, plain(y - 1));
}

// Uncovers the tab control and fits the window to it, taller when the weir controls are in use.
void frmDMODRun::CloseClimatePanel()
{
    control(QStringLiteral("fraMonthlyPET"))->hide();
    control(QStringLiteral("SSTab1"))->show();
    setHeightTwips(managedDrainage() ? 8260 : 5232);
}

void frmDMODRun::NewSoil()
{
    auto* soil = Forms::get<frmDMSoilInput>();
    // The soil window is given the data root as it stands now, each time it is opened from here.
    soil->setText(QStringLiteral("txtCurPath"), sim::DataRoot());
    soil->show();
    // If the window is already open, show alone would leave it behind this one; raising and
    // activating bring it to the front.
    soil->raise();
    soil->activateWindow();
}

void frmDMODRun::Restart()
{
    // The map is shown before this window closes, so a window remains open; by default Qt ends the
    // program when the last one is closed.
    Forms::get<frmStatemap>()->showWindow();
    close();
}

void frmDMODRun::CloseWindow() { close(); }

QChartView* frmDMODRun::chart(const QString& name) const { return control<QChartView>(name); }
// Created on first use and then kept for the window's lifetime, which owns it; stdProgress follows
// the same pattern.
clsExeCmd& frmDMODRun::exeCmd()
{
    if (!exeCmd_) exeCmd_ = std::make_unique<clsExeCmd>();
    return *exeCmd_;
}
clsStdProgress& frmDMODRun::stdProgress()
{
    if (!stdProgress_) stdProgress_ = std::make_unique<clsStdProgress>();
    return *stdProgress_;
}

} // namespace bio
