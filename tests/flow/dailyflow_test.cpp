// The daily flow file reader and the flow routines of the engine.
#include "Bounded.h"
#include "dailyflow.h"
#include "failure.h"
#include "numtext.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace bio {
namespace {

// One record line as the drainage model writes it: the date and the flow in centimetres.
std::string record(double date, double flowCm)
{
    // The field widths are minimums. An ordinary line takes 71 characters, and a flow of 3.4e38
    // prints 44 characters in place of 8, so the longest line used here is 107 and still fits.
    char buf[128];
    // The flow is the fifth number. The other columns hold fixed non-zero values, so a reader that
    // takes the wrong column gets a wrong flow, not a harmless zero.
    std::snprintf(buf, sizeof buf, "  %10.4f %7.3f %7.3f %7.3f %8.4f %7.3f %7.3f %7.3f\r\n", date,
                  1.0, 2.0, 3.0, flowCm, 4.0, 5.0, 6.0);
    return buf;
}

// The date of day `doy` of year y as the files write it: y + doy / days of the year, the last day
// just below the next year.
double dateOf(int y, int doy)
{
    // Only the rule of four is applied, so 1900 counts 366 days here, in step with what the
    // FindMonth cases expect of the engine.
    int days = y % 4 == 0 ? 366 : 365;
    // For the last day y + days / days would be y + 1, which reads as day 0 of the next year.
    // 0.9999 is the largest fraction that survives the four decimals of record().
    return doy == days ? y + 0.9999 : y + doy / static_cast<double>(days);
}

// Builds a design list as the lookups expect it: values from position 1, a filler zero at position
// 0 and a closing zero at m + 1. list({3, 2, 1}) gives {0, 3, 2, 1, 0}.
std::vector<float> list(std::initializer_list<float> values)
{
    std::vector<float> v{0.0f};
    v.insert(v.end(), values);
    v.push_back(0.0f);
    return v;
}

// Turns a failure into its text so that a test can compare it. An empty result means fn returned
// normally. An exception of another type is not caught and fails the test.
std::string failureOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const Failure& f) {
        return f.what();
    }
    return {};
}

