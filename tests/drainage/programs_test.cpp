// The two programs as the windows use them: one argument, files laid out as the model-run and
// soil windows write them, outputs beside or where the inputs say, and on a bad input one line on
// standard error, a non-zero exit and no output.
#include "datafixture.h"

#include <gtest/gtest.h>
#include "Bounded.h"
#include "dailyflow.h"

#include "calendar.h"
#include "hydro.h"
#include "inputerror.h"

#include <algorithm>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace fixture;

namespace {

int lineCount(const std::string& text) { return int(drainage::splitLines(text).size()); }

// A program's error output as a window shows it: one line, ended by a line feed, holding no other
// control byte, short enough to be kept whole (a path may take up to a thousand characters).
void expectOneShortLine(const std::string& err, const std::string& why)
{
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << why << ": " << err.substr(0, 300);
    EXPECT_TRUE(!err.empty() && err.back() == '\n') << why;
    EXPECT_LE(err.size(), 1200u) << why << ": " << err.substr(0, 300);
    EXPECT_TRUE(std::none_of(err.begin(), err.end() - (err.empty() ? 0 : 1),
                             [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        << why << ": " << err.substr(0, 300);
}

} // namespace

TEST(Dmsoilp, ClaySoilFileGivesItsThreeModelFiles)
{
    const fs::path dir = makeTempDir("soilp");
    // The soil window's default soil, with a blank in its name as a user may type it.
    const fs::path soi = dir / "My Clay.soi";
    writeFile(soi, claySoi());
    // The sample data root runs it on every soil. Processor time, so a busy machine does not
    // make it look slow.
    auto childSeconds = [] {
        rusage r{};
        getrusage(RUSAGE_CHILDREN, &r);
        return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    const double before = childSeconds();
    std::string err;
    EXPECT_EQ(runProgram("dmsoilp", soi.string(), &err), 0) << err;
    EXPECT_LT(childSeconds() - before, 1.0);
    EXPECT_TRUE(err.empty()) << err;

    const std::string sin = readFile(dir / "My Clay.sin"), mis = readFile(dir / "My Clay.mis"), wdv = readFile(dir / "My Clay.wdv");
    const drainage::ModelSoil s = drainage::parseModelSoil(sin, "sin", mis, "mis", wdv, "wdv");
    ASSERT_EQ(s.layers.size(), 1u);
    EXPECT_DOUBLE_EQ(s.layers[0].bottomCm, 152);
    EXPECT_DOUBLE_EQ(s.layers[0].ks, .615);
    EXPECT_DOUBLE_EQ(s.layers[0].curve.thetaS(), .459);
    EXPECT_DOUBLE_EQ(s.layers[0].curve.theta(15000), .18969);
    EXPECT_DOUBLE_EQ(s.meanRootCm, 30.48);
    // Drained to equilibrium with the water table at 100 cm the profile gives up the integral of
    // theta_s - theta(h) over h from 0 to 100: 3.476 cm by the trapezoid rule over the points.
    EXPECT_NEAR(s.drained[100].volumeDrained, 3.476, 0.03);
    // Deeper water tables drain more and feed the root zone less; within the root zone, no limit.
    EXPECT_EQ(s.drained[20].upwardFlux, drainage::kUnlimitedFlux);
    for (size_t i = 1; i < s.drained.size(); ++i) {
        EXPECT_GT(s.drained[i].volumeDrained, s.drained[i - 1].volumeDrained) << i;
        EXPECT_LE(s.drained[i].upwardFlux, s.drained[i - 1].upwardFlux) << i;
    }
    EXPECT_LT(s.drained[150].upwardFlux, 0.01);
    // Green-Ampt: no suction term with the water table at the surface; Ks throughout.
    EXPECT_DOUBLE_EQ(s.greenAmpt[0].a, 0);
    EXPECT_GT(s.greenAmpt[100].a, s.greenAmpt[50].a);
    EXPECT_DOUBLE_EQ(s.greenAmpt[100].b, .615);
    fs::remove_all(dir);
}

TEST(Dmhydro, RunsOnTheWindowsFilesAndWritesOneDatedLinePerDay)
{
    DataRoot d({}, "hydro run"); // a data root whose path holds a blank
    std::string err;
    ASSERT_EQ(runProgram("dmhydro", d.prj().string(), &err), 0) << err;
    EXPECT_TRUE(err.empty()) << err;
    const std::string plt = readFile(d.plt());
    const int days = int(drainage::dayNumber(1992, 12, 31) - drainage::dayNumber(1990, 1, 1) + 1);
    EXPECT_EQ(lineCount(plt), days);
    EXPECT_EQ(plt.substr(plt.size() - 2), "\r\n");
    EXPECT_NE(plt.substr(plt.size() - 4), "\r\n\r\n");

    // Read back as the flow windows read it: every record falls on its own day and month.
    const bio::DailyFlowFile f = bio::DailyFlowFile::fromText(plt);
    EXPECT_EQ(f.lineCount(), days);
    ASSERT_EQ(f.records(), days);
    const long first = drainage::dayNumber(1990, 1, 1);
    for (int i = 1; i <= days; ++i) {
        const drainage::Date dt = drainage::dateOf(first + i - 1);
        ASSERT_EQ(bio::dayIndex(f.date(i)), drainage::dayOfYear(dt.year, dt.month, dt.day)) << i;
        ASSERT_EQ(bio::FindMonth(f.date(i)), dt.month) << i;
        ASSERT_EQ(int(f.date(i)), dt.year) << i;
    }
    for (auto line : drainage::splitLines(plt)) ASSERT_EQ(drainage::splitItems(line).size(), 8u) << line;
    EXPECT_FALSE(fs::exists(d.root / "outputs" / "run1.plt.tmp"));
}

// Each bad input names its file (and line), exits non-zero, and leaves no run1.plt, not even the
// one an earlier run left.
TEST(Dmhydro, BadInputsGiveOneLineAndNoOutput)
{
    struct Case {
        const char* why;
        std::function<void(DataRoot&)> spoil;
        const char* names; // part of the message: the file
        const char* what;  // and what is wrong
    } cases[] = {
        {"missing project file", [](DataRoot& d) { fs::remove(d.prj()); }, "Run1.prj", "cannot be opened"},
        {"project without its soil", [](DataRoot& d) {
             std::string p = d.projectText();
             p.erase(p.find("SoilFile="), p.find("\r\n", p.find("SoilFile=")) + 2 - p.find("SoilFile="));
             writeFile(d.prj(), p);
         }, "Run1.prj", "SoilFile"},
        {"short general input", [](DataRoot& d) { writeFile(d.gen(), d.generalText().substr(0, 500)); }, "Run1.gen", "92 lines"},
        {"climate line with a word", [](DataRoot& d) {
             std::string g = d.generalText();
             g.replace(g.find("42.03"), 5, "north");
             writeFile(d.gen(), g);
         }, "Run1.gen, line 9", "not a number"},
        {"spacing of 0", [](DataRoot& d) {
             writeFile(d.gen(), withLine(d.generalText(), 13,
                                         "    122.00     26.38      0.00      1.00      5.30      1.00      9.43    100.00"));
         }, "Run1.gen, line 13", "spacing"},
        // Values the run would turn into a flow file line of seven numbers, or into a depth
        // looked up beyond any step count: refused at reading.
        {"initial snow too deep for its column", [](DataRoot& d) { writeFile(d.gen(), withLine(d.generalText(), 79, "     1e57   1000")); },
         "Run1.gen, line 79", "snow depth"},
        {"volumes drained of 1e59 cm and more", [](DataRoot& d) {
             writeFile(d.soilDir() / "Test.wdv", scaledColumn(readFile(d.soilDir() / "Test.wdv"), 4, 1, 1e60));
         }, "Test.wdv, line 5", "volume drained"},
        {"Green-Ampt table in 1e-300 cm steps", [](DataRoot& d) {
             writeFile(d.soilDir() / "Test.sin", scaledColumn(readFile(d.soilDir() / "Test.sin"), 7, 0, 1e-300));
         }, "Test.sin, line 8", "steps"},
        {"volume-drained table in 1e300 cm steps", [](DataRoot& d) {
             writeFile(d.soilDir() / "Test.wdv", scaledColumn(readFile(d.soilDir() / "Test.wdv"), 4, 0, 1e300));
         }, "Test.wdv, line 5", "steps"},
        // Items of any length or bytes: the line names file and reason and quotes little.
        {"a 2 MB latitude", [](DataRoot& d) {
             writeFile(d.gen(), withLine(d.generalText(), 9, "1990  1 1990 12 " + std::string(2'000'000, '4') + "  48.7 0"));
         }, "Run1.gen, line 9", "not a number"},
        {"control bytes in a rainfall depth", [](DataRoot& d) {
             const std::string r = readFile(d.weatherDir() / "vemira.rai");
             writeFile(d.weatherDir() / "vemira.rai", r.substr(0, 18) + "\x1b]0;x\x07\x08" + r.substr(18));
         }, "vemira.rai, line 1", "not a number: \"0?]0;x??.000\""},
        {"a soil path of 100 kB", [](DataRoot& d) {
             std::string p = d.projectText();
             p.replace(p.find("SoilFile=") + 9, 0, std::string(100'000, 'x'));
             writeFile(d.prj(), p);
         }, "xxxxxxxxxx...", "cannot be opened"},
        {"missing rainfall", [](DataRoot& d) { fs::remove(d.weatherDir() / "vemira.rai"); }, "vemira.rai", "cannot be opened"},
        {"rainfall a named pipe (reading it would wait for ever)", [](DataRoot& d) {
             fs::remove(d.weatherDir() / "vemira.rai");
             ASSERT_EQ(::mkfifo((d.weatherDir() / "vemira.rai").c_str(), 0644), 0);
         }, "vemira.rai", "not a plain file"},
        {"rainfall record too short", [](DataRoot& d) {
             std::string r = readFile(d.weatherDir() / "vemira.rai");
             writeFile(d.weatherDir() / "vemira.rai", r.substr(0, r.size() / 2 - r.size() / 2 % 185));
         }, "vemira.rai", "does not cover"},
        {"temperature with a gap", [](DataRoot& d) {
             std::string t = readFile(d.weatherDir() / "vemira.tem");
             const size_t at = t.find("\r\n", 1000) + 2;
             t.erase(at, t.find("\r\n", at) + 2 - at);
             writeFile(d.weatherDir() / "vemira.tem", t);
         }, "vemira.tem, line", "does not follow"},
        {"crop file cut short", [](DataRoot& d) { writeFile(d.root / "crops" / "soybeans.cin", "*** Crop ***\r\nSoybeans\r\n"); },
         "soybeans.cin", "at least 18 lines"},
        {"soil file without layers", [](DataRoot& d) {
             std::string s = readFile(d.soilDir() / "Test.sin");
             const size_t at = s.find("\r\n") + 2;
             s.replace(at, 1, "0");
             writeFile(d.soilDir() / "Test.sin", s);
         }, "Test.sin, line 2", "layer count"},
        {"volume-drained file missing", [](DataRoot& d) { fs::remove(d.soilDir() / "Test.wdv"); }, "Test.wdv", "cannot be opened"},
        {"soil water file spoiled", [](DataRoot& d) {
             std::string m = readFile(d.soilDir() / "Test.mis");
             m.replace(m.find("0.459"), 5, "x.459");
             writeFile(d.soilDir() / "Test.mis", m);
         }, "Test.mis, line", "not a number"},
    };
    for (const Case& c : cases)
        bio::test::withinSeconds(c.why, [&] {
            DataRoot d({.firstYear = 1990, .lastYear = 1990}, "bad");
            writeFile(d.plt(), "1989.99932 0 0 0 1 0 0 0\r\n"); // an earlier run's output
            c.spoil(d);
            std::string err;
            EXPECT_EQ(runProgram("dmhydro", d.prj().string(), &err), 1) << c.why;
            expectOneShortLine(err, c.why);
            EXPECT_NE(err.find(c.names), std::string::npos) << c.why << ": " << err.substr(0, 300);
            EXPECT_NE(err.find(c.what), std::string::npos) << c.why << ": " << err.substr(0, 300);
            EXPECT_FALSE(fs::exists(d.plt())) << c.why;
        });
}

TEST(Dmsoilp, BadSoilFilesGiveOneLineAndNoOutput)
{
    const std::string good = claySoi();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    struct Case {
        const char* why;
        std::string text;
        const char* what;
    } cases[] = {
        {"empty", "", "empty"},
        {"title only", "Title\r\n", "line 2"},
        {"six layers", replaced(" 1 , 0 ", " 6 , 0 "), "line 2: the layer count"},
        {"a word for Ks", replaced(".615", "fast"), "line 3: not a number"},
        {"a head out of order", replaced(" .45259 , 10 ", " .45259 , 2 "), "suction heads do not increase"},
        {"water content rising", replaced(" .35925 , 200 ", " .4 , 200 "), "rises with suction"},
        {"no root line", good.substr(0, good.rfind(" 45.72")), "line 22"},
        {"extra lines", good + " 1 , 2 \r\n", "line 23: unexpected"},
        {"a 2 MB Ks", replaced(".615", std::string(2'000'000, '6') + "x"), "line 3: not a number"},
        {"control bytes for a head", replaced(" 10 ", " 1\x1b[1m0\x7f "), "line 6: not a number in a point (water content, suction head): \"1?[1m0?\""},
    };
    for (const Case& c : cases)
        bio::test::withinSeconds(c.why, [&] {
            const fs::path dir = makeTempDir("badsoi");
            writeFile(dir / "Bad.soi", c.text);
            std::string err;
            EXPECT_EQ(runProgram("dmsoilp", (dir / "Bad.soi").string(), &err), 1) << c.why;
            expectOneShortLine(err, c.why);
            EXPECT_NE(err.find("Bad.soi"), std::string::npos) << c.why << ": " << err.substr(0, 300);
            EXPECT_NE(err.find(c.what), std::string::npos) << c.why << ": " << err.substr(0, 300);
            for (const char* ext : {".sin", ".mis", ".wdv"}) EXPECT_FALSE(fs::exists(dir / (std::string("Bad") + ext))) << c.why;
            fs::remove_all(dir);
        });
    std::string err;
    EXPECT_NE(runProgram("dmsoilp", "/nonexistent/x.soi", &err), 0);
    EXPECT_NE(err.find("/nonexistent/x.soi"), std::string::npos);
}

// The three model files are one set: when one cannot be written none replaces the earlier ones.
TEST(Dmsoilp, AFileThatCannotBeWrittenLeavesTheEarlierSet)
{
    const fs::path dir = makeTempDir("soilset");
    writeFile(dir / "Clay.soi", claySoi());
    writeFile(dir / "Clay.sin", "earlier");
    fs::create_directory(dir / "Clay.mis"); // in the way of the new file
    std::string err;
    EXPECT_EQ(runProgram("dmsoilp", (dir / "Clay.soi").string(), &err), 1);
    EXPECT_NE(err.find("Clay.mis"), std::string::npos) << err;
    EXPECT_EQ(readFile(dir / "Clay.sin"), "earlier");
    EXPECT_FALSE(fs::exists(dir / "Clay.wdv"));
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_FALSE(e.path().filename().string().starts_with(".~")) << e.path();
    fs::remove_all(dir);
}

// With line 12 " 2" the project names the weir crop files, and their line 5 is the schedule: a
// raised weir holds water back, and a schedule line that cannot be read is named.
TEST(Dmhydro, ManagedRunReadsTheWeirScheduleOfTheWeirCropFiles)
{
    Options o;
    o.firstYear = 1990;
    o.lastYear = 1991;
    o.managed = true;
    o.weirLine = " 1 15 1 15 1 15 1 15 1 15 1 15 1 15 1 15 1 15 1 15 1 15 1 15"; // raised all year
    DataRoot managed(o, "managed");
    std::string err;
    ASSERT_EQ(runProgram("dmhydro", managed.prj().string(), &err), 0) << err;
    o.managed = false;
    DataRoot free(o, "free");
    ASSERT_EQ(runProgram("dmhydro", free.prj().string(), &err), 0) << err;
    auto drainAndDepth = [](const std::string& plt) {
        double drain = 0, depth = 0;
        for (auto line : drainage::splitLines(plt)) {
            auto items = drainage::splitItems(line);
            double v = 0;
            drainage::parseNumber(items[4], v);
            drain += v;
            drainage::parseNumber(items[5], v);
            depth += v;
        }
        return std::pair{drain, depth};
    };
    const auto [mDrain, mDepth] = drainAndDepth(readFile(managed.plt()));
    const auto [fDrain, fDepth] = drainAndDepth(readFile(free.plt()));
    EXPECT_LT(mDrain, fDrain);
    EXPECT_LT(mDepth, fDepth);

    std::string wt = readFile(managed.root / "crops" / "soybeansWT.cin");
    wt.replace(wt.find(" 1 15"), 5, "15.5 15");
    writeFile(managed.root / "crops" / "soybeansWT.cin", wt);
    EXPECT_EQ(runProgram("dmhydro", managed.prj().string(), &err), 1);
    EXPECT_NE(err.find("soybeansWT.cin, line 5"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(managed.plt()));
}

// Whatever the inputs, the temperature never makes water: Thornthwaite's high-temperature branch
// falls below 0 above about 58.4 deg C, and the record may hold up to 60. The days sweep the whole
// accepted range, starting hot with no snow lying.
TEST(Dmhydro, NoAcceptedTemperatureGivesNegativeEt)
{
    DataRoot d({.firstYear = 1990, .lastYear = 1990}, "hot");
    std::vector<drainage::TemperatureDay> days;
    const long first = drainage::dayNumber(1990, 1, 1);
    for (int i = 0; i < 365; ++i) {
        const drainage::Date dt = drainage::dateOf(first + i);
        const double t = 60 - i % 151;
        days.push_back({dt.year, dt.month, dt.day, t, t});
    }
    writeFile(d.weatherDir() / "vemira.tem", drainage::formatTemperatureRecord("130200", days));
    std::string err;
    bio::test::withinSeconds("hot run", [&] { ASSERT_EQ(runProgram("dmhydro", d.prj().string(), &err), 0) << err; });
    int line = 0;
    const std::string plt = readFile(d.plt()); // the lines are views into it
    for (auto l : drainage::splitLines(plt)) {
        ++line;
        double et = 0;
        ASSERT_TRUE(drainage::parseNumber(drainage::splitItems(l)[3], et)) << l;
        EXPECT_GE(et, 0) << "day " << line << " at " << 60 - (line - 1) % 151 << " deg C: " << l;
    }
    EXPECT_EQ(line, 365);
}

// An earlier run1.plt that cannot be removed (here: outputs/ is not writable) stops the run at once
// with a message naming it, so that no window takes it for this run's output.
TEST(Dmhydro, AnEarlierOutputThatCannotBeRemovedStopsTheRun)
{
    struct Case {
        const char* why;
        bool lineFiveElsewhere;
    } cases[] = {
        {"line 5 names outputs/, as the window writes it", false},
        // The run could then end well, and the window would read the earlier file as its output.
        {"line 5 names another, writable folder", true},
    };
    // Root may write anywhere: the program then runs as a user who may read the data root and
    // may not write outputs/.
    const bool root = ::geteuid() == 0;
    constexpr uid_t kOtherUser = 65534;
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
    for (const Case& c : cases)
        bio::test::withinSeconds(c.why, [&] {
            DataRoot d({.firstYear = 1990, .lastYear = 1990}, "readonly");
            const std::string earlier = "1989.99932 0 0 0 1 0 0 0\r\n";
            writeFile(d.plt(), earlier);
            const fs::path elsewhere = d.root / "elsewhere";
            fs::create_directory(elsewhere);
            fs::permissions(elsewhere, fs::perms::all);
            if (c.lineFiveElsewhere) writeFile(d.gen(), withLine(d.generalText(), 5, " 1 101 " + elsewhere.string()));
            fs::permissions(d.root, fs::perms::owner_all | readOnly);
            fs::permissions(d.root / "outputs", root ? fs::perms::owner_all | readOnly : readOnly);

            std::string err;
            EXPECT_EQ(runProgram("dmhydro", d.prj().string(), &err, root ? kOtherUser : 0), 1) << c.why;
            expectOneShortLine(err, c.why);
            EXPECT_NE(err.find(d.plt().string() + ": the last run's output cannot be removed"), std::string::npos) << c.why << ": " << err;
            EXPECT_EQ(readFile(d.plt()), earlier) << c.why;
            EXPECT_FALSE(fs::exists(elsewhere / "run1.plt")) << c.why;
            fs::permissions(d.root / "outputs", fs::perms::owner_all);
        });
}

// A day's result that its column cannot hold, or that is not a number, stops the run rather than
// give a line of fewer than eight numbers.
TEST(DailyOutput, AResultItsColumnCannotHoldIsAFailure)
{
    using drainage::DayResult;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* why;
        DayResult day;
        bool written;
    } cases[] = {
        {"a field's day", {1990, 32, 1.2, 0, .3, .4, 80.5, 3.2, 0}, true},
        {"large, and still within the column", {1990, 32, 1e50, 0, 0, 0, 0, 0, 0}, true},
        {"air volume beyond the column", {1990, 32, 0, 0, 0, 0, 0, 1e60, 0}, false},
        {"snow water not a number", {1990, 32, 0, 0, 0, 0, 0, 0, nan}, false},
        {"drain flow infinite", {1990, 32, 0, 0, 0, std::numeric_limits<double>::infinity(), 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        if (c.written) {
            const std::string text = drainage::formatDailyOutput({c.day});
            EXPECT_EQ(drainage::splitItems(drainage::splitLines(text).at(0)).size(), 8u) << c.why << ": " << text;
            continue;
        }
        try {
            drainage::formatDailyOutput({c.day});
            ADD_FAILURE() << c.why << ": written";
        } catch (const drainage::InputError& e) {
            EXPECT_NE(std::string(e.what()).find("day 32 of 1990"), std::string::npos) << c.why << ": " << e.what();
        }
    }
}
