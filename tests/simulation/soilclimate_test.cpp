// The soil layer and climate inputs: the soil lines of a two-layer soil, the freezing-curve
// lines, the climate index file and the record years, the overlap and the climate line.
#include "failure.h"
#include "model_inputs.h"
#include "soilclimate.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace bio::sim {
namespace {

class SoilClimate : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::filesystem::path write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path p = std::filesystem::path(dir.path().toStdString()) / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    QTemporaryDir dir;
};

// A layer file as the soil files write it: print-zone columns, CR LF.
const char* const kTwoLayers =
    "150           2\r\n30            4.5\r\n90            1.25\r\n"
    "0             .419\r\n-1            .1902\r\n-2            .0453\r\n"
    "-3            0\r\n-4            0\r\n-5            0\r\n-6            0\r\n"
    "-7            0\r\n-8            0\r\n-9            0\r\n-10           0\r\n.25           1.45\r\n";

TEST_F(SoilClimate, TwoLayerSoilLines)
{
    const SoilLayers s = readSoilLayers(write("Drummer.dsi", kTwoLayers));
    EXPECT_EQ(s.impLayerDepth, 150);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.wiltpoint, .25);
    EXPECT_EQ(s.bulkdensity, 1.45);
    EXPECT_EQ(soilsLine1(s.impLayerDepth, 0.51), "    150       0.51");
    // Two filled pairs, then three empty ones of a blank-padded period and five blanks.
    const std::string line2 = soilsLine2(s);
    EXPECT_EQ(line2, "  30.  4.5  90. 1.25    .         .         .     ");
    EXPECT_EQ(line2.size(), 50u);

    const auto t = freezingLines(s);
    EXPECT_EQ(t[0], "   0.0     .419");
    EXPECT_EQ(t[1], "  -1.0     .190");
    EXPECT_EQ(t[2], "  -2.0     .045");
    EXPECT_EQ(t[9], "  -9.0     .000");
    EXPECT_EQ(t[10], " -10.0     .000");
}

TEST_F(SoilClimate, LongTextsAreWrittenWhole)
{
    SoilLayers s;
    s.count = 1;
    s.layers[0] = {1524, 123.456};
    EXPECT_EQ(soilsLine2(s).substr(0, 14), " 1524.123.456 ");
    s.freezing[0] = {-0.5, 1.2345};
    EXPECT_EQ(freezingLines(s)[0], "   -0.5     1.235"); // a zero before the point only when it is not the whole part
}

TEST_F(SoilClimate, BadLayerFilesStop)
{
    struct Case { const char* what; std::string text; };
    const Case cases[] = {
        {"six layers", "150 6 10 1 20 1 30 1 40 1 50 1 60 1"},
        {"ends early", "150 2\r\n30 4.5\r\n90 1.25\r\n0 .419\r\n"},
        {"text where a number belongs", "deep 2"},
    };
    for (const Case& c : cases)
        EXPECT_THROW(readSoilLayers(write("bad.dsi", c.text)), Failure) << c.what;
    EXPECT_THROW(readSoilLayers(write("x", "") .parent_path() / "missing.dsi"), Failure);
}

TEST_F(SoilClimate, ClimateIndexFile)
{
    const ClimateIndex c = readClimateIndex(
        write("Ostlevane.clm", "17, \"Ostlevane, North\"\r\nvemira.rai\r\nvemira tem.tem\r\n 42.50, 3\r\n"
                               "  5.83 4.18 3.01 1.75\r\n"));
    EXPECT_EQ(c.rainfallFile, "vemira.rai");
    EXPECT_EQ(c.temperatureFile, "vemira tem.tem"); // a whole line, blanks and all
    EXPECT_EQ(c.value1, 42.5);
    EXPECT_EQ(c.value2, 3);
    EXPECT_EQ(c.petLine, "  5.83 4.18 3.01 1.75");
}

TEST_F(SoilClimate, RecordYearsAndTheirOverlap)
{
    const RecordYears rain = rainfallYears(write("vemira.rai", test::weatherRecords("VEM001", 1960, 1995)));
    const RecordYears temp = temperatureYears(write("vemira.tem", test::weatherRecords("VEM002", 1950, 1989)));
    EXPECT_EQ(rain.station, "VEM001");
    EXPECT_EQ(rain.first, 1960);
    EXPECT_EQ(rain.last, 1995);
    EXPECT_EQ(temp.first, 1950);
    EXPECT_EQ(temp.last, 1989);
    const OverlapYears o = overlapYears(rain.first, *rain.last, temp.first, *temp.last);
    EXPECT_EQ(o.first, 1960);
    EXPECT_EQ(o.last, 1989);
    EXPECT_EQ(climateLine(o.first, o.last, 42.5, 3), "1960  1 1989 12 42.5  3 0");
}

TEST_F(SoilClimate, TemperatureYearsOnlyFromLinesWithTheStation)
{
    // Only the first line carries the id: no last year.
    EXPECT_FALSE(temperatureYears(write("a.tem", "VEM002 1950 1\r\n       1951 1\r\n")).last.has_value());
    // Lines without the id are skipped; the last one with it wins.
    const RecordYears t = temperatureYears(write("b.tem", "VEM002 1950 1\r\nVEM002 1970 1\r\nOTHER1 1999 1\r\n"));
    EXPECT_EQ(t.last, 1970);
    EXPECT_THROW(rainfallYears(write("c.rai", "")), Failure);
}

TEST_F(SoilClimate, OverlapYearsRoundHalfToEven)
{
    struct Case { double r1, r2, t1, t2; short first, last; };
    const Case cases[] = {
        {1960, 1995, 1950, 1989, 1960, 1989},
        {1950, 1980, 1960, 1990, 1960, 1980},
        {1960.5, 1989.5, 0, 3000, 1960, 1990}, // halves to even
        {1960, 1989, 1950, 0, 1960, 0},        // no last temperature year: the overlap ends at 0
    };
    for (const Case& c : cases) {
        const OverlapYears o = overlapYears(c.r1, c.r2, c.t1, c.t2);
        EXPECT_EQ(o.first, c.first);
        EXPECT_EQ(o.last, c.last);
    }
}

} // namespace
} // namespace bio::sim
