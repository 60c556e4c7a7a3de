// dmhydro on input files made by the model-run window's own writers (project file, general input
// file with its design line, soil and climate lines read from the soil layer and climate index
// files), so the engine reads exactly what the window writes.
#include "datafixture.h"

#include "climate.h"
#include "soilfiles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(WindowFiles, DmhydroRunsOnWhatTheModelRunWindowWrites)
{
    fixture::Options o;
    o.firstYear = 1990;
    o.lastYear = 1991;
    fixture::DataRoot d(o, "window files");
    drainage::ClimateIndex clm{"130200", "Ostlevane", "vemira.rai", "vemira.tem", 42.03, 48.7, {}};
    clm.petFactors.fill(1.0);
    fixture::writeFile(d.weatherDir() / "Ostlevane.clm", drainage::formatClimateIndexFile(clm));
    // A two-layer soil made as the soil window makes it, prepared by dmsoilp.
    bio::sim::SoilDescription soil;
    soil.title = "Window soil";
    soil.layers[0] = {"18", 12};
    soil.layers[1] = {"42", 1};
    bio::sim::writeSoilFiles(d.soilDir() / "Window.soi", d.soilDir() / "Window.dsi", bio::sim::makeSoilFiles(soil));
    std::string err;
    ASSERT_EQ(fixture::runProgram("dmsoilp", (d.soilDir() / "Window.soi").string(), &err), 0) << err;

    struct Case {
        const char* why;
        int cropFlag;
        bool managed;
    } cases[] = {{"rotation, free drainage", 3, false}, {"continuous soybean, managed", 2, true}, {"continuous corn", 1, false}};
    for (const Case& c : cases) {
        const fs::path prj = fixture::writeWindowRunFiles(d.root, {.soilStem = "Window", .cropFlag = c.cropFlag, .managed = c.managed});
        fs::remove(d.plt());
        ASSERT_EQ(fixture::runProgram("dmhydro", prj.string(), &err), 0) << c.why << ": " << err;
        EXPECT_EQ(drainage::splitLines(fixture::readFile(d.plt())).size(), 730u) << c.why;
    }
}
