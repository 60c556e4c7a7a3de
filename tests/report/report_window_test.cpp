// The report screen and the design report as a user makes it: the workbook saved or viewed is
// read back (zip and sheet XML) and its cells, looks, merges, widths, header, footer, pictures
// and protection are checked, at start texts and after the other windows have done their work.
#include "PictureBox.h"
#include "ReportViews.h"
#include "Settings.h"
#include "WindowTest.h"
#include "frmBioEfficacy.h"
#include "frmBioreactor.h"
#include "frmExceedanceProbability.h"
#include "frmResidenceTime.h"
#include "frmTileInfluence.h"
#include "readback.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>
#include <QUrl>

#include <cmath>
#include <csignal>

#include <sys/resource.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bio::test {
namespace {

// Every cell that a report at start texts shows with a text the windows do not compute.
const std::map<QString, QString> kStartTexts = {
    {"A1", "Bioreactor Design Report"},
    // Contributing area.
    {"A4", "Contributing Area of Drainage System"},
    {"A5", "Cumulative tile length (feet)"}, {"A6", "Spacing (feet)"}, {"A7", "# of tile ends (outlet excluded)"},
    {"A8", "# of tile intersections"}, {"A9", "Tile intersection angle (degrees)"},
    {"A10", "Area of Influence (acres)"},
    {"E5", "10000"}, {"E6", "100"}, {"E7", "2"}, {"E8", "1"}, {"E9", "55"}, {"E10", " 23.02"},
    // Flow distribution.
    {"A13", "Drain Flow Emperical Distribution Function"}, {"A14", "Number of Days"},
    {"A15", "Number of Flow Days"}, {"A16", "Maximum Daily flow (in)"}, {"A17", "Average Daily Flow (in)"},
    {"A18", "Mean Annual Flow (in)"}, {"A19", "Prbability of Exceedance"},
    {"A20", "Design Drainage Coefficient (in/Day)"}, {"E19", "10"},
    {"F13", "Monthly Design Flow (in/day)"},
    {"F14", "Jan"}, {"F15", "Feb"}, {"F16", "Mar"}, {"F17", "Apr"}, {"F18", "May"}, {"F19", "Jun"},
    {"H14", "Jul"}, {"H15", "Aug"}, {"H16", "Sep"}, {"H17", "Oct"}, {"H18", "Nov"}, {"H19", "Dec"},
    // Efficacy and dimensions.
    {"A32", "Bioreactor Efficacy Curve and Dimensions"}, {"A33", "Contributing drainage area (acres)"},
    {"A34", "Desired Efficacy of Removal (%)"}, {"A35", "Loading Density (ac/100 sq ft)"},
    {"A36", "Bioreactor Design Area (sq ft)"}, {"A37", "Width (feet)"}, {"A38", "Length (feet)"},
    {"A39", "Thickness (inches)"}, {"E33", " 23.02"}, {"E34", "50"},
    // Design parameters; the captions keep their own blanks.
    {"J1", "Design Parameters"},
    {"J2", "Height of Upstream Stoplogs During Critical Period (inches)"},
    {"J3", "Height of Downstream Stoplogs During Critical Period  (inches)"},
    {"J4", "Woodchip Conductivity (ft/s)"}, {"J5", "Woodchip porosity"},
    {"J6", "Volumetric Design Flow Rate (cfs)"}, {"J7", "Anticipated Annual Load Removal (%) "},
    {"J8", "Actual Flow Capacity (cfs)"}, {"J9", "Actual Flow/Design Flow (%)"},
    {"J10", "Hydraulic Residence Time (hours)"}, {"P7", "50"},
    // Cost analysis: the report's own labels.
    {"J24", "Cost Analysis"}, {"J25", "Woodchips"}, {"J26", "Expected Life (years)"},
    {"J27", "Truck Capacity (cubic yards)"}, {"J28", "Cost per Truckload ($)"}, {"J29", "COST OF WOODCHIPS ($)"},
    {"J31", "Structures/Installation"}, {"J32", "Cost of Control Structure(s) ($)"},
    {"J33", "Installation Cost ($)"}, {"J34", "COST OF STRUCTURES AND INSTALLATION ($)"},
    {"J36", "Nitrate/Flow"}, {"J37", "Average Annual Drain Flow (inches)"},
    {"J38", "Average Nitrate Concentration (ppm)"}, {"J39", "NITRATE REMOVAL (lbs/acre/year)"},
    {"J41", "OVERALL COST ($)"}, {"J42", "COST of N REMOVAL ($/lb)"},
    {"P26", "10"}, {"P27", "40"}, {"P28", "2000"}, {"P32", "2000"}, {"P33", "800"}, {"P37", "20"}, {"P38", "12"},
    // Performance analysis: the default stop-log schedule and settings.
    {"S1", "Performance Analysis"}, {"U2", "Stop log settings (in)"},
    {"S3", "Month"}, {"T3", "Day"}, {"U3", "Upstream"}, {"V3", "Downstream"}, {"X3", "Flowrate (cfs)"},
    {"Z3", "Residence Time (hr)"},
    {"S4", "1"}, {"S5", "3"}, {"S6", "5"}, {"S7", "9"}, {"S8", "11"}, {"S9", "12"},
    {"T4", "1"}, {"T5", "16"}, {"T6", "16"}, {"T7", "15"}, {"T8", "7"}, {"T9", "31"},
    {"U4", "45"}, {"U5", "24"}, {"U6", "36"}, {"U7", "24"}, {"U8", "45"}, {"U9", "45"},
    {"V4", "38"}, {"V5", "7"}, {"V6", "24"}, {"V7", "12"}, {"V8", "38"}, {"V9", "38"},
    {"S11", "If Manual Optimization:"}, {"S12", "Critical Residence Time (hr)"}, {"X12", "3.6"},
    {"S13", "Design Flow Rate (cfs)"}, {"S15", "If Automated Optimization:"}, {"S16", "Max. Flow (%)"},
    {"X16", "100"}, {"S17", "Max. HRT (%)"}, {"X17", "100"}, {"S18", "Convergence (ft)"}, {"X18", "1.0"},
    {"T19", "Residence Time (Jan thru Dec)"}, {"T34", "Flowrate (Jan thru Dec)"},
};

// Names the window a cell or picture is taken from, so the tables below can be built before any
// window exists. window() turns a value into the live form when a check needs it.
enum class Win { Main, Tile, Exceedance, Efficacy, Performance };
// Ties a cell address to the field it must repeat. The expected text is not stored here:
// expectCellsMatchWindows reads it from the live field when it compares.
struct FieldCell { const char* cell; Win window; QString field; };

// Cells that show a window field's text computed or copied by the windows.
std::vector<FieldCell> computedCells()
{
    // Pairs are used instead of fixed texts because these values depend on what the windows have
    // worked out so far; before any calculation many of them are empty. A field's name need not
    // follow the label beside its cell: E18 stands next to "Mean Annual Flow (in)" in A18 and
    // takes txtStDev.
    std::vector<FieldCell> cells = {
        {"E14", Win::Exceedance, "txtNoOfPoints"}, {"E15", Win::Exceedance, "txtFlowDays"},
        {"E16", Win::Exceedance, "txtMax"}, {"E17", Win::Exceedance, "txtAvg"},
        {"E18", Win::Exceedance, "txtStDev"}, {"E20", Win::Exceedance, "txtProb"},
        {"E35", Win::Efficacy, "txtLDensity"}, {"E36", Win::Efficacy, "txtArea"},
        {"E37", Win::Main, "txtWidth"}, {"E38", Win::Main, "txtLength"}, {"E39", Win::Main, "txtThickness"},
        {"P2", Win::Main, "txtUpDepth"}, {"P3", Win::Main, "txtDownDepth"}, {"P4", Win::Main, "TxtConductivity"},
        {"P5", Win::Main, "txtPorosity"}, {"P6", Win::Main, "txtDesignFlow"}, {"P8", Win::Main, "txtFlowCapacity"},
        {"P9", Win::Main, "txtFlowRatio"}, {"P10", Win::Main, "txtHRT"},
        {"P29", Win::Main, "txtWoodChipsCosts"}, {"P34", Win::Main, "txtOtherCosts"},
        {"P39", Win::Main, "txtAnnualNitrateRemoval"}, {"P41", Win::Main, "txtOverallCost"},
        {"P42", Win::Main, "txtNRemovalCost"}, {"X13", Win::Performance, "txtDesignFlowrate"},
    };
    // Months run down two blocks of six, beside the month names in F14 to F19 and H14 to H19. The
    // performance rows in X and Z also number six, so one loop serves all four columns.
    static const char* const g[] = {"G14", "G15", "G16", "G17", "G18", "G19"};
    static const char* const i[] = {"I14", "I15", "I16", "I17", "I18", "I19"};
    static const char* const x[] = {"X4", "X5", "X6", "X7", "X8", "X9"};
    static const char* const z[] = {"Z4", "Z5", "Z6", "Z7", "Z8", "Z9"};
    // For k = 2 this adds G16 with monthly flow 2 (beside "Mar" in F16), I16 with monthly flow 8
    // (beside "Sep" in H16), and X6 and Z6 with flow rate 2 and residence time 2. The indexes
    // count from 0, the sheet rows from 14 and from 4.
    for (int k = 0; k < 6; ++k) {
        cells.push_back({g[k], Win::Exceedance, indexed("txtMonthlyDesignFlow", k)});
        cells.push_back({i[k], Win::Exceedance, indexed("txtMonthlyDesignFlow", k + 6)});
        cells.push_back({x[k], Win::Performance, indexed("txtFlowRate", k)});
        cells.push_back({z[k], Win::Performance, indexed("txtResidenceTime", k)});
    }
    return cells;
}

// Looks a window up without creating it. A report that did not load a window therefore shows as a
// null pointer here, which callers must assert on before use; creating the window on demand would
// hide that.
Form* window(Win w)
{
    switch (w) {
    case Win::Main: return Forms::existing<frmBioreactor>();
    case Win::Tile: return Forms::existing<frmTileInfluence>();
    case Win::Exceedance: return Forms::existing<frmExceedanceProbability>();
    case Win::Efficacy: return Forms::existing<frmBioEfficacy>();
    case Win::Performance: return Forms::existing<frmResidenceTime>();
    }
    // Each enumerator has returned by now, so this is reached only for a value outside the enum.
    return nullptr;
}

// Compared as a whole list with the merges read back, so the order counts as well as the content.
// The text of a merged block is looked for in its top-left cell: the title of A1:I2 under A1.
const QStringList kMerges = {"A1:I2", "A4:E4", "A13:E13", "F13:I13", "A32:E32", "J1:P1", "J24:P24",
                             "J25:K25", "J31:L31", "J36:K36", "J41:M41", "J42:M42", "S1:AA1", "U2:V2",
                             "T19:Z19", "T34:Z34"};

// The seven pictures: box, window, anchor (0-based column and row) and size in points.
struct PictureRow { const char* box; Win window; int col, row; double w, h; };
// The rows stand in the drawing's order and are matched to the read pictures by index. Tests also
// pick pictures by number (0 and 1 performance, 3 and 4 exceedance, 6 main window), so a row moved
// here means changing those numbers too. Column 19, row 19 is cell T20.
const PictureRow kPictures[] = {
    {"picPlot", Win::Performance, 19, 19, 334.4, 193.6}, {"picPlot2", Win::Performance, 19, 34, 334.4, 193.6},
    {"Picture1", Win::Efficacy, 5, 31, 191.2, 139.2},    {"picPlot", Win::Exceedance, 0, 21, 206.8, 114.4},
    {"picPlot1", Win::Exceedance, 5, 21, 189.2, 109.2},  {"Picture1", Win::Tile, 5, 4, 188.4, 102.0},
    {"Picture1", Win::Main, 10, 10, 256.2, 168.6},
};

// Compares pixels after bringing both images to one format: QImage's equality also looks at the
// format, and an image decoded from the workbook need not have the format its box holds.
// Transparency plays no part in the result.
bool sameImage(QImage a, QImage b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}
// Blank means one colour throughout, whichever colour that is: each pixel is held against the
// top-left one. An image without pixels also counts as blank, because the loops never run.
bool blank(const QImage& img)
{
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixel(x, y) != rgb.pixel(0, 0)) return false;
    return true;
}

