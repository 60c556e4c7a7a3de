// Pictures of the main window's screens for a person to look at (run by hand with
// --gtest_also_run_disabled_tests; MAIN_SHOTS names the folder).
#include "WindowTest.h"
#include "frmBioEfficacy.h"
#include "frmBioreactor.h"
#include "frmTileInfluence.h"

#include <QCoreApplication>
#include <QDir>

using namespace bio;
using namespace bio::test;

using MainScreens = WindowTest;

TEST_F(MainScreens, DISABLED_SaveScreens)
{
    const QString dir = qEnvironmentVariable("MAIN_SHOTS", QDir::tempPath());
    auto* w = Forms::get<frmBioreactor>();
    w->show();
    // Each picture as the window shows it once the event loop has laid it out.
    auto save = [&](const char* name) {
        QCoreApplication::processEvents();
        w->grab().save(dir + "/" + QString::fromLatin1(name));
    };
    save("main.png");
    click(w, "cmdCost");
    save("cost.png");
    click(w, "cmdExitCostScreen");
    click(w, "cmdEstimating");
    save("woodchip.png");
    click(w, "Label31");
    save("woodchip-table.png");
    click(w, "Command1");
    save("acknowledgements.png");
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
