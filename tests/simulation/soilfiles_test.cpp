/*
 * Checks the two texts that makeSoilFiles builds from a SoilDescription, the .soi characteristics
 * and the .dsi layer file, and then writeSoilFiles, which puts the same texts on disk. Most tests
 * take defaultSoil, change a field or a layer, and compare lines that checkedLines has split and
 * tested for CR LF ends. The on-disk tests use the in-memory texts as their reference and count
 * folder entries, so a leftover temporary shows up.
 */
#include "failure.h"
#include "numtext.h"
#include "soilfiles.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <vector>

using namespace bio;
using namespace bio::sim;
using bio::test::readFile;
using bio::test::writeFile;

namespace {

// The soil window's start state: one layer of 60 in Clay, root depths 18 and 12 in, layer 1.
SoilDescription defaultSoil()
{
    SoilDescription s;
    s.title = "Based on Layers in TAVR Official Series Description";
    // The thickness is a text in inches, and 1 is Clay's place in the texture table. The root
    // depths and root layer keep the struct's initial values, so a change of those defaults breaks
    // the tests that expect " 45.72 , 30.48 , 1 ".
    s.layers[0] = {"60", 1};
    return s;
}

// The lines of a CR LF text; a text that does not end with CR LF, or holds a bare line end, fails.
std::vector<std::string> checkedLines(const std::string& text)
{
    const std::vector<std::string> lines = test::crlfLines(text);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function returning void. The
    // lines come back even after a failure here.
    EXPECT_TRUE(text.ends_with("\r\n")) << "text does not end with CR LF";
    for (const auto& l : lines) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << "bare line end in " << l;
    return lines;
}

// The eighteen water contents of Clay, in the order of the suction heads.
const char* const kClayThetas[kSuctionHeads] = {".459",   ".45689", ".45259", ".44472", ".43688", ".42942",
                                                ".42242", ".41592", ".40429", ".39424", ".38549", ".37093",
                                                ".35925", ".3496",  ".3344",  ".31793", ".27874", ".18969"};
const char* const kHeads[kSuctionHeads] = {"0",   "4",   "10",  "20",  "30",  "40",  "50",   "60",   "80",
                                           "100", "120", "160", "200", "240", "320", "440", "1000", "15000"};

} // namespace

TEST(SoilFiles, DefaultSoilCharacteristicFileByteForByte)
{
    // The third line gives the number of head pairs that follow, Clay's ks and the layer's bottom
    // in whole centimetres: 60 in * 2.54 = 152.4, written 152.
    std::string expected = "Based on Layers in TAVR Official Series Description\r\n"
                           " 1 , 0 \r\n"
                           " 18 , .615 , 152 \r\n";
    for (int k = 0; k < kSuctionHeads; ++k)
        expected += std::string(" ") + kClayThetas[k] + " , " + kHeads[k] + " \r\n";
    expected += " 45.72 , 30.48 , 1 \r\n";

    const SoilFileTexts t = makeSoilFiles(defaultSoil());
    EXPECT_EQ(t.soi, expected);
    EXPECT_EQ(checkedLines(t.soi).size(), 22u);
}

TEST(SoilFiles, DefaultSoilLayerFileInPrintZones)
{
    // The second number of each line starts in column 15.
    const std::string expected = " 152           1 \r\n"
                                 " 152           .615 \r\n"
                                 " 0             .419 \r\n"
                                 "-1             .1902 \r\n"
                                 "-2             .0453 \r\n"
                                 "-3             0 \r\n"
                                 "-4             0 \r\n"
                                 "-5             0 \r\n"
                                 "-6             0 \r\n"
                                 "-7             0 \r\n"
                                 "-8             0 \r\n"
                                 "-9             0 \r\n"
                                 "-10            0 \r\n"
                                 " .25           1.45 \r\n";
    const SoilFileTexts t = makeSoilFiles(defaultSoil());
    EXPECT_EQ(t.dsi, expected);
    // The depth and count line, one layer line, eleven freezing-curve lines from 0 to -10, and the
    // wilting point with the bulk density.
    EXPECT_EQ(checkedLines(t.dsi).size(), 14u);
}

TEST(SoilFiles, ClayWaterContentsAtEachSuctionHead)
{
    const VanGenuchten& clay = defaultTextures()[1];
    // The match is on text, so it pins the rounding and the number format as well as the formula.
    // plainSingle puts a blank before these positive numbers, hence the added " ".
    for (int k = 0; k < kSuctionHeads; ++k)
        EXPECT_EQ(plainSingle(waterContent(clay, suctionHeads()[static_cast<size_t>(k)])),
                  std::string(" ") + kClayThetas[k])
            << "head " << kHeads[k];
}

