// The drainage design and the general input file: the worked examples of the design line and
// the 92 lines byte for byte.
#include "dataroot.h"
#include "failure.h"
#include "generalinput.h"
#include "projectfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace bio::sim {
namespace {

// One worked example. Lengths are in centimetres: 4 ft is rounded to 122, 100 ft is 3048. A null
// line marks a case where just the width of the spacing field and of the whole line are checked;
// its de and G are then not compared.
struct DesignCase {
    const char* what;
    double depth, spacing, h;
    double de, G; // G after its cut to two decimals
    const char* line;
};

TEST(DrainageDesign, WorkedExamples)
{
    // In the first case the depth below the drain is 150 - 122 = 28, and 28 / 3048 is about 0.009,
    // well under 0.3. The logarithm ln(28 / 0.51) then gives an effective depth of 26.38. In the
    // second, 278 / 305 is about 0.91, so the depth follows from the spacing alone: pi * 305 / (8
    // * (ln(305 / 0.51) - 1.15)) = 22.84.
    const DesignCase cases[] = {
        // Moody's approximation (d/L below 0.3), one series term.
        {"4 ft drain, 100 ft apart, layer at 150 cm", 122, 3048, 150, 26.3846, 9.43,
         "    122.00     26.38   3048.00      1.00      5.30      1.00      9.43    100.00"},
        // d/L of 0.3 or more takes the spacing-only form; the series takes four terms.
        {"4 ft drain, 10 ft apart, layer at 400 cm", 122, 305, 400, 22.84, 20.52,
         "    122.00     22.84    305.00      1.00      5.30      1.00     20.52    100.00"},
        // The widest spacing fills its field.
        {"1000 ft apart", 122, 30480, 150, 27.6, 0, nullptr},
    };
    for (const DesignCase& c : cases) {
        SCOPED_TRACE(c.what);
        const DrainageDesign d = ComputeDrainageDesign(c.depth, c.spacing, c.h, 0.51);
        EXPECT_DOUBLE_EQ(d.ActualDepth, c.h - c.depth);
        if (c.line) {
            // The effective depth keeps its full precision in the number and is shortened in the
            // line, so it gets a tolerance. G is already cut in the number itself and can be
            // compared exactly.
            EXPECT_NEAR(d.effectiveDepth, c.de, 0.005);
            EXPECT_DOUBLE_EQ(d.kirkhamG, c.G);
            EXPECT_EQ(d.line(), c.line);
        } else {
            // "30480.00" has eight characters and the field ten, so two blanks remain. The line is
            // eight such fields, 80 characters; a field that grew would shift the ones after it.
            EXPECT_EQ(d.strDrainSpacing, "  30480.00");
            EXPECT_EQ(d.line().size(), 80u);
        }
    }
}

TEST(DrainageDesign, GIsCutNotRounded)
{
    // h = 150, 4 ft drain, 100 ft apart gives G of about 9.4365: the text keeps 9.43.
    const DrainageDesign d = ComputeDrainageDesign(122, 3048, 150, 0.51);
    // The tolerance of 1e-12 shows that the number itself is cut and not just its text: an uncut
    // 9.4365 would be off by 0.0065.
    EXPECT_NEAR(ComputeDrainageDesign(122, 3048, 150, 0.51).kirkhamG, 9.43, 1e-12);
    EXPECT_EQ(d.strKirkhamG, "9.43"); // rounding would give 9.44
}

TEST(DrainageDesign, DrainAtOrBelowTheLayerOrNoLayerStops)
{
    // The depth below the drain is h - 122, which gives 0, -22 and -122. None of them is a usable
    // depth, since the formulas take its logarithm, so a Failure is thrown in place of a design
    // with infinite or undefined numbers.
    const double layers[] = {122, 100, 0};
    for (double h : layers) EXPECT_THROW(ComputeDrainageDesign(122, 3048, h, 0.51), Failure) << h;
}

TEST(DrainageDesign, VeryWideSpacingOverShallowLayerEnds)
{
    // cosh overflows in the first term; the series must still end with a finite G.
    const DrainageDesign d = ComputeDrainageDesign(30, 30480, 40, 0.51);
    EXPECT_TRUE(std::isfinite(d.kirkhamG));
}

// DataRoot returns a reference to a value shared by the whole program. The old root is therefore
// kept in SetUp and put back in TearDown, which runs even when an assertion fails, so later tests
// see the root they expect.
class GeneralInputFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = DataRoot();
        DataRoot() = "/data/KAVRO"; // not on disk: the paths stay as written
    }
    void TearDown() override { DataRoot() = saved; }
    std::string saved;

    // Returns a new set of inputs on each call, so a test can change flags in its copy without
    // touching another's. Most texts arrive already formatted and must come out unchanged in the
    // file.
    static GeneralInputs inputs()
    {
        GeneralInputs in;
        in.selectedCounty = "/data/KAVRO/Brevalon/weather/Ostlevane.clm";
        in.selectedSoil = "Drummer";
        in.selectedCrop = "Corn/Soybean Rotation";
        in.genFile = "/data/KAVRO/inputs/Run1.gen";
        in.weather1 = "VEM001 /data/KAVRO/Brevalon/WEATHER/vemira.rai";
        in.weather2 = "VEM001 /data/KAVRO/Brevalon/WEATHER/vemira.tem";
        in.weather3 = "1960  1 1989 12 42.5  3 0";
        in.pet = "PET LINE";
        in.soils1 = "    150       0.51";
        in.soils2 = "  30. 4.5  90. 1.2    .         .         .     ";
        // The markers T1 to T11 are numbered from 1 while the array counts from 0, so a line that
        // is dropped, doubled or swapped shows up in the comparison.
        for (int k = 0; k < 11; ++k) in.freezing[static_cast<size_t>(k)] = "T" + std::to_string(k + 1);
        in.cropFlag = 3;
        return in;
    }
};

