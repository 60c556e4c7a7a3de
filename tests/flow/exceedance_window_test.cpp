// The exceedance window driven as a user drives it: a daily flow file chosen in the dialog, the
// statistics, the design flow, the monthly boxes, what reaches the main and performance windows.
#include "FlowCharts.h"
#include "PictureBox.h"
#include "WindowTest.h"
#include "frmBioreactor.h"
#include "frmExceedanceProbability.h"
#include "frmResidenceTime.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineSeries>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace bio::test {
namespace {

// Builds one line of the eight-column daily file. The date is a decimal year in column one and the
// flow in cm stands in column five; the other columns are fixed fillers. The widths are only
// minimums, so a flow such as 3.4e38 simply makes its column longer. That line has 105 characters
// and still fits the buffer.
std::string record(double date, double flowCm)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%10.4f %7.3f %7.3f %7.3f %8.4f %7.3f %7.3f %7.3f\r\n", date, 0.5, 0.1,
                  -60.0, flowCm, 0.0, 0.0, 0.0);
    return buf;
}

// 21 lines: ten January days with 0.1 to 1.0 in/day, five dry February days, five March days
// (2, 0, 0, 0 and -1 in/day), and a last line in July with a flow that must take no part.
std::string smallRecord()
{
    std::string text;
    // Dates are the year plus day of year / 365, and 2.54 * d / 10 cm is d / 10 inches. Four
    // decimals of a year are about 0.04 day, so neighbouring days stay distinct after printing.
    for (int d = 1; d <= 10; ++d) text += record(1991 + d / 365.0, 2.54 * d / 10);
    // 31 and 59 are the days before February and March in a common year, so the first March line
    // is day 60 of the year.
    for (int d = 1; d <= 5; ++d) text += record(1991 + (31 + d) / 365.0, 0);
    const double march[] = {2, 0, 0, 0, -1};
    for (int d = 1; d <= 5; ++d) text += record(1991 + (59 + d) / 365.0, 2.54 * march[d - 1]);
    // Day 190 is 9 July. At 50 in/day this flow is far above the others, so any statistic that let
    // it in would be visibly wrong.
    text += record(1991 + 190 / 365.0, 2.54 * 50);
    return text;
}

// Fixture shared by the tests below: a temporary folder that is also the current folder, the main
// window and the exceedance window. The scripted platform supplies dialog answers and records
// messages, so a test queues an answer, clicks, then inspects the boxes and the recorded messages.
class ExceedanceWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Remembered before the switch, because the current folder belongs to the whole process
        // and would otherwise carry over into later tests.
        previousFolder = QDir::currentPath();
        QDir::setCurrent(dir.path()); // the chart bitmaps go into the current folder
        main = Forms::get<frmBioreactor>();
        w = Forms::get<frmExceedanceProbability>();
    }
    void TearDown() override
    {
        // Leaves the temporary folder before the member dir is destroyed and deletes it; some
        // systems refuse to remove a folder that is still current.
        QDir::setCurrent(previousFolder);
        WindowTest::TearDown();
    }

    QString write(const QString& name, const std::string& text)
    {
        QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. Without the Text flag the bytes go out unchanged, so the \r\n and \n
        // endings reach the reader as written.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        // The file is closed by the destructor of f on return, so its content is on disk before
        // the window opens it.
        return path;
    }
    // "Read Existing Daily Flow File" with the dialog answering path.
    void readFile(const QString& path)
    {
        // The answer must be queued before the click, because the dialog is asked for and answered
        // while the click is being handled.
        platform->files.push_back(path);
        click(w, QStringLiteral("picSF"));
    }
    QString monthly(int m) const { return text(w, indexed(QStringLiteral("txtMonthlyDesignFlow"), m)); }
    // Returns the result frame lying on top. Qt keeps sibling widgets in stacking order in the
    // parent's child list and moves a raised one to the end, so the last match in the loop is the
    // front frame. Stopping at the first match would give the rearmost one.
    QWidget* frontView() const
    {
        QWidget* front = nullptr;
        for (QObject* o : widget(w, indexed(QStringLiteral("fraDisplayResults"), 0))->parent()->children())
            if (o->objectName().startsWith(QStringLiteral("fraDisplayResults"))) front = qobject_cast<QWidget*>(o);
        return front;
    }
    QChart* chart(const QString& name) const { return qobject_cast<QChartView*>(widget(w, name))->chart(); }

    QTemporaryDir dir;
    QString previousFolder;
    frmBioreactor* main = nullptr;
    frmExceedanceProbability* w = nullptr;
};