TEST(SoilFiles, TextureNamesAndDefaults)
{
    EXPECT_EQ(textureName(1), "Clay");
    EXPECT_EQ(textureName(7), "Sandy Clay Loam");
    EXPECT_EQ(textureName(12), "Silt Loam");
    EXPECT_EQ(textureName(0), "");
    EXPECT_EQ(textureName(13), "");
    EXPECT_EQ(plainSingle(defaultTextures()[5].ks), " 26.779");
    EXPECT_EQ(plainSingle(defaultTextures()[12].alpha), " .0051");
    // Entry 0 is a filler with n = 0, so a class number from 1 to 12 indexes the table directly.
    EXPECT_EQ(defaultTextures()[0].n, 0.0f);
}

TEST(SoilFiles, EmptyRowsBetweenLayersAreSkipped)
{
    // Layer 2 is empty and has no class: skipped, not a failure. Layer 3's thickness carries a
    // unit word and still reads as 12; layers 4 and 5 read as no number and a negative one.
    SoilDescription s = defaultSoil();
    s.layers[0] = {"10", 1};
    s.layers[1] = {"", 0};
    s.layers[2] = {"12 in", 5};
    s.layers[3] = {"about 8", 0};
    s.layers[4] = {"-4", 0};
    const SoilFileTexts t = makeSoilFiles(s);

    const auto soi = checkedLines(t.soi);
    // Two header lines, then 19 per kept layer (its header and 18 pairs), then the root line: 41.
    // The second kept layer's header therefore sits at index 2 + 19 = 21.
    ASSERT_EQ(soi.size(), 2u + 2 * 19 + 1);
    EXPECT_EQ(soi[1], " 2 , 0 ");
    EXPECT_EQ(soi[2], " 18 , .615 , 25 ");  // 25.4 cm
    // The bottoms add up before rounding: 55.88 gives 56, while the rounded 25 and 30 would give
    // 55.
    EXPECT_EQ(soi[21], " 18 , 26.779 , 56 "); // 25.4 + 30.48 cm, Sand
    EXPECT_EQ(soi[22], " .375 , 0 ");
    const auto dsi = checkedLines(t.dsi);
    ASSERT_EQ(dsi.size(), 1u + 2 + 11 + 1);
    EXPECT_EQ(dsi[0], " 56            2 ");
    EXPECT_EQ(dsi[1], " 25            .615 ");
    EXPECT_EQ(dsi[2], " 56            26.779 ");
}

TEST(SoilFiles, RootDepthsInCentimetresRoundedHalfUp)
{
    struct Case { const char *maxDepth, *meanDepth, *layer, *line; };
    const Case cases[] = {
        {"18", "12", "1", " 45.72 , 30.48 , 1 "},
        {"10.00197", "0", "2.9", " 25.41 , 0 , 2 "}, // 25.405 goes up; the layer number is cut
        {"", "x", "", " 0 , 0 , 0 "},                // texts without a number read 0
    };
    for (const Case& c : cases) {
        SoilDescription s = defaultSoil();
        s.maxRootDepth = c.maxDepth;
        s.meanRootDepth = c.meanDepth;
        s.rootLayer = c.layer;
        EXPECT_EQ(checkedLines(makeSoilFiles(s).soi).back(), c.line) << c.maxDepth;
    }
}

TEST(SoilFiles, NoLayersGiveHeadersOnly)
{
    SoilDescription s = defaultSoil();
    // A thickness of 0 drops the layer even though its class is valid. The count and the bottom
    // become 0, and the root line is still written.
    s.layers[0] = {"0", 1};
    const SoilFileTexts t = makeSoilFiles(s);
    EXPECT_EQ(checkedLines(t.soi), (std::vector<std::string>{s.title, " 0 , 0 ", " 45.72 , 30.48 , 1 "}));
    EXPECT_EQ(checkedLines(t.dsi)[0], " 0             0 ");
}

TEST(SoilFiles, WideFirstNumberMovesToTheNextPrintZone)
{
    // A bottom of 14 characters with its blanks: the layer count goes to column 29.
    SoilDescription s = defaultSoil();
    s.layers[0] = {"1e12", 1};
    const std::string first = checkedLines(makeSoilFiles(s).dsi)[0];
    // Two print zones of 14 columns, then the three characters of " 1 ".
    EXPECT_EQ(first.size(), 28u + 3u) << first;
    EXPECT_EQ(first.substr(28), " 1 ");
}

