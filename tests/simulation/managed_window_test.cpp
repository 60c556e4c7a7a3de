// The managed-drainage run of the model-run window: its frames, every check with its message in
// order, the weir crop files, and water-table management switched off again on every way out.
#include "Guard.h"
#include "StateMapRoot.h"
#include "WindowTest.h"
#include "dataroot.h"
#include "frmDMODRun.h"
#include "test_files.h"

#include <QCheckBox>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

namespace bio::test {
namespace {

// A crop file of 30 lines; line 5 is the one the weir schedule replaces.
std::string cropFile(const std::string& crop)
{
    // Each line names its crop and its number and ends in CRLF, so a test can tell which source
    // line ended up where in a copy, and from which crop.
    std::string text;
    for (int k = 1; k <= 30; ++k) text += crop + " line " + std::to_string(k) + "\r\n";
    return text;
}

// Twelve fields run together, one a month, each a day in two columns and a depth in three: " 1 15"
// is day 1 at depth 15 and "15200" is day 15 at depth 200. January, February, November and
// December hold 15, and March to October hold 200, matching a weir lowered in March and raised in
// November.
const char* const kFallowOnlyLine = " 1 15 1 151520015200152001520015200152001520015200 1 15 1 15";

// Fixture with a temporary folder as the data root and good crop files for both crops in it. Each
// test starts on a window with crop flag 1 and changes only the settings it is about.
class ManagedRunTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // DataRoot() hands out shared state by reference, so the old value has to be saved before
        // the next line overwrites it; TearDown puts it back for the tests that follow.
        savedRoot = sim::DataRoot();
        sim::DataRoot() = dir.path().toStdString();
        crops = dir.path().toStdString() + "/crops";
        QDir().mkpath(QString::fromStdString(crops));
        QDir().mkpath(dir.filePath(QStringLiteral("inputs"))); // the run writes its input files there
        writeFile(crops + "/corn.cin", cropFile("corn"));
        writeFile(crops + "/soybeans.cin", cropFile("soybeans"));
        makeWindow(1);
    }
    // A fresh model-run window. The location window, which gives it the state word, asks for the
    // data root when it is created.
    void makeWindow(int cropflag)
    {
        // The folder answer must be queued before Forms::get, because creating the window is what
        // uses it up.
        platform->folders.push_back(writeStateMapRoot(dir.path()));
        w = Forms::get<frmDMODRun>();
        // No hand-over runs in these tests, so the fields it would fill are set by hand. A 4 ft
        // drain lies at about 122 cm, which leaves the layer at 150 cm below it.
        w->intCropflag = cropflag;
        // The soil the hand-over would have read: the impermeable layer below the 4 ft drain.
        w->ImpLayerDepth = 150;
        w->R = 0.51;
    }
    void TearDown() override
    {
        sim::DataRoot() = savedRoot;
        WindowTest::TearDown();
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(crops + "/" + name); }
    // Gives an empty string for a file of fewer than five lines, so a truncated copy fails the
    // comparison instead of reading past the end of the list.
    std::string line5(const std::string& name) const
    {
        const auto lines = crlfLines(readFile(crops + "/" + name));
        return lines.size() > 4 ? lines[4] : std::string();
    }
    // The run as Generate calls it: inside the handler's guard.
    void run() { guarded(QStringLiteral("Generate Daily Flows"), [this] { w->RunManagedDrainage(); }); }
    // This is a toggle, not a setter: the box starts checked for fallow season only, so one click
    // on a fresh window turns the growing season on and a second click turns it off again.
    void growingSeason() { click(w, QStringLiteral("chkFallow")); }

    QTemporaryDir dir;
    std::string savedRoot, crops;
    frmDMODRun* w = nullptr;
};

