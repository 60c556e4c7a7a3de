#pragma once
// A data root the real engine can run on: synthetic weather records of a county, its climate
// index file, a two-layer silt loam over clay loam prepared as the model's soil files, the two
// crop files, and the engine program linked into the program folder. The engine tests and the
// model-run benchmark share it.
#include "climate.h"
#include "cropfiles.h"
#include "recordfiles.h"
#include "soilfiles.h"
#include "soilwater.h"
#include "synthetic.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace bio::test {

inline void writeEngineFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Writes the root for state "Brevalon", county "Ostlevane" and the soil stem "Drummer"; the
// program folder gets a link to `engine` (the built dmhydro).
inline void writeEngineRoot(const std::filesystem::path& root, int firstYear, int lastYear,
                            const std::filesystem::path& engine)
{
    namespace fs = std::filesystem;
    const fs::path state = root / "Brevalon";
    const drainage::SyntheticWeather weather = drainage::syntheticWeather(firstYear, lastYear, 7);
    writeEngineFile(state / "weather" / "vemira.rai", drainage::formatRainfallRecord("VEM001", weather.rain));
    writeEngineFile(state / "weather" / "vemira.tem", drainage::formatTemperatureRecord("VEM001", weather.temperature));
    drainage::ClimateIndex c;
    c.stationCode = "17";
    c.name = "Ostlevane";
    c.rainfallFile = "vemira.rai";
    c.temperatureFile = "vemira.tem";
    c.latitude = 41.5;
    c.heatIndex = 55;
    c.petFactors.fill(1.0);
    writeEngineFile(state / "weather" / "Ostlevane.clm", drainage::formatClimateIndexFile(c));

    sim::SoilDescription soil;
    soil.title = "Drummer";
    soil.layers[0] = {"24", 12};
    soil.layers[1] = {"48", 6};
    fs::create_directories(state / "soils");
    sim::writeSoilFiles(state / "soils" / "Drummer.soi", state / "soils" / "Drummer.dsi", soil);
    drainage::prepareSoilFiles(state / "soils" / "Drummer.soi");

    writeEngineFile(root / "crops" / "corn.cin", drainage::cropFileText(drainage::Crop::Corn));
    writeEngineFile(root / "crops" / "soybeans.cin", drainage::cropFileText(drainage::Crop::Soybeans));
    fs::create_directories(root / "inputs");
    fs::create_directories(root / "outputs");
    fs::create_directories(root / "program");
    std::error_code ec;
    fs::remove(root / "program" / "dmhydro", ec);
    fs::create_symlink(fs::absolute(engine), root / "program" / "dmhydro");
}

} // namespace bio::test