TEST(SoilFiles, TitleIsWrittenInWindows1252)
{
    SoilDescription s = defaultSoil();
    // UTF-8 in, one byte per character out: c3 a9 becomes e9, and the dash e2 80 93 becomes 96.
    // The blank before A also ends the hex escape, which would otherwise take the A in as a digit.
    s.title = "Sol \xc3\xa9rod\xc3\xa9 \xe2\x80\x93 A";
    EXPECT_EQ(checkedLines(makeSoilFiles(s).soi)[0], "Sol \xe9rod\xe9 \x96 A");
}

TEST(SoilFiles, LayersWithoutComputableWaterContentsFail)
{
    // A copy, so the edits stay in this test. Each spoiled class breaks the water content formula
    // in a different way.
    TextureTable table = defaultTextures();
    table[2].n = 0;        // 1/n
    table[3].alpha = -.01f; // a negative base to the power 1.472
    table[4].n = -1.5f;    // 0 to a negative power at the first suction head
    struct Case { int layerClass; const char* why; };
    const Case cases[] = {
        {0, "layer 1 has no texture class"},
        {13, "layer 1 has no texture class"},
        {2, "layer 1 (Clay Loam)"},
        {3, "layer 1 (Loam)"},
        {4, "layer 1 (Loamy Sand)"},
    };
    for (const Case& c : cases) {
        SoilDescription s = defaultSoil();
        s.layers[0].textureClass = c.layerClass;
        // The message is checked too, which EXPECT_THROW cannot do: it must name the layer and,
        // when the class exists, its texture. ADD_FAILURE is reached only if nothing was thrown.
        try {
            makeSoilFiles(s, table);
            ADD_FAILURE() << "class " << c.layerClass << " made soil files";
        } catch (const Failure& f) {
            EXPECT_NE(std::string(f.what()).find(c.why), std::string::npos) << f.what();
        }
    }
}

TEST(SoilFiles, EditedParametersAreUsed)
{
    TextureTable table = defaultTextures();
    // Class 1 is the one defaultSoil uses. ks lands in the layer header; thetaS is the water
    // content at head 0, so it opens the first pair.
    table[1].ks = 2.5f;
    table[1].thetaS = .5f;
    const auto soi = checkedLines(makeSoilFiles(defaultSoil(), table).soi);
    EXPECT_EQ(soi[2], " 18 , 2.5 , 152 ");
    EXPECT_EQ(soi[3], " .5 , 0 ");
}

TEST(SoilFilesOnDisk, WritesBothAndReplacesEarlierFiles)
{
    QTemporaryDir dir;
    const std::filesystem::path soi = dir.filePath("My Soil.soi").toStdString();
    const std::filesystem::path dsi = dir.filePath("My Soil.dsi").toStdString();
    writeFile(soi, "old soi");
    writeFile(dsi, "old dsi");
    writeSoilFiles(soi, dsi, defaultSoil());
    const SoilFileTexts t = makeSoilFiles(defaultSoil());
    EXPECT_EQ(readFile(soi), t.soi);
    EXPECT_EQ(readFile(dsi), t.dsi);
    // Only the two files may remain; a temporary left behind would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}), 2);
}

TEST(SoilFilesOnDisk, AFailureLeavesTheEarlierFilesAndNoTemporaries)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const auto soi = folder / "s.soi", dsi = folder / "s.dsi";
    auto entries = [&] { return std::distance(std::filesystem::directory_iterator(folder), {}); };

    // A layer without a class: nothing is written at all.
    writeFile(soi, "old soi");
    writeFile(dsi, "old dsi");
    SoilDescription noClass = defaultSoil();
    noClass.layers[0].textureClass = 0;
    EXPECT_THROW(writeSoilFiles(soi, dsi, noClass), Failure);
    EXPECT_EQ(readFile(soi), "old soi");
    EXPECT_EQ(readFile(dsi), "old dsi");
    EXPECT_EQ(entries(), 2);

    // The layer file's place is taken by a folder: the characteristic file is not replaced either.
    std::filesystem::remove(dsi);
    // The file has to go first, because a folder cannot be created under a name a file holds. The
    // folder then blocks the layer file, and the old .soi must survive, so that the two files on
    // disk still belong together.
    std::filesystem::create_directory(dsi);
    EXPECT_THROW(writeSoilFiles(soi, dsi, defaultSoil()), Failure);
    EXPECT_EQ(readFile(soi), "old soi");
    EXPECT_EQ(entries(), 2);

    // A soils folder that does not exist.
    try {
        writeSoilFiles(folder / "no such" / "s.soi", folder / "no such" / "s.dsi", defaultSoil());
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const Failure& f) {
        EXPECT_NE(std::string(f.what()).find("cannot be created"), std::string::npos) << f.what();
    }
    // The failed call must not create the folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(folder / "no such"));
}