// Follows one read through everything it fills: the window's own boxes, the copies in the main
// window, the converted values in the performance window and the EDF chart. The expected numbers
// can all be worked out by hand from smallRecord.
TEST_F(ExceedanceWindowTest, ReadingAFileFillsStatisticsDesignFlowAndMonthlyBoxes)
{
    const QString path = write(QStringLiteral("small.plt"), smallRecord());
    readFile(path);
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();

    // The dialog must have been asked exactly once, with the path it returned shown as the frame's
    // title.
    ASSERT_EQ(platform->fileDialogs.size(), 1u);
    EXPECT_EQ(platform->fileDialogs[0].request.filter, QStringLiteral("DRAINMOD Plot Files(*.plt) |*.plt"));
    EXPECT_EQ(qobject_cast<QGroupBox*>(widget(w, QStringLiteral("fraFile1")))->title(), path);

    // Numbers the window computes have a leading blank and no zero before the point, as in " .6".
    // "10" in txtPOE has no blank because it is the text already in the box, not a result. The
    // flow days are the ten of January and the 2 of March; zeros and the -1 do not count. In
    // descending order the list begins 2, 1, .9, so rank 3 (2.1 rounded up) gives .9.
    struct Box { const char* name; const char* text; } boxes[] = {
        {"txtNoOfPoints", " 21"},
        {"txtFlowDays", " 11"},  // the last line's flow takes no part
        {"txtMax", " 2"},
        {"txtAvg", " .6"},       // median of 11 flow days: rank 6
        {"txtStDev", " 130.45"}, // 7.5 in over 21 / 365.25 years
        {"txtProb", " .9"},      // 10 % of 21 lines: rank 3
        {"txtPOE", "10"},
    };
    for (const Box& b : boxes) EXPECT_EQ(text(w, QString::fromLatin1(b.name)), QString::fromLatin1(b.text)) << b.name;

    // The main window receives the same texts, blanks included, so they are compared as strings
    // and not as numbers.
    EXPECT_EQ(text(main, QStringLiteral("txtDC")), QStringLiteral(" .9"));
    EXPECT_EQ(text(main, QStringLiteral("txtPOE")), QStringLiteral("10"));
    EXPECT_EQ(text(main, QStringLiteral("txtAnnualTileFlow")), QStringLiteral(" 130.45"));

    // Each month is ranked on its own days at the same 10 %. January has ten, so rank 1 gives 1.0;
    // March has five, 0.5 is rounded up to rank 1 and gives 2; the dry February gives 0.
    EXPECT_EQ(monthly(0), QStringLiteral(" 1"));
    EXPECT_EQ(monthly(1), QStringLiteral(" 0"));
    EXPECT_EQ(monthly(2), QStringLiteral(" 2"));
    for (int m = 3; m < 12; ++m) EXPECT_EQ(monthly(m), QStringLiteral(" 0")) << m; // July's last line left out

    // existing() does not create the window, so a null here would mean that the read never wrote
    // to it.
    auto* perf = Forms::existing<frmResidenceTime>();
    ASSERT_NE(perf, nullptr);
    // 1 in/day over 20 acres is 20 x 43560 / 12 / 86400 = 0.840 cubic feet per second, and March's
    // 2 in/day is twice that, 1.681.
    EXPECT_EQ(text(perf, QStringLiteral("txtMonthlyDesignFlow(0)")), QStringLiteral(" .84"));  // cfs over 20 acres
    EXPECT_EQ(text(perf, QStringLiteral("txtMonthlyDesignFlow(2)")), QStringLiteral(" 1.681"));
    EXPECT_EQ(text(perf, QStringLiteral("txtFileName")), path);
    // The index is the day of the year: 10 is 10 January and 60 is 1 March, whose 2 in of the 7.5
    // in total give .2666667. Day 11 has no record and must read 0, not stay empty.
    EXPECT_EQ(text(perf, QStringLiteral("txtDayPer(10)")), QStringLiteral(" .1333333")); // 1.0 of 7.5 in
    EXPECT_EQ(text(perf, QStringLiteral("txtDayPer(60)")), QStringLiteral(" .2666667"));
    EXPECT_EQ(text(perf, QStringLiteral("txtDayPer(11)")), QStringLiteral(" 0"));

    EXPECT_FALSE(widget(w, QStringLiteral("cmdReCalc"))->isHidden());
    // The EDF plot: all 21 lines, rows over the larger half.
    auto series = chart(QStringLiteral("chtPOE"))->series();
    ASSERT_EQ(series.size(), 1);
    // Of 21 rows the larger half is 11. Unlike the statistics, the plot keeps the last line, so
    // its highest flow, 50, is the first point.
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[0])->count(), 11);
    EXPECT_DOUBLE_EQ(qobject_cast<QLineSeries*>(series[0])->at(0).x(), static_cast<float>(50.0)); // the last line's flow
}

// The opposite direction to the test above: the flow is given and its probability is looked up.
// The box starts empty, and the read itself has to supply a first flow to look up.
TEST_F(ExceedanceWindowTest, ProbabilityGivenValueStartsFromPointOneTwoFive)
{
    const QString path = write(QStringLiteral("small.plt"), smallRecord());
    click(w, QStringLiteral("optPOE"));
    ASSERT_TRUE(text(w, QStringLiteral("txtProb")).isEmpty());
    readFile(path);
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text(w, QStringLiteral("txtProb")), QStringLiteral(" .125"));
    // Ten flows (2 and 1.0 down to .2) lie above .125, so the search stops at position 11, and 11
    // / 21 is 52.38 %, shown with one decimal.
    EXPECT_EQ(text(w, QStringLiteral("txtPOE")), QStringLiteral(" 52.4")); // position 11 of 21
    EXPECT_EQ(text(main, QStringLiteral("txtDC")), QStringLiteral(" .125"));
    EXPECT_EQ(text(main, QStringLiteral("txtPOE")), QStringLiteral(" 52.4"));
    EXPECT_EQ(monthly(0), QStringLiteral(" .5")); // January at 52.4 %: rank 6 of 10

    // A flow above every stored flow: position 1.
    setText(w, QStringLiteral("txtProb"), QStringLiteral("3"));
    click(w, QStringLiteral("cmdReCalc"));
    EXPECT_EQ(text(w, QStringLiteral("txtPOE")), QStringLiteral(" 4.8")); // Int(1 / 21 x 1000 + 0.5) / 10
    // A negative flow below every stored flow runs past the list: a message, no crash.
    setText(w, QStringLiteral("txtProb"), QStringLiteral("-5"));
    click(w, QStringLiteral("cmdReCalc"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.startsWith(QStringLiteral("Recalculation stopped: ")));
}

