// The files other parts of the system write with the drainage library (weather records, crop
// files, climate index files) must read back exactly through the engine's readers, and keep the
// fixed columns the model-run window reads.
#include "calendar.h"
#include "climate.h"
#include "cropfiles.h"
#include "inputerror.h"
#include "recordfiles.h"
#include "textio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace drainage;

namespace {

// Builds n consecutive days by counting in day numbers, so month and year ends need no special
// case. Day i has 0.125 i cm in hour i % 24 and is otherwise dry: day 3 has 0.375 cm in hour 3.
// Multiples of an eighth are exact in binary and need at most three decimals, which lets the round
// trip compare values without a tolerance.
std::vector<RainDay> rainDays(int y, int m, int d, int n)
{
    std::vector<RainDay> days;
    long first = dayNumber(y, m, d);
    for (int i = 0; i < n; ++i) {
        Date dt = dateOf(first + i);
        RainDay r{dt.year, dt.month, dt.day, {}};
        r.hourlyCm[size_t(i % 24)] = 0.125 * i;
        days.push_back(r);
    }
    return days;
}

} // namespace

TEST(RecordFiles, RainfallRoundTripKeepsTheWindowColumns)
{
    // 1999-12-30 to 2000-01-02 crosses a year end; the window takes the first and last line's years.
    const auto days = rainDays(1999, 12, 30, 4);
    const std::string text = formatRainfallRecord("IA01", days);
    const auto lines = splitLines(text);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // The identifier is padded to six characters. Counting from 0, the year then stands at 7 to 10
    // and the month at 11 and 12, so a change in the padding would move both.
    EXPECT_EQ(std::string(lines[0].substr(0, 6)), "IA01  ");
    EXPECT_EQ(std::string(lines[0].substr(7, 4)), "1999");
    EXPECT_EQ(std::string(lines[0].substr(11, 2)), "12");
    EXPECT_EQ(std::string(lines[3].substr(7, 4)), "2000");
    EXPECT_EQ(std::string(lines[3].substr(11, 2)), "01");

    const RainfallRecord r = parseRainfallRecord(text, "x.rai");
    EXPECT_EQ(r.stationId, "IA01");
    ASSERT_EQ(r.days.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.days[i].year, days[i].year);
        EXPECT_EQ(r.days[i].day, days[i].day);
        for (size_t h = 0; h < 24; ++h) EXPECT_DOUBLE_EQ(r.days[i].hourlyCm[h], days[i].hourlyCm[h]);
    }
}

TEST(RecordFiles, TemperatureRoundTrip)
{
    // The days must follow one another, because the reader refuses gaps. 1960 is a leap year, so
    // 29 February belongs between the 28th and 1 March.
    std::vector<TemperatureDay> days{{1960, 2, 28, 3.5, -7.25}, {1960, 2, 29, -0.5, -12.0}, {1960, 3, 1, 31.2, 18.0}};
    const std::string text = formatTemperatureRecord("123456", days);
    const TemperatureRecord t = parseTemperatureRecord(text, "x.tem");
    EXPECT_EQ(t.stationId, "123456");
    ASSERT_EQ(t.days.size(), 3u);
    EXPECT_EQ(t.days[1].day, 29);
    EXPECT_DOUBLE_EQ(t.days[2].maxC, 31.2);
    // One decimal is kept: -7.25 is written -7.3 (or -7.2), never with a lost sign.
    EXPECT_NEAR(t.days[0].minC, -7.25, 0.051);
}

TEST(RecordFiles, FormatRefusesWhatTheColumnsCannotHold)
{
    // Each call breaks one limit: seven characters where the identifier holds six, 29 February in
    // a year that is not a leap year, and a year of three digits.
    EXPECT_THROW(formatTemperatureRecord("1234567", {{1960, 1, 1, 0, 0}}), std::invalid_argument);
    EXPECT_THROW(formatTemperatureRecord("ab", {{1961, 2, 29, 0, 0}}), std::invalid_argument);
    EXPECT_THROW(formatTemperatureRecord("ab", {{999, 1, 1, 0, 0}}), std::invalid_argument);
}

