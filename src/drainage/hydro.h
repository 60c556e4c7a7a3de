#pragma once
// dmhydro's inputs: the project file (".prj") that names every input, the general input file
// (".gen") as the model-run window writes it, and the run that reads them all, simulates and
// writes the daily flow file. Which lines the engine uses and how: docs/drainage-files.md.
#include "model.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace drainage {

// The files a project names, found without regard to letter case under existing folders.
struct ProjectFiles {
    std::filesystem::path general, soil, soilWater, volumeDrained, rainfall, temperature;
    std::vector<std::filesystem::path> crops; // Crop1, then Crop2 for a rotation
};
// Throws InputError naming `shown` for a missing key or a crop count other than 1 or 2.
ProjectFiles parseProjectFile(std::string_view text, const std::string& shown);

struct GeneralInput {
    std::string outputFolder;                 // as written on line 5
    std::string rainfallId, rainfallPath;     // line 7
    std::string temperatureId, temperaturePath; // line 8
    Climate climate;                          // years, latitude, heat index, PET factors (no days)
    DrainageDesign design;
    CropSeason season;
    SnowSettings snow;
    FrostSettings frost;
};
// Throws InputError naming `shown` and the line for anything the model cannot use.
GeneralInput parseGeneralInput(std::string_view text, const std::string& shown);
// Line 5's output folder when the line can be read at all, else empty (to clear an old output
// before a run whose inputs then fail).
std::string outputFolderOf(std::string_view generalText);

// Everything the project names, read and checked, with the weather of the run's years.
struct Run {
    ModelInputs inputs;
    std::filesystem::path outputFolder;
};
Run readRun(const std::filesystem::path& projectFile);

// dmhydro: removes an earlier run1.plt (in the "outputs" folder beside a project kept in an
// "inputs" folder, and in the folder of line 5), reads the inputs, simulates and writes run1.plt
// atomically. Throws InputError, also at once when an earlier run1.plt cannot be removed.
void runProject(const std::filesystem::path& projectFile);

} // namespace drainage
