// Generate Daily Flows through a scripted engine: the drain checks at their bounds, the input
// files and the engine call, the monthly design flows and both charts; a failed engine; the
// recalculation and saving the daily file.
#include "dmodrun_fixture.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QComboBox>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QXYSeries>

#include <algorithm>

namespace bio::test {
namespace {

using DMODRunGenerate = DMODRunTest;

// The points of a chart's line series and the values of its bar sets.
int seriesPoints(QChartView* view)
{
    // qobject_cast gives null for a series of another kind, so such series add nothing and zero
    // means that no data was drawn. The view is dereferenced at once and must not be null; callers
    // pass the result of their own cast straight in.
    int n = 0;
    for (QAbstractSeries* s : view->chart()->series()) {
        if (auto* xy = qobject_cast<QXYSeries*>(s)) n += static_cast<int>(xy->count());
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
            for (QBarSet* set : bars->barSets()) n += static_cast<int>(set->count());
    }
    return n;
}

// Walks the spacing and depth through their limits. 10 ft and 1000 ft, 1 ft and 8 ft still run,
// while a hundredth beyond either end stops the run. Each case starts from a new window, so an
// ErrorFlag left by one case cannot colour the next.
TEST_F(DMODRunGenerate, DrainChecksAtTheirBounds)
{
    // A null title marks a pair of values that must run; otherwise it is the title of the one
    // message expected.
    struct Case { const char* spacing; const char* depth; const char* title; };
    const Case cases[] = {
        {"10", "1", nullptr},     {"1000", "8", nullptr},          {"9.99", "4", "Drain Spacing"},
        {"1000.01", "4", "Drain Spacing"}, {"100", "0.99", "Drain Depth"}, {"100", "8.01", "Drain Depth"},
        {"5", "9", "Drain Spacing"}, // only the spacing's message
        {"abc", "4", "Drain Spacing"}, // no number reads 0
    };
    // An impermeable layer at 400 cm: an 8 ft drain lies above it.
    std::string deep = kDrummerLayers;
    // The first three characters of the layer text are the layer depth. 8 ft is about 244 cm, so
    // with the usual 150 cm layer the upper depth bound would be stopped by the layer check
    // instead of being accepted.
    deep.replace(0, 3, "400");
    write("Brevalon/soils/Drummer.dsi", deep);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spacing) + " ft, " + c.depth + " ft");
        // An accepted case leaves its input files behind. Without this removal the later checks
        // that a refused case wrote no project file would find the old one.
        QFile::remove(path(QStringLiteral("inputs/Run1.prj")));
        QFile::remove(path(QStringLiteral("inputs/Run1.gen")));
        freshWindows();
        platform->messages.clear();
        platform->started.clear();
        // The scripted output lets an accepted case go through to its charts; without an output
        // file it would end in a message, and the check for no messages would fail.
        engineWrites(dailyOutput());
        auto* w = handOver();
        w->setText(QStringLiteral("txtSpacing1"), QString::fromLatin1(c.spacing));
        w->setText(QStringLiteral("txtDepth1"), QString::fromLatin1(c.depth));
        click(w, QStringLiteral("cmdContinue1"));
        if (c.title) {
            // Exactly one message is expected even for 5 ft and 9 ft, where both values are out of
            // range: the spacing is checked first and its failure ends the checks.
            ASSERT_EQ(platform->messages.size(), 1u);
            EXPECT_EQ(platform->messages[0].title, QString::fromLatin1(c.title));
            EXPECT_EQ(platform->messages[0].icon, MsgIcon::Critical);
            EXPECT_EQ(w->ErrorFlag, 1);
            // The refusal has to come before the input files are written, not just before the
            // engine is started.
            EXPECT_FALSE(exists("inputs/Run1.prj"));
            EXPECT_TRUE(platform->started.empty());
        } else {
            EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(w->ErrorFlag, 0);
            EXPECT_TRUE(exists("inputs/Run1.gen"));
            EXPECT_EQ(platform->started.size(), 1u);
        }
    }
    // The list is cleared at the start of each case, so what is left here is the message of the
    // last one, the spacing "abc".
    EXPECT_EQ(platform->messages.at(0).text, QStringLiteral("Drain Spacing must be greater than 10ft but less than 1000ft."));
}