// Gives each test a temporary folder that is also the current folder, the main window, and helpers
// that drive the report buttons through the recorded platform: dialog answers are queued in
// platform->files, while messages and opened addresses pile up in platform->messages and
// platform->urls. These lists are not emptied by the helpers, so a test that counts entries after
// several actions clears them itself.
class ReportTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Kept before the change below because the current folder belongs to the whole process;
        // TearDown puts it back so that later tests do not start in a folder that has been
        // deleted.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(dir.path()); // the exceedance window's chart bitmaps go here
        main = Forms::get<frmBioreactor>();
        // This check stands last on purpose. GoogleTest runs TearDown after a skip as well, and by
        // now the previous folder has been recorded for it to restore.
        if (!canReadWorkbooks()) GTEST_SKIP() << "unzip is not installed; workbooks cannot be read back";
    }
    void TearDown() override
    {
        // Copies made by View Report lie in the system's temporary folder, outside dir, so the
        // removal of dir does not reach them. The recorded addresses are the way to find them.
        for (const QString& url : platform->urls) QFile::remove(QUrl(url).toLocalFile());
        // Leaves dir before its destructor deletes it, which happens after TearDown; some systems
        // refuse to remove a folder that is a process's current one.
        QDir::setCurrent(previousFolder);
        WindowTest::TearDown();
    }
    // Save Report with the dialog answering path (nothing: cancel).
    void save(std::optional<QString> path)
    {
        // The answer has to be queued before the click, since the dialog asks for it while the
        // click is being handled.
        platform->files.push_back(path);
        click(main, QStringLiteral("cmdReportSheet(1)"));
    }
    // Saves under a name inside dir and reads the file back. It expects that no message has been
    // shown so far, earlier ones included, so clear platform->messages first if a test has caused
    // some. The checks are EXPECT because an ASSERT cannot be used in a function that returns a
    // value; callers assert on the result instead.
    std::optional<ReadWorkbook> saved(const QString& name = QStringLiteral("report.xlsx"))
    {
        const QString path = dir.filePath(name);
        save(path);
        EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('\n').toStdString();
        return readWorkbook(path);
    }
    // Every cell against the windows: the fixed and start texts, the computed cells equal to
    // their fields, nothing else written.
    void expectCellsMatchWindows(const ReadWorkbook& wb, bool startTexts)
    {
        // The expected texts are read from the windows now, after the workbook was written, so
        // nothing may change a field between the save and this call. With startTexts false only
        // the computed cells are compared, because typed or calculated values may have replaced
        // the defaults.
        std::map<QString, QString> expected;
        if (startTexts) expected = kStartTexts;
        for (const FieldCell& f : computedCells()) {
            Form* w = window(f.window);
            // A failure here leaves this helper only; the calling test carries on with its next
            // statement.
            ASSERT_NE(w, nullptr) << f.cell;
            expected[f.cell] = w->text(f.field);
        }
        for (const auto& [cell, text] : expected) {
            EXPECT_EQ(wb.text(cell), text) << cell.toStdString();
            // Cells expected to be empty are passed over, as the workbook need not hold an entry
            // for them. The others must be stored as strings: " 23.02" would lose its leading
            // blank as a number.
            if (!text.isEmpty()) EXPECT_TRUE(wb.cells.at(cell).isString) << cell.toStdString() << " is not a text";
        }
        // The reverse check needs the full table. With the computed cells alone, labels such as
        // the one in A4 would be reported as unexpected.
        if (!startTexts) return;
        for (const auto& [cell, c] : wb.cells)
            if (!c.text.isEmpty()) EXPECT_TRUE(expected.count(cell)) << cell.toStdString() << " holds " << c.text.toStdString();
    }

    QTemporaryDir dir;
    QString previousFolder;
    frmBioreactor* main = nullptr;
};

