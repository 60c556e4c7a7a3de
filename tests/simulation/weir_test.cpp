/*
 * Checks the weir schedule line and the crop file that carries it, from month names and depths in
 * inches up to the bytes on disk. The schedule tests start from one settings record made by
 * loadStep, change a field or two and compare the whole text, so a shifted column shows up. The
 * crop file tests work in a temporary folder, where input and output pass through binary helpers,
 * so line ends count in the comparison.
 */
#include "failure.h"
#include "test_files.h"
#include "weir.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>

using namespace bio;
using namespace bio::sim;
using bio::test::readFile;
using bio::test::writeFile;

namespace {

// The model-run window's load-step weir settings: fallow raise November 1, lower March 15, 6 in;
// growing season raise June 1, lower September 15, 24 in.
WeirSettings loadStep(bool fallowOnly)
{
    // Depths go through weirDepthCm, so 6 in is held as 15 and 24 in as 60, the numbers seen in
    // the expected lines. The growing values are filled in even with fallowOnly set, when the
    // schedule has to ignore them.
    WeirSettings s;
    s.fallowRaiseMonth = 11;
    s.fallowLowerMonth = 3;
    s.fallowRaiseDay = 1;
    s.fallowLowerDay = 15;
    s.fallowDepthCm = weirDepthCm(6);
    s.fallowOnly = fallowOnly;
    s.growRaiseMonth = 6;
    s.growLowerMonth = 9;
    s.growRaiseDay = 1;
    s.growLowerDay = 15;
    s.growDepthCm = weirDepthCm(24);
    return s;
}

// A crop file of n lines "crop line k", ended as given.
std::string cropText(int n, const char* end = "\r\n")
{
    std::string text;
    for (int k = 1; k <= n; ++k) text += "crop line " + std::to_string(k) + end;
    return text;
}

} // namespace

// An expected line is twelve month entries, January first: a day padded to two characters, then a
// depth padded to three. With the raise in November and the lowering in March, January reads " 1
// 15" (day 1, 15 cm), March to October read "15200" and November is " 1 15" again. The widths are
// minimums: day 15.5 or depth 1016 makes its entry longer and pushes the rest to the right.
TEST(WeirSchedule, Lines)
{
    struct Case { const char* what; WeirSettings s; const char* line; };
    WeirSettings feb = loadStep(true);
    // February to April does not wrap round the year end, so only February and March carry the 15
    // cm depth.
    feb.fallowRaiseMonth = 2;
    feb.fallowLowerMonth = 4;
    WeirSettings febGrow = feb;
    febGrow.fallowOnly = false;
    WeirSettings fractionDay = loadStep(true);
    fractionDay.fallowLowerDay = 15.5;
    WeirSettings shallow = loadStep(true), deep = loadStep(true);
    shallow.fallowDepthCm = weirDepthCm(0.3);
    deep.fallowDepthCm = weirDepthCm(400);
    WeirSettings growIgnored = loadStep(true); // growing values out of order count for nothing
    growIgnored.growRaiseMonth = 10;
    growIgnored.growLowerMonth = 9;
    WeirSettings growLowerUnrounded = loadStep(false);
    growLowerUnrounded.growRaiseDay = 2.5;

    const Case cases[] = {
        {"fallow only", loadStep(true), " 1 15 1 151520015200152001520015200152001520015200 1 15 1 15"},
        {"growing season", loadStep(false), " 1 15 1 15152001520015200 1 60 1 60 1 601520015200 1 15 1 15"},
        {"raise in February", feb, " 1200 1 15 1 15152001520015200152001520015200152001520015200"},
        // The fallow lower month takes the growing lower day; December the fallow lower day.
        {"raise in February, growing", febGrow, " 1200 1 15 1 151520015200 1 60 1 60 1 6015200152001520015200"},
        {"fallow day 15.5", fractionDay,
         " 1 15 1 1515.520015.520015.520015.520015.520015.520015.520015.5200 1 15 1 15"},
        {"depth 0.3 in", shallow, " 1  0 1  01520015200152001520015200152001520015200 1  0 1  0"},
        {"depth 400 in", deep, " 11016 110161520015200152001520015200152001520015200 11016 11016"},
        {"growing values unused", growIgnored, " 1 15 1 151520015200152001520015200152001520015200 1 15 1 15"},
        {"growing raise day 2.5", growLowerUnrounded,
         " 1 15 1 151520015200152002.5 602.5 602.5 601520015200 1 15 1 15"},
    };
    for (const Case& c : cases) {
        const auto line = WeirScheduleLine(c.s);
        // An assertion that ends the test, since the next line dereferences the optional.
        ASSERT_TRUE(line.has_value()) << c.what;
        EXPECT_EQ(*line, c.line) << c.what;
    }
    // Twelve entries of five characters, which holds as long as no value outgrows its field.
    EXPECT_EQ(WeirScheduleLine(loadStep(true))->size(), 60u);
}