// Follows one complete run with the default drain values, from the files written before the engine
// starts to the window's final layout. Later tests rely on these results, such as the January flow
// of .28 in.
TEST_F(DMODRunGenerate, RunsTheEngineAndChartsItsOutput)
{
    auto* w = handOver();
    // While the engine runs, the caption says what runs; its input files are complete by then.
    QString captionDuringRun;
    // These values start out wrong on purpose: if the callback is never called, the checks after
    // the click fail.
    bool shownDuringRun = false;
    size_t genBytesAtStart = 0;
    // The callback stands in for the running engine, so what it sees is the state at the moment of
    // the start. It also writes the daily output itself, which is why this test has no call to
    // engineWrites.
    platform->onStart = [&](const QString&, const QStringList&) {
        captionDuringRun = text(w, QStringLiteral("lblProgress"));
        shownDuringRun = !widget(w, QStringLiteral("lblProgress"))->isHidden();
        // Only the size is kept. Compared with the size after the run, it shows whether the
        // general input file was still growing when the engine started.
        genBytesAtStart = read(QStringLiteral("inputs/Run1.gen")).size();
        write("outputs/run1.plt", dailyOutput());
        ProgramExit e;
        e.known = true;
        return e;
    };
    click(w, QStringLiteral("cmdContinue1"));
    EXPECT_EQ(captionDuringRun, QStringLiteral("Simulating Free Drainage"));
    EXPECT_TRUE(shownDuringRun);
    EXPECT_EQ(genBytesAtStart, read(QStringLiteral("inputs/Run1.gen")).size());
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('|')).toStdString();

    // One engine start, hidden, with the project file as its one argument.
    ASSERT_EQ(platform->started.size(), 1u);
    EXPECT_EQ(platform->started[0].program, path(QStringLiteral("program/dmhydro.exe")));
    // The path goes over as one list element, so a blank in a folder name cannot split it, whereas
    // strShell below holds program and path joined by a blank.
    EXPECT_EQ(platform->started[0].arguments, QStringList{path(QStringLiteral("inputs/Run1.prj"))});
    EXPECT_TRUE(platform->started[0].hidden);
    // One wait for one start: the output may only be read once the engine has ended.
    EXPECT_EQ(platform->waited.size(), 1u);
    EXPECT_EQ(w->strShell, (path(QStringLiteral("program/dmhydro.exe")) + QLatin1Char(' ') +
                            path(QStringLiteral("inputs/Run1.prj"))).toStdString());

    // 100 ft and 4 ft reach the general input file as 3048 and 122 cm.
    const std::string gen = read(QStringLiteral("inputs/Run1.gen"));
    // 4 ft is 121.92 cm, and the file holds it rounded to the whole centimetre as 122.00; 100 ft
    // is exactly 3048 cm. The CR LF at both ends pins the whole line, column widths included.
    EXPECT_NE(gen.find("\r\n    122.00     26.38   3048.00      1.00      5.30      1.00      9.43    100.00\r\n"),
              std::string::npos);
    EXPECT_NE(gen.find("\r\n 1\r\n"), std::string::npos);
    // These line counts catch a line dropped or added anywhere in the two files, which the
    // searches for single lines would miss.
    EXPECT_EQ(std::count(gen.begin(), gen.end(), '\n'), 92);
    const std::string prj = read(QStringLiteral("inputs/Run1.prj"));
    EXPECT_EQ(std::count(prj.begin(), prj.end(), '\n'), 25);
    // The counter has no value before the first run and is 0 after it, although the files are
    // named Run1. The next run therefore writes the same names again.
    EXPECT_EQ(w->counter, 0);
    EXPECT_EQ(w->INFILE, "Run");

    // Monthly design flows at 10 %, in inches per day; both charts drawn.
    for (int m = 0; m < 12; ++m)
        EXPECT_FALSE(text(w, indexed(QStringLiteral("txtMonthlyDesignFlow"), m)).isEmpty()) << m;
    // January: 62 flows of .01 to .31 in; rank 7 of them at 10 %.
    EXPECT_EQ(text(w, QStringLiteral("txtMonthlyDesignFlow(0)")), QStringLiteral(" .28"));
    // A count above zero is enough here: it tells a drawn chart from one that is visible but
    // empty.
    EXPECT_GT(seriesPoints(qobject_cast<QChartView*>(widget(w, QStringLiteral("Chart1")))), 0);
    EXPECT_GT(seriesPoints(qobject_cast<QChartView*>(widget(w, QStringLiteral("chtMonthlyFlow")))), 0);
    EXPECT_FALSE(widget(w, QStringLiteral("Chart1"))->isHidden());
    EXPECT_FALSE(widget(w, QStringLiteral("Line1"))->isHidden());
    auto* tabs = qobject_cast<QTabWidget*>(widget(w, QStringLiteral("SSTab1")));
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(tabs->height(), px(7400));
    EXPECT_EQ(w->height(), px(9000));
    // The caption set before the engine started is still there after the charts are drawn.
    EXPECT_EQ(text(w, QStringLiteral("lblProgress")), QStringLiteral("Simulating Free Drainage"));
    EXPECT_TRUE(widget(w, QStringLiteral("lblBack"))->isHidden());
    EXPECT_TRUE(widget(w, QStringLiteral("lblFace"))->isHidden());
}

