// dmhydro on input files made by the model-run window's own writers (project file, general input
// file with its design line, soil and climate lines read from the soil layer and climate index
// files), so the engine reads exactly what the window writes.
#include "datafixture.h"

#include "climate.h"
#include "dataroot.h"
#include "generalinput.h"
#include "projectfile.h"
#include "soilclimate.h"
#include "soilfiles.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace bio::sim;

namespace {

// Writes Run1.prj and Run1.gen as the window does for a data root made by the fixture.
void writeRunFiles(const fixture::DataRoot& d, int cropFlag, bool managed, double spacingCm)
{
    DataRoot() = d.root.string();
    const fs::path weather = d.weatherDir();
    drainage::ClimateIndex clm{"130200", "Ostlevane", "vemira.rai", "vemira.tem", 42.03, 48.7, {}};
    clm.petFactors.fill(1.0);
    fixture::writeFile(weather / "Ostlevane.clm", drainage::formatClimateIndexFile(clm));

    const ClimateIndex c = readClimateIndex(weather / "Ostlevane.clm");
    const RecordYears rain = rainfallYears(weather / c.rainfallFile), temp = temperatureYears(weather / c.temperatureFile);
    const OverlapYears years = overlapYears(rain.first, *rain.last, temp.first, *temp.last);
    const SoilLayers soil = readSoilLayers(d.soilDir() / "Window.dsi");

    const ProjectFileNames names = projectFileNames("Run", "1", "Window");
    GeneralInputs g;
    g.selectedCounty = (weather / "Ostlevane.clm").string();
    g.selectedSoil = "Window";
    g.selectedCrop = "Corn/Soybean Rotation";
    g.genFile = names.genFile;
    g.weather1 = rain.station + " " + dataPathText("\\Brevalon\\WEATHER\\" + c.rainfallFile);
    g.weather2 = temp.station + " " + dataPathText("\\Brevalon\\WEATHER\\" + c.temperatureFile);
    g.weather3 = climateLine(years.first, years.last, c.value1, c.value2);
    g.pet = c.petLine;
    g.soils1 = soilsLine1(soil.impLayerDepth, 0.51);
    g.soils2 = soilsLine2(soil);
    g.freezing = freezingLines(soil);
    g.cropFlag = cropFlag;
    g.waterTableManagement = managed;
    writeModelFile(names.genFile, generalInputLines(g, ComputeDrainageDesign(122, spacingCm, soil.impLayerDepth, 0.51)), "gen");

    ProjectInputs p;
    p.genFile = names.genFile;
    p.stateFolder = "Brevalon";
    p.infile = "Run";
    p.soil = "Window";
    p.misFile = names.misFile;
    p.wdvFile = names.wdvFile;
    p.rainfallName = c.rainfallFile;
    p.temperatureName = c.temperatureFile;
    p.cropFlag = cropFlag;
    p.weirCrops = managed;
    writeModelFile(names.projFile, projectFileLines(p), "prj");
    DataRoot().clear();
}

} // namespace

TEST(WindowFiles, DmhydroRunsOnWhatTheModelRunWindowWrites)
{
    fixture::Options o;
    o.firstYear = 1990;
    o.lastYear = 1991;
    fixture::DataRoot d(o, "window files");
    // A two-layer soil made as the soil window makes it, prepared by dmsoilp.
    SoilDescription soil;
    soil.title = "Window soil";
    soil.layers[0] = {"18", 12};
    soil.layers[1] = {"42", 1};
    const SoilFileTexts texts = makeSoilFiles(soil);
    writeSoilFiles(d.soilDir() / "Window.soi", d.soilDir() / "Window.dsi", texts);
    std::string err;
    ASSERT_EQ(fixture::runProgram("dmsoilp", (d.soilDir() / "Window.soi").string(), &err), 0) << err;

    struct Case {
        const char* why;
        int cropFlag;
        bool managed;
    } cases[] = {{"rotation, free drainage", 3, false}, {"continuous soybean, managed", 2, true}, {"continuous corn", 1, false}};
    for (const Case& c : cases) {
        writeRunFiles(d, c.cropFlag, c.managed, 3048);
        fs::remove(d.plt());
        ASSERT_EQ(fixture::runProgram("dmhydro", d.prj().string(), &err), 0) << c.why << ": " << err;
        EXPECT_EQ(drainage::splitLines(fixture::readFile(d.plt())).size(), 730u) << c.why;
    }
}
