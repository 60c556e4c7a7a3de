// The two programs as the windows use them: one argument, files laid out as the model-run and
// soil windows write them, outputs beside or where the inputs say, and on a bad input one line on
// standard error, a non-zero exit and no output.
#include "datafixture.h"

#include <gtest/gtest.h>
#include "dailyflow.h"

#include "calendar.h"
#include "inputerror.h"

#include <sys/resource.h>
#include <sys/stat.h>

using namespace fixture;

namespace {

int lineCount(const std::string& text) { return int(drainage::splitLines(text).size()); }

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
             const std::string text = d.generalText(); // the lines are views into it
             auto lines = drainage::splitLines(text);
             std::string g;
             for (size_t i = 0; i < lines.size(); ++i)
                 g += (i == 12 ? std::string("    122.00     26.38      0.00      1.00      5.30      1.00      9.43    100.00")
                               : std::string(lines[i])) + "\r\n";
             writeFile(d.gen(), g);
         }, "Run1.gen, line 13", "spacing"},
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
    for (const Case& c : cases) {
        DataRoot d({.firstYear = 1990, .lastYear = 1990}, "bad");
        writeFile(d.plt(), "1989.99932 0 0 0 1 0 0 0\r\n"); // an earlier run's output
        c.spoil(d);
        std::string err;
        EXPECT_EQ(runProgram("dmhydro", d.prj().string(), &err), 1) << c.why;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.why << ": " << err;
        EXPECT_NE(err.find(c.names), std::string::npos) << c.why << ": " << err;
        EXPECT_NE(err.find(c.what), std::string::npos) << c.why << ": " << err;
        EXPECT_FALSE(fs::exists(d.plt())) << c.why;
    }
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
    };
    for (const Case& c : cases) {
        const fs::path dir = makeTempDir("badsoi");
        writeFile(dir / "Bad.soi", c.text);
        std::string err;
        EXPECT_EQ(runProgram("dmsoilp", (dir / "Bad.soi").string(), &err), 1) << c.why;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.why << ": " << err;
        EXPECT_NE(err.find("Bad.soi"), std::string::npos) << c.why << ": " << err;
        EXPECT_NE(err.find(c.what), std::string::npos) << c.why << ": " << err;
        for (const char* ext : {".sin", ".mis", ".wdv"}) EXPECT_FALSE(fs::exists(dir / (std::string("Bad") + ext))) << c.why;
        fs::remove_all(dir);
    }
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
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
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
