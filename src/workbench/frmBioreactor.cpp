/*
 * Builds and runs the main window: inputs at both sides, results below, and in the middle five
 * screens of equal size stacked on each other, of which the front one is seen. The design values
 * are held as text in named fields. Handlers read them, compute with the sizing and hydraulics
 * functions and write rounded text back, so one step often works from another's rounded output.
 * Leaving a field starts the recalculations that depend on it. The builders must run before
 * wire(), which looks the controls up by name.
 */
#include "frmBioreactor.h"

#include "ClickLabel.h"
#include "Controls.h"
#include "FieldNumbers.h"
#include "Guard.h"
#include "PictureBox.h"
#include "Platform.h"
#include "Settings.h"
#include "failure.h"
#include "hydraulics.h"
#include "numtext.h"
#include "sizing.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSvgRenderer>

#include <exception>
#include <utility>

// The drawings live in a resource of the static library, which must be brought in by name.
static void initWorkbenchResources() { Q_INIT_RESOURCE(workbench); }

namespace bio {

namespace {

// The main window's explanation squares are smaller and nearer their controls than elsewhere.
constexpr ExplainStyle kExplain{10, 3};
constexpr int kFieldHeight = 20;

const QString kDeviceDescription = QStringLiteral(
    "We are developing a device that may be used to measure hydraulic conductivity and drainable "
    "porosity of woodchip fill media under varying overlying soil profile depths. This device will "
    "be inexpensive, easy to construct, and easy to operate. With its use, bioreactors can be "
    "designed more efficiently with optimum sizing and residence times.\r\n");

const QString kAcknowledgement = QStringLiteral(
    "This tool stands on open-source software. Its windows, drawings and dialogs are built with the "
    "Qt framework (Qt Widgets, Qt SVG and Qt Charts); its tests run on GoogleTest and its speed "
    "measurements on Google Benchmark.\n\nWe thank the people who write and maintain these "
    "libraries and share them freely.");

// The window's buttons: the pale blue face, the caption wrapped.
QPushButton* wrapButton(QWidget* parent, const QString& name, const QString& text, QRect r)
{
    return button<WrapButton>(parent, name, text, r);
}

// Captions stand on top of their fields, or beside them on the left or right.
constexpr Qt::Alignment kAbove = Qt::AlignLeft | Qt::AlignBottom;
constexpr Qt::Alignment kLeftOf = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRightAligned = Qt::AlignRight | Qt::AlignVCenter;

// A picture box holding one of the workbench drawings, drawn at the box's size.
PictureBox* picture(QWidget* parent, const QString& name, const QString& svg, QRect r)
{
    auto* p = place<PictureBox>(parent, name, r);
    // This format has no transparency and a new image starts with undefined pixels, so it is
    // filled with white first; clear parts of the drawing then show white.
    QImage img(r.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QSvgRenderer renderer(svg);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&g, QRectF(0, 0, r.width(), r.height()));
    // The painter has to finish with the image before the image is handed to the picture box.
    g.end();
    p->setImage(img);
    return p;
}

} // namespace

void endProgram()
{
    // exit() rather than quit(): quitting asks every window to close, and a window that refuses
    // its Close command would keep the program running.
    QCoreApplication::exit(0);
}

// The order matters. The resources come first because buildScreens() loads its drawings from them,
// and wire() follows the builders because it finds their controls by object name.
frmBioreactor::frmBioreactor() : Form(QStringLiteral("frmBioreactor"))
{
    initWorkbenchResources();
    setWindowTitle(QStringLiteral("Bioreactor Evaluation"));
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setFixedSize(px(12120), px(6615));

    buildInputs();
    buildResults();
    buildButtons();
    buildScreens();
    wire();
    wireCostSessionExplain();
}

// The numbers given to explainBeside are each used once in the window: 0 to 8 for these inputs, 9
// to 17 on the cost screen, 18 to 22 for the results and 23 to 26 for the button column. A new
// explanation needs a number outside these.
void frmBioreactor::buildInputs()
{
    // Left column: contributing area, design flow rate and its exceedance probability; below it
    // the upstream stop-log height. Captions stand on top of their fields.
    auto* f3 = frame(this, QStringLiteral("Frame3"), QString(), {2, 2, 152, 184});
    auto* area = wrapButton(f3, QStringLiteral("cmdDrainageArea"),
                            QStringLiteral("Contributing Drainage System (acres)"), {4, 10, 142, 34});
    area->setToolTip(QStringLiteral("Used to estimate contributing area for irregular systems for "
                                    "for patterned systems with unknown areas."));
    explainBeside(field(f3, QStringLiteral("txtConArea"), QStringLiteral("20"), {4, 48, 70, kFieldHeight}), 0, kExplain);
    // This caption and the one for the exceedance probability are ClickLabels, not plain labels,
    // because wire() opens the exceedance window from a click on either.
    auto* dc = caption<ClickLabel>(f3, QStringLiteral("lblDrainageCoefficient"),
                                   QStringLiteral("Design Flow Rate (in/day)"), {4, 72, 144, 28}, kAbove);
    dc->setToolTip(QStringLiteral("Click to estimate monthly peak flows."));
    explainBeside(field(f3, QStringLiteral("txtDC"), QStringLiteral("0.075"), {4, 102, 70, kFieldHeight}), 1, kExplain);
    auto* poe = caption<ClickLabel>(f3, QStringLiteral("lblExceedanceProbability"),
                                    QStringLiteral("Exceedance Probability for Design Flow (%)"), {4, 126, 144, 28},
                                    kAbove);
    poe->setToolTip(QStringLiteral("Click to estimate monthly peak flows."));
    explainBeside(field(f3, QStringLiteral("txtPOE"), QStringLiteral("10"), {4, 156, 70, kFieldHeight}), 2, kExplain);

    auto* f1 = frame(this, QStringLiteral("Frame1"), QString(), {2, 190, 152, 94});
    caption(f1, QStringLiteral("Label1"),
            QStringLiteral("Height of Upstream Stoplogs During Critical Period (inches)"), {4, 4, 144, 56}, kAbove);
    explainBeside(field(f1, QStringLiteral("txtUpDepth"), QStringLiteral("24"), {4, 64, 70, kFieldHeight}), 4, kExplain);

    // Right column: surface area, width, length, thickness; below it the downstream stop logs.
    auto* f4 = frame(this, QStringLiteral("Frame4"), QString(), {674, 2, 132, 196});
    auto* bio = wrapButton(f4, QStringLiteral("cmdBioreactorArea"),
                           QStringLiteral("Bioreactor Surface Area (square feet)"), {4, 10, 124, 34});
    bio->setToolTip(QStringLiteral("Sizes system based on performance curve"));
    // The starting values of this frame agree with each other: a width of 10 ft times a length of
    // 45.3 ft is 453 sq ft. Changing one of them alone would open the window with a bed that does
    // not match its area.
    explainBeside(field(f4, QStringLiteral("txtBioArea"), QStringLiteral("453"), {4, 48, 70, kFieldHeight}), 3, kExplain);
    caption(f4, QStringLiteral("Label4"), QStringLiteral("Width (feet)"), {4, 72, 124, 16}, kAbove);
    explainBeside(field(f4, QStringLiteral("txtWidth"), QStringLiteral("10"), {4, 88, 70, kFieldHeight}), 6, kExplain);
    caption(f4, QStringLiteral("Label3"), QStringLiteral("Length (feet)"), {4, 112, 124, 16}, kAbove);
    explainBeside(field(f4, QStringLiteral("txtLength"), QStringLiteral("45.3"), {4, 128, 70, kFieldHeight}), 7, kExplain);
    caption(f4, QStringLiteral("Label14"), QStringLiteral("Thickness (inches)"), {4, 152, 124, 16}, kAbove);
    auto* thick = field(f4, QStringLiteral("txtThickness"), QStringLiteral("48"), {4, 168, 70, kFieldHeight});
    thick->setToolTip(QStringLiteral("Height of woodchip layer"));
    explainBeside(thick, 8, kExplain);

    auto* f2 = frame(this, QStringLiteral("Frame2"), QString(), {674, 200, 132, 84});
    caption(f2, QStringLiteral("Label2"),
            QStringLiteral("Height of Downstream Stoplogs During Critical Period  (inches)"), {4, 2, 126, 54}, kAbove);
    explainBeside(field(f2, QStringLiteral("txtDownDepth"), QStringLiteral("7"), {4, 58, 70, kFieldHeight}), 5, kExplain);
}

void frmBioreactor::buildResults()
{
    auto* f6 = frame(this, QStringLiteral("Frame6"), QStringLiteral("Design Parameters"), {2, 290, 264, 116});
    caption(f6, QStringLiteral("Label10"), QStringLiteral("Volumetric Design Flow Rate (cfs)"), {8, 22, 166, 30}, kLeftOf);
    // The starting flow belongs to the starting 20 acres and 0.075 in/day: 20 × 43560 × 0.075 / 12
    // is 5445 cubic feet a day, and divided by 86400 seconds that is 0.063 cfs.
    explainBeside(field(f6, QStringLiteral("txtDesignFlow"), QStringLiteral("0.063"), {176, 27, 66, kFieldHeight}), 21,
                  kExplain);
    caption(f6, QStringLiteral("Label9"), QStringLiteral("Anticipated Annual Load Removal (%) "), {8, 66, 166, 30}, kLeftOf);
    auto* removal = field(f6, QStringLiteral("txtRemoval"), QStringLiteral("50"), {176, 71, 66, kFieldHeight});
    explainBeside(removal, 22, kExplain);
    // The cost screen's removal lies exactly over the anticipated removal.
    auto* removal2 = field(f6, QStringLiteral("txtRemoval2"), QStringLiteral("50"), removal->geometry());
    // It was created after txtRemoval in the same frame, so it would cover that field if it were
    // not hidden at the start.
    removal2->hide();

    auto* f7 = frame(this, QStringLiteral("Frame7"), QString(), {270, 290, 400, 116});
    caption(f7, QStringLiteral("Label11"), QStringLiteral("Actual Flow Capacity (cfs)"), {20, 14, 236, 20}, kRightAligned);
    // This field and the two below it start empty; hydraulicUpdate() fills all three.
    explainBeside(field(f7, QStringLiteral("txtFlowCapacity"), QString(), {262, 14, 70, kFieldHeight}), 18, kExplain);
    caption(f7, QStringLiteral("Label13"), QStringLiteral("Actual Flow/Design Flow (%)"), {20, 48, 236, 20}, kRightAligned);
    explainBeside(field(f7, QStringLiteral("txtFlowRatio"), QString(), {262, 48, 70, kFieldHeight}), 19, kExplain);
    caption(f7, QStringLiteral("Label12"), QStringLiteral("Hydraulic Residence Time (hours)"), {20, 82, 236, 20}, kRightAligned);
    explainBeside(field(f7, QStringLiteral("txtHRT"), QString(), {262, 82, 70, kFieldHeight}), 20, kExplain);
}

void frmBioreactor::buildButtons()
{
    // An explain value of -1 means the button gets no explanation square, and a null tip means no
    // tooltip.
    struct Entry { const char* name; const char* caption; int explain; const char* tip; };
    const Entry column[] = {
        {"cmdUpdate", "Update", 23, "Evaluate performance for settings on main interface"},
        {"cmdCost", "Cost Analysis", 24, nullptr},
        {"cmdReTime", "Performance Analysis", 25,
         "Optimizes design to meet peak monthly flows and residence time constraints"},
        {"cmdReport", "Create Report", 26, nullptr},
        {"cmdExit", "Exit", -1, nullptr},
    };
    // Buttons of 28 pixels every 30 leave gaps of 2. The fifth starts at 408 and ends at 436,
    // about level with the session buttons along the bottom.
    int y = 288;
    for (const Entry& e : column) {
        auto* b = wrapButton(this, QString::fromLatin1(e.name), QString::fromLatin1(e.caption), {676, y, 114, 28});
        if (e.tip) b->setToolTip(QString::fromLatin1(e.tip));
        if (e.explain >= 0) explainBeside(b, e.explain, kExplain);
        y += 30;
    }

    auto* save = wrapButton(this, QStringLiteral("cmdSaveSession"), QStringLiteral("Save Session"), {2, 411, 128, 26});
    save->setToolTip(QStringLiteral("Save values on main interface."));
    auto* restore = wrapButton(this, QStringLiteral("cmdRestoreSession"), QStringLiteral("Restore Session"),
                               {136, 411, 128, 26});
    restore->setToolTip(QStringLiteral("Restores saved values on main interface"));
    wrapButton(this, QStringLiteral("Command1"), QStringLiteral("Acknowledgements"), {270, 411, 128, 26});
}

void frmBioreactor::buildScreens()
{
    // The screens have a parent of their own, so raising one changes the order among the screens
    // only and never lifts it over the frames around them.
    screens_ = place<QWidget>(this, QStringLiteral("screenArea"), {158, 6, 512, 279});
    // The number in the object name is the screen's index, by which showScreen() finds it.
    // screenInFront() counts to the same 5, so another screen means changing both loops.
    for (int i = 0; i < 5; ++i) {
        auto* s = place<QFrame>(screens_, indexed(QStringLiteral("fraDisplay"), i), {0, 0, 512, 279});
        s->setFrameStyle(QFrame::Box | QFrame::Plain);
        s->setAutoFillBackground(true); // a screen behind never shows through
    }
    auto screen = [this](int i) { return control(indexed(QStringLiteral("fraDisplay"), i)); };
    buildMainScreen(screen(MainScreen));
    buildCostScreen(screen(CostScreen));
    buildWoodchipScreen(screen(WoodchipScreen));
    buildReportScreen(screen(ReportScreen));
    buildAcknowledgementsScreen(screen(AcknowledgementsScreen));
}

void frmBioreactor::buildMainScreen(QWidget* s)
{
    picture(s, QStringLiteral("Picture1"), QStringLiteral(":/workbench/cross-section.svg"), {1, 1, 510, 277});
    // The woodchip inputs lie over the woodchip bed of the drawing.
    auto* f5 = frame(s, QStringLiteral("Frame5"), QString(), {168, 164, 182, 96});
    f5->setAutoFillBackground(true);
    caption(f5, QStringLiteral("Label5"), QStringLiteral("Woodchip Conductivity (ft/s)"), {6, 6, 110, 28}, kLeftOf);
    field(f5, QStringLiteral("TxtConductivity"), QStringLiteral("0.15"), {118, 10, 56, kFieldHeight});
    caption(f5, QStringLiteral("Label6"), QStringLiteral("Woodchip porosity"), {6, 38, 110, 20}, kLeftOf);
    field(f5, QStringLiteral("txtPorosity"), QStringLiteral("0.7"), {118, 38, 56, kFieldHeight});
    wrapButton(f5, QStringLiteral("cmdEstimating"), QStringLiteral("Woodchip Properties"), {6, 64, 168, 24});
}

void frmBioreactor::buildCostScreen(QWidget* s)
{
    // The cost controls sit in a frame of their own inside the screen. load() hides that frame and
    // openCostScreen() shows it, so raising the screen alone is not enough to make them appear.
    auto* cost = place<QFrame>(s, QStringLiteral("fraCost"), {1, 1, 510, 277});

    // One caption with its field. Rows with an explain value of -1 are the computed ones; they
    // start empty and get no explanation square.
    struct Row { const char* label; const char* text; const char* field; const char* start; int explain; };
    // Each frame: captions on the left (up to three lines), fields on the right; the first row
    // starts below the frame's title, so a three-line caption keeps clear of it.
    auto fill = [](QWidget* f, std::initializer_list<Row> rows) {
        // Rows are 41 pixels apart with captions 40 high, and the field, 20 high, is centred on
        // its caption by the offset of 10. Four rows start at 22, 63, 104 and 145 and end at 185,
        // just inside the frame's height of 188; a fifth would not fit.
        int y = 22;
        for (const Row& r : rows) {
            caption(f, QString::fromLatin1(r.label), QString::fromLatin1(r.text), {6, y, 92, 40}, kLeftOf);
            auto* e = field(f, QString::fromLatin1(r.field), QString::fromLatin1(r.start),
                            {100, y + 10, 46, kFieldHeight});
            if (r.explain >= 0) explainBeside(e, r.explain, kExplain);
            y += 41;
        }
    };
    fill(frame(cost, QStringLiteral("fraWoodchips"), QStringLiteral("Woodchip Costs"), {3, 2, 164, 188}),
         {{"Label22", "Expected Life (years)", "txtBioreactorLife", "10", 9},
          {"Label16", "Truck Capacity (cubic yards)", "txtTruckCapacity", "40", 10},
          {"Label8", "Cost per Truckload ($)", "txtTruckCost", "2000", 11},
          {"Label7", "Cost ($)", "txtWoodChipsCosts", "", -1}});
    fill(frame(cost, QStringLiteral("fraInstall"), QStringLiteral("Structures/Installation"), {173, 2, 164, 188}),
         {{"Label15", "Cost of Control Structure(s) ($)", "txtStructureCost", "2000", 12},
          {"Label17", "Installation Cost ($)", "txtInstallationCost", "800", 13},
          {"Label18", " Cost of Structures and Installation ($)", "txtOtherCosts", "", -1}});
    fill(frame(cost, QStringLiteral("Frame8"), QStringLiteral("Nitrate/Flow"), {343, 2, 164, 188}),
         {{"Label21", "Average Annual Drain Flow (inches)", "txtAnnualTileFlow", "20", 14},
          {"Label20", "Average Nitrate Concentration (ppm)", "txtNitrateConcentration", "12", 15},
          {"Label19", "Nitrate Removal (lbs/acre/year)", "txtAnnualNitrateRemoval", "", -1}});

    // Total cost and cost per pound below the frames, then the check box and the buttons.
    caption(cost, QStringLiteral("Label23"), QStringLiteral("Total Cost ($)"), {10, 200, 90, kFieldHeight}, kLeftOf);
    field(cost, QStringLiteral("txtOverallCost"), QString(), {103, 200, 70, kFieldHeight});
    caption(cost, QStringLiteral("Label24"), QStringLiteral("Cost of N Removal ($/lb)"), {200, 200, 150, kFieldHeight},
            kLeftOf);
    field(cost, QStringLiteral("txtNRemovalCost"), QString(), {353, 200, 70, kFieldHeight});

    place<QCheckBox>(cost, QStringLiteral("chkPC"), {8, 240, 112, kFieldHeight}, QStringLiteral("Use Perf. Curve"));

    explainBeside(wrapButton(cost, QStringLiteral("cmdCostUpdate"), QStringLiteral("Update Cost"), {122, 236, 106, 28}),
                  16, kExplain);
    auto* optimize = wrapButton(cost, QStringLiteral("cmdOptimizeArea"), QStringLiteral("Optimize Transport =>>"),
                                {248, 236, 146, 28});
    optimize->setEnabled(false);
    explainBeside(optimize, 17, kExplain);
    wrapButton(cost, QStringLiteral("cmdExitCostScreen"), QStringLiteral("Close Cost Form"), {412, 236, 94, 28});
}

void frmBioreactor::buildWoodchipScreen(QWidget* s)
{
    auto* title = caption(s, QStringLiteral("Label26"),
                          QStringLiteral("Vellograph for Evaluating Woodchip Properties"), {6, 4, 500, 22}, Qt::AlignCenter);
    QFont big = title->font();
    big.setPixelSize(14);
    big.setBold(true);
    title->setFont(big);

    auto* text = place<QPlainTextEdit>(s, QStringLiteral("Text1"), {6, 30, 226, 156});
    setColour(text, QPalette::Base, systemButtonFace());
    // The text wraps at the field's width, so it never needs a horizontal scroll bar; letting one
    // come and go made the vertical one appear for a text that fits.
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setPlainText(kDeviceDescription);
    connect(text, &QPlainTextEdit::textChanged, text, [text] {
        // The field holds at most its limit; what is typed or pasted beyond it is dropped.
        QString t = text->toPlainText();
        if (t.size() <= frmBioreactor::kDescriptionLimit) return;
        // Replacing the text would emit textChanged again and re-enter this handler. The blocker
        // holds the signal back until the handler returns.
        QSignalBlocker block(text);
        // The cut is made at the end of the whole text, wherever the new part was inserted.
        // Setting the text puts the cursor at its start, so it is moved to the end afterwards.
        text->setPlainText(t.left(frmBioreactor::kDescriptionLimit));
        text->moveCursor(QTextCursor::End);
    });

    // Gives a label the face and raised edge of a button. This is looks only; the click itself is
    // connected in wire().
    auto buttonLike = [](ClickLabel* l) {
        l->setBackground(kButtonFace);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameStyle(QFrame::Panel | QFrame::Raised);
    };
    buttonLike(caption<ClickLabel>(s, QStringLiteral("Label31"),
                                   QStringLiteral("Toggle the display of woodchip properties"), {6, 189, 226, 30}));
    buttonLike(caption<ClickLabel>(s, QStringLiteral("Label30"), QStringLiteral("Visit website for details"),
                                   {6, 222, 226, 22}));
    wrapButton(s, QStringLiteral("cmdCloseWoodChipsForm"), QStringLiteral("Close Window"), {6, 248, 120, 26});

    picture(s, indexed(QStringLiteral("picChip"), 0), QStringLiteral(":/workbench/woodchip-device.svg"),
            {238, 32, 269, 237});
    // The table lies almost exactly over the device drawing and was created later, so showing it
    // covers the drawing and hiding it uncovers the drawing again. It starts hidden, and the
    // Label31 click in wire() switches it.
    picture(s, indexed(QStringLiteral("picChip"), 1), QStringLiteral(":/workbench/woodchip-table.svg"),
            {240, 31, 264, 239})->hide();
}

void frmBioreactor::buildAcknowledgementsScreen(QWidget* s)
{
    QPalette white = s->palette();
    // The white shows because buildScreens() turned on background filling for every screen;
    // setting the palette alone would not paint it.
    white.setColor(QPalette::Window, Qt::white);
    s->setPalette(white);

    auto* title = caption(s, QStringLiteral("Label27"), QStringLiteral("Acknowledgements"), {6, 8, 500, 26}, Qt::AlignCenter);
    QFont big = title->font();
    big.setPixelSize(18);
    big.setBold(true);
    title->setFont(big);

    auto* text = caption(s, QStringLiteral("Label28"), kAcknowledgement, {40, 38, 432, 102},
                         Qt::AlignHCenter | Qt::AlignTop);
    QFont body = text->font();
    body.setPixelSize(12);
    text->setFont(body);

    picture(s, QStringLiteral("picLogos"), QStringLiteral(":/workbench/acknowledgement-logos.svg"),
            {56, 142, 400, 90});
    wrapButton(s, QStringLiteral("Command2"), QStringLiteral("Close Window"), {196, 244, 120, 26});
}

// Connects fields and buttons to their handlers. The area, width and length depend on each other:
// leaving the area or the width recomputes the length, while leaving the length recomputes the
// width, so the area entered is kept in both cases. The contributing area and the removal lead to
// a new bed size, and the bed area leads back to a removal.
void frmBioreactor::wire()
{
    onLeave(txt(QStringLiteral("txtConArea")), QStringLiteral("Sizing the area"), [this] { AreaFromRemoval(); });
    onLeave(txt(QStringLiteral("txtDC")), QStringLiteral("Volumetric design flow"), [this] { volumetricDesignFlow(); });
    onLeave(txt(QStringLiteral("txtBioArea")), QStringLiteral("Removal from the area"), [this] { RemovalFromArea(); });
    onLeave(txt(QStringLiteral("txtWidth")), QStringLiteral("Length from the area"), [this] { lengthFromArea(); });
    onLeave(txt(QStringLiteral("txtLength")), QStringLiteral("Width from the area"), [this] { widthFromArea(); });
    onLeave(txt(QStringLiteral("txtRemoval")), QStringLiteral("Volumetric design flow"), [this] {
        // Both calls write the design flow. AreaFromRemoval() does so in single precision on its
        // way to the hydraulic results, then the second call replaces the text with the
        // double-precision value. AreaFromRemoval() handles its own failures, so the second call
        // runs even when sizing did not succeed.
        AreaFromRemoval();
        volumetricDesignFlowDouble();
    });

    onClick(control(QStringLiteral("cmdUpdate")), QStringLiteral("Update"), [this] { hydraulicUpdate(); });
    onClick(control(QStringLiteral("cmdCost")), QStringLiteral("Cost Analysis"), [this] { openCostAnalysis(); });
    onClick(control(QStringLiteral("cmdReTime")), QStringLiteral("Performance Analysis"),
            [this] { performanceAnalysis(); });
    onClick(control(QStringLiteral("cmdReport")), QStringLiteral("Create Report"), [this] { showReportScreen(); });
    onClick(control(QStringLiteral("cmdExit")), QStringLiteral("Exit"), [] { endProgram(); });

    onClick(control(QStringLiteral("cmdEstimating")), QStringLiteral("Woodchip Properties"),
            [this] { showScreen(WoodchipScreen); });
    onClick(control(QStringLiteral("Command1")), QStringLiteral("Acknowledgements"),
            [this] { showScreen(AcknowledgementsScreen); });
    onClick(control(QStringLiteral("cmdCloseWoodChipsForm")), QStringLiteral("Close Window"),
            [this] { showScreen(MainScreen); });
    onClick(control(QStringLiteral("Command2")), QStringLiteral("Close Window"), [this] { showScreen(MainScreen); });
    onClick(control(QStringLiteral("Label31")), QStringLiteral("Showing the woodchip table"), [this] {
        QWidget* table = control(indexed(QStringLiteral("picChip"), 1));
        // isHidden() asks for the table's own state. isVisible() would also be false when a parent
        // is not shown, so the switch would then depend on more than the table.
        table->setVisible(table->isHidden());
    });
    onClick(control(QStringLiteral("Label30")), QStringLiteral("Opening the web page"), [] {
        // openUrl reports a failed attempt only through its result, so it is turned into a Failure
        // that names the address.
        if (!platform().openUrl(settings::kWoodchipDeviceUrl))
            throw Failure("the address " + settings::kWoodchipDeviceUrl.toStdString() +
                          " could not be opened in the web browser");
    });

    onClick(control(QStringLiteral("cmdBioreactorArea")), QStringLiteral("Efficacy curve"), [this] { showBioEfficacy(); });
    onClick(control(QStringLiteral("cmdDrainageArea")), QStringLiteral("Contributing area"), [this] { showTileInfluence(); });
    onClick(control(QStringLiteral("lblDrainageCoefficient")), QStringLiteral("Design flow rate"), [this] {
        showExceedance(true);
        // Runs after showExceedance() returns, so the design flow follows whatever rate then
        // stands in txtDC.
        volumetricDesignFlow();
    });
    onClick(control(QStringLiteral("lblExceedanceProbability")), QStringLiteral("Exceedance probability"), [this] {
        showExceedance(false);
        volumetricDesignFlow();
    });
}

void frmBioreactor::load()
{
    // The screens were created in index order, which left the last one in front, so the main
    // screen has to be raised before the window is used.
    showScreen(MainScreen);
    control(QStringLiteral("fraCost"))->hide();
}

void frmBioreactor::showScreen(int index)
{
    // The other screens are not hidden, only covered, which works because they all have the same
    // place and size.
    control(indexed(QStringLiteral("fraDisplay"), index))->raise();
}

int frmBioreactor::screenInFront() const
{
    // Raising a widget moves it to the end of its parent's children.
    const auto kids = screens_->children();
    // The search runs from the last child to the first because the last one is in front. Children
    // whose names are not those of screens are passed over, and -1 is returned if none matches.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        const QString name = (*it)->objectName();
        for (int i = 0; i < 5; ++i)
            if (name == indexed(QStringLiteral("fraDisplay"), i)) return i;
    }
    return -1;
}

