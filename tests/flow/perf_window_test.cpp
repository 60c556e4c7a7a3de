// The performance window, driven as a user drives it: the stop-log schedule, its points and
// bypass, the flow sources, the area and width steps, the optimiser, closing and explanations.
#include "PictureBox.h"
#include "WindowTest.h"
#include "frmBioEfficacy.h"
#include "frmBioreactor.h"
#include "frmExceedanceProbability.h"
#include "frmResidenceTime.h"
#include "numtext.h"

#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <iterator>

using namespace bio;
using namespace bio::test;

namespace {

// The same notice is expected for a cancelled dialog and for a chosen file that cannot be read,
// since both end with the constant design flow as the source.
const QString kCancelled = QStringLiteral("Dialog was cancelled. User Specified Design Flow will be used");

// Fixture for the window tests. Both pointers are borrowed from Forms, so a test that calls
// Forms::reset() has to fetch them again before using w, main or a helper built on them. SetUp
// already creates the performance window, which means its load has copied the main window's values
// before a test body starts; a test about the load itself has to reset first.
class PerfWindow : public WindowTest {
protected:
    frmResidenceTime* w = nullptr;
    frmBioreactor* main = nullptr;

    void SetUp() override
    {
        WindowTest::SetUp();
        main = Forms::get<frmBioreactor>();
        w = Forms::get<frmResidenceTime>();
    }

    QString t(const QString& name) const { return text(w, name); }
    QString m(const QString& name) const { return text(main, name); }
    // k counts from 0, while the window's messages count rows from 1: txtDown(1) is reported as
    // stop-log row 2.
    QString row(const char* name, int k) const { return t(indexed(QString::fromLatin1(name), k)); }
    void setRow(const char* name, int k, const QString& v) { setText(w, indexed(QString::fromLatin1(name), k), v); }

    // Uses the constant source without asking for a file.
    void useConstant() { click(w, "Command1"); }

    // New windows on the constant source, and no message yet: the start of each case of a table.
    void freshOnConstant()
    {
        // The reset comes before the two fetches, otherwise the old windows with the previous
        // case's texts would be returned. The messages are cleared as well, because the tests
        // compare the whole list and not just its last entry.
        Forms::reset();
        platform->messages.clear();
        main = Forms::get<frmBioreactor>();
        w = Forms::get<frmResidenceTime>();
        useConstant();
    }

    QStringList messages() const { return platform->messageTexts(); }
};

// Whether a pixel of the given colour lies within one pixel of the user coordinate.
bool colourNear(const PictureBox* pic, double x, double y, const QColor& c)
{
    // toPixel gives fractional positions and the cast below cuts them, so a line may be drawn one
    // pixel away from the computed spot. The 3 by 3 search absorbs that.
    const QPointF p = pic->toPixel(x, y);
    const QImage& img = pic->image();
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            // A point on the plot's border has neighbours outside the image, so the bounds are
            // tested before the pixel is read.
            const int px = static_cast<int>(p.x()) + dx, py = static_cast<int>(p.y()) + dy;
            // The match is exact: a blended shade of the colour does not count.
            if (img.rect().contains(px, py) && img.pixelColor(px, py).rgb() == c.rgb()) return true;
        }
    return false;
}

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kBlack(0, 0, 0), kGrey(200, 200, 200), kWhite(255, 255, 255);

// A daily flow file of two years: 1991 flows 0.1 in every day, 1992 0.3 in every day; the last
// line (31 December 1992) takes no part in the analysis.
QString writeTwoYearFile(const QTemporaryDir& dir, const QString& name = QStringLiteral("two years.plt"))
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    for (int y : {1991, 1992}) {
        // Divisibility by 4 is enough of a leap-year rule for 1991 and 1992. The file gets 365 +
        // 366 = 731 lines.
        const int days = y % 4 == 0 ? 366 : 365;
        for (int d = 1; d <= days; ++d) {
            // The date is the year plus the elapsed part of it. For the last day d / days would be
            // 1 and the date would read as the start of the next year, hence the .9999. Four
            // decimals still separate neighbouring days, which lie about .0027 apart.
            const double date = d == days ? y + 0.9999 : y + d / static_cast<double>(days);
            // The flow column is written in centimetres, so the inches the tests reason with are
            // multiplied by 2.54: 0.1 in becomes .254 and 0.3 in becomes .762.
            const double cm = (y == 1991 ? 0.1 : 0.3) * 2.54;
            char line[160];
            std::snprintf(line, sizeof line, "  %10.4f %7.3f %7.3f %7.3f %8.4f %7.3f %7.3f %7.3f\r\n", date, 1.0,
                          2.0, 3.0, cm, 4.0, 5.0, 6.0);
            f.write(line);
        }
    }
    return path;
}

} // namespace

TEST_F(PerfWindow, LoadCopiesTheMainWindowsDesignValues)
{
    EXPECT_EQ(w->windowTitle(), "Bioreactor Performance Under Current Configuration");
    struct Copy {
        // Names are paired as this window's field, then the main window's. The main window's
        // txtWidth feeds two fields here, which later drift apart because Update leaves txtWidth2
        // alone.
        const char *here, *there;
    } copies[] = {
        {"txtDesignFlowrate", "txtDesignFlow"}, {"txtPOE", "txtPOE"},       {"txtDC", "txtDC"},
        {"txtWidth", "txtWidth"},               {"txtWidth2", "txtWidth"},  {"txtLength", "txtLength"},
        {"txtRemoval", "txtRemoval"},           {"txtBioArea", "txtBioArea"},
    };
    for (const auto& c : copies) EXPECT_EQ(t(c.here), m(c.there)) << c.here;
    EXPECT_EQ(t("txtPOE"), "10"); // the design text 15 is replaced at once
    EXPECT_FLOAT_EQ(w->startArea(), 453);
    // The window itself has not been shown here, so isVisible() would be false for its children.
    // isVisibleTo(w) tells whether a panel would appear once the window does.
    EXPECT_TRUE(widget(w, "picHolder")->isVisibleTo(w));
    EXPECT_FALSE(widget(w, "fraMonthly")->isVisibleTo(w));
    EXPECT_FALSE(widget(w, "fraTemperature")->isVisibleTo(w));
    // The manual frame lies in front of the automatic one.
    const QObjectList& order = w->children();
    // Qt keeps siblings in stacking order in children(), the last one in front, so a larger index
    // means the frame covers the other.
    EXPECT_GT(order.indexOf(widget(w, "fraOptimize(0)")), order.indexOf(widget(w, "fraOptimize(1)")));
    EXPECT_EQ(w->bypassFraction(), 0);
    // The design texts of the fields the load leaves alone.
    EXPECT_EQ(t("txtHRTCritical"), "3.6");
    EXPECT_EQ(t("txtPercentMaxFlow"), "100");
    EXPECT_EQ(t("txtConvergenceCriterion"), "1.0");
    EXPECT_EQ(t("txtMonthlyTemp(11)"), "3.6");
    EXPECT_EQ(t("txtFileName"), "");
    EXPECT_EQ(qobject_cast<QGroupBox*>(widget(w, "fraFile1"))->title(), "Stoplog Settings");
}

