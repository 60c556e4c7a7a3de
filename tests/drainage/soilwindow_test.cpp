// dmsoilp reads what the soil window writes: every texture class, and soils of several layers.
#include "datafixture.h"
#include "soilfiles.h"

#include <gtest/gtest.h>

using namespace drainage;
namespace fs = std::filesystem;

TEST(SoilWindowFiles, EveryTextureClassGivesAModelSoil)
{
    for (int c = 1; c <= bio::sim::kTextureClasses; ++c) {
        bio::sim::SoilDescription soil;
        soil.title = "One layer";
        soil.layers[0] = {"60", c};
        const std::string soi = bio::sim::makeSoilFiles(soil).soi;
        const ModelSoil m = deriveModelSoil(parseSoilCharacteristic(soi, "x.soi"));
        const std::string name(bio::sim::textureName(c));
        EXPECT_NEAR(m.layers[0].ks, bio::sim::defaultTextures()[size_t(c)].ks, 1e-6) << name; // written in single precision
        // Coarse soils give up more water at a given water-table depth: at least 1 cm at 1 m for all.
        EXPECT_GT(m.drained[100].volumeDrained, 1.0) << name;
        EXPECT_LT(m.drained[100].volumeDrained, 40.0) << name;
    }
}

TEST(SoilWindowFiles, LayersKeepTheirOrderAndDepths)
{
    bio::sim::SoilDescription soil;
    soil.title = "Silt loam over clay";
    soil.layers[0] = {"12", 12};
    soil.layers[2] = {"24", 11}; // layer 2 left empty: skipped
    soil.layers[3] = {"36", 1};
    const fs::path dir = fixture::makeTempDir("soilwindow");
    fixture::writeFile(dir / "Layers.soi", bio::sim::makeSoilFiles(soil).soi);
    std::string err;
    ASSERT_EQ(fixture::runProgram("dmsoilp", (dir / "Layers.soi").string(), &err), 0) << err;
    const ModelSoil m = parseModelSoil(fixture::readFile(dir / "Layers.sin"), "sin", fixture::readFile(dir / "Layers.mis"), "mis",
                                       fixture::readFile(dir / "Layers.wdv"), "wdv");
    ASSERT_EQ(m.layers.size(), 3u);
    EXPECT_DOUBLE_EQ(m.layers[0].bottomCm, 30);
    EXPECT_DOUBLE_EQ(m.layers[1].bottomCm, 91);
    EXPECT_DOUBLE_EQ(m.layers[2].bottomCm, 183);
    EXPECT_DOUBLE_EQ(m.layers[2].ks, .615);
    // Infiltration is governed by the top layer.
    EXPECT_DOUBLE_EQ(m.greenAmpt[50].b, .76);
    fs::remove_all(dir);
}