void frmBioreactor::openCostScreen()
{
    showScreen(CostScreen);
    // Undoes the hiding done in load(); without it the screen would come to the front empty.
    control(QStringLiteral("fraCost"))->show();
}

// Works out flow capacity, residence time and flow ratio from the fields. All bed values are read
// and evaluated before anything is written, so a failure up to that point leaves the old results
// in place.
void frmBioreactor::hydraulicUpdate()
{
    Bed bed;
    bed.length = singleNumber(*this, QStringLiteral("txtLength"));
    bed.width = singleNumber(*this, QStringLiteral("txtWidth"));
    bed.thickness = singleNumber(*this, QStringLiteral("txtThickness"));
    bed.conductivity = singleNumber(*this, QStringLiteral("TxtConductivity"));
    bed.porosity = singleNumber(*this, QStringLiteral("txtPorosity"));
    bed.down = number(QStringLiteral("txtDownDepth"));
    bed.up = number(QStringLiteral("txtUpDepth"));
    const Evaluation e = evaluate(bed);
    setText(QStringLiteral("txtFlowCapacity"), rounded(e.capacity, 3, true));
    setText(QStringLiteral("txtHRT"), rounded(e.residenceTime, 1, true));
    // The design flow is the rounded text in its field, so that field must be up to date before
    // this method is called, whereas the capacity is used unrounded. A failure here comes after
    // the capacity and residence time are written, and those two stay.
    const double ratio = flowRatio(e.capacity, number(QStringLiteral("txtDesignFlow")));
    setText(QStringLiteral("txtFlowRatio"), rounded(ratio, 1));
}

