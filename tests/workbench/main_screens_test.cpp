// Pictures of the main window's screens for a person to look at (run by hand with
// --gtest_also_run_disabled_tests; MAIN_SHOTS names the folder).
#include "WindowTest.h"
#include "frmBioEfficacy.h"
#include "frmBioreactor.h"
#include "frmTileInfluence.h"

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

TEST_F(MainScreens, DISABLED_SaveCalculators)
{
    const QString dir = qEnvironmentVariable("MAIN_SHOTS", QDir::tempPath());
    auto* main = Forms::get<frmBioreactor>();
    click(main, "cmdDrainageArea");
    auto* tile = Forms::get<frmTileInfluence>();
    tile->grab().save(dir + "/tile-chooser.png");
    click(tile, "Command2");
    tile->grab().save(dir + "/tile.png");
    click(main, "cmdBioreactorArea");
    Forms::get<frmBioEfficacy>()->grab().save(dir + "/efficacy.png");
}