TEST_F(GeneralInputFile, NinetyTwoLinesByteForByte)
{
    const GeneralInputs in = inputs();
    // The lines are built without line ends; writeModelFile adds the CR LF that the expected text
    // carries.
    const auto lines = generalInputLines(in, ComputeDrainageDesign(122, 3048, 150, 0.51));
    ASSERT_EQ(lines.size(), 92u);
    std::ostringstream expected;
    // The expected text is laid out in file order: 40 lines up to the weir heading, 24 weir lines
    // (41 to 64), 17 lines up to the count 11, and the 11 freezing lines (82 to 92), together 92.
    // Adding or removing one moves the positions that the flag test below relies on.
    expected << "*** Job Title ***\r\n"
             << "/data/KAVRO/Brevalon/weather/Ostlevane.clm - Drummer - Corn/Soybean Rotation\r\n"
             << "/data/KAVRO/inputs/Run1.gen\r\n"
             << "*** Printout and Input Control ***\r\n"
             << " 1 101 /data/KAVRO/outputs\r\n"
             << "*** Climate ***\r\n"
             << "VEM001 /data/KAVRO/Brevalon/WEATHER/vemira.rai\r\n"
             << "VEM001 /data/KAVRO/Brevalon/WEATHER/vemira.tem\r\n"
             << "1960  1 1989 12 42.5  3 0\r\n"
             << "PET LINE\r\n"
             << "*** Drainage System Design ***                                              C:\\D\r\n"
             << " 1\r\n"
             << "    122.00     26.38   3048.00      1.00      5.30      1.00      9.43    100.00\r\n"
             << "           0    0.000000E+00    0.000000E+00\r\n"
             << "           0    0.000000E+00    0.000000E+00    0.000000E+00\r\n"
             << "           0    0.000000E+00    0.000000E+00    0.000000E+00    0.000000E+00\r\n"
             << "      1.00       .10       .00\r\n"
             << " 1160 1160 1160 1160 1160 1160 1160 1160 1160 1160 1160 1160\r\n"
             << "*** Soils ***\r\n"
             << "    150       0.51\r\n"
             << "  30. 4.5  90. 1.2    .         .         .     \r\n"
             << "99     .00\r\n"
             << "*** Traficability ***\r\n"
             << " 415 9 1 814               2.0       2.0       1.0\r\n"
             << "12311231 820               2.0       2.0       1.0\r\n"
             << "*** Crop ***\r\n"
             << "      .175\r\n"
             << " 4101030       30.00\r\n"
             << " 4101030\r\n"
             << "7\r\n"
             << " 1 1  4.00 5 1  7.00 630 80.00 716 90.00 831 90.0010 1  7.001231  4.00\r\n"
             << "*** Wastewater Irrigation ***\r\n"
             << " 0    0 0 365   0  0\r\n"
             << " 0 0       0 0       0 0       0 0\r\n"
             << "    .00000    .00000  .00  .00  .00  .00  .00  .00  .00  .00  .00  .00  .00  .00\r\n"
             << "WET *** Wetlands Information ***\r\n"
             << "0\r\n"
             << "   1 365\r\n"
             << " 30.0  14\r\n"
             << "COM *** Combo Drainage Weir Settings ***\r\n";
    for (int i = 0; i < 24; ++i) expected << " 0  0  0    .0\r\n";
    expected << "FPE *** Fixed Avg Daily PET for the month(cm) ***\r\n"
             << "    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00    1.00\r\n"
             << "MRA *** Monthly Ranking ***\r\n0\r\nFAC *** Daily PET Factors ***\r\n0\r\n"
             << "STM *** Soil Temperature ***\r\n"
             << "      ZA      ZB     TKA     TKB      TB    TLAG   TSNOW   TMELT    CDEG    CICE\r\n"
             << "   1.200   1.168    .260   1.248    10.0     8.0    -1.1     2.0     6.0      .2\r\n"
             << "Initial Soil Temperature\r\n2\r\n    .0   -4.40\r\n 500.0   10.00\r\n"
             << "Initial snow depth(m) & density(kg/m3)\r\n      .00   100.00\r\n"
             << "Freezing characteristic curve\r\n11\r\n";
    for (int k = 1; k <= 11; ++k) expected << "T" << k << "\r\n";

    // The process number in the folder name keeps test processes running side by side from writing
    // into the same folder.
    const auto dir = std::filesystem::temp_directory_path() / ("gen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    writeModelFile(dir / "Run1.gen", lines, "the general input file");
    // Binary mode keeps the CR of each line end, which a text-mode read would drop on Windows.
    std::ifstream f(dir / "Run1.gen", std::ios::binary);
    std::ostringstream got;
    got << f.rdbuf();
    // EXPECT lets the test go on after a mismatch, so the folder below is removed in that case
    // too.
    EXPECT_EQ(got.str(), expected.str());
    std::filesystem::remove_all(dir);
}

TEST_F(GeneralInputFile, CropAndWaterTableLinesFollowTheirFlags)
{
    struct Case { int crop; bool wtm; const char* line12; const char* line28; const char* line29; };
    const Case cases[] = {
        {1, false, " 1", " 4101030       30.00", " 4101030"},
        {2, false, " 1", " 5 1 915       30.00", " 5 1 915"},
        {3, true, " 2", " 4101030       30.00", " 4101030"},
        {2, true, " 2", " 5 1 915       30.00", " 5 1 915"},
    };
    const DrainageDesign design = ComputeDrainageDesign(122, 3048, 150, 0.51);
    for (const Case& c : cases) {
        GeneralInputs in = inputs();
        in.cropFlag = c.crop;
        in.waterTableManagement = c.wtm;
        const auto l = generalInputLines(in, design);
        EXPECT_EQ(l[11], c.line12) << c.crop;
        EXPECT_EQ(l[27], c.line28) << c.crop;
        EXPECT_EQ(l[28], c.line29) << c.crop;
    }
}

} // namespace
} // namespace bio::sim