// Refreshes the design flow from the contributing area and the flow rate in single precision. Only
// the text field changes; the flow ratio keeps its old value until hydraulicUpdate() runs.
void frmBioreactor::volumetricDesignFlow()
{
    const float acres = singleNumber(*this, QStringLiteral("txtConArea"));
    const float dc = singleNumber(*this, QStringLiteral("txtDC"));
    setText(QStringLiteral("txtDesignFlow"), rounded(volumetricDesignFlowSingle(acres, dc), 3, true));
}

void frmBioreactor::volumetricDesignFlowDouble()
{
    const double acres = number(QStringLiteral("txtConArea"));
    const double dc = number(QStringLiteral("txtDC"));
    // The bio:: prefix is needed: the member function of the same name hides the free one inside
    // this class, and the member takes no arguments. The same holds for lengthFromArea and
    // widthFromArea below.
    setText(QStringLiteral("txtDesignFlow"), rounded(bio::volumetricDesignFlow(acres, dc), 3));
}

// Keeps the area and the width and fits the length to them: 453 sq ft at a width of 10 ft gives
// 45.3 ft.
void frmBioreactor::lengthFromArea()
{
    const double area = number(QStringLiteral("txtBioArea"));
    const double width = number(QStringLiteral("txtWidth"));
    setText(QStringLiteral("txtLength"), rounded(bio::lengthFromArea(area, width), 2));
}