// Covers the two buttons before and after a read. Update opens the dialog only while no file has
// been read; after that both buttons work from the sorted list in memory, which is why the count
// of dialogs stays at one to the end.
TEST_F(ExceedanceWindowTest, RecalculationAndUpdateUseTheKeptList)
{
    const QString path = write(QStringLiteral("small.plt"), smallRecord());
    // Before a file is read, Update opens the dialog and the recalculation does nothing.
    click(w, QStringLiteral("cmdReCalc"));
    EXPECT_TRUE(platform->fileDialogs.empty());
    platform->files.push_back(path);
    click(w, QStringLiteral("cmdCalculate"));
    ASSERT_EQ(platform->fileDialogs.size(), 1u);
    EXPECT_EQ(text(w, QStringLiteral("txtProb")), QStringLiteral(" .9"));

    // The probabilities cover the middle and both ends of the list. 50 % of 21 is 10.5, rounded up
    // to rank 11, the smallest positive flow .1. 0 % gives rank 0, which has no entry and yields
    // 0. At 100 % January's rank 10 of 10 is its smallest flow, .1.
    struct Case { const char* poe; const char* prob; const char* january; } cases[] = {
        {"50", " .1", " .6"}, // rank 11 of 21; January rank 5 of 10
        {"0", " 0", " 0"},
        {"100", " 0", " .1"}, // position n holds 0 (the -1 of March lies before it)
    };
    for (const Case& c : cases) {
        setText(w, QStringLiteral("txtPOE"), QString::fromLatin1(c.poe));
        click(w, QStringLiteral("cmdCalculate")); // Update recalculates once a file is read
        EXPECT_EQ(text(w, QStringLiteral("txtProb")), QString::fromLatin1(c.prob)) << c.poe;
        EXPECT_EQ(monthly(0), QString::fromLatin1(c.january)) << c.poe;
        EXPECT_EQ(text(main, QStringLiteral("txtDC")), QString::fromLatin1(c.prob)) << c.poe;
        EXPECT_EQ(text(main, QStringLiteral("txtPOE")), QString::fromLatin1(c.poe)) << c.poe;
    }
    EXPECT_EQ(platform->fileDialogs.size(), 1u);
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();

    // A probability beyond the list stops with a message and keeps the boxes.
    setText(w, QStringLiteral("txtPOE"), QStringLiteral("120"));
    click(w, QStringLiteral("cmdReCalc"));
    // 120 % of 21 is 25.2, so the rank would lie past the 21 entries. The " 0" below is what the
    // 100 % case left in the box.
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(text(w, QStringLiteral("txtProb")), QStringLiteral(" 0"));
}

// In a group box title a single & marks a shortcut letter and is not drawn, so the caption must
// double it. The path used for reading and for the performance window must keep the single one,
// which the recalculation and the last check show.
TEST_F(ExceedanceWindowTest, PathWithAnAmpersandIsShownAndReadAgain)
{
    const QString path = write(QStringLiteral("wet & dry.plt"), smallRecord());
    readFile(path);
    EXPECT_EQ(qobject_cast<QGroupBox*>(widget(w, QStringLiteral("fraFile1")))->title(),
              QString(path).replace(QStringLiteral("&"), QStringLiteral("&&")));
    setText(w, QStringLiteral("txtPOE"), QStringLiteral("50"));
    click(w, QStringLiteral("cmdReCalc"));
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(monthly(0), QStringLiteral(" .6"));
    EXPECT_EQ(text(Forms::get<frmResidenceTime>(), QStringLiteral("txtFileName")), path);
}

// A path too wide for the frame is shortened for display, but must still end in the file name. The
// full path stays available as the tool tip and for the later steps.
TEST_F(ExceedanceWindowTest, LongPathKeepsItsFileNameInSight)
{
    const QString folder = QStringLiteral("drainage records of the north field, tile outlet two/years one to three");
    // Opening a file for writing does not create missing folders, so both levels have to exist
    // before write() is called.
    ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
    const QString path = write(folder + QStringLiteral("/small & long.plt"), smallRecord());
    readFile(path);
    auto* frame = qobject_cast<QGroupBox*>(widget(w, QStringLiteral("fraFile1")));
    const QString title = frame->title();
    EXPECT_TRUE(title.endsWith(QStringLiteral("small && long.plt"))) << title.toStdString();
    // Measured as it is drawn, with each doubled && counted as one character, and kept at least 16
    // pixels narrower than the frame.
    EXPECT_LE(frame->fontMetrics().horizontalAdvance(QString(title).replace(QStringLiteral("&&"), QStringLiteral("&"))),
              frame->width() - 16);
    EXPECT_EQ(frame->toolTip(), path);
    // The shortened caption is only shown: the recalculation reads the whole path.
    setText(w, QStringLiteral("txtPOE"), QStringLiteral("50"));
    click(w, QStringLiteral("cmdReCalc"));
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(monthly(0), QStringLiteral(" .6"));
    EXPECT_EQ(text(Forms::get<frmResidenceTime>(), QStringLiteral("txtFileName")), path);
}