TEST_F(ReportTest, CreateReportBringsTheReportScreenAndCloseWindowTheMainScreen)
{
    click(main, QStringLiteral("cmdReport"));
    EXPECT_EQ(main->screenInFront(), frmBioreactor::ReportScreen);
    EXPECT_TRUE(platform->messages.empty());
    EXPECT_EQ(text(main, "Label25"), "Bioreactor Design Report");
    EXPECT_EQ(text(main, "cmdReportSheet(0)"), "View Report");
    EXPECT_EQ(text(main, "cmdReportSheet(1)"), "Save Report");
    click(main, QStringLiteral("cmdCloseReportForm"));
    EXPECT_EQ(main->screenInFront(), frmBioreactor::MainScreen);
    // Create Report builds nothing, so no window the report reads has been created.
    EXPECT_EQ(Forms::existing<frmTileInfluence>(), nullptr);
}

TEST_F(ReportTest, ReportScreenHasNoBorderAndItsCaptionsTheirFontsWhole)
{
    click(main, QStringLiteral("cmdReport"));
    auto* screen = qobject_cast<QFrame*>(widget(main, QStringLiteral("fraDisplay(3)")));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->frameShape(), QFrame::NoFrame);
    // Sizes in points on the 96-per-inch design grid; the monospace family, or the nearest
    // installed one.
    struct Case { const char* label; int pixels; bool fixedPitch; };
    const Case cases[] = {{"Label25", 27, false}, {"Label29", 24, true}};
    const QRect buttons = widget(main, QStringLiteral("cmdReportSheet(0)"))->geometry();
    for (const Case& c : cases) {
        auto* label = qobject_cast<QLabel*>(widget(main, QString::fromLatin1(c.label)));
        ASSERT_NE(label, nullptr) << c.label;
        const QFont f = label->font();
        EXPECT_EQ(f.pixelSize(), c.pixels) << c.label;
        EXPECT_TRUE(f.bold()) << c.label;
        EXPECT_EQ(QFontInfo(f).fixedPitch(), c.fixedPitch) << c.label << " in " << QFontInfo(f).family().toStdString();
        // The caption is shown whole, above the buttons.
        const QRect need = QFontMetrics(f).boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap,
                                                        label->text());
        EXPECT_TRUE(label->contentsRect().contains(need)) << c.label << " needs " << need.height() << " pixels";
        EXPECT_LT(label->geometry().bottom(), buttons.top()) << c.label;
    }
}

