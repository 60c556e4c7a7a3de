#pragma once
// The project file of a model run (".prj"), the engine's one argument: its options, and the
// general input file, model soil files, record files and crop files it names. Every path in it
// is formed under the data root (dataroot.h) as the engine opens it.
#include <filesystem>
#include <string>
#include <vector>

namespace bio::sim {

// The file names a run's inputs take from the stem INFILE and the run number (joined as texts:
// an empty stem or number adds nothing) and the soil-file stem.
struct ProjectFileNames {
    std::string projFile, genFile; // full paths in "\inputs\"
    std::string misFile, wdvFile;  // names in the state's soils folder
};
ProjectFileNames projectFileNames(const std::string& infile, const std::string& counterText, const std::string& soil);

// Crop practice: 1 Continuous Corn, 2 Continuous Soybean, 3 Corn/Soybean Rotation; other values
// name no crop.
struct ProjectInputs {
    std::string genFile;
    std::string stateFolder;
    std::string infile;
    std::string soil, misFile, wdvFile;
    std::string rainfallName, temperatureName; // names in the state's weather folder
    int cropFlag = 0;
    bool weirCrops = false; // water-table management: the weir crop files in the crop files' place
};
// The lines of the file, without line ends: 25 for the rotation, 24 for a single crop.
std::vector<std::string> projectFileLines(const ProjectInputs& in);

// Writes lines, each ended by CR LF, as the file at path, replacing one that is there. The text
// goes to a file beside it first and is renamed over it once complete, so a failure leaves the
// earlier file as it was. Throws Failure naming `what` when the file cannot be written.
void writeModelFile(const std::filesystem::path& path, const std::vector<std::string>& lines, const std::string& what);

} // namespace bio::sim