TEST_F(ExceedanceWindowTest, SampleFileOpensWithoutAMessage)
{
    readFile(QStringLiteral(SAMPLES_DIR "/synthetic_30_years.plt"));
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();
    // Thirty years of daily lines: 30 x 365 = 10950, plus 8 leap days.
    EXPECT_EQ(text(w, QStringLiteral("txtNoOfPoints")), QStringLiteral(" 10958"));
    EXPECT_EQ(text(main, QStringLiteral("txtDC")), text(w, QStringLiteral("txtProb")));
    EXPECT_GT(main->number(QStringLiteral("txtAnnualTileFlow")), 5);
    EXPECT_GT(w->number(QStringLiteral("txtProb")), 0);
    for (int m = 0; m < 12; ++m) EXPECT_FALSE(monthly(m).isEmpty());
    // 1992 and 1996 are leap years, so each month's design flow is over its own days.
    EXPECT_GT(w->number(QStringLiteral("txtMonthlyDesignFlow(3)")), w->number(QStringLiteral("txtMonthlyDesignFlow(9)")));
}

// Each case stops the read at a different step but must end in exactly one message that names the
// cause. The number of days is expected in each case, even for the malformed and the empty file,
// because the line count is shown before the step that fails.
TEST_F(ExceedanceWindowTest, BadFilesEndWithAClearMessage)
{
    std::string wet;
    // The last line takes no part, so 32770 lines leave 32769 flow days, just over the limit of
    // 32767 named in the message.
    for (int i = 0; i < 32770; ++i) wet += "1991.5 0 0 0 1 0 0 0\n";
    struct Case { const char* name; std::string text; const char* reason; const char* days; } cases[] = {
        {"malformed.plt", record(1991.01, 1) + "1991.02 0 0 zero 1 0 0 0\r\n" + record(1991.03, 1),
         "line 2 holds \"zero\" where a number is expected", " 3"},
        {"empty.plt", "", "holds no record", " 0"},
        {"one_line.plt", record(1991.01, 1), "only one line and the last line takes no part", " 1"},
        {"dry.plt", record(1991.01, 0) + record(1991.02, 0) + record(1991.03, 0), "no day with flow", " 3"},
        {"wet.plt", wet, "more than 32767 flow days", " 32770"},
        {"short.plt", record(1991.01, 1) + record(1991.02, 1) + "1991.03 0 0 0 1\r\n", "only 5 of its eight", " 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New windows for each case, so that a box filled by the previous file cannot pass for a
        // result of this one. The pointers w and main belong to the old windows and have to be
        // fetched again before use.
        Forms::reset();
        platform->messages.clear();
        w = Forms::get<frmExceedanceProbability>();
        main = Forms::get<frmBioreactor>();
        readFile(write(QString::fromLatin1(c.name), c.text));
        ASSERT_EQ(platform->messages.size(), 1u);
        const QString message = platform->messages[0].text;
        EXPECT_TRUE(message.startsWith(QStringLiteral("Read Existing Daily Flow File stopped: "))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.reason))) << message.toStdString();
        EXPECT_EQ(text(w, QStringLiteral("txtNoOfPoints")), QString::fromLatin1(c.days));
    }
    // The short last line fails only at the EDF plot: the statistics were written by then.
    EXPECT_EQ(text(w, QStringLiteral("txtFlowDays")), QStringLiteral(" 2"));
    // Here w is still the window of the final case, short.plt. Its first two lines hold 1 cm each,
    // and 1 / 2.54 is .394 in/day; rank 1 of the two January days picks it.
    EXPECT_EQ(monthly(0), QStringLiteral(" .394"));
}

// A failed read must also invalidate the list of the file before it. Otherwise the buttons would
// mix the new file's 40 lines with the flows of the earlier 21-line file and show a plausible but
// wrong design flow.
TEST_F(ExceedanceWindowTest, AfterAFailedReadNothingIsComputedFromTheEarlierFile)
{
    const QString good = write(QStringLiteral("small.plt"), smallRecord());
    readFile(good);
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();
    // Values from the good file, kept to show that the refused recalculations below leave the
    // boxes untouched instead of clearing them.
    const QString designFlow = text(main, QStringLiteral("txtDC"));
    const QString january = monthly(0);

    // A longer file that fails in its statistics pass, after its line count was taken.
    std::string dry;
    for (int d = 1; d <= 40; ++d) dry += record(1992 + d / 366.0, 0);
    readFile(write(QStringLiteral("dry.plt"), dry));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(text(w, QStringLiteral("txtNoOfPoints")), QStringLiteral(" 40"));

    for (const char* button : {"cmdCalculate", "cmdReCalc"}) {
        SCOPED_TRACE(button);
        // Cleared for each button, so the count of one below belongs to this click and not to the
        // failed read or the other button.
        platform->messages.clear();
        click(w, QString::fromLatin1(button));
        ASSERT_EQ(platform->messages.size(), 1u);
        EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("no daily flow file is read")))
            << platform->messages[0].text.toStdString();
        EXPECT_EQ(text(main, QStringLiteral("txtDC")), designFlow);
        EXPECT_EQ(monthly(0), january);
    }
    // The two dialogs are those of the two reads. After a failed read Update reports the missing
    // data, whereas in a window where nothing was ever read it opens the dialog.
    EXPECT_EQ(platform->fileDialogs.size(), 2u) << "Update opens no dialog";
    platform->messages.clear();
    click(w, QStringLiteral("optGraph")); // nothing to draw, nothing to fail
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();

    // Reading a good file again makes Update recalculate.
    readFile(good);
    setText(w, QStringLiteral("txtPOE"), QStringLiteral("50"));
    click(w, QStringLiteral("cmdCalculate"));
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();
    // 50 % of the reread 21 lines is rank 11 again, .1, so the state left by the failure is gone.
    EXPECT_EQ(text(main, QStringLiteral("txtDC")), QStringLiteral(" .1"));
}