TEST_F(ReportTest, ReportAtStartTextsLoadsTheWindowsItReadsAndShowsTheirDefaults)
{
    const QTime before = QTime::currentTime();
    const auto wb = saved();
    ASSERT_TRUE(wb);
    expectCellsMatchWindows(*wb, true);
    // Before any Update or cost calculation their results are empty; so are the exceedance
    // window's statistics and the performance window's rows.
    for (const char* cell : {"P8", "P9", "P10", "P29", "P34", "P39", "P41", "P42", "E14", "E18", "E20", "G14",
                             "I19", "X4", "Z9"})
        EXPECT_EQ(wb->text(cell), "") << cell;

    // The calculators' load steps rewrote the main window before its values were read, and the
    // values stay.
    auto* efficacy = Forms::existing<frmBioEfficacy>();
    ASSERT_NE(efficacy, nullptr);
    EXPECT_EQ(text(main, "txtConArea"), " 23.02");
    EXPECT_EQ(text(main, "txtRemoval"), "50");
    EXPECT_EQ(text(main, "txtBioArea"), text(efficacy, "txtArea"));
    EXPECT_EQ(wb->text("X13"), text(main, "txtDesignFlow"));
    // The windows loaded by the report are not shown.
    EXPECT_FALSE(efficacy->isVisible());
    EXPECT_FALSE(Forms::existing<frmResidenceTime>()->isVisible());

    EXPECT_EQ(wb->merges, kMerges);
    // Columns A to Z are 6 wide, from AA on they keep the default width; every column carries
    // the font size 10, and rows the height of that size.
    int next = 1;
    for (const ReadColumns& c : wb->columns) {
        EXPECT_EQ(c.first, next) << "columns " << next << " to " << c.first - 1 << " have no format";
        EXPECT_EQ(c.size, 10) << c.first;
        if (c.last <= 26) {
            EXPECT_TRUE(c.customWidth) << c.first;
            EXPECT_NEAR(c.width, 6.71, 0.01) << c.first;
        } else {
            EXPECT_EQ(c.first, 27);
            EXPECT_FALSE(c.customWidth) << c.first;
        }
        next = c.last + 1;
    }
    EXPECT_EQ(next, 16385) << "the columns up to the sheet's last have the font size";
    EXPECT_EQ(wb->defaultRowHeight, 12.75);
    // Printed on one landscape page.
    EXPECT_TRUE(wb->landscape);
    EXPECT_TRUE(wb->fitToPage);
    EXPECT_EQ(wb->fitToWidth, 1);
    EXPECT_EQ(wb->fitToHeight, 1);
    EXPECT_TRUE(wb->pageLayoutView);
    EXPECT_FALSE(wb->sheetProtected);

    const auto m = QRegularExpression(QStringLiteral("^&RDate and Time: &D (\\d\\d:\\d\\d)$")).match(wb->header);
    ASSERT_TRUE(m.hasMatch()) << wb->header.toStdString();
    const QTime built = QTime::fromString(m.captured(1), QStringLiteral("hh:mm"));
    EXPECT_GE(built, QTime(before.hour(), before.minute()));
    EXPECT_LE(built, QTime::currentTime());
    EXPECT_EQ(wb->footer, "&R Page: &P of &N");

    // Looks: the title block, the bold headings and woodchip total, the alignments.
    const ReadCell& title = wb->cells.at("A1");
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.size, 15);
    EXPECT_EQ(title.halign, "center");
    EXPECT_EQ(title.valign, "center");
    for (const char* cell : {"A4", "A13", "A32", "J1", "J24", "S1", "J29"}) {
        EXPECT_TRUE(wb->cells.at(cell).bold) << cell;
        EXPECT_EQ(wb->cells.at(cell).size, 10) << cell;
    }
    EXPECT_TRUE(wb->cells.count("P29") && wb->cells.at("P29").bold);
    for (const char* cell : {"A5", "J2", "E10", "S3", "P26"}) EXPECT_FALSE(wb->cells.at(cell).bold) << cell;
    struct Look { const char* cell; const char* halign; };
    const Look looks[] = {
        {"A5", "left"},   {"A20", "left"},  {"E5", "left"},   {"E10", "left"},   {"E19", "left"},
        {"E39", "left"},  {"F14", "right"}, {"H19", "right"}, {"S4", "left"},    {"V9", "left"},
        {"A4", "center"}, {"F13", "center"}, {"U2", "center"}, {"J42", "center"}, {"T34", "center"},
        {"J2", ""},       {"P7", ""},       {"S12", ""},      {"X12", ""},
    };
    for (const Look& l : looks) EXPECT_EQ(wb->cells.at(l.cell).halign, l.halign) << l.cell;
    for (const auto& [cell, c] : wb->cells)
        if (cell != "A1" && !c.text.isEmpty()) EXPECT_EQ(c.size, 10) << cell.toStdString();

    // The pictures: anchors, sizes, and the current images of their boxes.
    ASSERT_EQ(wb->pictures.size(), std::size(kPictures));
    for (size_t i = 0; i < wb->pictures.size(); ++i) {
        const ReadPicture& p = wb->pictures[i];
        const PictureRow& r = kPictures[i];
        EXPECT_EQ(p.description, r.box) << i;
        EXPECT_EQ(p.col, r.col) << i;
        EXPECT_EQ(p.row, r.row) << i;
        EXPECT_EQ(p.colOff, 0) << i;
        EXPECT_EQ(p.rowOff, 0) << i;
        EXPECT_NEAR(p.cx, r.w * 12700, 9525) << i; // within a pixel
        EXPECT_NEAR(p.cy, r.h * 12700, 9525) << i;
        Form* w = window(r.window);
        ASSERT_NE(w, nullptr) << i;
        EXPECT_TRUE(sameImage(p.image, w->control<PictureBox>(r.box)->image())) << i;
    }
    // The cross-section is not blank; the exceedance window's snapshots are, before any file.
    EXPECT_FALSE(blank(wb->pictures[6].image));
    EXPECT_TRUE(blank(wb->pictures[3].image));
    EXPECT_TRUE(blank(wb->pictures[4].image));
    // No temporary file is left in the current folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.xlsx"});
}