// Two different buttons make the window grow to the same height, so both have to bring it back
// onto the screen.
TEST_F(DMODRunGenerate, TheGrownWindowMovesUpToStayOnTheScreen)
{
    // Centred for its first height, the window grows after a run and for the weir controls; it
    // moves up as far as needed and keeps its size.
    const char* const grows[] = {"cmdContinue1", "Check2"};
    for (const char* button : grows) {
        SCOPED_TRACE(button);
        freshWindows();
        engineWrites(dailyOutput());
        auto* w = handOver();
        // The window is shown and its events handled first, because the frame geometry includes
        // the title bar and borders, which are known only once the window is on the screen.
        w->show();
        QApplication::processEvents();
        const QRect area = w->screen()->availableGeometry();
        const QRect before = w->frameGeometry();
        // These two are preconditions: if the window began off the screen or already at its top
        // edge, the move could not be judged.
        ASSERT_TRUE(area.contains(before));
        ASSERT_GT(before.top(), area.top()); // centred, so there is room above it
        click(w, QString::fromLatin1(button));
        ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w->height(), px(9000));
        const QRect after = w->frameGeometry();
        EXPECT_GE(after.top(), area.top());
        // A frame that fits must end inside the screen area. One taller than the area cannot, so
        // its top edge is held at the area's top, which keeps the title bar within reach.
        if (after.height() <= area.height()) EXPECT_LE(after.bottom(), area.bottom());
        else EXPECT_EQ(after.top(), area.top());
        EXPECT_EQ(after.left(), before.left());
        // The window may stay or go up, but must not go down, and its left edge has to stay the
        // same.
        EXPECT_LE(after.top(), before.top());
    }
}