TEST_F(ExceedanceWindowTest, AFileWithAByteOrderMarkReadsAsWithout)
{
    readFile(write(QStringLiteral("marked.plt"), "\xEF\xBB\xBF" + smallRecord()));
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(text(w, QStringLiteral("txtNoOfPoints")), QStringLiteral(" 21"));
    EXPECT_EQ(text(w, QStringLiteral("txtProb")), QStringLiteral(" .9"));
}

TEST_F(ExceedanceWindowTest, AnOverlongFieldTextIsQuotedShortInOneMessage)
{
    readFile(write(QStringLiteral("small.plt"), smallRecord()));
    // A 1 and 9999 nines, 10000 digits in all: valid as a number but far beyond any floating-point
    // range. Repeated in full, it would make a message box nobody could read.
    const QString digits = QStringLiteral("1") + QString(9999, QLatin1Char('9'));
    for (const char* box : {"txtPOE", "txtProb"}) {
        SCOPED_TRACE(box);
        // The mode decides which box is the input: true makes the window read txtPOE, false
        // txtProb. The string_view compares the characters; comparing the two char pointers would
        // not.
        w->selectValueGivenProbability(std::string_view(box) == "txtPOE");
        setText(w, QString::fromLatin1(box), digits);
        platform->messages.clear();
        click(w, QStringLiteral("cmdCalculate"));
        ASSERT_EQ(platform->messages.size(), 1u);
        const QString m = platform->messages[0].text;
        // Only the first 40 digits are quoted, followed by dots, and the whole message stays under
        // 200 characters.
        EXPECT_TRUE(m.contains(QStringLiteral("\"") + digits.left(40) + QStringLiteral("...\" is too large")))
            << m.left(300).toStdString();
        EXPECT_LT(m.size(), 200);
        // A usable value goes back into the box, so the next round can fail only because of its
        // own box.
        setText(w, QString::fromLatin1(box), QStringLiteral("10"));
    }
}

// Two cases in which sums kept as floats go wrong: one by overflow, one by rounding. Both end in a
// line without flow, because the last line takes no part and would otherwise cost a real flow day.
TEST_F(ExceedanceWindowTest, SharesAndAnnualFlowAddUpInDoublePrecision)
{
    // Three flows near the float range: the total goes beyond it, the shares do not, and the
    // annual flow stored as a float overflows after the shares are written.
    readFile(write(QStringLiteral("large.plt"), record(1991 + 10 / 365.0, 3.4e38) + record(1991 + 11 / 365.0, 3.4e38) +
                                                  record(1991 + 12 / 365.0, 3.4e38) + record(1991 + 13 / 365.0, 0)));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("the average annual drain flow is too large")))
        << platform->messages[0].text.toStdString();
    auto* perf = Forms::existing<frmResidenceTime>();
    ASSERT_NE(perf, nullptr);
    // Each flow is 3.4e38 / 2.54 = 1.34e38 in, within the float range. The total is 4.02e38, above
    // the float maximum of about 3.40e38, yet in double precision the share is still 1 / 3.
    EXPECT_EQ(text(perf, QStringLiteral("txtDayPer(10)")), QStringLiteral(" .3333333"));
    // The annual flow would be 4.02e38 x 365.25 / 4, about 3.7e40, and does not fit a float. Its
    // box stays empty and the main window keeps the 20 it had.
    EXPECT_TRUE(text(w, QStringLiteral("txtStDev")).isEmpty());
    EXPECT_EQ(text(main, QStringLiteral("txtAnnualTileFlow")), QStringLiteral("20"));

    // 2^24 in/day, then 1 and 1 in/day: a float total would stay at 2^24 and show a share of 1.
    platform->messages.clear();
    readFile(write(QStringLiteral("rounding.plt"), record(1991 + 10 / 365.0, 2.54 * 16777216) +
                                                     record(1991 + 11 / 365.0, 2.54) + record(1991 + 12 / 365.0, 2.54) +
                                                     record(1991 + 13 / 365.0, 0)));
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();
    // 16777216 / 16777218 is 0.99999988, shown with seven digits. A float cannot hold 2^24 + 1 and
    // rounds it back to 2^24, so both single inches would be lost one after the other.
    EXPECT_EQ(text(perf, QStringLiteral("txtDayPer(10)")), QStringLiteral(" .9999999"));
}