// Runs the three sources of results that are empty in a fresh report, then checks that the report
// picks them up. The actions must come before the save, since the report shows the windows as they
// stand at that moment.
TEST_F(ReportTest, ReportAfterAFlowFileAPerformanceUpdateAndACostCalculationShowsTheirTexts)
{
    auto* exceedance = Forms::get<frmExceedanceProbability>();
    exceedance->showWindow();
    // The sample is queued as the answer to the file dialog that the next click brings up.
    platform->files.push_back(QStringLiteral(SAMPLES_DIR "/synthetic_30_years.plt"));
    click(exceedance, QStringLiteral("picSF"));
    click(exceedance, QStringLiteral("cmdExit")); // takes the chart snapshots
    auto* perf = Forms::get<frmResidenceTime>();
    click(perf, QStringLiteral("cmdCalculate"));
    click(main, QStringLiteral("cmdCost"));
    click(main, QStringLiteral("cmdCostUpdate"));
    // Checked here so that a message from one of the steps above is not blamed on the save;
    // saved() makes the same demand.
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join('\n').toStdString();

    const auto wb = saved();
    ASSERT_TRUE(wb);
    expectCellsMatchWindows(*wb, false);
    // Those windows' results are there now, not empty.
    for (const char* cell : {"E14", "E15", "E16", "E20", "G14", "I19", "X4", "Z9", "P29", "P34", "P41", "P42"})
        EXPECT_NE(wb->text(cell), "") << cell;
    ASSERT_EQ(wb->pictures.size(), 7u);
    // These are the plots that depend on the steps above. Pictures 3 and 4 are blank in a report
    // at start texts, so their content here must come from the flow file and the snapshots.
    for (int i : {0, 1, 3, 4}) EXPECT_FALSE(blank(wb->pictures[static_cast<size_t>(i)].image)) << i;
    EXPECT_TRUE(sameImage(wb->pictures[0].image, perf->plot(0)->image()));
    EXPECT_TRUE(sameImage(wb->pictures[1].image, perf->plot(1)->image()));
    // The pictures went into the workbook from memory: the exceedance window's chart bitmaps in
    // the current folder are still there.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("zzz.bmp")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("yyy.bmp")));
}

TEST_F(ReportTest, SecondReportLoadsNothingAndChangesNoMainWindowField)
{
    ASSERT_TRUE(saved(QStringLiteral("first.xlsx")));
    Form* windows[] = {Forms::existing<frmTileInfluence>(), Forms::existing<frmExceedanceProbability>(),
                       Forms::existing<frmBioEfficacy>(), Forms::existing<frmResidenceTime>()};
    for (Form* w : windows) ASSERT_NE(w, nullptr);
    // The first report's loading put " 23.02" into this field. Typing 40 afterwards makes a
    // repeated load visible, because it would overwrite the typed value.
    enter(main, QStringLiteral("txtConArea"), QStringLiteral("40"));
    // Read after the typing, so that whatever the new area set off in the main window is already
    // included and only changes made by the second report can differ.
    const QString area = text(main, "txtBioArea"), removal = text(main, "txtRemoval");
    const auto second = saved(QStringLiteral("second.xlsx"));
    ASSERT_TRUE(second);
    // The same addresses as before mean that the windows were used again rather than made anew.
    EXPECT_EQ(windows[0], Forms::existing<frmTileInfluence>());
    EXPECT_EQ(windows[2], Forms::existing<frmBioEfficacy>());
    EXPECT_EQ(text(main, "txtConArea"), "40");
    EXPECT_EQ(text(main, "txtBioArea"), area);
    EXPECT_EQ(second->text("P7"), removal);
    // The efficacy section shows the calculator as it stands, not the main window's new area.
    EXPECT_EQ(second->text("E33"), " 23.02");
}

TEST_F(ReportTest, ViewReportOpensAProtectedCopyInTheTemporaryFolder)
{
    click(main, QStringLiteral("cmdReportSheet(0)"));
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join('\n').toStdString();
    ASSERT_EQ(platform->urls.size(), 1);
    const QUrl url(platform->urls[0]);
    ASSERT_TRUE(url.isLocalFile()) << platform->urls[0].toStdString();
    const QString path = url.toLocalFile();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Bioreactor Design Report \\d+\\.xlsx$")).match(QFileInfo(path).fileName()).hasMatch())
        << path.toStdString();
    const auto viewed = readWorkbook(path);
    ASSERT_TRUE(viewed);
    EXPECT_TRUE(viewed->sheetProtected);
    EXPECT_TRUE(viewed->pageLayoutView);
    expectCellsMatchWindows(*viewed, true);
    EXPECT_EQ(viewed->pictures.size(), 7u);

}