// The rank is p times the number of values, rounded up: 0.15 x 10 = 1.5 gives rank 2, hence 9, and
// 0.55 x 10 = 5.5 gives rank 6, hence 5. With p = 0 the rank is 0 and the filler zero comes back.
TEST(DesignValueLookup, RankQuantileRuleOnTenValues)
{
    // Largest first: V(1) = 10 ... V(10) = 1.
    auto V = list({10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    struct Case { float p; float expected; } cases[] = {
        {0.1f, 10}, {0.15f, 9}, {0.0f, 0}, {1.0f, 1}, {0.5f, 6}, {0.55f, 5},
        {1.1f, 0}, // rank m + 1: the zero after the last value
    };
    for (auto c : cases) EXPECT_EQ(designValue(V, 10, c.p), c.expected) << "p = " << c.p;
}

// The rank rounds up, so the precision of the product matters. Rounded to a float, 0.1f x 3650 is
// exactly 365, while a product kept in double would go up to 366. With 3653 values the product is
// 365.3, a real fraction, and rank 366 is right.
TEST(DesignValueLookup, ProductWholeInSinglePrecisionCountsAsWhole)
{
    float p = probabilityOf(10); // the text "10" in a probability field
    EXPECT_EQ(designRank(3650, p), 365); // 0.1f x 3650 is just above 365 in double
    EXPECT_EQ(designRank(3653, p), 366);
    EXPECT_EQ(designRank(3650, probabilityOf(0)), 0);
    EXPECT_EQ(designRank(3650, probabilityOf(100)), 3650);
}

// Ranks 0 and m + 1 hit the two zeros that frame the list and are valid. With three values, -50
// percent gives -1.5, rounded up to -1, and 140 percent gives 4.2, rounded up to 5; both must fail
// before the list is indexed.
TEST(DesignValueLookup, RankOutsideTheListFails)
{
    auto V = list({3, 2, 1});
    EXPECT_NE(failureOf([&] { designValue(V, 3, probabilityOf(-50)); }), ""); // rank -1
    EXPECT_EQ(designValue(V, 3, probabilityOf(-10)), 0.0f);                     // rank 0
    EXPECT_NE(failureOf([&] { designValue(V, 3, probabilityOf(140)); }), ""); // rank 5 > m + 1
    EXPECT_EQ(designValue(V, 3, probabilityOf(130)), 0.0f);                     // rank 4 = m + 1
    // Half of 30 is rank 15, within the stated count but far past the five elements held, so the
    // count alone cannot be the bound.
    EXPECT_NE(failureOf([&] { designValue(V, 30, probabilityOf(50)); }), "");  // a count beyond the list
    EXPECT_NE(failureOf([] { probabilityOf(1e300); }).find("too large"), std::string::npos); // p beyond a float
}

// Dates are passed in single precision. Near 1992 neighbouring floats lie about 0.00012 apart and
// a day is about 0.0027, so the day survives if the fraction is rounded and not cut: 0.0874 x 366
// = 31.99 must be day 32, in February.
TEST(FindMonth, MonthOfDecimalYearDates)
{
    struct Case { double date; int month; } cases[] = {
        {1992.0874, 2},           // 1 February of a leap year, day 32
        {dateOf(1992, 31), 1},    {dateOf(1992, 60), 2}, // 29 February
        {dateOf(1992, 61), 3},    // 1 March of a leap year
        {dateOf(1992, 335), 11},  {dateOf(1992, 336), 12},
        {dateOf(1992, 366), 12},  // 31 December of a leap year
        {dateOf(1991, 59), 2},    {dateOf(1991, 60), 3},
        {dateOf(1991, 334), 11},  {dateOf(1991, 335), 12},
        {dateOf(1991, 365), 12},  // 31 December of a common year
        {1991.0, 1},              // a date on the whole year: day 0
        {1993.0, 1},              // so y + 366 / 366 is day 0 of the next year
        {dateOf(1900, 60), 2},    // every fourth year is a leap year, centuries too
    };
    for (auto c : cases)
        EXPECT_EQ(FindMonth(static_cast<float>(c.date)), c.month) << "date " << c.date;
}

// Goes through every day of a leap and a common year, since a rounding slip in the conversion
// would show on some days only. The last day, written as .9999, must still come out as 366 or 365.
TEST(FindMonth, DayIndexOfDates)
{
    EXPECT_EQ(dayIndex(1991.0f), 0);
    EXPECT_EQ(dayIndex(static_cast<float>(dateOf(1992, 366))), 366);
    for (int doy = 1; doy <= 366; ++doy)
        ASSERT_EQ(dayIndex(static_cast<float>(dateOf(2000, doy))), doy);
    for (int doy = 1; doy <= 365; ++doy)
        ASSERT_EQ(dayIndex(static_cast<float>(dateOf(2001, doy))), doy);
}

// The sort works on positions 1 to n. Position 0 and whatever lies after n belong to the caller
// and must stay, and counts of 1 and 0 change nothing.
TEST(Shelsort, SortsLargestFirstWithinPositions)
{
    std::vector<float> v{7, 1, 3, -5};
    shelsort(v, 2);
    EXPECT_EQ(v, (std::vector<float>{7, 3, 1, -5})); // positions 0 and 3 untouched
    std::vector<float> one{0, 1, 3};
    shelsort(one, 1);
    EXPECT_EQ(one, (std::vector<float>{0, 1, 3}));
    std::vector<float> none{4, 2};
    shelsort(none, 0);
    EXPECT_EQ(none, (std::vector<float>{4, 2}));
}

// Uses shelsort as the reference for sortLargestFirst. Whole vectors are compared, so a change at
// position 0 or n + 1 by just one of the two sorts shows up as well.
TEST(Shelsort, FastSortGivesTheSameList)
{
    // The fixed seed gives the same lists in every run, so a reported n can be reproduced.
    std::mt19937 rng(7);
    for (int round = 0; round < 60; ++round) {
        int n = static_cast<int>(rng() % (round < 30 ? 400 : 5000));
        // Two more than n: the unused position 0 and the one after the last value. n itself can be
        // 0.
        std::vector<float> v(static_cast<size_t>(n) + 2);
        // Many equal values, as zero-flow days give; negative flows, -0 and large values too.
        for (auto& x : v) {
            switch (rng() % 6) {
            case 0: x = 0.0f; break;
            // -0 and 0 compare equal, so the two sorts may leave them in a different order without
            // failing the comparison.
            case 1: x = -0.0f; break;
            case 2: x = -static_cast<float>(rng() % 50) / 7.0f; break;
            // Products above about 3.4e38 become infinity. Infinities compare equal to each other
            // and sort first, so the comparison of the two lists still holds.
            case 3: x = static_cast<float>(rng()) * 1e30f; break;
            default: x = static_cast<float>(rng() % 50) / 7.0f; break;
            }
        }
        auto w = v;
        shelsort(v, n);
        sortLargestFirst(w, n);
        ASSERT_EQ(v, w) << "n = " << n;
    }
}

// An item is the text up to a comma or a line end, not a number, so a line of eight numbers parted
// by blanks counts once. The free function and the count kept by the file object must agree.
TEST(LineCount, ItemsEndAtCommasAndLineEnds)
{
    struct Case { const char* text; std::int64_t items; } cases[] = {
        {"", 0},
        {"a b\r\nc d\r\n", 2},
        {"a b\r\nc d", 2},        // no line end after the last line
        {"a\nb\n", 2},            // LF line ends
        {"a,b\r\n", 2},           // a comma ends an item
        {"a,\r\n", 2},
        {"a\r\n\r\n", 2},         // an empty line is an item
        {"a\r\n  ", 2},           // trailing blanks too
        {"  \r\n", 1},
        {"\"x,y\",z\r\n", 2},     // a quoted text holds its comma
        {"1 2\r3 4\r\n", 2},      // a lone CR ends a line
        {"1 2\n\n3 4 5 6 7 8 9 0\n", 3},
        {"1 2 3 4 5 6 7 8\r\n1 2 3 4 5 6 7 8\r\n", 2},
    };
    for (auto c : cases) {
        EXPECT_EQ(countItems(c.text), c.items) << "text: " << c.text;
        EXPECT_EQ(DailyFlowFile::fromText(c.text).lineCount(), c.items) << "text: " << c.text;
    }
}

// 32767 is the largest 16-bit count, so 32768 lines are the smallest file that overflows. The
// caller picks the width, and the narrow one must fail rather than wrap to a negative count.
TEST(LineCount, SixteenBitCountOverflows)
{
    std::string text;
    for (int i = 0; i < 32768; ++i) text += "1\n";
    auto file = DailyFlowFile::fromText(text);
    EXPECT_EQ(CountLines(file, CountWidth::Bits32), 32768);
    EXPECT_NE(failureOf([&] { CountLines(file, CountWidth::Bits16); }), "");
}

// Numbers are taken eight at a time across line ends: the last two lines give four each and form
// record 3, whose fifth number is the 0.254. Flows come back in inches, 0.254 / 2.54 = 0.1, and
// records are numbered from 1.
TEST(Reader, RecordsTakeEightNumbersWhateverTheLineEnds)
{
    auto file = DailyFlowFile::fromText("1992.5 0 0 0 2.54 0 0 0\r\n 1993.25,0,0,0,5.08,0,0,0\r\n"
                                        "1994 1 1 1\r\n 0.254 1 1 1\r\n");
    // The first, third and fourth lines are one item each and the line with commas is eight, so
    // the line count is 11 for three records.
    EXPECT_EQ(file.lineCount(), 3 + 8 + 0); // commas split the count
    ASSERT_EQ(file.records(), 3);
    EXPECT_FLOAT_EQ(file.flow(1), 1.0f);
    EXPECT_FLOAT_EQ(file.flow(2), 2.0f);
    EXPECT_FLOAT_EQ(file.date(3), 1994.0f);
    EXPECT_FLOAT_EQ(file.flow(3), 0.1f);
}

// fromText does not throw on bad content. It keeps the records before the fault, and the reason
// comes out once requireRecords asks for one record more than there are.
TEST(Reader, MalformedFilesFailWithTheirLine)
{
    struct Case { const char* text; std::int64_t records; const char* reason; } cases[] = {
        {"", 0, "no record"},
        {"1992.5 0 0 0 1 0 0 0\r\n1992.6 0 0 x 1 0 0 0\r\n", 1, "line 2 holds \"x\""},
        {"1992.5 0 0 0 1 0 0 0\r\n1992.6 0 0 0 1 0\r\n", 1, "only 6 of its eight numbers"},
        {"1992.5 0 0 0 1 0 0 0\r\n", 1, "ends after 1 records"},
        {"1992.5 0 0 0 1e40 0 0 0\r\n", 0, "too large"},
        {"1992.5 0 0 0 1.2.3 0 0 0\r\n", 0, "\"1.2.3\""},
        {"1992.5,,0 0 1 0 0 0\r\n", 0, "line 1 holds an empty item"},
    };
    for (auto c : cases) {
        auto file = DailyFlowFile::fromText(c.text);
        EXPECT_EQ(file.records(), c.records) << c.text;
        std::string reason = failureOf([&] { file.requireRecords(c.records + 1); });
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        // Asking for just the records that were read must succeed, even with a fault after them.
        EXPECT_EQ(failureOf([&] { file.requireRecords(c.records); }), "");
    }
    // A long or binary item is quoted short and printable, so the message stays readable.
    const std::string digits(100000, '9');
    // The NUL byte is added as a one-character string because inside a plain literal it would end
    // the text there. It and \x01 are shown as question marks, while \xff is passed through.
    struct Quoted { std::string text; const char* reason; } quoted[] = {
        {"1992.5 0 0 0 " + digits + " 0 0 0\r\n", "line 1 holds 9999999999999999999999999999999999999999..., a number too large"},
        {"1992.5 0 0 0 x" + digits + " 0 0 0\r\n", "line 1 holds \"x999999999999999999999999999999999999999...\" where"},
        {"1992.5 0 0 0 1" + std::string(1, '\0') + "\x01\xff 0 0 0\r\n", "line 1 holds \"1??\xff\" where a number is expected"},
    };
    for (const Quoted& c : quoted) {
        auto file = DailyFlowFile::fromText(c.text);
        std::string reason = failureOf([&] { file.requireRecords(1); });
        // The printed part is limited, so that a failing check does not put a hundred thousand
        // digits in the test log.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason.substr(0, 200);
        EXPECT_LT(reason.size(), 200u);
    }
}

// Left in place, the three bytes of the UTF-8 mark would stick to the first date and spoil record
// 1. The marked file must give the same line count, dates and flows as the plain one.
TEST(Reader, AByteOrderMarkIsSkippedOrNamed)
{
    const std::string body = record(dateOf(1991, 1), 2.54) + record(dateOf(1991, 2), 5.08);
    auto plainFile = DailyFlowFile::fromText(body);
    auto marked = DailyFlowFile::fromText("\xEF\xBB\xBF" + body);
    ASSERT_EQ(marked.records(), 2);
    EXPECT_EQ(marked.lineCount(), plainFile.lineCount());
    EXPECT_FLOAT_EQ(marked.date(1), plainFile.date(1));
    EXPECT_FLOAT_EQ(marked.flow(2), 2.0f);

    // Both byte orders are tried. The text behind the mark is still single-byte, so the mark alone
    // must bring the UTF-16 message.
    for (const char* mark : {"\xFF\xFE", "\xFE\xFF"}) {
        auto wide = DailyFlowFile::fromText(mark + body);
        EXPECT_EQ(wide.records(), 0);
        EXPECT_NE(failureOf([&] { wide.requireRecords(1); }).find("UTF-16"), std::string::npos);
    }
}

// Unlike bad content, which waits for requireRecords, a path that cannot be read as a file fails
// in read itself.
TEST(Reader, MissingFileOrFolderFails)
{
    EXPECT_NE(failureOf([] { DailyFlowFile::read("/nonexistent/flows.plt"); }).find("cannot be opened"),
              std::string::npos);
    EXPECT_NE(failureOf([] { DailyFlowFile::read(SAMPLES_DIR); }).find("is a folder, not a file"), std::string::npos);
}

TEST(Reader, HostileFilesEndInAMessageOrReadAsTheyShould)
{
    // mkdtemp replaces the X's in place, so the name must be a writable array and not a pointer to
    // a literal.
    char name[] = "/tmp/flow_hostile_XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const std::filesystem::path dir = name;
    const std::string body = record(dateOf(1991, 1), 2.54) + record(dateOf(1991, 2), 5.08);
    auto put = [](const std::filesystem::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    };
    // Nobody writes to this pipe, so an ordinary blocking open for reading would wait forever.
    ASSERT_EQ(::mkfifo((dir / "pipe.plt").c_str(), 0644), 0);
    std::filesystem::create_directories(dir / "folder.plt");
    // The target is never created, so the link exists but leads nowhere.
    std::filesystem::create_symlink(dir / "gone.plt", dir / "dangling.plt");
    // The length is given because the text holds NUL bytes. The literal is split after \x7F
    // because E is a hexadecimal digit and would be read as part of the escape.
    put(dir / "binary.plt", std::string("\x7F" "ELF\2\1\1\0\0\0", 10) + body);
    put(dir / "marked.plt", "\xEF\xBB\xBF" + body);
    // 250 + 4 = 254 characters, just under the usual limit of 255 for a file name.
    put(dir / (std::string(250, 'n') + ".plt"), body);
    std::filesystem::create_hard_link(dir / "marked.plt", dir / "hard.plt");
    std::filesystem::create_symlink("/dev/zero", dir / "zero.plt");
    put(dir / "huge.plt", body);
    // The ull suffix is needed: 10 << 30 does not fit an int.
    std::filesystem::resize_file(dir / "huge.plt", 10ull << 30); // sparse: no room taken on disk

    const struct { const char* what; std::filesystem::path file; const char* reason; } cases[] = {
        {"named pipe", dir / "pipe.plt", "is not a plain file but a named pipe"},
        {"endless device", "/dev/zero", "is not a plain file but a device"},
        {"link to an endless device", dir / "zero.plt", "is not a plain file but a device"},
        {"folder", dir / "folder.plt", "is a folder, not a file"},
        {"ten gigabytes", dir / "huge.plt", "is far larger than a daily flow file (more than 64 MB)"},
        {"dangling link", dir / "dangling.plt", "cannot be opened"},
        {"binary file", dir / "binary.plt", "line 1 holds \"?ELF??????\" where a number is expected"},
        {"byte-order mark", dir / "marked.plt", ""},
        {"254-character name", dir / (std::string(250, 'n') + ".plt"), ""},
        {"hard link", dir / "hard.plt", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        test::withinSeconds(c.what, [&] {
            // Opening and asking for records run together, so faults of the path and faults of the
            // content are caught in the same way.
            reason = failureOf([&] { DailyFlowFile::read(c.file.string()).requireRecords(2); });
        });
        // An empty expected reason means the file must open and hold both records.
        if (*c.reason == '\0') EXPECT_EQ(reason, "");
        else EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    // remove_all deletes symbolic links themselves and does not follow them, so /dev/zero is not
    // touched.
    std::filesystem::remove_all(dir);
}

// With six lines, five records count. The total is 1 + 3 + 4 = 8, as the negative flow adds
// nothing. Day 10 of both years falls in the same share, so shares[10] is (3 + 4) / 8.
TEST(FlowDayStatistics, SharesTotalAndFlowDays)
{
    // Records 1 to n - 1 take part; the last line does not.
    std::string text = record(1991.0, 2.54)            // day index 0: in the total, in no share
                       + record(dateOf(1991, 10), 2.54 * 3)
                       + record(dateOf(1992, 10), 2.54 * 4)
                       + record(dateOf(1992, 11), 0)     // no flow
                       + record(dateOf(1992, 12), -2.54) // negative: no flow day
                       + record(dateOf(1992, 13), 2.54 * 100); // the last line
    auto file = DailyFlowFile::fromText(text);
    auto s = flowDayStatistics(file, file.lineCount(), CountWidth::Bits16);
    EXPECT_FLOAT_EQ(s.total, 8.0f);
    EXPECT_EQ(s.flowDays, 3);
    EXPECT_FLOAT_EQ(s.shares[10], 7.0f / 8.0f);
    float sum = 0;
    for (int k = 1; k <= 366; ++k) sum += s.shares[static_cast<size_t>(k)];
    EXPECT_FLOAT_EQ(sum, 7.0f / 8.0f); // the day-0 flow is in no share
    // The unused position 0, the three flow days and a closing zero. Days without flow are left
    // out of this list.
    ASSERT_EQ(s.sorted.size(), 5u);
    EXPECT_FLOAT_EQ(s.sorted[1], 4.0f);
    EXPECT_FLOAT_EQ(s.sorted[3], 1.0f);
    EXPECT_EQ(s.sorted[4], 0.0f);

    // Handing over the statistics already computed must not change the list. Unlike s.sorted, it
    // also keeps the zero and negative flows, because design ranks count every record.
    auto V = designFlowList(file, file.lineCount(), &s);
    EXPECT_EQ(V, designFlowList(file, file.lineCount()));
    ASSERT_EQ(V.size(), 8u); // positions 0 to n + 1
    EXPECT_EQ(V, (std::vector<float>{0, 4, 3, 1, 0, -1, 0, 0}));
}

// A float cannot hold 2^24 + 1, so each added 1 is rounded away in a single-precision total. In
// the second text each flow is about 1.34e38 in/day; three make about 4.02e38, above the float
// limit of about 3.4e38.
TEST(FlowDayStatistics, SumsKeepTheWindowsPrecision)
{
    // 2^24 in/day, then 1 and 1 in/day: a float total stays at 2^24, a double one reaches 2^24 + 2.
    const std::string rounding = record(dateOf(1991, 10), 2.54 * 16777216) + record(dateOf(1991, 11), 2.54) +
                                 record(dateOf(1991, 12), 2.54) + record(dateOf(1991, 13), 0);
    // Three flows near the float range: their float total overflows, their double total does not.
    const std::string large = record(dateOf(1991, 10), 3.4e38) + record(dateOf(1991, 11), 3.4e38) +
                              record(dateOf(1991, 12), 3.4e38) + record(dateOf(1991, 13), 0);
    struct Case { const std::string* text; SumPrecision sums; double total; float share10; bool fails; } cases[] = {
        {&rounding, SumPrecision::Single, 16777216.0, 1.0f, false},
        {&rounding, SumPrecision::Double, 16777218.0, toSingle(16777216.0 / 16777218.0), false},
        {&large, SumPrecision::Single, 0, 0, true},
        {&large, SumPrecision::Double, 3 * static_cast<double>(toSingle(3.4e38f / 2.54)), toSingle(1.0 / 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sums == SumPrecision::Single ? "single" : "double");
        auto file = DailyFlowFile::fromText(*c.text);
        if (c.fails) {
            EXPECT_NE(failureOf([&] { flowDayStatistics(file, 4, CountWidth::Bits16, c.sums); }).find("too large"),
                      std::string::npos);
            // A failed call leaves no statistics to compare.
            continue;
        }
        auto s = flowDayStatistics(file, 4, CountWidth::Bits16, c.sums);
        // Compared exactly, since a tolerance would hide the difference of 2 between the two kinds
        // of sum.
        EXPECT_EQ(s.total, c.total);
        EXPECT_EQ(s.shares[10], c.share10); // each share stored as a float
    }
}

TEST(FlowDayStatistics, FailsWithoutFlowDaysAndOnOverflow)
{
    // The only flow is on the last line, which takes no part, so the two records that count are
    // both dry.
    std::string dry = record(dateOf(1991, 1), 0) + record(dateOf(1991, 2), 0) + record(dateOf(1991, 3), 5);
    auto file = DailyFlowFile::fromText(dry);
    EXPECT_NE(failureOf([&] { flowDayStatistics(file, 3, CountWidth::Bits32); }).find("no day with flow"),
              std::string::npos);
    auto empty = DailyFlowFile::fromText("");
    EXPECT_NE(failureOf([&] { flowDayStatistics(empty, 0, CountWidth::Bits32); }), "");

    std::string wet;
    // 32770 lines leave 32769 flow days, two more than 16 bits hold. The wide count must return
    // that number.
    for (int i = 0; i < 32770; ++i) wet += "1991.5 0 0 0 1 0 0 0\n";
    auto big = DailyFlowFile::fromText(wet);
    EXPECT_NE(failureOf([&] { flowDayStatistics(big, big.lineCount(), CountWidth::Bits16); }).find("32767"),
              std::string::npos);
    EXPECT_EQ(flowDayStatistics(big, big.lineCount(), CountWidth::Bits32).flowDays, 32769);
}

// The two routines need different numbers of records for the same three lines: the statistics use
// n - 1 = 2 and succeed, while the exceedance rows use all three and fail at the absent one.
TEST(FlowDayStatistics, ShortFileFailsAtTheMissingRecord)
{
    // An empty line raises the line count above the records.
    std::string text = record(dateOf(1991, 1), 1) + "\r\n" + record(dateOf(1991, 2), 1);
    auto file = DailyFlowFile::fromText(text);
    EXPECT_EQ(file.lineCount(), 3);
    EXPECT_EQ(flowDayStatistics(file, 3, CountWidth::Bits32).flowDays, 2); // records 1 and 2
    EXPECT_NE(failureOf([&] { edfRows(file, kExceedanceEdf); }).find("before record 3"), std::string::npos);
}

// Texts by month, at positions 1 to 12 with position 0 unused. An empty string means the month was
// never written, which differs from the " 0" of a month without flow.
struct MonthlyResult {
    std::vector<std::string> own, extra;
};

// Runs MonthlyFlows with callbacks that collect its output. Ik is the line count, percent is 10
// for ten percent, and an area of 0 leaves the extra callbacks unset.
MonthlyResult monthly(const DailyFlowFile& file, std::int64_t Ik, double percent,
                      CountWidth width = CountWidth::Bits16, double area = 0)
{
    MonthlyResult r{std::vector<std::string>(13), std::vector<std::string>(13)};
    MonthlyFlowsCopy copy;
    copy.monthCount = width;
    copy.probabilityPercent = [=] { return percent; };
    copy.write = [&](int m, const std::string& t) { r.own[static_cast<size_t>(m)] = t; };
    if (area > 0) {
        copy.extraArea = [=] { return area; };
        copy.writeExtra = [&](int m, const std::string& t) { r.extra[static_cast<size_t>(m)] = t; };
    }
    MonthlyFlows(file, Ik, copy);
    return r;
}

TEST(MonthlyFlows, LastLineTakesNoPart)
{
    // Three lines: only the first two records count.
    std::string text = record(dateOf(1991, 5), 2.54 * 0.5) + record(dateOf(1991, 40), 2.54 * 0.25) +
                       record(dateOf(1991, 6), 2.54 * 9);
    auto file = DailyFlowFile::fromText(text);
    // Were the last line counted, January would show 9 instead of .5. Months with no record are
    // still written, as " 0".
    auto r = monthly(file, 3, 10, CountWidth::Bits16, 20);
    EXPECT_EQ(r.own[1], " .5");
    EXPECT_EQ(r.own[2], " .25");
    for (int m = 3; m <= 12; ++m) EXPECT_EQ(r.own[static_cast<size_t>(m)], " 0") << m;
    // 20 x 43560 square feet x 0.5 / 12 feet a day, over 86400 seconds, is 0.4201.
    EXPECT_EQ(r.extra[1], " .42"); // 20 acres x 0.5 in/day = 0.4201 cfs
}

TEST(MonthlyFlows, NegativeDesignValueShowsZeroAndRanksFollowTheLookup)
{
    std::string text;
    for (int d = 1; d <= 10; ++d) text += record(dateOf(1991, 31 + d), 2.54 * (d - 3)); // Feb: -2..7
    for (int d = 1; d <= 10; ++d) text += record(dateOf(1991, 59 + d), -2.54 * d);      // Mar: negative
    // Takes the place of the last line, so that all ten March records count.
    text += record(dateOf(1991, 1), 0); // last line
    auto file = DailyFlowFile::fromText(text);
    auto r = monthly(file, file.lineCount(), 15);
    // 15 percent of ten values is 1.5, rounded up to rank 2: after 7 comes 6.
    EXPECT_EQ(r.own[2], " 6"); // rank 2 of 10
    EXPECT_EQ(r.own[3], " 0");
    EXPECT_EQ(monthly(file, file.lineCount(), 100).own[2], " 0"); // smallest value -2 shows 0
}

// Months are handled from 1 to 12 whatever the order in the file. The failure in July therefore
// leaves January to June written, and January is included although its records come last.
TEST(MonthlyFlows, FailuresStopAtTheirMonth)
{
    std::string text;
    for (int i = 0; i < 32768; ++i) text += "1991.5 0 0 0 1 0 0 0\n"; // all in July
    text += "1991.5 0 0 0 1 0 0 0\n";
    text += "1991.01 0 0 0 1 0 0 0\n1991.02 0 0 0 1 0 0 0\n"; // January
    auto file = DailyFlowFile::fromText(text);
    MonthlyResult r{std::vector<std::string>(13), {}};
    MonthlyFlowsCopy copy;
    copy.monthCount = CountWidth::Bits16;
    copy.probabilityPercent = [] { return 10.0; };
    copy.write = [&](int m, const std::string& t) { r.own[static_cast<size_t>(m)] = t; };
    EXPECT_NE(failureOf([&] { MonthlyFlows(file, file.lineCount(), copy); }).find("month 7"), std::string::npos);
    EXPECT_EQ(r.own[6], " 0");  // months before July were written
    EXPECT_EQ(r.own[7], "");
    // The same file and callbacks pass once the month count is wide, so the width alone caused the
    // failure.
    copy.monthCount = CountWidth::Bits32;
    EXPECT_EQ(failureOf([&] { MonthlyFlows(file, file.lineCount(), copy); }), "");

    // A line count above the records fails before any month is written.
    auto shortFile = DailyFlowFile::fromText(record(dateOf(1991, 1), 1) + "\r\n" + record(dateOf(1991, 2), 1));
    MonthlyResult s{std::vector<std::string>(13), {}};
    copy.write = [&](int m, const std::string& t) { s.own[static_cast<size_t>(m)] = t; };
    // Four lines call for records 1 to 3 and only two exist. This is checked before the first
    // month, so no partial result appears.
    EXPECT_NE(failureOf([&] { MonthlyFlows(shortFile, 4, copy); }).find("before record 3"), std::string::npos);
    EXPECT_EQ(s.own[1], "");
}

// Ranks run from 1 to n / 2 + 1 in whole numbers, and y is rank x 200 / (2n + 1). For 3653 lines
// that is 1827 rows, the last at 50.007. For 40000 lines the 20001 ranks are taken in steps of 2,
// which leaves 10001 rows.
TEST(EdfRows, RowsOverTheLargerHalf)
{
    struct Case { int lines; EdfCopy copy; size_t rows; int step; } cases[] = {
        {3653, kExceedanceEdf, 1827, 1},
        {40000, kExceedanceEdf, 10001, 2},
        {3653, kModelRunEdf, 1827, 1},
    };
    for (auto c : cases) {
        std::string text;
        text.reserve(static_cast<size_t>(c.lines) * 24);
        for (int i = 0; i < c.lines; ++i) text += "1991.5 0 0 0 " + std::to_string(i % 97) + " 0 0 0\n";
        auto file = DailyFlowFile::fromText(text);
        auto rows = edfRows(file, c.copy);
        ASSERT_EQ(rows.size(), c.rows) << c.lines;
        EXPECT_FLOAT_EQ(rows.front().y, 200.0f / (2 * c.lines + 1));
        EXPECT_NEAR(rows.back().y, 50.0, 0.02);
        EXPECT_FLOAT_EQ(rows[1].y, (1.0f + c.step) * 200.0f / (2 * c.lines + 1));
        EXPECT_FLOAT_EQ(rows.front().x, 96 / 2.54f);
        // Flows repeat every 97 lines, so neighbouring rows may be equal but must never rise.
        for (size_t i = 1; i < rows.size(); ++i) ASSERT_LE(rows[i].x, rows[i - 1].x);
    }
}

// The same two lines fail for one copy and give 2 / 2 + 1 = 2 rows for the other. Three lines are
// enough for both.
TEST(EdfRows, ModelRunNeedsThreeLines)
{
    auto two = DailyFlowFile::fromText(record(1991.5, 1) + record(1991.6, 2));
    EXPECT_NE(failureOf([&] { edfRows(two, kModelRunEdf); }), "");
    EXPECT_EQ(edfRows(two, kExceedanceEdf).size(), 2u);
    auto three = DailyFlowFile::fromText(record(1991.5, 1) + record(1991.6, 2) + record(1991.7, 3));
    EXPECT_EQ(edfRows(three, kModelRunEdf).size(), 2u);
}

// The result is position / n in percent, rounded to one decimal. Flow 9 stops at position 1: 1 / 6
// gives 16.7. Flow 0.125 passes all five flows and stops at the zero in position 6: 100.
TEST(ProbabilityOfFlow, FirstPositionAtOrBelowTheFlow)
{
    auto V = list({5, 4, 3, 2, 1}); // a 6-line file: five flows, then the 0 at position n
    V.push_back(0.0f);
    EXPECT_FLOAT_EQ(probabilityOfFlow(V, 6, 9), std::floor(1.0 / 6 * 1000 + 0.5) / 10);
    EXPECT_FLOAT_EQ(probabilityOfFlow(V, 6, 3), 50.0f);
    EXPECT_FLOAT_EQ(probabilityOfFlow(V, 6, 0.125f), 100.0f);
    // No position holds a value at or below -1, so the search must end in a failure and not run
    // past the list.
    EXPECT_NE(failureOf([&] { probabilityOfFlow(V, 6, -1); }), "");
    std::vector<float> big(3655, 0.0f);
    // Position 1 of 3653 is 0.027 percent, which rounds to 0.0.
    EXPECT_EQ(probabilityOfFlow(big, 3653, 1), 0.0f);
}

// Random and mutated inputs: the reader and the routines either succeed or fail with a reason.
TEST(ReaderFuzz, NoInputCrashesTheRoutines)
{
    std::mt19937 rng(20240611);
    std::string seed;
    for (int d = 1; d <= 40; ++d) seed += record(dateOf(1991 + d % 3, d * 9), (d % 5) * 0.37);
    const char alphabet[] = "0123456789 .,-+eEdD\r\n\t\"x";
    int succeeded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = seed;
        // Every third round is pure noise. The others make one to eight edits to valid records, so
        // that more of the damage gets past the reader into the routines.
        if (round % 3 == 0) {
            text.assign(rng() % 600, ' ');
            // sizeof counts the closing NUL of the literal; the - 1 keeps it out of the draw.
            for (auto& c : text) c = alphabet[rng() % (sizeof alphabet - 1)];
        } else {
            int edits = 1 + static_cast<int>(rng() % 8);
            // An erase can empty the text, and the modulo below would then divide by zero.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                size_t at = rng() % text.size();
                switch (rng() % 4) {
                case 0: text[at] = alphabet[rng() % (sizeof alphabet - 1)]; break;
                case 1: text.erase(at, 1 + rng() % 30); break;
                // substr makes a copy first, so the text can be inserted into itself.
                case 2: text.insert(at, text.substr(rng() % text.size(), rng() % 60)); break;
                default: text[at] = static_cast<char>(rng() % 256); break;
                }
            }
        }
        try {
            auto file = DailyFlowFile::fromText(text);
            auto n = CountLines(file, CountWidth::Bits32);
            MonthlyResult r{std::vector<std::string>(13), std::vector<std::string>(13)};
            MonthlyFlowsCopy copy;
            copy.monthCount = CountWidth::Bits16;
            // Up to 119 percent, so ranks past the end of a month's list occur too.
            copy.probabilityPercent = [&] { return static_cast<double>(rng() % 120); };
            copy.write = [&](int m, const std::string& t) { r.own[static_cast<size_t>(m)] = t; };
            MonthlyFlows(file, n, copy);
            edfRows(file, kExceedanceEdf);
            auto s = flowDayStatistics(file, n, CountWidth::Bits16);
            auto V = designFlowList(file, n, &s);
            designValue(V, n, probabilityOf(static_cast<double>(rng() % 100)));
            probabilityOfFlow(V, n, 0.125f);
            // Reached only when every routine has passed, since the first failure skips the rest
            // of the round.
            ++succeeded;
        } catch (const Failure&) {
        }
    }
    // Without this the test would also pass if every round failed in the reader and the routines
    // never ran.
    EXPECT_GT(succeeded, 0);
}

} // namespace
} // namespace bio