// The line count is written first, then the read stops for want of a flow day. So nothing further
// may change: no statistics, no performance window, no new annual flow, and the recalculation
// button stays hidden.
TEST_F(ExceedanceWindowTest, FileWithoutFlowDaysWritesOnlyTheNumberOfDays)
{
    readFile(QStringLiteral(SAMPLES_DIR "/no_flow_days.plt"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(text(w, QStringLiteral("txtNoOfPoints")), QStringLiteral(" 366"));
    EXPECT_TRUE(text(w, QStringLiteral("txtFlowDays")).isEmpty());
    EXPECT_EQ(Forms::existing<frmResidenceTime>(), nullptr); // no share was written
    EXPECT_EQ(text(main, QStringLiteral("txtAnnualTileFlow")), QStringLiteral("20"));
    EXPECT_TRUE(widget(w, QStringLiteral("cmdReCalc"))->isHidden());
}

// Two ways to end up without data. A path that cannot be opened gives a message and still appears
// as the frame's title, while a cancelled dialog, queued as nullopt, is no error and stays silent.
TEST_F(ExceedanceWindowTest, MissingFileAndCancelledDialog)
{
    readFile(dir.filePath(QStringLiteral("gone.plt")));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("cannot be opened")));
    EXPECT_EQ(qobject_cast<QGroupBox*>(widget(w, QStringLiteral("fraFile1")))->title(),
              dir.filePath(QStringLiteral("gone.plt")));

    platform->messages.clear();
    platform->files.push_back(std::nullopt);
    click(w, QStringLiteral("picSF"));
    EXPECT_TRUE(platform->messages.empty());
}

// Closing does three things: it writes the design flow to the main window, saves both plots as
// bitmaps and copies the probability to the performance window. The picture boxes must hold drawn
// plots even though neither plot view was opened here.
TEST_F(ExceedanceWindowTest, CloseWindowWritesDesignFlowSnapshotsAndProbability)
{
    readFile(write(QStringLiteral("small.plt"), smallRecord()));
    setText(w, QStringLiteral("txtPOE"), QStringLiteral("12.5"));
    main->setText(QStringLiteral("txtConArea"), QStringLiteral("20"));
    // Replaces the .9 that the read put there, so the design flow must come from the main window's
    // current text: 0.075 in/day x 20 acres x 0.04201 = .063 cfs.
    main->setText(QStringLiteral("txtDC"), QStringLiteral("0.075"));
    w->show();
    click(w, QStringLiteral("cmdExit"));
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(w->isHidden());
    EXPECT_EQ(text(main, QStringLiteral("txtDesignFlow")), QStringLiteral(" .063"));
    // 12.5 was typed without recalculating, so closing passes on the text of the box as it stands.
    EXPECT_EQ(text(Forms::get<frmResidenceTime>(), QStringLiteral("txtPOE")), QStringLiteral("12.5"));

    for (const char* name : {"zzz.bmp", "yyy.bmp"}) {
        QImage saved(QDir::current().filePath(QString::fromLatin1(name)));
        ASSERT_FALSE(saved.isNull()) << name;
        // zzz.bmp holds picPlot, the monthly plot, and yyy.bmp holds picPlot1, the EDF plot. Each
        // bitmap must have the exact size of its box.
        EXPECT_EQ(saved.size(), widget(w, QString::fromLatin1(name[0] == 'z' ? "picPlot" : "picPlot1"))->size());
    }
    const QImage edf = qobject_cast<PictureBox*>(widget(w, QStringLiteral("picPlot1")))->image();
    EXPECT_NE(edf.pixel(edf.width() / 2, edf.height() / 2), 0u); // a picture, not an empty box
    // Closing again replaces both files.
    QFile::remove(QDir::current().filePath(QStringLiteral("yyy.bmp")));
    click(w, QStringLiteral("cmdExit"));
    EXPECT_TRUE(QFile::exists(QDir::current().filePath(QStringLiteral("yyy.bmp"))));
}

