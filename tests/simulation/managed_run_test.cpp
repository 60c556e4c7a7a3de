// Generate Daily Flows with managed drainage through a scripted engine: the second engine run with
// water-table management on replaces the free run's output, and a later free run writes
// free-drainage inputs again.
#include "dmodrun_fixture.h"

#include <QCheckBox>

namespace bio::test {
namespace {

class ManagedGenerate : public DMODRunTest {
protected:
    // Each engine run writes the next of these outputs.
    void engineWritesInTurn(std::vector<std::string> outputs)
    {
        // The list is captured by value, because the handler is called after this helper has
        // returned, and mutable lets the counter k live on between calls.
        platform->onStart = [this, outputs, k = size_t{0}](const QString&, const QStringList&) mutable {
            // Once the list is used up its last entry repeats: with two outputs the third call
            // takes min(2, 1) = 1.
            write("outputs/run1.plt", outputs[std::min(k++, outputs.size() - 1)]);
            ProgramExit e;
            e.known = true;
            return e;
        };
    }
    void setManaged(frmDMODRun* w, bool on)
    {
        // A click toggles the box, so it is made only when the state differs. Going through the
        // click also runs the window's own handler.
        if (qobject_cast<QCheckBox*>(widget(w, QStringLiteral("Check2")))->isChecked() != on)
            click(w, QStringLiteral("Check2"));
    }
};

TEST_F(ManagedGenerate, TheManagedRunReplacesTheFreeRunAndTheNextFreeRunIsFreeAgain)
{
    // The outputs differ in scale, so the flow shown afterwards tells which run was charted: .28
    // for the full output and .14 for the half.
    engineWritesInTurn({dailyOutput(), dailyOutput(0.5), dailyOutput()});
    auto* w = handOver(); // Corn/Soybean Rotation: both weir crop files
    setManaged(w, true);
    click(w, QStringLiteral("cmdContinue1"));
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('|')).toStdString();

    // One click leads to two starts, first free and then managed. Both use the name Run1: the
    // managed run overwrites the free run's inputs and does not take a run number of its own.
    ASSERT_EQ(platform->started.size(), 2u);
    EXPECT_EQ(platform->started[1].arguments, QStringList{path(QStringLiteral("inputs/Run1.prj"))});
    EXPECT_TRUE(platform->started[1].hidden);
    EXPECT_EQ(platform->waited.size(), 2u);
    EXPECT_FALSE(exists("inputs/Run2.prj"));
    const std::string prj = read(QStringLiteral("inputs/Run1.prj"));
    EXPECT_NE(prj.find("cornWT.cin"), std::string::npos);
    EXPECT_NE(prj.find("soybeansWT.cin"), std::string::npos);
    // A line holding just " 2" is the drainage mode line of the general input file with management
    // on; with it off the line is " 1".
    EXPECT_NE(read(QStringLiteral("inputs/Run1.gen")).find("\r\n 2\r\n"), std::string::npos);
    EXPECT_TRUE(exists("crops/cornWT.cin"));
    EXPECT_TRUE(exists("crops/soybeansWT.cin"));
    // The charts and monthly flows are the managed run's (half the free run's flows).
    EXPECT_EQ(text(w, QStringLiteral("txtMonthlyDesignFlow(0)")), QStringLiteral(" .14"));
    EXPECT_EQ(text(w, QStringLiteral("lblProgress")), QStringLiteral("Simulating Managed Drainage"));
    // Flag and run number are back at 0 although the last engine run was a managed one. If the
    // flag stayed set, the next free run would start with managed inputs.
    EXPECT_EQ(w->intWTMflag, 0);
    EXPECT_EQ(w->counter, 0);

    setManaged(w, false);
    click(w, QStringLiteral("cmdContinue1"));
    ASSERT_EQ(platform->started.size(), 3u);
    const std::string freePrj = read(QStringLiteral("inputs/Run1.prj"));
    // Searching for the shared ending covers both weir crop files at once.
    EXPECT_EQ(freePrj.find("WT.cin"), std::string::npos);
    EXPECT_NE(freePrj.find("corn.cin"), std::string::npos);
    EXPECT_NE(freePrj.find("soybeans.cin"), std::string::npos);
    const std::string freeGen = read(QStringLiteral("inputs/Run1.gen"));
    EXPECT_NE(freeGen.find("\r\n 1\r\n"), std::string::npos);
    EXPECT_EQ(freeGen.find("\r\n 2\r\n"), std::string::npos);
    EXPECT_EQ(text(w, QStringLiteral("txtMonthlyDesignFlow(0)")), QStringLiteral(" .28"));
}

TEST_F(ManagedGenerate, AFailedWeirCheckChartsTheFreeRunAfterOneEngineRun)
{
    engineWritesInTurn({dailyOutput(), dailyOutput(0.5)});
    auto* w = handOver();
    setManaged(w, true);
    // The lowering month is March from the load step, so raising in March too puts both in one
    // month and the weir check refuses it.
    w->setText(QStringLiteral("cboRaiseWTmonth"), QStringLiteral("March"));
    click(w, QStringLiteral("cmdContinue1"));
    EXPECT_EQ(platform->messageTexts(),
              QStringList{QStringLiteral("Weir raising and lowering must occur in different months.")});
    // The check comes after the free run and before the managed one. The free run's files and
    // charts therefore stay as the result, and no weir crop file is written.
    EXPECT_EQ(platform->started.size(), 1u);
    EXPECT_FALSE(exists("crops/cornWT.cin"));
    EXPECT_NE(read(QStringLiteral("inputs/Run1.gen")).find("\r\n 1\r\n"), std::string::npos);
    EXPECT_EQ(text(w, QStringLiteral("txtMonthlyDesignFlow(0)")), QStringLiteral(" .28"));
    EXPECT_EQ(w->intWTMflag, 0);
}

TEST_F(ManagedGenerate, AFailedManagedEngineRunLeavesTheFlagAndRunNumberAtRest)
{
    auto* w = handOver();
    setManaged(w, true);
    int runs = 0;
    // The first start succeeds and leaves an output; the second reports exit code 3 and writes
    // nothing. Capturing by reference works because the click below makes both calls while runs is
    // still in scope.
    platform->onStart = [&](const QString&, const QStringList&) {
        ProgramExit e;
        e.known = true;
        if (++runs == 1) write("outputs/run1.plt", dailyOutput());
        else { e.exitCode = 3; e.lastErrorLine = QStringLiteral("dmhydro: the weir schedule cannot be read"); }
        return e;
    };
    click(w, QStringLiteral("cmdContinue1"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("the weir schedule cannot be read")))
        << platform->messages[0].text.toStdString();
    // The flag must be put back on the failing path as well as on the successful one.
    EXPECT_EQ(w->intWTMflag, 0);
    EXPECT_EQ(w->counter, 0);
}

} // namespace
} // namespace bio::test