TEST_F(PerfWindow, ExplanationSquaresLieInsideTheirFramesBorders)
{
    int checked = 0;
    for (int i = 0; i < 11; ++i) {
        QWidget* l = widget(w, indexed("lblExplain", i));
        auto* frame = qobject_cast<QGroupBox*>(l->parentWidget());
        // Labels whose parent is not a group box have no frame border to collide with and are
        // skipped. The count after the loop keeps the test from passing when the cast fails for
        // nearly all of them.
        if (!frame) continue;
        EXPECT_TRUE(frame->contentsRect().contains(l->geometry()))
            << i << " in " << frame->objectName().toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

TEST_F(PerfWindow, DefaultScheduleGivesItsFlowRatesResidenceTimesAndPoints)
{
    // No file answer is queued and no source is set, so this click goes through the cancelled
    // dialog. Tests that call useConstant() first avoid that message.
    click(w, "cmdCalculate");
    // The first Update finds no source: the file dialog is cancelled and the constant is used.
    EXPECT_EQ(messages(), QStringList{kCancelled});
    EXPECT_EQ(t("txtFileName"), "User Specified Design Flow");

    const char* flows[6] = {" .067", " .061", " .083", " .05", " .067", " .067"};
    const char* hours[6] = {" 4.6", " 1.9", " 2.7", " 2.7", " 4.6", " 4.6"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(row("txtFlowRate", k), flows[k]) << k;
        EXPECT_EQ(row("txtResidenceTime", k), hours[k]) << k;
    }
    EXPECT_EQ(t("txtLength"), " 45");
    EXPECT_EQ(m("txtWidth"), "10");

    const float days[6] = {1, 75, 136, 258, 311, 365};
    ASSERT_EQ(w->points().size(), 6u); // the last row is on day 365: no end-of-year point
    for (int k = 0; k < 6; ++k) {
        EXPECT_FLOAT_EQ(w->points()[static_cast<size_t>(k)].day, days[k]);
        // The points carry the rounded numbers shown in the row's boxes, not the unrounded
        // results: row 0 enters the bypass as .067 exactly. That is why the expected value is read
        // back from the text.
        EXPECT_FLOAT_EQ(w->points()[static_cast<size_t>(k)].flowRate, static_cast<float>(readNumber(flows[k])));
        EXPECT_FLOAT_EQ(w->points()[static_cast<size_t>(k)].residenceTime, static_cast<float>(readNumber(hours[k])));
    }
    // Days 75 to 136 at .061 and 258 to 311 at .05 lie below the design flow .063.
    const double bypass = (62 * (0.063 - 0.061) / 0.063 + 54 * (0.063 - 0.05) / 0.063) / 365.25;
    EXPECT_NEAR(w->bypassFraction(), bypass, 1e-5);
    // The two stretches give 62 x .002 / .063 = 1.97 and 54 x .013 / .063 = 11.14 days' worth of
    // excess. Their sum 13.11 over 365.25 is .0359, shown in percent with one decimal.
    EXPECT_EQ(t("txtBypass"), " 3.6");
    EXPECT_EQ(m("txtDesignFlow"), t("txtDesignFlowrate"));
    EXPECT_EQ(m("txtPOE"), t("txtPOE"));
}

TEST_F(PerfWindow, FirstUpdateCreatesTheEfficacyCalculatorWhoseAreaIsThenUsed)
{
    // Loading the performance window must not have created the calculator already, or the check
    // after the click would prove nothing about Update.
    ASSERT_EQ(Forms::existing<frmBioEfficacy>(), nullptr);
    setText(w, "txtBioArea", "600"); // a typed area is not used by Update
    click(w, "cmdCalculate");
    ASSERT_NE(Forms::existing<frmBioEfficacy>(), nullptr);
    EXPECT_EQ(m("txtBioArea"), " 452.7");
    EXPECT_EQ(t("txtBioArea"), "600");
    // The curve gives just below 50 at 452.7 sq ft; less the bypass of 3.6 % it rounds to 49.
    EXPECT_EQ(m("txtRemoval"), " 49");
    EXPECT_EQ(t("txtRemoval"), " 49");
    // The main window's length comes from the calculator's area, 452.7 / 10, not from the 600
    // typed here, which would give 60.
    EXPECT_EQ(m("txtLength"), " 45.27");
}

TEST_F(PerfWindow, TypedWidthIsUsedAndCopiedButTheSecondWidthKeepsItsText)
{
    useConstant();
    setText(w, "txtWidth", "12");
    click(w, "cmdCalculate");
    EXPECT_EQ(m("txtWidth"), "12");
    EXPECT_EQ(t("txtWidth2"), "10");
    EXPECT_EQ(t("txtLength"), " 38"); // 452.7 / 12 = 37.7
}

TEST_F(PerfWindow, ClearedRowsLeaveAnEndOfYearPointRepeatingTheLastUsedRow)
{
    useConstant();
    // An empty month marks the row as unused. Clearing the last two rows drops days 311 and 365,
    // so day 258 becomes the last scheduled one.
    setRow("txtMonth", 4, "");
    setRow("txtMonth", 5, "");
    click(w, "cmdCalculate");
    // Four used rows plus the added end-of-year point.
    ASSERT_EQ(w->points().size(), 5u);
    const auto& last = w->points()[4];
    EXPECT_FLOAT_EQ(last.day, 365);
    EXPECT_FLOAT_EQ(last.flowRate, 0.05f);
    EXPECT_FLOAT_EQ(last.residenceTime, 2.7f);
    // Now the stretch from 258 to 365 is measured against row 3's .05.
    const double bypass = (62 * (0.063 - 0.061) / 0.063 + 108 * (0.063 - 0.05) / 0.063) / 365.25;
    // 62 x .002 / .063 = 1.97 and 108 x .013 / .063 = 22.29, together 24.25 of 365.25 or about
    // .066. This is nearly twice the default schedule's bypass, since row 3's low rate now lasts
    // to the end of the year.
    EXPECT_NEAR(w->bypassFraction(), bypass, 1e-5);
    EXPECT_EQ(row("txtFlowRate", 4), ""); // rows without a month are not computed
}

TEST_F(PerfWindow, NoBypassLeavesThePerformanceCurvesValue)
{
    // The bypass is a sum of excess share times day share, so it vanishes if either factor does.
    // The first case keeps the shares but puts the design flow .04 below the lowest row rate, .05.
    // The second lets a flow of 5 exceed the row rates but leaves the shares empty.
    struct Case {
        const char* name;
        bool shares;      // the constant's shares of 1 / 365.25, or none at all
        const char* flow; // every month's design flow
    } cases[] = {
        {"design flows below every row's flow rate", true, ".04"},
        {"no shares, whatever the flows", false, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Forms::reset();
        main = Forms::get<frmBioreactor>();
        w = Forms::get<frmResidenceTime>();
        // Pressing the button fills the day shares. Writing the constant's name into the file
        // field selects the same source without filling them, and since a source is then named,
        // Update opens no dialog.
        if (c.shares) useConstant();
        else setText(w, "txtFileName", "User Specified Design Flow");
        // The flows are set after the source, because choosing the constant writes .063 into these
        // twelve boxes.
        for (int k = 0; k < 12; ++k) setText(w, indexed("txtMonthlyDesignFlow", k), c.flow);
        click(w, "cmdCalculate");
        EXPECT_EQ(w->bypassFraction(), 0);
        EXPECT_EQ(t("txtBypass"), " 0");
        EXPECT_EQ(t("txtRemoval"), " 50"); // the curve gives 49.9999 at 452.7 sq ft: up to 50
    }
}

TEST_F(PerfWindow, ConstantDesignFlowOverTheContributingArea)
{
    // The constant is worked out from this value: 0.3 in/day over the 20 acres is .252 cfs, so
    // 0.075 in/day is a quarter of that, .063.
    setText(w, "txtDC", "0.075");
    useConstant();
    EXPECT_EQ(t("txtFileName"), "User Specified Design Flow");
    for (int k = 0; k < 12; ++k) EXPECT_EQ(t(indexed("txtMonthlyDesignFlow", k)), " .063") << k;
    // The day boxes are indexed by day of year. Both ends of the used range are sampled, including
    // day 366; box 0 stands for no day and stays empty.
    for (int j : {1, 60, 365, 366}) EXPECT_EQ(t(indexed("txtDayPer", j)), QString::fromStdString(bare(1 / 365.25))) << j;
    EXPECT_EQ(t("txtDayPer(0)"), "");
    EXPECT_EQ(t("txtDesignFlowrate"), "0.063"); // the constant leaves the design flow rate alone
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(platform->fileDialogs.empty());
}

TEST_F(PerfWindow, ConstantSourceIsKeptByLaterUpdates)
{
    useConstant();
    // A value the constant would not produce: if Update worked the source out again, this box
    // would return to .063.
    setText(w, "txtMonthlyDesignFlow(3)", " .07");
    click(w, "cmdCalculate");
    EXPECT_EQ(t("txtMonthlyDesignFlow(3)"), " .07");
    EXPECT_TRUE(platform->fileDialogs.empty());
}

TEST_F(PerfWindow, ChosenFileGivesMonthlyFlowsAndTheNextUpdateReadsItInFull)
{
    QTemporaryDir dir;
    const QString path = writeTwoYearFile(dir);
    // platform->files queues the answers for file dialogs. It has to be filled before the click
    // that opens one.
    platform->files.push_back(path);
    click(w, "picSF");
    ASSERT_EQ(platform->fileDialogs.size(), 1u);
    EXPECT_EQ(platform->fileDialogs[0].request.filter, "DRAINMOD Plot Files(*.plt) |*.plt");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(t("txtFileName"), path);
    EXPECT_EQ(qobject_cast<QGroupBox*>(widget(w, "fraFile1"))->title(), path);
    // The count includes the last line, 31 December 1992, although its flow is left out of the
    // analysis: 731 lines, but 730 flow days.
    EXPECT_EQ(w->flowFileLines(), 731);
    // Every month has at least seven days of 0.3 in: 0.3 in/day over 20 acres is .252 cfs.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(t(indexed("txtMonthlyDesignFlow", k)), " .252") << k;
    // The choice itself does not read the shares, the annual flow or the design flow rate.
    EXPECT_EQ(t("txtDayPer(100)"), "");
    EXPECT_EQ(m("txtAnnualTileFlow"), "20");
    EXPECT_EQ(t("txtDesignFlowrate"), "0.063");

    click(w, "cmdCalculate");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(platform->fileDialogs.size(), 1u);
    // The analysed flow is 365 x 0.1 + 365 x 0.3 = 146 in. Day 100 occurs once in each year,
    // giving 0.1 + 0.3 = 0.4 in, and its share is 0.4 / 146 = .00274.
    EXPECT_NEAR(readNumber(t("txtDayPer(100)").toStdString()), 0.4 / 146, 1e-6);
    EXPECT_NEAR(readNumber(t("txtDayPer(365)").toStdString()), 0.4 / 146, 1e-6);
    // Day 366 exists just in 1992, where it is that last line, so no flow is counted for it.
    EXPECT_EQ(t("txtDayPer(366)"), " 0"); // the last line is not read
    // 146 in over 730 flow days, times 365.25.
    EXPECT_EQ(m("txtAnnualTileFlow"), " 73.05");
    // Half of the 730 flow days carry 0.3 in, so the flow exceeded with a probability of 10
    // percent is 0.3 in/day, or .252 cfs. The choice of the file left this field at 0.063; it is
    // Update that writes it.
    EXPECT_EQ(t("txtDesignFlowrate"), " .252");
    EXPECT_EQ(m("txtDesignFlow"), " .252");
    // Every schedule flow lies far below .252 cfs: most of the year's flow bypasses.
    EXPECT_GT(w->bypassFraction(), 0.6);
}

TEST_F(PerfWindow, FirstUpdateMeasuresANewlyChosenFileWithItsOwnShares)
{
    // Before the fix the shares were still empty on this Update, so the bypass read 0.
    const QString path = QStringLiteral(SAMPLES_DIR "/synthetic_30_years.plt");
    platform->files.push_back(path);
    click(w, "cmdCalculate");
    EXPECT_TRUE(messages().isEmpty());
    ASSERT_EQ(t("txtFileName"), path);
    EXPECT_EQ(t("txtBypass"), " 42.9");
    // These are the results that depend on the file's shares, monthly flows or annual flow. They
    // are kept as texts so that the second Update, which starts with the shares already filled,
    // must reproduce them to the last digit.
    const QString first[] = {t("txtBypass"), t("txtRemoval"), t("txtNRemovalCost"), t("txtDesignFlowrate"),
                             t("txtDayPer(100)"), m("txtAnnualTileFlow"), m("txtDesignFlow")};

    click(w, "cmdCalculate");
    // The file name is now set, so the second Update reads that file again without asking.
    EXPECT_EQ(platform->fileDialogs.size(), 1u);
    const QString second[] = {t("txtBypass"), t("txtRemoval"), t("txtNRemovalCost"), t("txtDesignFlowrate"),
                              t("txtDayPer(100)"), m("txtAnnualTileFlow"), m("txtDesignFlow")};
    for (size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(first[i], second[i]) << i;
}

TEST_F(PerfWindow, FirstUpdateWithAChosenFileWithoutFlowDaysStopsAsALaterOneWould)
{
    const QString path = QStringLiteral(SAMPLES_DIR "/no_flow_days.plt");
    platform->files.push_back(path);
    click(w, "cmdCalculate");
    // The choice itself succeeded: no fallback to the constant, the file stays the source.
    EXPECT_EQ(messages(), QStringList{"Update stopped: the file has no day with flow, so the day-of-year flow "
                                      "shares cannot be computed."});
    EXPECT_EQ(t("txtFileName"), path);
    // Update stops before the shares are written, so the box keeps its empty start text instead of
    // a 0.
    EXPECT_EQ(t("txtDayPer(1)"), "");
}

TEST_F(PerfWindow, ChosenPathWithAnAmpersandIsShownAsItIs)
{
    QTemporaryDir dir;
    const QString path = writeTwoYearFile(dir, QStringLiteral("wet & dry.plt"));
    platform->files.push_back(path);
    click(w, "picSF");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(t("txtFileName"), path);
    // A single ampersand in a frame's caption would mark a shortcut and vanish from the picture.
    EXPECT_EQ(qobject_cast<QGroupBox*>(widget(w, "fraFile1"))->title(), QString(path).replace("&", "&&"));
}

TEST_F(PerfWindow, RecalculationFollowsTheProbability)
{
    QTemporaryDir dir;
    platform->files.push_back(writeTwoYearFile(dir));
    click(w, "picSF");
    setText(w, "txtPOE", "100"); // the smallest flow-day flow: 0.1 in/day
    click(w, "cmdReCalc");
    // 0.1 in/day is a third of the 0.3 in/day that gives .252 cfs, hence .084.
    EXPECT_EQ(t("txtMonthlyDesignFlow(0)"), " .084");
    // Unlike the mere choice of a file, the recalculation also rewrites the design flow rate.
    EXPECT_EQ(t("txtDesignFlowrate"), " .084");
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PerfWindow, FailedFileChoiceFallsBackToTheConstant)
{
    QTemporaryDir dir;
    // The answer std::nullopt stands for a cancelled dialog. captionChanges tells whether a path
    // was known when the choice failed.
    struct Case {
        const char* name;
        std::optional<QString> answer;
        bool captionChanges;
    } cases[] = {
        {"cancelled", std::nullopt, false},
        {"missing file", dir.filePath("no such file.plt"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Forms::reset();
        platform->messages.clear();
        w = Forms::get<frmResidenceTime>();
        main = Forms::get<frmBioreactor>();
        // The answer is queued for the fresh windows of this case. Each case consumes exactly one,
        // so none is left over for the next.
        platform->files.push_back(c.answer);
        click(w, "picSF");
        EXPECT_EQ(messages(), QStringList{kCancelled});
        EXPECT_EQ(platform->messages[0].icon, MsgIcon::None);
        EXPECT_EQ(platform->messages[0].title, "Bioreactor Evaluation");
        EXPECT_EQ(t("txtFileName"), "User Specified Design Flow");
        EXPECT_EQ(t("txtMonthlyDesignFlow(6)"), " .063");
        // A path that cannot be read still ends up in the frame's caption, although the source
        // falls back to the constant. After a cancelled dialog there is no path and the caption
        // stays.
        EXPECT_EQ(qobject_cast<QGroupBox*>(widget(w, "fraFile1"))->title(),
                  c.captionChanges ? *c.answer : QStringLiteral("Stoplog Settings"));
    }
}

TEST_F(PerfWindow, RefreshOfAFileThatIsGoneStopsUpdateWithAMessage)
{
    // A path already in this field counts as the chosen source, so Update opens no dialog. A
    // failed read then stops Update, whereas a failed choice through picSF falls back to the
    // constant.
    setText(w, "txtFileName", "/nonexistent/flows.plt");
    click(w, "cmdCalculate");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("Update stopped: the file \"/nonexistent/flows.plt\" cannot be opened"))
        << messages()[0].toStdString();
}

TEST_F(PerfWindow, FileWithoutFlowDaysIsChosenButStopsTheNextUpdate)
{
    const QString path = QStringLiteral(SAMPLES_DIR "/no_flow_days.plt");
    platform->files.push_back(path);
    click(w, "picSF");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(t("txtFileName"), path);
    // Without flow days the monthly flows are written as 0, and that is no failure. The day shares
    // would need a division by the total flow, so the stop comes at the next Update.
    EXPECT_EQ(t("txtMonthlyDesignFlow(0)"), " 0");
    click(w, "cmdCalculate");
    EXPECT_EQ(messages(), QStringList{"Update stopped: the file has no day with flow, so the day-of-year flow "
                                      "shares cannot be computed."});
    EXPECT_EQ(t("txtDayPer(1)"), ""); // nothing of the shares was written
}

TEST_F(PerfWindow, AreaAndWidthStepsAtTheirLimits)
{
    // Area moves in steps of 50 and width in steps of 1. A downward step works from 150 to 100 and
    // from 4 to 3, but does nothing at 100 or 3 or below. Computed texts have a leading space and
    // untouched ones do not, so "453" beside " 503" also shows which field was written. For 450 /
    // 11 this window shows the long quotient and the main window two decimals.
    struct Case {
        const char* button;
        const char* area;
        const char* width;
        const char* area2;  // after the click
        const char* width2;
        const char* length; // this window's length; empty: the click did nothing
        const char* mainLength;
    } cases[] = {
        {"cmdAreaUp", "453", "10", " 503", "10", " 50.3", " 50.3"},
        {"cmdAreaDown", "150", "10", " 100", "10", " 10", " 10"},
        {"cmdAreaDown", "100", "10", "100", "10", "", ""},
        {"cmdAreaDown", "80", "10", "80", "10", "", ""},
        {"cmdWidthDown", "453", "4", "453", " 3", " 151", " 151"},
        {"cmdWidthDown", "453", "3", "453", "3", "", ""},
        {"cmdWidthDown", "453", "2.5", "453", "2.5", "", ""},
        {"cmdWidthUp", "450", "10", "450", " 11", " 40.9090909090909", " 40.91"},
    };
    // The first load reduction creates the efficacy calculator, which rewrites the main window's
    // area; create it before, as a user who sized the area there has.
    Forms::get<frmBioEfficacy>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at area " + c.area + ", width " + c.width);
        setText(w, "txtBioArea", c.area);
        setText(w, "txtWidth", c.width);
        // The marker "old" in the fields a step may write makes a skipped write visible; without
        // it a value left by the previous case could pass for a result.
        setText(w, "txtWidth2", "old");
        setText(w, "txtLength", "old");
        main->setText("txtLength", QStringLiteral("old"));
        click(w, c.button);
        EXPECT_EQ(t("txtBioArea"), c.area2);
        EXPECT_EQ(t("txtWidth"), c.width2);
        // An empty expected length stands for a refused step. Then neither window's length may
        // change.
        const bool nothing = std::string(c.length).empty();
        EXPECT_EQ(t("txtLength"), nothing ? "old" : c.length);
        EXPECT_EQ(m("txtLength"), nothing ? "old" : c.mainLength);
        if (!nothing) {
            EXPECT_EQ(m("txtBioArea"), c.area2);
            EXPECT_EQ(m("txtWidth"), c.width2);
            const bool widthStep = std::string(c.button).find("Width") != std::string::npos;
            // An area step leaves the second width as it was; a width step writes both width
            // fields.
            EXPECT_EQ(t("txtWidth2"), widthStep ? c.width2 : "old");
        }
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
}

TEST_F(PerfWindow, StepsDoNotRunUpdate)
{
    useConstant();
    click(w, "cmdCalculate");
    const QString bypass = t("txtBypass");
    click(w, "cmdWidthDown");
    // Row 1 still shows the rate for width 10 although the width is now 9: a step changes
    // dimensions and length, while the schedule waits for the next Update.
    EXPECT_EQ(row("txtFlowRate", 1), " .061");
    EXPECT_EQ(t("txtBypass"), bypass);
}

TEST_F(PerfWindow, OptimizeTwiceGivesTheSameArea)
{
    useConstant();
    click(w, "cmdCalculate");
    click(w, "cmdOptimize(0)");
    EXPECT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    // This is a reference to the live child list, so the later comparisons see the new stacking
    // order after each click without fetching it again.
    const QObjectList& order = w->children();
    EXPECT_GT(order.indexOf(widget(w, "fraOptimize(1)")), order.indexOf(widget(w, "fraOptimize(0)")));
    const QString area = t("txtOptArea");
    EXPECT_FALSE(area.isEmpty());
    EXPECT_GT(w->optimiserSteps(), 0);
    EXPECT_EQ(t("txtBioArea"), area);
    EXPECT_EQ(m("txtBioArea"), area);
    // Each run starts from the area copied at load: 453 + 10 k.
    const double a = readNumber(area.toStdString());
    // The area lies on a grid of 10 sq ft anchored at the loaded 453. The start is not the area of
    // the previous result, which is why the second run below takes the same path and ends at the
    // same area.
    EXPECT_DOUBLE_EQ(a, 453 + 10.0 * w->optimiserSteps());
    EXPECT_EQ(m("txtWidth"), t("txtWidth"));
    EXPECT_EQ(t("txtWidth2"), t("txtWidth"));
    // Update ran at the end: the schedule shows the new dimensions.
    EXPECT_NE(row("txtFlowRate", 1), " .061");

    click(w, "cmdOptimize(1)");
    EXPECT_EQ(t("txtOptArea"), area);
    EXPECT_EQ(t("txtBioArea"), area);

    // Leaving the automatic mode restores the stacking order found at load, with the manual frame
    // in front.
    click(w, "cmdStopOptimize");
    EXPECT_GT(order.indexOf(widget(w, "fraOptimize(0)")), order.indexOf(widget(w, "fraOptimize(1)")));
}

TEST_F(PerfWindow, OptimizerThatCannotConvergeSaysSoAndKeepsTheArea)
{
    useConstant();
    click(w, "cmdCalculate");
    // One step of 10 sq ft changes the gap between the two widths by far more than this, so the
    // search steps back and forth over the crossing until it reaches its step limit.
    setText(w, "txtConvergenceCriterion", "0.000001");
    // The two texts are kept separately because they differ after an Update: this window still
    // shows the loaded area, the main window the one the efficacy calculator wrote.
    const QString area = t("txtBioArea"), mainArea = m("txtBioArea");
    click(w, "cmdOptimize(1)");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith("The optimization did not converge: after 100000 steps"))
        << messages()[0].toStdString();
    EXPECT_EQ(t("txtBioArea"), area);
    EXPECT_EQ(m("txtBioArea"), mainArea);
    EXPECT_EQ(t("txtOptArea"), "");
    EXPECT_EQ(w->optimiserSteps(), 100000);
}

TEST_F(PerfWindow, ImpossibleInputsStopWithAClearMessage)
{
    // Each case spoils one input and expects one complete message, whose beginning names the
    // button's action. The value 3.4e38 still fits a single, whose largest value is about
    // 3.403e38, so it is read without complaint and the failure comes later: the plot's top at
    // 1.05 times that value, for example, is 3.57e38 and no longer fits. The blank month is a
    // space, which reads as month 0; an empty text would mark the row as unused instead.
    struct Case {
        const char* name;
        const char* field;
        const char* value;
        const char* button;
        const char* message;
    } cases[] = {
        {"zero width", "txtWidth", "0", "cmdCalculate",
         "Update stopped: the width is 0, so the length cannot be computed."},
        {"equal heights", "txtDown(1)", "24", "cmdCalculate",
         "Update stopped: in stop-log row 2, the upstream and downstream stop-log heights are equal (24 inches), "
         "so no water flows and the residence time cannot be computed."},
        {"downstream height far above the upstream one", "txtDown(1)", "3.4e38", "cmdCalculate",
         "Update stopped: the percent bypass flow is too large."},
        {"critical time at the top of the number range", "txtHRTCritical", "3.4e38", "cmdCalculate",
         "Update stopped: the residence times are too large to plot."},
        {"design flow at the top of the number range", "txtMonthlyDesignFlow(4)", "3.4e38", "cmdCalculate",
         "Update stopped: the flow rates are too large to plot."},
        {"blank month", "txtMonth(2)", " ", "cmdCalculate",
         "Update stopped: in stop-log row 3, the month 0 is not a month from 1 to 12."},
        {"zero width, area step", "txtWidth", "0", "cmdAreaUp",
         "Area step stopped: the width is 0, so the length cannot be computed."},
        {"no critical time", "txtPercentMaxHRT", "0", "cmdOptimize(1)",
         "Optimize stopped: the residence-time target is 0 (a percentage of 0, or every monthly critical residence "
         "time is 0), so no width meets it."},
        {"zero life", "", "", "cmdCalculate",
         "Update stopped: the expected life is 0, so the cost per pound cannot be computed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshOnConstant();
        // An empty field name marks the one case whose input, the expected life, belongs to the
        // main window.
        if (*c.field) setText(w, c.field, c.value);
        else main->setText(QStringLiteral("txtBioreactorLife"), QStringLiteral("0"));
        click(w, c.button);
        EXPECT_EQ(messages(), QStringList{QString::fromLatin1(c.message)});
        // A stopped action is shown with the critical icon, in contrast to the fallback to the
        // constant, which is a plain notice without one.
        EXPECT_EQ(platform->messages.back().icon, MsgIcon::Critical);
    }
}

TEST_F(PerfWindow, FailingRowKeepsWhatWasWrittenBefore)
{
    useConstant();
    setText(w, "txtUp(3)", "12"); // row 3: 12 / 12
    click(w, "cmdCalculate");
    // Rows are computed and written one after another, and the bypass follows after the last. A
    // failure in row 3 therefore leaves rows 0 to 2 filled, row 3 empty and the bypass untouched;
    // nothing is rolled back.
    EXPECT_EQ(row("txtFlowRate", 2), " .083"); // rows before it were computed
    EXPECT_EQ(row("txtFlowRate", 3), "");
    EXPECT_EQ(t("txtBypass"), "");
}

TEST_F(PerfWindow, CostUpdateWritesTheMainWindowsCostsAndThisWindowsCostPerPound)
{
    useConstant();
    click(w, "cmdCalculate");
    EXPECT_EQ(m("txtWoodChipsCosts"), " 4000");
    EXPECT_EQ(m("txtOtherCosts"), " 2800");
    EXPECT_EQ(m("txtOverallCost"), " 6800");
    // 49 % of 12 mg/L in 20 in over 20 acres: 533 lb, 26.6 lb per acre, 6800 / 533 / 10 $/lb.
    EXPECT_EQ(m("txtAnnualNitrateRemoval"), "26.6");
    // 6800 / (533 x 10) is 1.276 dollars per pound, shown with two decimals in both windows.
    EXPECT_EQ(m("txtNRemovalCost"), " 1.28");
    EXPECT_EQ(t("txtNRemovalCost"), " 1.28");
}

TEST_F(PerfWindow, CostsBeyondTheNumberRangeStopTheCostUpdate)
{
    // The largest double is about 1.8e308. Two truckloads at 1e308 pass it, as does 1e308 + 1e308
    // for structures and installation. In the last case both parts fit, 2 x 5e307 and 1e308 + 0,
    // but their sum does not. Each cost is written as soon as it is known, so the texts before the
    // failing one are new and the rest stay "old".
    struct Case {
        const char* name;
        const char *truckCost, *structureCost, *installationCost;
        const char* reason;
        const char *woodChips, *other, *overall; // texts afterwards; "old" where nothing was written
    } cases[] = {
        {"woodchips", "1e308", "2000", "800", "the woodchip cost is too large", "old", "old", "old"},
        {"structures and installation", "2000", "1e308", "1e308", "the structure and installation cost is too large",
         " 4000", "old", "old"},
        {"total", "5e307", "1e308", "0", "the total cost is too large", " 1E+308", " 1E+308", "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshOnConstant();
        for (const char* f : {"txtWoodChipsCosts", "txtOtherCosts", "txtOverallCost"})
            main->setText(QString::fromLatin1(f), QStringLiteral("old"));
        main->setText(QStringLiteral("txtTruckCost"), QString::fromLatin1(c.truckCost));
        main->setText(QStringLiteral("txtStructureCost"), QString::fromLatin1(c.structureCost));
        main->setText(QStringLiteral("txtInstallationCost"), QString::fromLatin1(c.installationCost));
        click(w, "cmdCalculate");
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Update stopped: %1.").arg(QString::fromLatin1(c.reason))});
        EXPECT_EQ(m("txtWoodChipsCosts"), c.woodChips);
        EXPECT_EQ(m("txtOtherCosts"), c.other);
        EXPECT_EQ(m("txtOverallCost"), c.overall);
    }
}

TEST_F(PerfWindow, PanelsSwitchAndUpdateBringsThePlotsBack)
{
    // The steps run in one window, in this order: each must hide the panel the previous one
    // brought up, and the last shows that Update returns to the plots from another panel.
    struct Step {
        const char* button;
        bool plots, temperature, monthly;
    } steps[] = {
        {"cmdTemp", false, true, false},
        {"cmdMonthly", false, false, true},
        {"cmdCalculate", true, false, false},
    };
    useConstant();
    for (const auto& s : steps) {
        click(w, s.button);
        EXPECT_EQ(widget(w, "picHolder")->isVisibleTo(w), s.plots) << s.button;
        EXPECT_EQ(widget(w, "fraTemperature")->isVisibleTo(w), s.temperature) << s.button;
        EXPECT_EQ(widget(w, "fraMonthly")->isVisibleTo(w), s.monthly) << s.button;
    }
}

TEST_F(PerfWindow, CloseHidesAndKeepsTheRemovalAfterBypass)
{
    main->showResidenceTime();
    ASSERT_TRUE(w->isVisible());
    useConstant();
    click(w, "cmdCalculate");
    // Both main window fields are overwritten after the Update, so the values checked below can
    // come only from the closing itself.
    main->setText(QStringLiteral("txtRemoval"), QStringLiteral("77"));
    main->setText(QStringLiteral("txtLength"), QStringLiteral("old"));
    click(w, "cmdExit");
    EXPECT_FALSE(w->isVisible());
    // Closing hides the window and does not destroy it. The pointer stays valid, and the texts are
    // still there when it is shown again.
    EXPECT_EQ(Forms::existing<frmResidenceTime>(), w);
    EXPECT_EQ(m("txtRemoval"), " 49");
    EXPECT_EQ(m("txtLength"), " 45.27");
}

TEST_F(PerfWindow, PerformanceAnalysisButtonShowsTheWindowLoadedWithTheDesignThen)
{
    // SetUp has already created the performance window. The reset removes it, so that the button
    // has to create and load it.
    Forms::reset();
    main = Forms::get<frmBioreactor>();
    click(main, "cmdReTime");
    w = Forms::existing<frmResidenceTime>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // The button may re-size the main window's area before it opens this window, so the comparison
    // uses the main window's text after the click and not a fixed number.
    EXPECT_EQ(t("txtBioArea"), m("txtBioArea"));
    EXPECT_EQ(t("txtDesignFlowrate"), m("txtDesignFlow"));
    EXPECT_FLOAT_EQ(w->startArea(), static_cast<float>(readNumber(m("txtBioArea").toStdString())));
}

TEST_F(PerfWindow, ExceedanceWindowCreatesItWithTheDesignOfThatMomentAndTheOptimiserStartsThere)
{
    Forms::reset();
    // The design is changed while no performance window exists. The odd values 600 and 12 then
    // tell a load at creation time from the default 453 and 10.
    main = Forms::get<frmBioreactor>();
    main->setText(QStringLiteral("txtBioArea"), QStringLiteral("600"));
    main->setText(QStringLiteral("txtPOE"), QStringLiteral("12"));
    QTemporaryDir dir;
    const QString path = writeTwoYearFile(dir);
    platform->files.push_back(path);
    click(Forms::get<frmExceedanceProbability>(), "picSF");
    ASSERT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();

    // Writing the first share created the window: its load copied the main window as it stood.
    w = Forms::existing<frmResidenceTime>();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->startArea(), 600);
    EXPECT_EQ(t("txtBioArea"), "600");
    EXPECT_EQ(t("txtPOE"), "12");
    EXPECT_EQ(m("txtPOE"), "10"); // the exceedance window's probability came after
    EXPECT_EQ(t("txtFileName"), path);
    EXPECT_EQ(t("txtMonthlyDesignFlow(0)"), " .252"); // already in cfs at the exceedance window's 10 %

    // Performance Analysis re-sizes the main window's area but does not load the window again.
    click(main, "cmdReTime");
    EXPECT_EQ(m("txtBioArea"), " 452.7");
    EXPECT_EQ(t("txtBioArea"), "600");
    EXPECT_FLOAT_EQ(w->startArea(), 600);

    click(w, "cmdCalculate");
    click(w, "cmdOptimize(0)");
    ASSERT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    const double area = readNumber(t("txtOptArea").toStdString());
    // The step count has no sign, so the direction is taken from the result: above 600 the search
    // went up, otherwise down. Either way the grid is anchored at the area of the load, not at the
    // main window's newer 452.7.
    EXPECT_DOUBLE_EQ(area, 600 + 10.0 * (area > 600 ? w->optimiserSteps() : -w->optimiserSteps()));
}

TEST_F(PerfWindow, ShowingAgainDoesNotLoadAgain)
{
    main->showResidenceTime();
    // A second load would copy this 14 into txtWidth2, which is checked below to still read 10.
    main->setText(QStringLiteral("txtWidth"), QStringLiteral("14"));
    click(w, "cmdExit");
    main->showResidenceTime();
    EXPECT_EQ(Forms::existing<frmResidenceTime>(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(t("txtWidth2"), "10");
}

TEST_F(PerfWindow, ExplanationLabelsShowTheirEntries)
{
    const char* titles[11] = {
        "Specification of Suitable Stop Log Levels in the Upstream and Downstream Bioreactor Structures for "
        "Different Periods of the Year",
        "Automated Optimization Procedure", "Manual Optimization Procedure", "Maximum Flow Percentage",
        "Maximum Hydraulic Retention Time Percentage", "Convergence (ft)", "Load Reduction",
        "Treatment Cost ($/lb of N Removed)", "Residence Time", "Flow Rate", "Percent Bypass Flow",
    };
    for (int i = 0; i < 11; ++i) click(w, indexed("lblExplain", i));
    // The request count is asserted before the loop indexes the list, since a label that opened
    // nothing would otherwise lead to a read past its end.
    ASSERT_EQ(platform->explanations.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        const auto& e = platform->explanations[static_cast<size_t>(i)];
        EXPECT_EQ(e.title, titles[i]) << i;
        EXPECT_EQ(e.buttons, 64);
        EXPECT_EQ(e.owner, nullptr);
        EXPECT_EQ(e.textAlignment, 0);
        EXPECT_EQ(e.x, -2);
        EXPECT_EQ(e.y, -2);
    }
    const QString& first = platform->explanations[0].prompt;
    EXPECT_TRUE(first.startsWith("Bioreactors can be operated so as to not restrict drainage"));
    EXPECT_TRUE(first.contains("(TAVR - 554).\r\n\nThe stop logs in the downstream"));
    EXPECT_TRUE(first.endsWith("corresponding to each setting. "));
    EXPECT_EQ(platform->explanations[5].prompt,
              "When successive estimates of width differs by less than this value, convergence is assumed.");
    EXPECT_TRUE(platform->explanations[3].prompt.contains("exceeeds this percentage of  the maximum monthly design flow"));
}

// ---- plots --------------------------------------------------------------------------------

class PerfPlots : public PerfWindow {
protected:
    // Monthly critical times 2.0 + m / 10, critical 1.0; monthly flows .05 + m / 100, design .04.
    void SetUp() override
    {
        PerfWindow::SetUp();
        // The constant has to be chosen before the loop, because choosing it fills the monthly
        // flow boxes set there. It leaves the design flow rate alone, so the 0.04 below survives
        // the Update.
        useConstant();
        for (int k = 0; k < 12; ++k) {
            setText(w, indexed("txtMonthlyTemp", k), QString::number(2.0 + k / 10.0));
            setText(w, indexed("txtMonthlyDesignFlow", k), QString::number(0.05 + k / 100.0));
        }
        // Both targets lie below the smallest monthly value, 1 against 2.0 h and .04 against .05
        // cfs, so the dotted lines do not run into the monthly steps.
        setText(w, "txtHRTCritical", "1");
        setText(w, "txtDesignFlowrate", "0.04");
        click(w, "cmdCalculate");
        // A fatal failure in SetUp keeps the test body from running, so no test examines the
        // pixels of an Update that stopped.
        ASSERT_TRUE(messages().isEmpty()) << messages().join("\n").toStdString();
    }
};

// Each scale ends at 1.05 times the largest value drawn: 4.83 for 4.6 h and .168 for .16 cfs. The
// expected products are narrowed to single precision because the scale is held to that rounding;
// the unrounded double would differ by more than the comparison allows.
TEST_F(PerfPlots, ScaleRunsFromZeroToAFifthMoreThanTheLargestValue)
{
    // Residence: the largest is 4.6 h (rows 0, 4, 5); flows: .16 cfs in December.
    EXPECT_DOUBLE_EQ(w->plot(0)->scaleTop(), static_cast<float>(1.05 * 4.6f));
    EXPECT_DOUBLE_EQ(w->plot(1)->scaleTop(), static_cast<float>(1.05 * 0.16f));
    EXPECT_DOUBLE_EQ(w->plot(1)->scaleWidth(), 365);
    for (int i = 0; i < 2; ++i) {
        const PictureBox* p = w->plot(i);
        // Pixel rows count downward from the top edge, so the largest scale value belongs to row
        // 0.
        EXPECT_DOUBLE_EQ(p->toPixel(0, p->scaleTop()).y(), 0) << i;
        // Zero lies two pixels above the bottom edge, a line's width.
        EXPECT_NEAR(p->toPixel(0, 0).y(), p->height() - 2, 1e-9) << i;
    }
}

TEST_F(PerfPlots, StepAtZeroIsDrawnInFullInsideThePlot)
{
    setText(w, "txtMonthlyDesignFlow(0)", "0");
    setText(w, "txtMonthlyTemp(0)", "0");
    click(w, "cmdCalculate");
    ASSERT_TRUE(messages().isEmpty());
    for (int i = 0; i < 2; ++i) {
        const PictureBox* p = w->plot(i);
        const QImage& img = p->image();
        // The January step, width 2, on the picture's rows; none of it lies beyond the bottom.
        const int x = static_cast<int>(p->toPixel(15, 0).x());
        // Counts red pixels in the bottom six rows of one column, in the middle of January. Each
        // comparison adds 0 or 1.
        int red = 0;
        for (int y = img.height() - 6; y < img.height(); ++y) red += img.pixelColor(x, y).rgb() == kRed.rgb();
        // Exactly two rows are the full line width. With zero placed on the bottom edge, part of
        // the line would fall outside the picture and the count would drop.
        EXPECT_EQ(red, 2) << i;
        EXPECT_NE(img.pixelColor(x, img.height() - 1).rgb(), kRed.rgb()) << i;
    }
}

TEST_F(PerfPlots, GridMonthlyStepsScheduleStepsAndTargetLine)
{
    const PictureBox* hours = w->plot(0);
    const PictureBox* flows = w->plot(1);
    // Grey month lines, on both plots, where nothing else is drawn.
    for (const PictureBox* p : {hours, flows}) {
        // The largest value reaches 1 / 1.05 = .952 of the height, so at .97 no schedule or
        // monthly step can cover the grid. Days 90 and 304 are the ends of March and October.
        EXPECT_TRUE(colourNear(p, 90, p->scaleTop() * 0.97, kGrey));
        EXPECT_TRUE(colourNear(p, 304, p->scaleTop() * 0.97, kGrey));
    }
    // Red monthly steps: January and July of the critical times and of the flows.
    EXPECT_TRUE(colourNear(hours, 15, 2.0, kRed));
    // July is index 6: 2.0 + 6 / 10 = 2.6 h, and below .05 + 6 / 100 = .11 cfs.
    EXPECT_TRUE(colourNear(hours, 196, 2.6, kRed));
    EXPECT_TRUE(colourNear(hours, 350, 3.1, kRed));
    EXPECT_TRUE(colourNear(flows, 15, 0.05, kRed));
    EXPECT_TRUE(colourNear(flows, 196, 0.11, kRed));
    // Schedule steps: blue residence times, black flow rates, between the points' days.
    struct Step {
        double day;
        float hours, flow;
    } steps[] = {{40, 4.6f, 0.067f}, {100, 1.9f, 0.061f}, {200, 2.7f, 0.083f}, {280, 2.7f, 0.05f}, {340, 4.6f, 0.067f}};
    // A row's value holds from its own day until the next point's: day 100 lies between 75 and 136
    // and so shows row 1, with 1.9 h and .061 cfs.
    for (const auto& s : steps) {
        EXPECT_TRUE(colourNear(hours, s.day, s.hours, kBlue)) << s.day;
        EXPECT_TRUE(colourNear(flows, s.day, s.flow, kBlack)) << s.day;
    }
    // The vertical step at day 75 runs from 4.6 down to 1.9.
    EXPECT_TRUE(colourNear(hours, 75, 3.2, kBlue));
    // Nothing where no line runs.
    EXPECT_TRUE(colourNear(hours, 100, 4.0, kWhite));
    // White within a pixel would also be found right beside a thin line, so the absence of blue is
    // checked separately.
    EXPECT_FALSE(colourNear(hours, 100, 4.0, kBlue));
}

TEST_F(PerfPlots, TargetLinesAreDottedRed)
{
    for (int i = 0; i < 2; ++i) {
        const PictureBox* p = w->plot(i);
        // The critical residence time and the design flow rate entered in SetUp.
        const double y = i == 0 ? 1.0 : 0.04;
        const QImage& img = p->image();
        // Between the month lines of September and October only the dotted line runs; take the
        // pixel row it was drawn on.
        const int x1 = static_cast<int>(p->toPixel(248, y).x()), x2 = static_cast<int>(p->toPixel(268, y).x());
        int red = 0, white = 0;
        const int near = static_cast<int>(p->toPixel(0, y).y());
        // The line may sit a pixel off the computed row. Of the three candidates the one with the
        // most red is kept, together with its white count.
        for (int row = near - 1; row <= near + 1; ++row) {
            int r = 0, wh = 0;
            for (int x = x1; x <= x2; ++x) {
                const QColor c = img.pixelColor(x, row);
                if (c.rgb() == kRed.rgb()) ++r;
                else if (c.rgb() == kWhite.rgb()) ++wh;
            }
            if (r > red) { red = r; white = wh; }
        }
        EXPECT_GT(red, 3) << i;
        EXPECT_GT(white, 3) << i;
        // Red and white together must fill the whole span, ends included. A blended pixel or
        // another line crossing it would leave a gap in the sum.
        EXPECT_EQ(red + white, x2 - x1 + 1) << i;
    }
}

TEST_F(PerfPlots, AllZeroPlotStopsUpdateWithAMessage)
{
    platform->messages.clear();
    // With these times and the critical time at 0 and no row in use, the largest residence time is
    // 0 and the scale would run from 0 to 1.05 x 0. The monthly flows stay as they are, so the
    // message concerns the residence-time plot.
    for (int k = 0; k < 12; ++k) setText(w, indexed("txtMonthlyTemp", k), "0");
    setText(w, "txtHRTCritical", "0");
    // No used row: only the monthly and critical times set the plot's height.
    for (int k = 0; k < 6; ++k) setRow("txtMonth", k, "");
    click(w, "cmdCalculate");
    EXPECT_EQ(messages(), QStringList{"Update stopped: every residence time is 0, so the residence-time plot has no height."});
}