// Shows the order of the closing steps. A folder named zzz.bmp makes saving the bitmap fail: the
// design flow has already been written (0.1 in/day over 20 acres is .084 cfs), but the copy of the
// probability comes later and is never reached.
TEST_F(ExceedanceWindowTest, CloseWindowBeforeAnyFileAndWithAnUnwritableBitmap)
{
    main->setText(QStringLiteral("txtConArea"), QStringLiteral("20"));
    main->setText(QStringLiteral("txtDC"), QStringLiteral("0.1"));
    ASSERT_TRUE(QDir::current().mkdir(QStringLiteral("zzz.bmp"))); // a folder where the file goes
    click(w, QStringLiteral("cmdExit"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.startsWith(QStringLiteral("Close Window stopped: ")));
    EXPECT_EQ(text(main, QStringLiteral("txtDesignFlow")), QStringLiteral(" .084"));
    EXPECT_EQ(Forms::existing<frmResidenceTime>(), nullptr); // the probability step was not reached
}

// Each option must raise its own frame, set the title and leave the other two view options
// unchecked. The input mode is a separate choice, so OptValue has to stay checked throughout.
TEST_F(ExceedanceWindowTest, ViewsBringTheirFrameToTheFront)
{
    EXPECT_EQ(frontView()->objectName(), QStringLiteral("fraDisplayResults(1)")); // the load step's view
    // The frame number does not follow the order of the options. Frame 1, in front at the start,
    // comes last, so each click has to change the view in order to pass.
    struct Case { const char* option; int frame; const char* title; } cases[] = {
        {"optGraph", 0, "Empirical Distribution Function"},
        {"optMonthlyPlot", 2, "Monthly Design Flow Plot (in/day)"},
        {"optMonthly", 1, "Monthly Design Flows (in/day)"},
    };
    for (const Case& c : cases) {
        click(w, QString::fromLatin1(c.option));
        for (const char* o : {"optGraph", "optMonthly", "optMonthlyPlot"})
            EXPECT_EQ(qobject_cast<QRadioButton*>(widget(w, QString::fromLatin1(o)))->isChecked(),
                      std::string(o) == c.option) << o;
        EXPECT_TRUE(qobject_cast<QRadioButton*>(widget(w, QStringLiteral("OptValue")))->isChecked());
        EXPECT_EQ(frontView()->objectName(), indexed(QStringLiteral("fraDisplayResults"), c.frame));
        EXPECT_EQ(text(w, QStringLiteral("lblEDFTitle")), QString::fromLatin1(c.title));
    }
    // Before any file: no EDF plot, and the monthly plot drawn from the empty boxes.
    EXPECT_TRUE(chart(QStringLiteral("chtPOE"))->series().isEmpty());
    auto series = chart(QStringLiteral("chtMonthlyFlow"))->series();
    // The monthly plot is a bar series and a line over the same twelve months. Empty boxes count
    // as 0, so it still has all its points and raises no message.
    ASSERT_EQ(series.size(), 2);
    auto* bars = qobject_cast<QAbstractBarSeries*>(series[0]);
    auto* line = qobject_cast<QLineSeries*>(series[1]);
    ASSERT_TRUE(bars && line);
    EXPECT_EQ(bars->barSets()[0]->count(), 12);
    EXPECT_EQ(line->count(), 12);
    for (const QPointF& p : line->points()) EXPECT_EQ(p.y(), 0.0);
    EXPECT_TRUE(platform->messages.empty());
}

// An EDF chart without data must still look like a chart, with one titled axis each way. Counting
// the axes again after a read catches old ones left behind when the curve is drawn on new ones.
TEST_F(ExceedanceWindowTest, EmptyEdfChartShowsItsAxesAndTitlesBeforeAnyFile)
{
    click(w, QStringLiteral("optGraph"));
    QChart* edf = chart(QStringLiteral("chtPOE"));
    EXPECT_TRUE(edf->series().isEmpty());
    const auto x = edf->axes(Qt::Horizontal), y = edf->axes(Qt::Vertical);
    ASSERT_EQ(x.size(), 1);
    ASSERT_EQ(y.size(), 1);
    EXPECT_EQ(x[0]->titleText(), QStringLiteral("Drain Flow (in/day)"));
    EXPECT_EQ(y[0]->titleText(), QStringLiteral("P.O.E. (%)"));
    EXPECT_TRUE(x[0]->isVisible() && y[0]->isVisible());
    // Reading a file puts the curve on fresh axes: still one of each.
    readFile(write(QStringLiteral("small.plt"), smallRecord()));
    EXPECT_EQ(edf->series().size(), 1);
    EXPECT_EQ(edf->axes(Qt::Horizontal).size(), 1);
    EXPECT_EQ(edf->axes(Qt::Vertical).size(), 1);
}

TEST_F(ExceedanceWindowTest, ChartsFillTheirFrames)
{
    // The picture boxes keep the sizes the report takes; the frames wrap the larger one and the
    // chart's own background covers its whole view, with no grey border inside.
    struct Case {
        const char *box, *chart;
        QSize size;
    } cases[] = {
        {"picPlot1", "chtPOE", {473, 273}},
        {"picPlot", "chtMonthlyFlow", {465, 257}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        QWidget* box = widget(w, QString::fromLatin1(c.box));
        auto* frame = qobject_cast<QFrame*>(box->parentWidget());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(box->size(), c.size);
        const QRect inside = frame->contentsRect();
        EXPECT_TRUE(inside.contains(box->geometry()));
        // The boxes differ by 473 - 465 = 8 in width and 273 - 257 = 16 in height. A frame made
        // for the larger one therefore leaves that much around the smaller, and the limits of 10
        // and 18 allow two pixels more.
        EXPECT_LE(inside.width() - box->width(), 10);
        EXPECT_LE(inside.height() - box->height(), 18);
        auto* view = qobject_cast<QChartView*>(widget(w, QString::fromLatin1(c.chart)));
        // The chart view is placed inside the picture box, so its geometry in the box's
        // coordinates must equal the box's own rectangle, starting at 0, 0.
        EXPECT_EQ(view->geometry(), box->rect());
        const QImage img = view->grab().toImage();
        const QColor back(Qt::white); // the chart theme's background
        // Two opposite corners of the rendered view are enough to reveal a margin on any of its
        // four sides.
        for (QPoint corner : {QPoint(0, 0), QPoint(img.width() - 1, img.height() - 1)})
            EXPECT_EQ(img.pixelColor(corner).rgb(), back.rgb()) << corner.x() << "," << corner.y();
        // What the frame shows around a smaller box is the chart's colour too.
        EXPECT_EQ(frame->palette().color(QPalette::Window).rgb(), back.rgb());
    }
    EXPECT_EQ(widget(w, QStringLiteral("picPlot1"))->parentWidget()->size(),
              widget(w, QStringLiteral("fraDisplayResults(1)"))->size());
}

// The two labels open the same window in opposite modes, and both refresh the design flow from the
// current txtDC. Only the exceedance label also copies that text into txtProb, unchanged, hence
// "0.1" without the leading blank of a computed value.
TEST_F(ExceedanceWindowTest, MainWindowLabelsOpenTheWindowInTheirModes)
{
    main->setText(QStringLiteral("txtDC"), QStringLiteral("0.1"));
    click(main, QStringLiteral("lblExceedanceProbability"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(qobject_cast<QRadioButton*>(widget(w, QStringLiteral("optPOE")))->isChecked());
    EXPECT_EQ(text(w, QStringLiteral("txtProb")), QStringLiteral("0.1"));
    EXPECT_EQ(text(main, QStringLiteral("txtDesignFlow")), QStringLiteral(" .084"));

    main->setText(QStringLiteral("txtDC"), QStringLiteral("0.075"));
    click(main, QStringLiteral("lblDrainageCoefficient"));
    EXPECT_TRUE(qobject_cast<QRadioButton*>(widget(w, QStringLiteral("OptValue")))->isChecked());
    // txtDC is 0.075 by now, so the old "0.1" shows that this label leaves the box alone.
    EXPECT_EQ(text(w, QStringLiteral("txtProb")), QStringLiteral("0.1")); // not copied in this mode
    EXPECT_EQ(text(main, QStringLiteral("txtDesignFlow")), QStringLiteral(" .063"));
    EXPECT_EQ(Forms::existing<frmExceedanceProbability>(), w); // shown again, not created anew
    EXPECT_TRUE(platform->messages.empty());
}

// The labels are clicked in index order and the platform records each explanation, so entry i
// belongs to label i.
TEST_F(ExceedanceWindowTest, ExplanationLabels)
{
    for (int i = 0; i < 4; ++i) click(w, indexed(QStringLiteral("lblExplain"), i));
    ASSERT_EQ(platform->explanations.size(), 4u);
    const char* titles[] = {"Creating New Simulated Daily Flow Files", "Using Existing Daily Flow Data",
                            "Summary Daily Flow Statistics", "Probability of Exceedance"};
    for (int i = 0; i < 4; ++i) {
        const auto& e = platform->explanations[static_cast<size_t>(i)];
        EXPECT_EQ(e.title, QString::fromLatin1(titles[i]));
        EXPECT_EQ(e.buttons, 64);
        EXPECT_EQ(e.x, -2);
        EXPECT_EQ(e.y, -2);
    }
    const QString first = platform->explanations[0].prompt;
    const QString second = platform->explanations[1].prompt;
    EXPECT_TRUE(first.contains(QStringLiteral("a limited number of soil data,  and a subroutine")));
    EXPECT_TRUE(first.endsWith(QStringLiteral("create simulated daily flow files.")));
    // The first two explanations open with the same paragraph and differ from " This routine" on.
    // Cutting the first text there gives the shared part, from which the second is checked in
    // full.
    const QString shared = first.left(first.indexOf(QStringLiteral(" This routine")));
    EXPECT_TRUE(shared.endsWith(QStringLiteral("historic weather data.")));
    EXPECT_EQ(second, shared + QStringLiteral(" Existing DRAINMOD Daily plot (.plt) files, or historic data in the "
                                              "same format, can be imported directly into the program."));
    EXPECT_EQ(platform->explanations[2].prompt, QStringLiteral("These statistics are derived from the daily flow data"));
    EXPECT_TRUE(platform->explanations[3].prompt.contains(QStringLiteral("a POE can be specified")));
}

// Pictures of the three views for a look by eye: run with --gtest_also_run_disabled_tests;
// EXCEEDANCE_SHOTS names the folder.
TEST_F(ExceedanceWindowTest, DISABLED_Screenshots)
{
    // The names passed to save start with a slash because they are appended directly to this
    // folder.
    const QString shots = qEnvironmentVariable("EXCEEDANCE_SHOTS", QDir::tempPath());
    // As the event loop would between two clicks: a redrawn chart lays itself out and drops the
    // pieces of its old axes.
    auto save = [&](const QString& name) {
        // Deferred deletions have to be sent explicitly, since processEvents alone does not
        // reliably carry them out outside a running event loop. Without this, parts of the old
        // axes could still appear in the picture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        w->grab().save(shots + name);
    };
    click(w, QStringLiteral("optGraph"));
    save(QStringLiteral("/exceedance_empty_edf.png"));
    readFile(QStringLiteral(SAMPLES_DIR "/synthetic_30_years.plt"));
    const char* options[] = {"optGraph", "optMonthly", "optMonthlyPlot"};
    for (int i = 0; i < 3; ++i) {
        click(w, QString::fromLatin1(options[i]));
        save(QStringLiteral("/exceedance_view_%1.png").arg(i));
    }
    main->grab().save(shots + QStringLiteral("/exceedance_main.png"));
    click(w, QStringLiteral("cmdExit"));
    // Both bitmaps were written by the click on cmdExit just above and are found by bare name
    // because the fixture made the temporary folder current. They are copied out because that
    // folder is deleted with the fixture.
    QImage(QStringLiteral("zzz.bmp")).save(shots + QStringLiteral("/exceedance_zzz.png"));
    QImage(QStringLiteral("yyy.bmp")).save(shots + QStringLiteral("/exceedance_yyy.png"));
}

} // namespace
} // namespace bio::test
