// Pictures of the main window's screens for a person to look at (run by hand with
// --gtest_also_run_disabled_tests; MAIN_SHOTS names the folder).
#include "WindowTest.h"
#include "frmBioreactor.h"

#include <QDir>

using namespace bio;
using namespace bio::test;

using MainScreens = WindowTest;

TEST_F(MainScreens, DISABLED_SaveScreens)
{
    const QString dir = qEnvironmentVariable("MAIN_SHOTS", QDir::tempPath());
    auto* w = Forms::get<frmBioreactor>();
    w->show();
    w->grab().save(dir + "/main.png");
    click(w, "cmdCost");
    w->grab().save(dir + "/cost.png");
    click(w, "cmdExitCostScreen");
    click(w, "cmdEstimating");
    w->grab().save(dir + "/woodchip.png");
    click(w, "Label31");
    w->grab().save(dir + "/woodchip-table.png");
    click(w, "Command1");
    w->grab().save(dir + "/acknowledgements.png");
}
