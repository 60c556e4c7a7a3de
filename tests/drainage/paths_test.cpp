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
