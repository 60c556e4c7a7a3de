// Pictures of the performance window's panels for a person to look at (run by hand with
// --gtest_also_run_disabled_tests; PERF_SHOTS names the folder).
#include "WindowTest.h"
#include "frmResidenceTime.h"

#include <QDir>

using namespace bio;
using namespace bio::test;

using PerfScreens = WindowTest;

TEST_F(PerfScreens, DISABLED_SavePanels)
{
    const QString dir = qEnvironmentVariable("PERF_SHOTS", QDir::tempPath());
    auto* w = Forms::get<frmResidenceTime>();
    w->show();
    click(w, "cmdCalculate");
    w->grab().save(dir + "/plots.png");
    click(w, "cmdTemp");
    w->grab().save(dir + "/temperature.png");
    click(w, "cmdMonthly");
    w->grab().save(dir + "/monthly.png");
    click(w, "cmdOptimize(0)");
    w->grab().save(dir + "/automatic.png");
}