TEST(WeirSchedule, EqualFallowMonthsGiveNoLine)
{
    WeirSettings s = loadStep(true);
    s.fallowRaiseMonth = s.fallowLowerMonth = 0; // two texts that are no month names
    EXPECT_FALSE(WeirScheduleLine(s).has_value());
}

TEST(WeirSchedule, MonthNumbersAndDepths)
{
    struct Month { const char* text; int number; };
    const Month months[] = {{"January", 1}, {"March", 3}, {"December", 12}, {"march", 0},
                            {"month", 0},   {"", 0},      {"March ", 0}};
    // The match is exact: a lower-case initial or a trailing blank already gives 0.
    for (const Month& m : months) EXPECT_EQ(monthNumber(m.text), m.number) << m.text;

    struct Depth { double inches, cm; };
    const Depth depths[] = {{6, 15}, {24, 60}, {0.3, 0}, {400, 1016}, {0, 0}, {-1, -3}};
    // Depths round down, not towards zero: 6 in is 15.24 cm and gives 15, while -1 in is -2.54 cm
    // and gives -3.
    for (const Depth& d : depths) EXPECT_EQ(weirDepthCm(d.inches), d.cm) << d.inches;
    EXPECT_THROW(weirDepthCm(1e308), Failure);
}

TEST(WeirCropFile, Names)
{
    // The last four characters go and "WT.cin" is added. At most 26 characters of the stem are
    // kept, and a name as short as "ab" leaves no stem at all.
    EXPECT_EQ(weirCropFileName("corn.cin"), "cornWT.cin");
    EXPECT_EQ(weirCropFileName("soybeans.cin"), "soybeansWT.cin");
    EXPECT_EQ(weirCropFileName("abcdefghijklmnopqrstuvwxyz0123456789.cin"), "abcdefghijklmnopqrstuvwxyzWT.cin");
    EXPECT_EQ(weirCropFileName("ab"), "WT.cin");
}

TEST(WeirCropFile, CopiesTwentyEightLinesWithTheScheduleInLineFive)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    struct Case { const char* what; std::string crop; };
    const Case cases[] = {
        {"CR LF, 40 lines", cropText(40)},
        {"CR only", cropText(28, "\r")},
        {"LF only, no end on the last line", cropText(28, "\n").substr(0, cropText(28, "\n").size() - 1)},
    };
    for (const Case& c : cases) {
        writeFile(folder / "corn.cin", c.crop);
        // The target already exists, so the exact comparison below also proves that the old
        // content is replaced.
        writeFile(folder / "cornWT.cin", "earlier");
        WriteWeirCropFile(folder / "corn.cin", folder / "cornWT.cin", std::string("SCHEDULE"));
        std::string expected;
        for (int k = 1; k <= 28; ++k) expected += (k == 5 ? "SCHEDULE" : "crop line " + std::to_string(k)) + "\r\n";
        EXPECT_EQ(readFile(folder / "cornWT.cin"), expected) << c.what;
    }

    // Without a schedule line the file has 27 lines.
    writeFile(folder / "corn.cin", cropText(28));
    WriteWeirCropFile(folder / "corn.cin", folder / "cornWT.cin", std::nullopt);
    const std::string out = readFile(folder / "cornWT.cin");
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 27);
    EXPECT_EQ(out.find("crop line 5"), std::string::npos);
    EXPECT_NE(out.find("crop line 4\r\ncrop line 6\r\n"), std::string::npos);
}

TEST(WeirCropFile, FailuresLeaveNoHalfWrittenFile)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    // Counts what is in the folder, so a stray temporary file would be noticed. The empty braces
    // stand for the end iterator.
    auto entries = [&] { return std::distance(std::filesystem::directory_iterator(folder), {}); };
    writeFile(folder / "cornWT.cin", "earlier");
    struct Case { const char* what; std::filesystem::path crop, weir; const char* reason; };
    writeFile(folder / "short.cin", cropText(27));
    writeFile(folder / "corn.cin", cropText(28));
    const Case cases[] = {
        {"missing crop file", folder / "none.cin", folder / "cornWT.cin", "cannot be opened"},
        {"27 lines", folder / "short.cin", folder / "cornWT.cin", "has 27 lines, fewer than the 28"},
        {"no such folder", folder / "corn.cin", folder / "gone" / "cornWT.cin", "cannot be created"},
    };
    for (const Case& c : cases) {
        try {
            WriteWeirCropFile(c.crop, c.weir, std::string("S"));
            ADD_FAILURE() << c.what << " wrote a weir crop file";
        } catch (const Failure& f) {
            EXPECT_NE(std::string(f.what()).find(c.reason), std::string::npos) << c.what << ": " << f.what();
        }
        EXPECT_EQ(readFile(folder / "cornWT.cin"), "earlier") << c.what;
        // The three are cornWT.cin, short.cin and corn.cin.
        EXPECT_EQ(entries(), 3) << c.what;
    }
}