// Check2 shows and hides the weir frames and resizes the window with them; chkFallow then decides
// whether the growing-season frame stands beside the fallow one.
TEST_F(ManagedRunTest, CheckBoxesShowTheWeirFrames)
{
    QWidget* weir = widget(w, QStringLiteral("weirControls"));
    EXPECT_TRUE(weir->isHidden());
    click(w, QStringLiteral("Check2"));
    EXPECT_EQ(w->height(), px(9000));
    EXPECT_EQ(widget(w, QStringLiteral("SSTab1"))->height(), px(7400));
    EXPECT_FALSE(weir->isHidden());
    click(w, QStringLiteral("Check2"));
    EXPECT_EQ(w->height(), px(5900));
    // Only the window shrinks back; the tab control keeps the height of 7400 it had while the weir
    // frames were shown.
    EXPECT_EQ(widget(w, QStringLiteral("SSTab1"))->height(), px(7400));
    EXPECT_TRUE(weir->isHidden());

    // One group right under the buttons: the check box over the fallow frame, at the left edge
    // of the page's other frames, and the growing-season frame beside it.
    click(w, QStringLiteral("Check2"));
    QWidget* page = widget(w, QStringLiteral("tabCalculations"));
    // The controls may sit in different parents, so their positions are mapped to the page before
    // they are compared.
    auto at = [page](QWidget* c) { return c->mapTo(page, QPoint(0, 0)); };
    QWidget* check = widget(w, QStringLiteral("chkFallow"));
    QWidget* fallow = widget(w, QStringLiteral("frmFallow"));
    QWidget* grow = widget(w, QStringLiteral("frmGrow"));
    const QPoint buttonsEnd = at(widget(w, QStringLiteral("cmdContinue1"))) + QPoint(0, widget(w, QStringLiteral("cmdContinue1"))->height());
    EXPECT_LE(at(check).y() - buttonsEnd.y(), 16);
    // The order true, false follows the toggle: the first click unchecks the box and shows the
    // growing frame, the second checks it and hides the frame. The positions are compared in both
    // states, hidden frame included.
    for (bool growing : {true, false}) {
        click(w, QStringLiteral("chkFallow"));
        SCOPED_TRACE(growing ? "growing season" : "fallow only");
        EXPECT_EQ(grow->isHidden(), !growing);
        EXPECT_EQ(at(fallow).x(), at(widget(w, QStringLiteral("Frame1"))).x());
        EXPECT_EQ(at(check).x(), at(fallow).x());
        EXPECT_GT(at(fallow).y(), at(check).y());
        EXPECT_GT(at(grow).x(), at(fallow).x() + fallow->width());
        EXPECT_LE(at(grow).x() + grow->width(), page->width());
    }
}