// The hand-over has already stored a crop flag of 3 for the rotation. The run must read the combo
// box again, or the input files would still describe the earlier crop.
TEST_F(DMODRunGenerate, ACropPracticeChosenAfterTheHandOverIsTheOneThatRuns)
{
    engineWrites(dailyOutput());
    auto* w = handOver();
    qobject_cast<QComboBox*>(widget(w, QStringLiteral("cboCrop")))->setCurrentIndex(1);
    click(w, QStringLiteral("cmdContinue1"));
    // List index 1 gives flag 2, so the flag counts from one here.
    EXPECT_EQ(w->intCropflag, 2);
    const std::string prj = read(QStringLiteral("inputs/Run1.prj"));
    // The crop count and the crop file are searched for as one text, so they must stand on
    // neighbouring lines and agree with each other.
    EXPECT_NE(prj.find("NumCrop=1\r\nCrop1=" + path(QStringLiteral("crops/soybeans.cin")).toStdString() + "\r\n"),
              std::string::npos);
    const std::string gen = read(QStringLiteral("inputs/Run1.gen"));
    EXPECT_NE(gen.find(" - Drummer - Continuous Soybean\r\n"), std::string::npos);
    EXPECT_NE(gen.find("\r\n 5 1 915       30.00\r\n 5 1 915\r\n"), std::string::npos);
}

// The second run differs in both its input, 50 ft instead of 100 ft, and its output, flows twice
// as large. Stale files and stale charts would therefore both show.
TEST_F(DMODRunGenerate, ASecondRunRewritesRun1AndReplacesTheCharts)
{
    engineWrites(dailyOutput());
    auto* w = handOver();
    click(w, QStringLiteral("cmdContinue1"));
    const QString first = text(w, QStringLiteral("txtMonthlyDesignFlow(0)"));
    engineWrites(dailyOutput(2));
    w->setText(QStringLiteral("txtSpacing1"), QStringLiteral("50"));
    click(w, QStringLiteral("cmdContinue1"));
    ASSERT_EQ(platform->started.size(), 2u);
    EXPECT_EQ(platform->started[1].arguments, QStringList{path(QStringLiteral("inputs/Run1.prj"))});
    EXPECT_FALSE(exists("inputs/Run2.prj"));
    // 50 ft times 30.48 is 1524 cm, so the general input file was written anew and not left from
    // the first run.
    EXPECT_NE(read(QStringLiteral("inputs/Run1.gen")).find("   1524.00"), std::string::npos);
    // Doubled flows keep their ranks, so the 10 % flow doubles as well, from .28 to .56.
    EXPECT_EQ(text(w, QStringLiteral("txtMonthlyDesignFlow(0)")), QStringLiteral(" .56"));
    EXPECT_NE(first, text(w, QStringLiteral("txtMonthlyDesignFlow(0)")));
}

