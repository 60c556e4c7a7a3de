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

    // Seasonal monthly values, so the red steps and the dotted targets stand apart.
    const double flows[12] = {.05, .07, .11, .12, .09, .07, .05, .03, .03, .04, .06, .05};
    for (int m = 0; m < 12; ++m) {
        setText(w, indexed("txtMonthlyDesignFlow", m), QString::number(flows[m]));
        setText(w, indexed("txtMonthlyTemp", m), QString::number(2.5 + (m % 6) * 0.3));
    }
    setText(w, "txtHRTCritical", "3");
    click(w, "cmdCalculate");
    w->grab().save(dir + "/seasonal.png");

    // The sample record, chosen on the first Update of fresh windows: months without flow step
    // down to 0.
    Forms::reset();
    w = Forms::get<frmResidenceTime>();
    w->show();
    platform->files.push_back(QStringLiteral(SAMPLES_DIR "/synthetic_30_years.plt"));
    click(w, "cmdCalculate");
    w->grab().save(dir + "/sample.png");
}
