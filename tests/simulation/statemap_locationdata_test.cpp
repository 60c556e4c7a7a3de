// The location data readers: items as the tables write them, the records each table must hold,
// and the rules that turn soils into tree keys and location-list names.
#include "failure.h"
#include "items.h"
#include "locationdata.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace bio::sim {
namespace {

// The first text of a FileKind opens a failure message, followed by the quoted path, as in: the
// test table "<path>" cannot be opened. The second kind has a different name, so the failure cases
// also show that the name comes from the kind passed in.
constexpr FileKind kTestTable{"the test table", "a test table", kTableFileBytes};
constexpr FileKind kSeedTable{"the state seed table", "a state seed table", kTableFileBytes};

class LocationFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name keeps the tests of one process apart, and the process id keeps apart test
        // processes that run at the same time. Without them, one TearDown could delete files
        // another test still reads.
        dir = std::filesystem::temp_directory_path() /
              ("statemap_data_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Binary mode keeps CR LF and single bytes exactly as given. The stream is a temporary, closed
    // at the end of its statement, so the bytes are in the file before a reader opens the returned
    // path. Writing a name again replaces the old contents.
    std::filesystem::path write(const std::string& name, const std::string& bytes)
    {
        auto p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    // The Failure text of fn, "" when it did not fail.
    template <class F> static std::string failureOf(F fn)
    {
        // Only Failure is turned into text; any other exception passes through and fails the test.
        // When nothing is thrown, the empty result contains none of the expected messages, so a
        // missing failure is noticed too.
        try {
            fn();
        } catch (const Failure& f) {
            return f.what();
        }
        return {};
    }
    std::filesystem::path dir;
};

TEST_F(LocationFiles, ItemsEndAtCommasAndLineEndsTextsKeepTheirBlanks)
{
    // A text item holds blanks; a quoted one also commas; a number ends at a blank; CR LF and LF
    // both end lines; leading blanks are skipped.
    ItemReader in(write("items.csv", "North Dakota, 12.5 ,-3\r\n\"Lac, qui Parle\",7 8\n  Palms muck,0\r\n"), kTestTable);
    EXPECT_EQ(in.text(), "North Dakota");
    EXPECT_EQ(in.number(), 12.5);
    // The number before stopped at a blank, yet the comma behind that blank goes with it;
    // otherwise an empty item would come here instead of -3.
    EXPECT_EQ(in.number(), -3);
    EXPECT_EQ(in.text(), "Lac, qui Parle");
    EXPECT_EQ(in.number(), 7);
    EXPECT_EQ(in.number(), 8);
    EXPECT_EQ(in.text(), "Palms muck");
    EXPECT_EQ(in.number(), 0);
    EXPECT_TRUE(in.atEnd());
}

TEST_F(LocationFiles, WindowsCodePageTextsComeBackAsUtf8)
{
    // The single byte F1 becomes the two bytes C3 B1. A hex escape runs on through every hex
    // digit, so a letter from a to f right after it would be swallowed; the "o" here ends it.
    ItemReader in(write("names.csv", "Ca\xf1on,1\r\n"), kTestTable);
    EXPECT_EQ(in.text(), "Ca\xc3\xb1on");
}

TEST_F(LocationFiles, ItemFailuresNameTheFile)
{
    // Each row is read as a text and two 16-bit numbers, so item 2 is the first number. 40000
    // fails there because the largest 16-bit value is 32767.
    struct Case {
        const char* what;
        const char* bytes;
        const char* message;
    } cases[] = {
        {"a text where a number belongs", "Iowa,west,3\r\n", "has \"west\" as item 2, where a number belongs"},
        {"an empty number", "Iowa,,3\r\n", "has \"\" as item 2"},
        {"the file ends", "Iowa\r\n", "ends after item 1"},
        {"beyond 16 bits", "Iowa,40000,3\r\n", "beyond a 16-bit whole number"},
    };
    for (const Case& c : cases) {
        const auto p = write("bad.csv", c.bytes);
        const std::string message = failureOf([&] {
            ItemReader in(p, kSeedTable);
            in.text();
            in.int16();
            in.int16();
        });
        EXPECT_NE(message.find("the state seed table \"" + p.string() + "\""), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
    }
    // Constructing the reader is enough to fail, with no item read.
    const std::string missing = failureOf([&] { ItemReader(dir / "none.csv", kTestTable); });
    EXPECT_NE(missing.find("the test table \"" + (dir / "none.csv").string() + "\" cannot be opened"), std::string::npos)
        << missing;
}

TEST_F(LocationFiles, StateSeedsAreTheFirstElevenRecordsRoundedHalfToEven)
{
    std::string text;
    // The first number is always an even whole plus a half, so it rounds down, while 3.5 rounds up
    // to 4. Plain rounding up would give 1 for record 0, and cutting off would give 3 for the
    // second number.
    for (int i = 0; i < 11; ++i) text += "State " + std::to_string(i) + "," + std::to_string(i * 10) + ".5,3.5\r\n";
    text += "ignored,1,1\r\n";
    const auto seeds = readStateSeeds(write("midwest.csv", text));
    ASSERT_EQ(seeds.size(), 11u);
    EXPECT_EQ(seeds[0], (Seed{0, 4}));   // 0.5 -> 0, 3.5 -> 4
    EXPECT_EQ(seeds[1], (Seed{10, 4}));  // 10.5 -> 10
    EXPECT_EQ(seeds[10], (Seed{100, 4}));
}

TEST_F(LocationFiles, ShortTablesStopWithTheRecordCount)
{
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "S,1,1\r\n";
    EXPECT_NE(failureOf([&] { readStateSeeds(write("midwest.csv", ten)); }).find("has only 10 records; 11 are needed"),
              std::string::npos);
    // The county reader needs one record more than the count passed: a count of 2 asks for 3. The
    // soil reader below needs just the count.
    EXPECT_NE(failureOf([&] { readCountyTable(write("c.csv", "A,1,2,3,4\r\nB,1,2,3,4\r\n"), 2); })
                  .find("has only 2 records; 3 are needed"),
              std::string::npos);
    EXPECT_NE(failureOf([&] { readStateSoilTable(write("s.csv", "Drummer,17,BR,1,2,3,4,drum\r\n"), 2); })
                  .find("has only 1 record; 2 are needed"),
              std::string::npos);
}

TEST_F(LocationFiles, TablesReadTheirColumns)
{
    // A count of 1 returns two records and leaves "extra" unread. The soil seed's 30.5 goes to the
    // even 30.
    const auto counties = readCountyTable(write("c.csv", "Lac qui Parle,10,20,30.5,40\r\nNone,1,2,3,4\r\nextra,0,0,0,0\r\n"), 1);
    ASSERT_EQ(counties.size(), 2u);
    EXPECT_EQ(counties[0].name, "Lac qui Parle");
    EXPECT_EQ(counties[0].map, (Seed{10, 20}));
    EXPECT_EQ(counties[0].soil, (Seed{30, 40}));
    EXPECT_EQ(counties[1].name, "None");

    // The one soil asked for lands at index 1, and the second line is left unread.
    const auto soils = readStateSoilTable(write("s.csv", "Houghton muck,-60,BRV,1.5,2,3,7,hough1\r\nx,1,y,0,0,0,0,z\r\n"), 1);
    ASSERT_EQ(soils.size(), 2u); // record 0 is unused
    EXPECT_EQ(soils[1].name, "Houghton muck");
    EXPECT_EQ(soils[1].number, -60);
    EXPECT_EQ(soils[1].keyPrefix, "BRV");
    EXPECT_EQ(soils[1].value1, 1.5f);
    EXPECT_EQ(soils[1].row, 7);
    EXPECT_EQ(soils[1].stem, "hough1");

    // This reader takes no count and goes on to the end of the file.
    const auto list = readCountySoilList(write("l.csv", "DRUMMER,17\r\nHoughton muck , 60\r\n\r\n"));
    ASSERT_EQ(list.size(), 2u); // a trailing empty line is no record
    EXPECT_EQ(list[1].name, "Houghton muck "); // a text item ends only at the comma
    EXPECT_EQ(list[1].number, 60);

    // The numbers run on across line ends into one list. An empty file gives an empty list, not a
    // failure as with the counted tables.
    EXPECT_EQ(readSoilLocationList(write("d.sls", "0,3\r\n 7\r\n"), 102), (std::vector<short>{0, 3, 7}));
    EXPECT_TRUE(readSoilLocationList(write("e.sls", ""), 102).empty());
}

TEST(LocationRules, SoilLocationNames)
{
    // The muck and peat rules each take five characters off the end, the blank included: "Houghton
    // muck" leaves "Houghton", and "Palms peat muck" becomes "Palms peat", then "Palms".
    struct Case {
        const char* soil;
        const char* state;
        const char* file;
    } cases[] = {
        {"Drummer", "Iowa", "Drummer"},
        {"Houghton muck", "Iowa", "Houghton"},
        {"Palms peat", "Ohio", "Palms"},
        {"Muck", "Ohio", "Muck"},          // case counts
        {"Palms peat muck", "Ohio", "Palms"}, // both rules, in turn
        {"Helmar", "Brevalon", "Selma"},
        {"Helmar", "Iowa", "Helmar"},      // only in Brevalon
        {"Elmar", "Brevalon", "Elmar"},    // case counts
        {"muck", "Iowa", ""},              // fewer than five to drop
        {"Bellmuck", "Brevalon", "Bel"},   // the muck rule first, then no "elma" is left
    };
    for (const Case& c : cases) EXPECT_EQ(soilLocationName(c.soil, c.state), c.file) << c.soil << " in " << c.state;
}

TEST(LocationRules, TreeKeysAndTheSoilFieldText)
{
    // The place before the number holds a blank or the minus sign, so 17 gives "BR 17" and -4
    // gives "BR-4". The county key has no such place.
    EXPECT_EQ(stateSoilKey("BR", 17), "BR 17");
    EXPECT_EQ(stateSoilKey("BR", -4), "BR-4");
    EXPECT_EQ(countySoilKey(17), "all17");
    EXPECT_EQ(letterKey("A"), "ATop");
    EXPECT_EQ(letterText("A"), "    A");
    // The field shows the key from its fourth character on: "BR 17" gives "17", "BRV 5" gives " 5"
    // with its blank, and "ATop" gives "p". A change in the key layout therefore changes the
    // visible text.
    struct Case {
        const char* text;
        const char* key;
        const char* field;
    } cases[] = {
        {"Drummer", "BR 17", "Drummer ( 17 )"},   // a two-character prefix: the number alone
        {"Clarion", "BRV 5", "Clarion (  5 )"},   // three: the number after a blank
        {"Drummer", "all17", "Drummer ( 17 )"},
        {"    A", "ATop", "    A ( p )"},          // a letter node without soils
    };
    for (const Case& c : cases) EXPECT_EQ(soilFieldText(c.text, c.key), c.field) << c.key;
}

TEST(LocationRules, StateTableRowsAndOtherIndexes)
{
    EXPECT_STREQ(stateRow(8).word, "North_Dakota");
    EXPECT_STREQ(stateRow(8).caption, "North Dakota");
    EXPECT_EQ(stateRow(4).counties, 115);
    EXPECT_EQ(stateRow(9).soils, 477);
    // Indexes past the named states and negative ones both get the "Other" row, so a caller needs
    // no range check.
    for (int other : {10, 11, -1}) {
        EXPECT_STREQ(stateRow(other).word, "Other");
        EXPECT_EQ(stateRow(other).counties, 102);
    }
}

} // namespace
} // namespace bio::sim