TEST(RecordFiles, BadLinesNameTheirLine)
{
    const std::string good = "ST     19600101   5.0   1.0\r\n";
    struct Case {
        const char* why;
        std::string text;
        // Lines count from 1; 0 stands for a fault of the file as a whole, such as an empty one.
        int line;
        const char* words;
    } cases[] = {
        {"empty file", "", 0, "empty"},
        {"short line", good + "ST     1960\r\n", 2, "too short"},
        {"no date", "ST     19x00101   5.0   1.0\r\n", 1, "no date"},
        {"not a calendar date", "ST     19600230   5.0   1.0\r\n", 1, "not a calendar date"},
        {"a gap of a day", good + "ST     19600103   5.0   1.0\r\n", 2, "does not follow"},
        {"one value", good + "ST     19600102   5.0\r\n", 2, "found 1"},
        {"a word for a number", good + "ST     19600102   5.0   abc\r\n", 2, "not a number"},
        {"out of range", good + "ST     19600102  95.0   1.0\r\n", 2, "outside"},
    };
    for (const Case& c : cases) {
        try {
            parseTemperatureRecord(c.text, "w.tem");
            ADD_FAILURE() << c.why << ": no error";
        } catch (const InputError& e) {
            // Only InputError is caught here, so another exception type leaves the loop and fails
            // the test.
            EXPECT_EQ(e.line(), c.line) << c.why;
            EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << c.why << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("w.tem"), std::string::npos) << c.why;
        }
    }
    std::string rain = formatRainfallRecord("ST", rainDays(1970, 1, 1, 1));
    // The single day from rainDays has no rain, so the first 0.000 is an hourly value. The
    // replacement is also five characters long, which keeps the columns in place and leaves the
    // negative amount as the only fault.
    rain.replace(rain.find("0.000"), 5, "-0.01");
    EXPECT_THROW(parseRainfallRecord(rain, "r.rai"), InputError);
}

TEST(Climate, HeatIndexSumsWarmMonthsOnly)
{
    // Each month adds (T / 5)^1.514, so a month at 10 adds 2^1.514, about 2.856, and twelve of
    // them about 34.27.
    std::array<double, 12> t{};
    t.fill(10.0);
    EXPECT_NEAR(thornthwaiteHeatIndex(t), 12 * std::pow(2.0, 1.514), 1e-9);
    // A cold month adds nothing, whatever its temperature.
    t[0] = -15;
    // Zero is the boundary and adds nothing either, so ten months remain, about 28.56.
    t[1] = 0;
    EXPECT_NEAR(thornthwaiteHeatIndex(t), 10 * std::pow(2.0, 1.514), 1e-9);
}

TEST(Climate, ThornthwaitePet)
{
    // The tolerance belongs to the case: the equinox figure takes the day as exactly 12 h and
    // needs some room, while a freezing day must give exactly 0. For the hot day the formula gives
    // 164.35 mm a month; dividing by 300 turns that into 0.548 cm a day, which is then scaled by
    // the day length over 12.
    struct Case {
        const char* why;
        double meanC, heatIndex, lat;
        int day;
        double cm, tol;
    } cases[] = {
        // 16 (10 T / I)^a mm a month: T 20, I 50 gives a = 1.2800 and 94.4 mm; at an equinox the day
        // is about 12 h long at any latitude, so the day gets a thirtieth of it.
        {"textbook month at the equinox", 20, 50, 42, 80, 9.44 / 30, 0.005},
        {"freezing day", -3, 50, 42, 20, 0, 0},
        {"hot day branch", 30, 50, 42, 172, (-415.85 + 32.24 * 30 - 0.43 * 900) / 300 * dayLengthHours(42, 172) / 12, 1e-9},
    };
    for (const Case& c : cases) EXPECT_NEAR(thornthwaitePetCm(c.meanC, c.heatIndex, c.lat, c.day), c.cm, c.tol) << c.why;
    EXPECT_NEAR(thornthwaiteExponent(50), 1.2800, 0.0001);
    // Midsummer days are long in the north, short in the south of the hemisphere's winter.
    EXPECT_NEAR(dayLengthHours(42, 172), 15.1, 0.2);
    EXPECT_NEAR(dayLengthHours(42, 355), 9.1, 0.2);
}

// The record takes daily temperatures from -90 to 60 deg C and the general input file heat indices
// from 0.1 to 250 and latitudes from -66 to 66: no such day has a negative PET, which would make
// water (the high-temperature branch alone falls below 0 above about 58.4 deg C).
TEST(Climate, NoAcceptedDayHasANegativePet)
{
    for (double heatIndex : {0.1, 1.0, 48.7, 120.0, 250.0})
        for (double lat : {-66.0, 0.0, 42.03, 66.0})
            for (int day : {1, 80, 172, 355, 366})
                for (double t = -90; t <= 60; t += 0.25)
                    ASSERT_GE(thornthwaitePetCm(t, heatIndex, lat, day), 0) << t << " deg C, I " << heatIndex << ", " << lat << " deg, day " << day;
    // Below the crossing the branch is left as it stands.
    EXPECT_GT(thornthwaitePetCm(58, 48.7, 42, 172), 0);
    EXPECT_EQ(thornthwaitePetCm(59, 48.7, 42, 172), 0);
}