TEST_F(ReportTest, ViewCopiesOfARunStayInOneFolderWhileTheRunGoesOn)
{
    // Each view writes a file of its own, in one folder of the run's own under the temporary
    // folder.
    click(main, QStringLiteral("cmdReportSheet(0)"));
    click(main, QStringLiteral("cmdReportSheet(0)"));
    ASSERT_EQ(platform->urls.size(), 2);
    const QFileInfo first(QUrl(platform->urls[0]).toLocalFile()), second(QUrl(platform->urls[1]).toLocalFile());
    EXPECT_NE(first.filePath(), second.filePath());
    EXPECT_EQ(first.absolutePath(), second.absolutePath());
    const QFileInfo folder(first.absolutePath());
    EXPECT_EQ(folder.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_TRUE(folder.fileName().startsWith(kReportViewsPrefix)) << folder.fileName().toStdString();

    // A start while this run goes on (a second main window clears ended runs) leaves them, and
    // the run's next view goes into the same folder.
    Forms::reset();
    QApplication::processEvents();
    click(Forms::get<frmBioreactor>(), QStringLiteral("cmdReportSheet(0)"));
    ASSERT_EQ(platform->urls.size(), 3);
    EXPECT_TRUE(first.exists());
    EXPECT_TRUE(second.exists());
    EXPECT_EQ(QFileInfo(QUrl(platform->urls[2]).toLocalFile()).absolutePath(), folder.absoluteFilePath());
}

// What a start finds under the temporary folder, and what it leaves.
TEST(ReportViews, AStartRemovesTheFoldersOfRunsThatHaveEndedAndNothingElse)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    const QDir top(parent.path());
    const QString prefix = QString::fromLatin1(kReportViewsPrefix);
    auto make = [&](const QString& folder, const QStringList& files) {
        top.mkpath(folder);
        for (const QString& f : files) {
            top.mkpath(QFileInfo(top.filePath(folder + '/' + f)).path());
            QFile file(top.filePath(folder + '/' + f));
            file.open(QIODevice::WriteOnly);
        }
    };
    // A run that has ended: its lock file stays, unlocked.
    make(prefix + "ended1", {".lock", "Bioreactor Design Report 1.xlsx", ".~lock.Bioreactor Design Report 1.xlsx#"});
    // One that ended before it made its lock, with a folder in it.
    make(prefix + "ended2", {"sub/Bioreactor Design Report 1.xlsx"});
    // A run that goes on holds its lock.
    make(prefix + "running", {".lock", "Bioreactor Design Report 1.xlsx"});
    const int held = ::open(QFile::encodeName(top.filePath(prefix + "running/.lock")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // Not such folders: another name, a file, and a link to a folder elsewhere.
    make("other", {".lock", "kept.xlsx"});
    make("elsewhere", {"kept.xlsx"});
    QFile(top.filePath(prefix + "file")).open(QIODevice::WriteOnly);
    QFile::link(top.filePath("elsewhere"), top.filePath(prefix + "link"));

    removeEndedReportViews(top.path());
    ::close(held);
    const QStringList left = top.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left, (QStringList{prefix + "file", prefix + "link", prefix + "running", "elsewhere", "other"}));
    EXPECT_TRUE(QFileInfo::exists(top.filePath(prefix + "running/Bioreactor Design Report 1.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(top.filePath("elsewhere/kept.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(top.filePath("other/kept.xlsx")));

    // Once that run has ended too, the next start removes its folder.
    removeEndedReportViews(top.path());
    EXPECT_FALSE(QFileInfo::exists(top.filePath(prefix + "running")));
}

TEST_F(ReportTest, ViewReportThatNoProgramOpensSaysWhereTheFileIs)
{
    // The address is still recorded when opening fails, which is how the test learns the path that
    // the message must name. The file has to stay, because the message sends the user to it.
    platform->openUrlSucceeds = false;
    click(main, QStringLiteral("cmdReportSheet(0)"));
    ASSERT_EQ(platform->urls.size(), 1);
    const QString path = QUrl(platform->urls[0]).toLocalFile();
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QDir::toNativeSeparators(path)))
        << platform->messages[0].text.toStdString();
    EXPECT_EQ(platform->messages[0].title, settings::kAppTitle);
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(ReportTest, SaveDialogAsksForAnXlsxFileAndTheNameSaysXlsx)
{
    main->cdlOpen.fileName = QStringLiteral("design.bdf"); // the name last chosen in the shared dialog
    struct Case { const char* chosen; const char* written; };
    // The name rules, one per row: a name without a suffix gets .xlsx, .xls is replaced, .xlsx in
    // any case is kept as typed, and another suffix stays with .xlsx added behind it.
    const Case cases[] = {
        {"plain", "plain.xlsx"},
        {"old.xls", "old.xlsx"},
        {"upper.XLSX", "upper.XLSX"},
        {"notes.txt", "notes.txt.xlsx"},
    };
    QString offered = QStringLiteral("design.bdf");
    for (const Case& c : cases) {
        // Emptied for each case so that the single entry expected below belongs to this save.
        platform->fileDialogs.clear();
        const QString chosen = dir.filePath(QString::fromLatin1(c.chosen));
        save(chosen);
        EXPECT_TRUE(platform->messages.empty()) << c.chosen;
        ASSERT_EQ(platform->fileDialogs.size(), 1u);
        const FileDialogCall& call = platform->fileDialogs[0];
        EXPECT_TRUE(call.save);
        EXPECT_EQ(call.request.filter, "Save as EXCEL File(*.xlsx) |*.xlsx");
        // Canonical paths are compared because the temporary folder may be reached through a
        // symbolic link, which the current folder then reports resolved.
        EXPECT_EQ(QFileInfo(call.request.startFolder).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
        // The dialog offers the name last chosen in it, whatever it was chosen for.
        EXPECT_EQ(call.request.fileName, offered) << c.chosen;
        // The dialog remembers what was chosen, not what was written: after the first case it
        // offers the path ending in "plain", although the file is plain.xlsx.
        offered = chosen;
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QString::fromLatin1(c.written)))) << c.chosen;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("old.xls")));
}