// Crop flag 1 writes the corn file, 2 the soybean file and 3 both. The flag intWTMflag must be
// back at 0 after a successful run too, not only after a failed one.
TEST_F(ManagedRunTest, LoadStepSettingsWriteTheWeirCropFilesOfTheCropPractice)
{
    struct Case { int cropflag; bool corn, soybeans; };
    const Case cases[] = {{1, true, false}, {2, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        // Copies left by the case before would satisfy the checks below, so both are removed
        // first.
        std::filesystem::remove(crops + "/cornWT.cin");
        std::filesystem::remove(crops + "/soybeansWT.cin");
        w->intCropflag = c.cropflag;
        run();
        EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('\n').toStdString();
        EXPECT_EQ(exists("cornWT.cin"), c.corn) << c.cropflag;
        EXPECT_EQ(exists("soybeansWT.cin"), c.soybeans) << c.cropflag;
        EXPECT_EQ(w->intWTMflag, 0);
        EXPECT_EQ(w->ErrorFlag, 0);
    }
    // Rotation: corn first, then soybeans, which is the crop last copied.
    EXPECT_EQ(w->wtCROP, sim::dataPathText("\\crops\\soybeansWT.cin"));
    const auto lines = crlfLines(readFile(crops + "/soybeansWT.cin"));
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_EQ(lines[3], "soybeans line 4");
    EXPECT_EQ(lines[4], kFallowOnlyLine);
    EXPECT_EQ(lines[5], "soybeans line 6");
    EXPECT_EQ(lines[27], "soybeans line 28");
    EXPECT_EQ(line5("cornWT.cin"), kFallowOnlyLine);
    EXPECT_EQ(w->WTdepth, 15);
}

TEST_F(ManagedRunTest, GrowingSeasonValuesAndTheirRounding)
{
    growingSeason();
    run();
    // June, July and August now read " 1 60", the growing depth, while March to May and September
    // to October stay at "15200".
    EXPECT_EQ(line5("cornWT.cin"), " 1 15 1 15152001520015200 1 60 1 60 1 601520015200 1 15 1 15");

    // The growing lower day is a whole number, halves to even; a fallow day is written as typed.
    w->setText(QStringLiteral("cboLowerDayG"), QStringLiteral("15.5"));
    run();
    EXPECT_EQ(w->LowerDayG, 16);
    // Only April, May, September and October change to day 16. March keeps 15 because its day
    // comes from the fallow setting.
    EXPECT_EQ(line5("cornWT.cin"), " 1 15 1 15152001620016200 1 60 1 60 1 601620016200 1 15 1 15");
    w->setText(QStringLiteral("cboLowerDayG"), QStringLiteral("14.5"));
    w->setText(QStringLiteral("cboLowerWTday"), QStringLiteral("15.5"));
    run();
    // 14.5 rounds down to 14, where 15.5 went up to 16. The fallow day goes in unrounded, so the
    // March field becomes "15.5200", two characters wider, and everything after it shifts by two.
    EXPECT_EQ(line5("cornWT.cin"), " 1 15 1 1515.52001420014200 1 60 1 60 1 601420014200 1 15 1 15");
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('\n').toStdString();
}

// Every case spoils one or two settings of an otherwise valid window and expects exactly one
// message, no crop copy, no started program and the flag at 0.
TEST_F(ManagedRunTest, FailedChecksShowTheirMessageAndWriteNothing)
{
    struct Case {
        const char* what;
        bool growing;
        std::vector<std::pair<const char*, const char*>> texts;
        const char* message;
        const char* title;
        MsgIcon icon;
    };
    const char* weir = "Water Table Management";
    const char* missing = "If you checked the water table management box, you must\r\n"
                          "enter water table management information on the Water Table Management tab.";
    const char* growingMissing = "You must enter water table management information for the growing \r\n"
                                 "season unless you check the 'Control drainage in fallow season only' box.";
    // The second case breaks a fallow and a growing setting at once and expects the fallow
    // message, which pins the order of the checks. The two same-month cases between the seasons
    // differ from the rest in their title, "Error", and in having no icon.
    const Case cases[] = {
        {"fallow month placeholder", false, {{"cboLowerWTmonth", "month"}}, missing, weir, MsgIcon::Critical},
        {"fallow day placeholder first", true, {{"cboRaiseWTday", "day"}, {"cboRaiseMonG", "month"}}, missing, weir,
         MsgIcon::Critical},
        {"same fallow months", false, {{"cboRaiseWTmonth", "March"}},
         "Weir raising and lowering must occur in different months.", weir, MsgIcon::Critical},
        {"growing placeholder", true, {{"cboLowerDayG", "day"}}, growingMissing, weir, MsgIcon::Critical},
        {"growing order", true, {{"cboRaiseMonG", "October"}},
         "The water table must be raised before it is \r\nlowered during the growing season.", weir, MsgIcon::Critical},
        {"fallow raise day empty", false, {{"cboRaiseWTday", ""}}, "Please enter date to raise weir.", weir,
         MsgIcon::Critical},
        {"fallow lower month empty", false, {{"cboLowerWTmonth", ""}}, "Please enter date to Lower weir.", weir,
         MsgIcon::Critical},
        {"fallow depth empty", false, {{"txtWTdepth", ""}}, "Please enter date to Lower weir.", weir, MsgIcon::Critical},
        {"growing raise day empty", true, {{"cboRaiseDayG", ""}}, "Please enter date to raise weir.", weir,
         MsgIcon::Critical},
        {"growing depth empty", true, {{"txtWTDG", ""}}, "Please enter date to Lower weir.", weir, MsgIcon::Critical},
        {"growing raise in the fallow lower month", true, {{"cboRaiseMonG", "March"}},
         "You cannot Raise and Lower the weir in the same month.", "Error", MsgIcon::None},
        {"growing lower in the fallow raise month", true, {{"cboLowerMonG", "November"}},
         "You cannot Raise and Lower the weir in the same month.", "Error", MsgIcon::None},
    };
    for (const Case& c : cases) {
        // Starting from new windows keeps the settings spoiled by one case from reaching the next.
        Forms::reset();
        platform->messages.clear();
        // Flag 3 asks for both crops, so a check that wrongly let the run go on would show up in
        // either file.
        makeWindow(3);
        if (c.growing) growingSeason();
        for (const auto& [name, value] : c.texts) w->setText(QString::fromLatin1(name), QString::fromLatin1(value));
        run();
        ASSERT_EQ(platform->messages.size(), 1u) << c.what;
        EXPECT_EQ(platform->messages[0].text, QString::fromLatin1(c.message)) << c.what;
        EXPECT_EQ(platform->messages[0].title, QString::fromLatin1(c.title)) << c.what;
        EXPECT_EQ(platform->messages[0].icon, c.icon) << c.what;
        EXPECT_FALSE(exists("cornWT.cin")) << c.what;
        EXPECT_FALSE(exists("soybeansWT.cin")) << c.what;
        EXPECT_EQ(w->intWTMflag, 0) << c.what;
        EXPECT_TRUE(platform->started.empty()) << c.what;
    }
}

TEST_F(ManagedRunTest, GrowingSettingsOutOfOrderCountForNothingInTheFallowOnlyRun)
{
    // The same October setting stops the run in the "growing order" case above; here chkFallow is
    // still checked, so the growing values are not looked at.
    w->setText(QStringLiteral("cboRaiseMonG"), QStringLiteral("October"));
    run();
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('\n').toStdString();
    EXPECT_EQ(line5("cornWT.cin"), kFallowOnlyLine);
}

TEST_F(ManagedRunTest, BadCropFilesStopTheRunWithTheFlagOff)
{
    struct Case { const char* what; std::string corn; const char* reason; };
    const Case cases[] = {
        {"missing", "", "cannot be opened"},
        {"27 lines", cropFile("corn").substr(0, cropFile("corn").find("corn line 28")), "has 27 lines"},
    };
    for (const Case& c : cases) {
        platform->messages.clear();
        std::filesystem::remove(crops + "/corn.cin");
        if (!c.corn.empty()) writeFile(crops + "/corn.cin", c.corn);
        // The soybean file is good in both cases, so the absence of its copy shows that the run
        // ended at the corn file.
        w->intCropflag = 3;
        run();
        ASSERT_EQ(platform->messages.size(), 1u) << c.what;
        // The words before "stopped" are the name that run() passes to guarded, so this also shows
        // that the failure reached the guard.
        EXPECT_TRUE(platform->messages[0].text.startsWith(QStringLiteral("Generate Daily Flows stopped: the crop file")))
            << platform->messages[0].text.toStdString();
        EXPECT_TRUE(platform->messages[0].text.contains(QString::fromLatin1(c.reason)))
            << platform->messages[0].text.toStdString();
        EXPECT_EQ(w->intWTMflag, 0) << c.what;
        EXPECT_FALSE(exists("cornWT.cin")) << c.what;
        EXPECT_FALSE(exists("soybeansWT.cin")) << c.what; // the corn file comes first
        EXPECT_TRUE(platform->started.empty()) << c.what;
    }
}

// Pictures of the weir frames, fallow season only and with the growing season, for a look by eye.
TEST_F(ManagedRunTest, DISABLED_Screenshots)
{
    // GoogleTest skips tests with the DISABLED_ prefix unless it is started with
    // --gtest_also_run_disabled_tests.
    w->show();
    click(w, QStringLiteral("cmdClose"));
    click(w, QStringLiteral("Check2"));
    w->grab().save(screenshotPath(QStringLiteral("managed_fallow.png")));
    growingSeason();
    w->grab().save(screenshotPath(QStringLiteral("managed_growing.png")));
}

} // namespace
} // namespace bio::test