// Items quoted in error lines: short, one line, no control byte, a character never cut in two.
TEST(TextIo, ShownTextIsShortAndPrintable)
{
    struct Case {
        const char* why;
        std::string text, shown;
    } cases[] = {
        {"short item whole", "12.5x", "12.5x"},
        {"forty characters whole", std::string(40, '7'), std::string(40, '7')},
        {"longer cut at forty", std::string(41, '7'), std::string(40, '7') + "..."},
        {"control bytes shown as ?", "a\tb\x1b[0m\x7f\r\n", "a?b?[0m???"},
        {"a two-byte character counts once and stays whole", std::string(39, 'e') + "\xC3\xA9\xC3\xA9", std::string(39, 'e') + "\xC3\xA9..."},
        // A lead byte and 2 MB of continuation bytes is no character: it must not be quoted whole.
        {"endless continuation bytes", "\xC3" + std::string(2'000'000, '\x80'), ""},
    };
    for (const Case& c : cases) {
        const std::string s = shownText(c.text);
        if (!c.shown.empty()) EXPECT_EQ(s, c.shown) << c.why;
        EXPECT_LE(s.size(), 4u * 40 + 3) << c.why;
    }
    EXPECT_EQ(quotedItem(std::string(100, 'x')), "\"" + std::string(40, 'x') + "...\"");
}

TEST(Climate, IndexFileReadsBackAndKeepsItsLines)
{
    ClimateIndex c{"130200", "Ostlevane", "vemira.rai", "vemira.tem", 42.03, 48.7, {}};
    c.petFactors.fill(1.0);
    // One factor differs from the rest, so a shifted or reordered month would show up in the
    // written line and when read back.
    c.petFactors[6] = 1.15;
    const std::string text = formatClimateIndexFile(c);
    const auto lines = splitLines(text);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "vemira.rai");
    EXPECT_EQ(lines[3], "42.03,48.7");
    EXPECT_EQ(lines[4], " 1.00 1.00 1.00 1.00 1.00 1.00 1.15 1.00 1.00 1.00 1.00 1.00");
    const ClimateIndex back = parseClimateIndexFile(text, "c.clm");
    EXPECT_EQ(back.name, "Ostlevane");
    EXPECT_EQ(back.temperatureFile, "vemira.tem");
    EXPECT_DOUBLE_EQ(back.latitude, 42.03);
    EXPECT_DOUBLE_EQ(back.heatIndex, 48.7);
    EXPECT_DOUBLE_EQ(back.petFactors[6], 1.15);

    c.name = "Two words";
    // The writer refuses a name with a blank in it, so callers must pass a single word.
    EXPECT_THROW(formatClimateIndexFile(c), std::invalid_argument);
    // Three factors are too few for twelve months; the last argument is the line number given to
    // the parser.
    EXPECT_THROW(parsePetLine(" 1 1 1", "c.clm", 5), InputError);
}

TEST(CropFiles, SampleFileHasTheWeirLineOnLineFiveAndReadsBack)
{
    for (Crop crop : {Crop::Corn, Crop::Soybeans}) {
        const std::string text = cropFileText(crop);
        const auto lines = splitLines(text);
        EXPECT_GE(lines.size(), 28u);
        // Each month takes five characters, two for the day and three for the depth, so " 1200" is
        // day 1 with depth 200, and the twelve months fill 60 characters without separators.
        EXPECT_EQ(std::string(lines[4]), " 1200 1200 1200 1200 1200 1200 1200 1200 1200 1200 1200 1200");
        const CropFile c = parseCropFile(text, "corn.cin");
        for (const WeirSetting& w : c.weir) EXPECT_EQ(w.depthCm, kWeirLowered);
        EXPECT_GT(c.cropCoefficient[6], 1.0); // July at full cover
    }
    // June must differ between the crops, which shows that the text depends on the crop asked for.
    EXPECT_NE(parseCropFile(cropFileText(Crop::Corn), "a").cropCoefficient[5],
              parseCropFile(cropFileText(Crop::Soybeans), "b").cropCoefficient[5]);
}

TEST(CropFiles, WeirScheduleLineAsTheManagedRunWritesIt)
{
    // Split into fives, this gives day 1 at 15 cm for January, February, November and December,
    // and day 15 at 200 for the eight months between. Fields touch wherever both are full, so the
    // line can only be read by position, not by blanks.
    const std::string line = " 1 15 1 151520015200152001520015200152001520015200 1 15 1 15";
    const WeirSchedule s = parseWeirScheduleLine(line, "cornWT.cin", 5);
    EXPECT_EQ(s[0].day, 1);
    EXPECT_EQ(s[0].depthCm, 15);
    EXPECT_EQ(s[2].day, 15);
    EXPECT_EQ(s[2].depthCm, kWeirLowered);
    EXPECT_EQ(s[10].depthCm, 15);
    EXPECT_EQ(formatWeirScheduleLine(s), line);

    // A day written whole as "15.5" shifts the line: it cannot be read as a schedule.
    for (const char* bad : {" 1 15 1 15", "15.5 15 1 151520015200152001520015200152001520015200 1 15 1 1",
                            " 0 15 1 151520015200152001520015200152001520015200 1 15 1 15"})
        EXPECT_THROW(parseWeirScheduleLine(bad, "cornWT.cin", 5), InputError) << bad;
}