TEST_F(ReportTest, SaveReplacesAnExistingFile)
{
    const QString path = dir.filePath(QStringLiteral("report.xlsx"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These bytes are no zip archive, so reading a workbook back from this path proves that the
    // old contents are gone.
    old.write("old contents");
    old.close();
    const auto wb = saved();
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->text("E10"), " 23.02");
    // One file in the listing, hidden ones included, also shows that no backup or working file
    // stays beside the report.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"report.xlsx"});
}

TEST_F(ReportTest, SaveThatCannotBeDoneSaysFileWasNotSavedAndLeavesWhatWasThere)
{
    struct Case {
        const char* what;
        // Sets up the obstacle in the folder it is given and returns the path to answer with, or
        // nothing for a cancelled dialog.
        std::function<std::optional<QString>(const QDir&)> prepare; // the dialog's answer
    };
    const Case cases[] = {
        {"cancel in the dialog", [](const QDir&) { return std::nullopt; }},
        {"a folder without write permission",
         [](const QDir& d) {
             d.mkdir("locked");
             // Reading and entering stay allowed, so listing() can still look inside, but no file
             // can be created. The case relies on permissions binding the user who runs the tests.
             QFile::setPermissions(d.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             return std::optional<QString>(d.filePath("locked/report.xlsx"));
         }},
        {"an existing read-only file",
         [](const QDir& d) {
             QFile f(d.filePath("kept.xlsx"));
             f.open(QIODevice::WriteOnly);
             f.write("kept");
             f.close();
             // Only the file is read-only; its folder stays writable. Replacing the file by a
             // rename would be possible there, so the refusal has to come from the target's own
             // permissions.
             QFile::setPermissions(d.filePath("kept.xlsx"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
             return std::optional<QString>(d.filePath("kept.xlsx"));
         }},
        {"a folder that is not there", [](const QDir& d) { return std::optional<QString>(d.filePath("gone/r.xlsx")); }},
        {"a name that is a folder",
         [](const QDir& d) {
             d.mkdir("taken.xlsx");
             return std::optional<QString>(d.filePath("taken.xlsx"));
         }},
    };
    for (const Case& c : cases) {
        // A folder per case keeps one obstacle from affecting the next and lets listing() see just
        // this case's files.
        QTemporaryDir case_dir;
        ASSERT_TRUE(case_dir.isValid());
        const QDir d(case_dir.path());
        const auto answer = c.prepare(d);
        // Lists path and size together, so that an added, removed or resized file shows up:
        // kept.xlsx with its four bytes ends in "kept.xlsx4". The contents of "locked" are listed
        // as well, and add nothing in cases without that folder.
        auto listing = [&] {
            QStringList all;
            for (const QString& sub : {QString(), QStringLiteral("locked")})
                for (const QFileInfo& f : QDir(d.filePath(sub)).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                    all << f.filePath() + QString::number(f.size());
            return all;
        };
        // Taken after prepare, so the obstacle itself is part of what must remain unchanged.
        const QStringList before = listing();
        platform->messages.clear();
        save(answer);
        ASSERT_EQ(platform->messages.size(), 1u) << c.what;
        const ShownMessage& m = platform->messages[0];
        EXPECT_EQ(m.text, "File was not saved") << c.what;
        EXPECT_EQ(m.title, settings::kAppTitle) << c.what;
        EXPECT_EQ(m.icon, MsgIcon::None) << c.what;
        EXPECT_EQ(m.buttons, MsgButtons::Ok) << c.what;
        EXPECT_EQ(listing(), before) << c.what;
        // Gives write permission back before case_dir removes its tree. Where there is no such
        // folder the call simply fails without effect.
        QFile::setPermissions(d.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// Save Report at the edges of what a name and a disk allow. The dialog answers the name in the
// test's folder, and any question after it gets the answers given.
void saveAs(ScriptedPlatform* platform, frmBioreactor* main, const QTemporaryDir& dir, const QString& name,
            std::initializer_list<int> answers = {})
{
    platform->messages.clear();
    platform->answers.assign(answers);
    platform->files.push_back(dir.filePath(name));
    click(main, QStringLiteral("cmdReportSheet(1)"));
}
void put(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}
QByteArray bytes(const QTemporaryDir& dir, const QString& name)
{
    QFile f(dir.filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}
QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The dialog asks itself before a chosen name that exists is replaced; where the extension the
// workbook needs makes another name, that name's file is asked about before it is replaced.
TEST_F(ReportTest, ANameTheExtensionMakesIsAskedAboutBeforeItsFileIsReplaced)
{
    struct Case {
        const char* what;
        const char* chosen;
        const char* written;
        bool exists;   // a file of the written name is there before
        bool asked;
        int answer;    // to the question
        bool replaced;
    };
    const Case cases[] = {
        {"extension added, answered No", "keep", "keep.xlsx", true, true, AnswerNo, false},
        {"\".xls\" made \".xlsx\", answered No", "old.xls", "old.xlsx", true, true, AnswerNo, false},
        {"extension added, answered Yes", "keep", "keep.xlsx", true, true, AnswerYes, true},
        {"the name as chosen (the dialog asked)", "old.xlsx", "old.xlsx", true, false, 0, true},
        {"extension added, no file there", "fresh", "fresh.xlsx", false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString written = QString::fromLatin1(c.written);
        QFile::remove(dir.filePath(written));
        if (c.exists) put(dir, written, "earlier workbook");
        saveAs(platform, main, dir, QString::fromLatin1(c.chosen), {c.answer});
        QStringList shown = platform->messageTexts();
        if (c.asked) {
            ASSERT_GE(platform->messages.size(), 1u);
            const ShownMessage& q = platform->messages[0];
            EXPECT_EQ(q.buttons, MsgButtons::YesNo);
            EXPECT_TRUE(q.text.contains(QDir::toNativeSeparators(dir.filePath(written)))) << q.text.toStdString();
            EXPECT_TRUE(q.text.contains(QStringLiteral("replace"))) << q.text.toStdString();
            shown.removeFirst();
        }
        EXPECT_EQ(shown, c.replaced ? QStringList() : QStringList{QStringLiteral("File was not saved")});
        if (c.replaced) {
            const auto wb = readWorkbook(dir.filePath(written));
            ASSERT_TRUE(wb);
            EXPECT_EQ(wb->text("A1"), "Bioreactor Design Report");
        } else {
            EXPECT_EQ(bytes(dir, written), "earlier workbook");
        }
        if (QString::fromLatin1(c.chosen) != written) EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromLatin1(c.chosen))));
    }
}

// A temporary under the chosen name plus a tail would pass the folder's limit of 255 bytes.
TEST_F(ReportTest, NamesAsLongAsTheFolderTakesAreSaved)
{
    for (int length : {248, 251, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 5, QLatin1Char('r')) + QStringLiteral(".xlsx");
        saveAs(platform, main, dir, name);
        EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('\n').toStdString();
        const auto wb = readWorkbook(dir.filePath(name));
        ASSERT_TRUE(wb);
        EXPECT_EQ(wb->text("E10"), " 23.02");
    }
    EXPECT_EQ(entries(dir).size(), 3);
}

// Under a file-size limit (ulimit -f) the system ends a program that writes past it unless the
// program has said it wants the write to fail instead.
TEST_F(ReportTest, AFileSizeLimitEndsInFileWasNotSavedWithNothingLeft)
{
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &now), 0);
    ASSERT_EQ(now.sa_handler, SIG_IGN) << "a write past a file-size limit would end the program";

    // The limit is meaningful only below the size of the workbook.
    saveAs(platform, main, dir, QStringLiteral("whole.xlsx"));
    ASSERT_TRUE(platform->messages.empty());
    constexpr rlim_t kLimit = 50 * 1024; // ulimit -f 50
    ASSERT_GT(QFileInfo(dir.filePath("whole.xlsx")).size(), static_cast<qint64>(kLimit));

    QTemporaryDir temporaries;
    ASSERT_TRUE(temporaries.isValid());
    const QByteArray previousTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporaries.path().toLocal8Bit());
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = kLimit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    put(dir, QStringLiteral("kept.xlsx"), "earlier workbook");
    QStringList shown;
    for (const char* name : {"kept.xlsx", "new.xlsx"}) {
        saveAs(platform, main, dir, QString::fromLatin1(name));
        shown += platform->messageTexts();
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    qputenv("TMPDIR", previousTmp);

    EXPECT_EQ(shown, (QStringList{QStringLiteral("File was not saved"), QStringLiteral("File was not saved")}));
    EXPECT_EQ(bytes(dir, QStringLiteral("kept.xlsx")), "earlier workbook");
    EXPECT_EQ(entries(dir), (QStringList{QStringLiteral("kept.xlsx"), QStringLiteral("whole.xlsx")}));
    EXPECT_TRUE(QDir(temporaries.path()).isEmpty()) << QDir(temporaries.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
}

// For looking at the report screen and the performance window's plots: run with
// --gtest_also_run_disabled_tests; the pictures go to the temporary folder.
TEST_F(ReportTest, DISABLED_Screenshots)
{
    click(main, QStringLiteral("cmdReport"));
    main->grab().save(QDir::temp().filePath(QStringLiteral("report_screen.png")));
    auto* perf = Forms::get<frmResidenceTime>();
    click(perf, QStringLiteral("cmdCalculate"));
    perf->grab().save(QDir::temp().filePath(QStringLiteral("report_perf_window.png")));

    // A sketch of the sheet from the saved workbook: columns of 47 pixels (A to Z) or 64, rows
    // of 20, texts and merged blocks where they stand, pictures at their anchors and sizes.
    platform->messages.clear();
    const auto wb = saved();
    ASSERT_TRUE(wb);
    // Left edge of a 0-based column in pixels. Column 26 (AA) starts at 1222 by either formula,
    // and column 28 at 1222 + 2 * 64 = 1350, so colX(29) = 1414 is the width of the sketch.
    auto colX = [](int col) { return col <= 26 ? col * 47 : 26 * 47 + (col - 26) * 64; };
    QImage sheet(colX(29), 50 * 20, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter g(&sheet);
    g.setPen(QColor(225, 225, 225));
    for (int c = 0; c <= 29; ++c) g.drawLine(colX(c), 0, colX(c), sheet.height());
    for (int r = 0; r <= 50; ++r) g.drawLine(0, r * 20, sheet.width(), r * 20);
    // Reads the letters as a base-26 number with A as 1, then the rest as the row, and makes both
    // 0-based. "AA1" gives 1, then 27, and so column 26, row 0. The address must hold digits after
    // its letters, as they end the loop.
    auto cellAt = [](const QString& a) {
        int col = 0, i = 0;
        while (a[i].isLetter()) col = col * 26 + (a[i++].unicode() - 'A' + 1);
        return QPoint(col - 1, a.mid(i).toInt() - 1);
    };
    for (const auto& [address, c] : wb->cells) {
        if (c.text.isEmpty()) continue;
        const QPoint at = cellAt(address);
        QRect r(colX(at.x()), at.y() * 20, 47, 20);
        // The colon belongs to the match: without it the cell A1 would also take the block A13:E13
        // for its own.
        for (const QString& m : wb->merges)
            if (m.startsWith(address + ':')) {
                const QPoint end = cellAt(m.section(':', 1));
                // A QRect made from two points includes both corners, hence the -1. For A1:I2 the
                // far corner is colX(9) - 1 = 422 across and 39 down, a block of 423 by 40 pixels.
                r = QRect(QPoint(colX(at.x()), at.y() * 20), QPoint(colX(end.x() + 1) - 1, (end.y() + 1) * 20 - 1));
            }
        QFont f = g.font();
        f.setPixelSize(c.size > 10 ? 20 : 13);
        f.setBold(c.bold);
        g.setFont(f);
        g.setPen(Qt::black);
        const int h = c.halign == "center" ? Qt::AlignHCenter : c.halign == "right" ? Qt::AlignRight : Qt::AlignLeft;
        // Text may run past its cell, as long labels do in a spreadsheet when the cells beside
        // them are empty.
        g.drawText(r.adjusted(2, 0, -2, 0), h | Qt::AlignVCenter | Qt::TextDontClip, c.text);
    }
    // Drawn after the texts, so a picture covers what lies beneath it. Dividing by 9525 turns EMU
    // into pixels at 96 dpi.
    for (const ReadPicture& p : wb->pictures)
        g.drawImage(QRect(colX(p.col), p.row * 20, int(p.cx / 9525), int(p.cy / 9525)), p.image);
    // The painter has to let go of the image before it is saved.
    g.end();
    sheet.save(QDir::temp().filePath(QStringLiteral("report_sheet_sketch.png")));
}

} // namespace
} // namespace bio::test