// Three ways to fail share one outcome: a single message, no design flows, a hidden chart. The
// exit status and the engine's last error line must reach the message where there are any.
TEST_F(DMODRunGenerate, AFailedEngineStopsWithItsErrorLineAndChartsNothing)
{
    struct Case { const char* what; bool startFails; bool crashed; int code; const char* line; const char* shown; };
    const Case cases[] = {
        {"non-zero exit", false, false, 2, "dmhydro: the soil file cannot be read.",
         "the drainage model ended with status 2: dmhydro: the soil file cannot be read"},
        {"crash", false, true, 0, "", "the drainage model crashed"},
        {"no start", true, false, 0, "", "could not be started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshWindows();
        platform->messages.clear();
        write("outputs/run1.plt", dailyOutput()); // an earlier run's output must not be charted as this one's
        // A process number of 0 means that the program did not start; 100 is merely a number other
        // than 0.
        platform->nextPid = c.startFails ? 0 : 100;
        // The case is captured by value because the callback is stored in the platform and can
        // outlive this turn of the loop.
        platform->onStart = [c](const QString&, const QStringList&) {
            ProgramExit e;
            e.known = true;
            e.crashed = c.crashed;
            e.exitCode = c.code;
            e.lastErrorLine = QString::fromLatin1(c.line);
            return e;
        };
        auto* w = handOver();
        click(w, QStringLiteral("cmdContinue1"));
        ASSERT_EQ(platform->messages.size(), 1u);
        // Only a part of the message is compared, so its opening words and closing full stop are
        // left open.
        EXPECT_TRUE(platform->messages[0].text.contains(QString::fromLatin1(c.shown)))
            << platform->messages[0].text.toStdString();
        EXPECT_TRUE(text(w, QStringLiteral("txtMonthlyDesignFlow(0)")).isEmpty());
        EXPECT_TRUE(widget(w, QStringLiteral("Chart1"))->isHidden());
        EXPECT_EQ(w->counter, 0); // the next run writes Run1 again
    }
}

// The earlier input file is put there to prove the order of steps: the depth is compared with the
// layer before the file is replaced.
TEST_F(DMODRunGenerate, DrainBelowTheImpermeableLayerStopsBeforeTheEngine)
{
    write("inputs/Run1.gen", "earlier\r\n");
    engineWrites(dailyOutput());
    auto* w = handOver();
    w->setText(QStringLiteral("txtDepth1"), QStringLiteral("6")); // 183 cm, the layer lies at 150 cm
    click(w, QStringLiteral("cmdContinue1"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("impermeable layer")));
    EXPECT_TRUE(platform->started.empty());
    EXPECT_EQ(read(QStringLiteral("inputs/Run1.gen")), "earlier\r\n"); // no half-written file
}

// The engine ends normally here but leaves no file, so a good exit status alone must not lead to
// the charts.
TEST_F(DMODRunGenerate, MissingOutputIsAClearMessage)
{
    auto* w = handOver(); // the scripted engine writes nothing
    click(w, QStringLiteral("cmdContinue1"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("run1.plt"))) << platform->messages[0].text.toStdString();
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("no daily output")));

    platform->messages.clear();
    // Recalculating reads the output file too, so it needs a message of its own instead of
    // charting nothing without a word.
    click(w, QStringLiteral("cmdReCalc(0)"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("run1.plt")));
}

// Either box can be typed into, and its own button copies the number to all three probability
// fields. Only the design flows are worked out again, from the output file already there.
TEST_F(DMODRunGenerate, RecalculateWritesTheProbabilityEverywhere)
{
    engineWrites(dailyOutput());
    auto* w = handOver();
    click(w, QStringLiteral("cmdContinue1"));
    const QString at10 = text(w, QStringLiteral("txtMonthlyDesignFlow(0)"));
    const int edfPoints = seriesPoints(qobject_cast<QChartView*>(widget(w, QStringLiteral("Chart1"))));
    struct Case { int box; const char* typed; const char* shown; };
    // The number is written back with a leading blank and without a zero before the point: "0.1"
    // becomes " .1". Text that is no number reads as 0.
    const Case cases[] = {{1, "15", " 15"}, {0, "12.5", " 12.5"}, {1, "0.1", " .1"}, {0, "abc", " 0"}};
    for (const Case& c : cases) {
        w->setText(indexed(QStringLiteral("txtProb"), c.box), QString::fromLatin1(c.typed));
        click(w, indexed(QStringLiteral("cmdReCalc"), c.box));
        for (const char* name : {"txtPOE", "txtProb(0)", "txtProb(1)"})
            EXPECT_EQ(text(w, QString::fromLatin1(name)), QString::fromLatin1(c.shown)) << c.typed << name;
        // The other probabilities have no flow worked out here. The text is wrapped in std::string
        // because comparing two const char* would compare addresses.
        if (std::string(c.typed) == "15") {
            EXPECT_NE(text(w, QStringLiteral("txtMonthlyDesignFlow(0)")), at10);
            // From the largest down, with two January days for each value, ranks 1 to 8 hold .31
            // to .28, and ranks 9 and 10 hold .27.
            EXPECT_EQ(text(w, QStringLiteral("txtMonthlyDesignFlow(0)")), QStringLiteral(" .27")); // rank 10
        }
    }
    EXPECT_EQ(platform->started.size(), 1u); // the engine is not run again
    // Chart1 draws the flows themselves, so the number of its points does not depend on the
    // probability, not even on the 0 of the last case.
    EXPECT_EQ(seriesPoints(qobject_cast<QChartView*>(widget(w, QStringLiteral("Chart1")))), edfPoints);
}

