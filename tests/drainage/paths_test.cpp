#include "paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

struct TempRoot {
    fs::path dir;
    TempRoot()
    {
        dir = fs::temp_directory_path() / ("paths_test_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Brevalon" / "weather");
        fs::create_directories(dir / "Brevalon" / "soils");
        std::ofstream(dir / "Brevalon" / "weather" / "vemira.rai") << "x";
    }
    ~TempRoot() { fs::remove_all(dir); }
};

} // namespace

// The data spells one folder in several ways; each spelling must find the folder on disk.
TEST(DataPaths, FolderNamesMatchWithoutRegardToCase)
{
    TempRoot r;
    struct Case { const char* rest; fs::path expected; };
    const Case cases[] = {
        {"\\Brevalon\\WEATHER\\vemira.rai", r.dir / "Brevalon/weather/vemira.rai"},
        {"\\Brevalon\\Weather\\vemira.rai", r.dir / "Brevalon/weather/vemira.rai"},
        {"/brevalon/weather/VEMIRA.RAI", r.dir / "Brevalon/weather/vemira.rai"},
        // Not there yet: the missing part and what follows keep their spelling.
        {"\\Brevalon\\Soils\\New Soil.sin", r.dir / "Brevalon/soils/New Soil.sin"},
        {"\\inputs\\Run1.prj", r.dir / "inputs/Run1.prj"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drainage::underRoot(r.dir, c.rest), c.expected) << c.rest;
        EXPECT_EQ(drainage::findPath(r.dir.string() + c.rest), c.expected) << c.rest;
    }
}

// A data root chosen on this system may lie in a folder whose name holds a backslash; the paths
// the windows write into the model's files are found as written, and only the part below what
// exists is matched by the separator and case rules.
TEST(DataPaths, AFolderWhoseNameHoldsABackslashIsFoundAsItself)
{
    TempRoot r;
    const fs::path odd = r.dir / "field\\2026";
    fs::create_directories(odd / "inputs");
    fs::create_directories(odd / "Brevalon" / "soils");
    std::ofstream(odd / "inputs" / "Run1.gen") << "x";
    std::ofstream(odd / "Brevalon" / "soils" / "drummer1.sin") << "x";
    const std::string root = odd.string();
    struct Case { std::string written; fs::path expected; };
    const Case cases[] = {
        {root + "/inputs/Run1.gen", odd / "inputs" / "Run1.gen"},
        {root + "/Brevalon/Soils/drummer1.SIN", odd / "Brevalon" / "soils" / "drummer1.sin"},
        {root + "/Brevalon\\soils\\drummer1.sin", odd / "Brevalon" / "soils" / "drummer1.sin"},
        // Not there yet (the daily output): the folder is found, the file keeps its name.
        {root + "/outputs/run1.plt", odd / "outputs" / "run1.plt"},
        {root + "/inputs/run1.plt", odd / "inputs" / "run1.plt"},
        // Where no folder holds the backslash, it still separates.
        {r.dir.string() + "/Brevalon\\weather\\vemira.rai", r.dir / "Brevalon" / "weather" / "vemira.rai"},
    };
    for (const Case& c : cases) EXPECT_EQ(drainage::findPath(c.written), c.expected) << c.written;
    EXPECT_EQ(drainage::underRoot(odd, "\\inputs\\Run1.gen"), odd / "inputs" / "Run1.gen");
}
