#pragma once
// The data root folder of the drainage simulation: one program-wide text, the folder without a
// trailing separator, under which every path of the simulation is formed. The location window
// sets it when it is created; the model-run and soil windows read it.
#include <filesystem>
#include <string>

namespace bio::sim {

// The program-wide data root text ("" when none was chosen).
std::string& DataRoot();

// A data root text followed by a rest written with "\": the root of the drive when the root text
// is empty (a cancelled folder choice), folder and file names matched without regard to case.
std::filesystem::path pathUnder(const std::string& root, const std::string& rest);

// DataRoot followed by a rest written with "\" (as in "\inputs\Run1.prj"): a native path, its
// folder and file names matched on disk without regard to case.
std::filesystem::path dataPath(const std::string& rest);
// The same as text, the form the model input files carry.
std::string dataPathText(const std::string& rest);

} // namespace bio::sim