// Each save must give a byte-for-byte copy of the engine's output; the cases differ only in how
// the chosen name is completed.
TEST_F(DMODRunGenerate, SaveDailyFileNameRules)
{
    engineWrites(dailyOutput());
    auto* w = handOver();
    click(w, QStringLiteral("cmdContinue1"));
    const std::string output = read(QStringLiteral("outputs/run1.plt"));
    struct Case { const char* chosen; const char* saved; };
    // A lower-case ".plt" anywhere in the name keeps it as it is, so "a.plt.txt" gets nothing
    // added. The comparison respects case, so "flows.PLT" does get the ending.
    const Case cases[] = {
        {"flows", "flows.plt"}, {"flows.plt", "flows.plt"}, {"flows.PLT", "flows.PLT.plt"}, {"a.plt.txt", "a.plt.txt"}};
    for (const Case& c : cases) {
        // The queued name is the scripted user's answer to the next file dialog, so it has to be
        // there before the click.
        platform->files.push_back(path(QString::fromLatin1(c.chosen)));
        click(w, QStringLiteral("cmdSavePlot(1)"));
        EXPECT_EQ(read(QString::fromLatin1(c.saved)), output) << c.chosen;
    }
    EXPECT_FALSE(exists("flows")); // the name without ".plt" was not written as it stood
    const FileDialogCall& call = platform->fileDialogs.back();
    EXPECT_TRUE(call.save);
    EXPECT_EQ(call.request.filter, QStringLiteral("DRAINMOD Daily Files (*.plt)|*.plt"));
    EXPECT_EQ(call.request.startFolder, path(QStringLiteral("outputs")));
    // The last dialog was opened before "a.plt.txt" was chosen in it, so it proposes the third
    // case's name, as chosen and without the added ending.
    EXPECT_EQ(call.request.fileName, path(QStringLiteral("flows.PLT"))); // the name chosen last
    EXPECT_TRUE(platform->messages.empty());
    EXPECT_EQ(QDir(root).entryList({QStringLiteral("*.tmp")}, QDir::Files).size(), 0);
}

TEST_F(DMODRunGenerate, SaveWithoutOutputOrCancelledLeavesFilesAsTheyWere)
{
    auto* w = handOver();
    write("kept.plt", "earlier\r\n");
    // No name is queued, which the scripted dialog answers as a cancel.
    click(w, QStringLiteral("cmdSavePlot(0)")); // cancelled
    EXPECT_TRUE(platform->messages.empty());
    platform->files.push_back(path(QStringLiteral("kept.plt")));
    // The chosen file already exists. The missing output must be noticed before that file is
    // opened for writing, or its contents would be lost.
    click(w, QStringLiteral("cmdSavePlot(2)")); // no run1.plt yet
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("run1.plt")));
    EXPECT_EQ(read(QStringLiteral("kept.plt")), "earlier\r\n");

    // A copy that cannot be written is told, and leaves no partial file.
    engineWrites(dailyOutput());
    click(w, QStringLiteral("cmdContinue1"));
    platform->messages.clear();
    // The folder in this path does not exist, so the copy fails at its target while its source is
    // present.
    platform->files.push_back(path(QStringLiteral("no such folder/flows.plt")));
    click(w, QStringLiteral("cmdSavePlot(0)"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("flows.plt"))) << platform->messages[0].text.toStdString();
    // The save must not create the missing folder either.
    EXPECT_FALSE(exists("no such folder"));
}

} // namespace
} // namespace bio::test