// The counterpart of lengthFromArea() for when the user has set the length: the area stays and the
// width gives way.
void frmBioreactor::widthFromArea()
{
    const double area = number(QStringLiteral("txtBioArea"));
    const double length = number(QStringLiteral("txtLength"));
    setText(QStringLiteral("txtWidth"), rounded(bio::widthFromArea(area, length), 2));
}

void frmBioreactor::RemovalFromArea()
{
    // The length is written first and does not depend on the removal, so it stays updated if a
    // later step fails.
    lengthFromArea();
    const double acres = number(QStringLiteral("txtConArea"));
    // The density is in acres per 100 sq ft of bed: 20 acres on 453 sq ft is 20 / 4.53, about
    // 4.42. The curve turns it into a removal, which is stored as a whole per cent.
    const float density = loadingDensity(acres, number(QStringLiteral("txtBioArea")));
    const short removal = anticipatedRemoval(curveRemoval(density));
    setText(QStringLiteral("txtRemoval"), plain(removal));
}

// Runs the sizing the other way round from RemovalFromArea(): from the removal to a density, an
// area and a length at the present width, then on to the flow and the hydraulic results. A failure
// at any step is reported once with the check-input message and does not reach the caller; fields
// written before it keep their new values.
void frmBioreactor::AreaFromRemoval()
{
    try {
        const float removal = singleNumber(*this, QStringLiteral("txtRemoval"));
        const float acres = singleNumber(*this, QStringLiteral("txtConArea"));
        const float density = loadingDensityForRemoval(removal);
        const float area = areaForLoadingDensity(acres, density);
        setText(QStringLiteral("txtBioArea"), rounded(area, 1, true));
        // Uses the area as computed, not the one-decimal text just written to the field, so the
        // length does not take on that rounding.
        const double length = bio::lengthFromArea(area, number(QStringLiteral("txtWidth")));
        setText(QStringLiteral("txtLength"), rounded(length, 1));
        // This has to come before hydraulicUpdate(), which reads the design flow for its ratio and
        // the length for its bed. In the reverse order the ratio would still be based on the
        // previous flow.
        volumetricDesignFlow();
        hydraulicUpdate();
    } catch (const std::exception&) {
        showCheckInput();
    }
}

void frmBioreactor::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program at once; nothing is asked or saved.
    event->accept();
    // The same way out as the Exit button, so both ways of leaving the program behave alike.
    endProgram();
}

} // namespace bio
