#pragma once
// The soil layer and climate inputs of a model run: the soil layer summary (".dsi"), the county's
// climate index file (".clm") and the first and last years of the rainfall (".rai") and
// temperature (".tem") records it names, turned into the ready-made lines that the general
// input file carries as they stand.
//
// Files are read item by item (items.h) or as whole lines. Every reader throws
// Failure, worded to follow "<operation> stopped: ", when its file cannot be opened or an item
// it needs is missing or is not a number.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace bio::sim {

constexpr int kMaxSoilLayers = 5;
constexpr int kFreezingPoints = 11;

// A soil layer summary as read: depth of the impermeable layer (cm), the layers (bottom depth
// in cm, saturated conductivity), the freezing characteristic curve (temperature, value), the
// wilting point and bulk density.
struct SoilLayers {
    double impLayerDepth = 0;
    int count = 0;
    std::array<std::pair<double, double>, kMaxSoilLayers> layers{};
    std::array<std::pair<double, double>, kFreezingPoints> freezing{};
    double wiltpoint = 0, bulkdensity = 0;
};
// Throws also when the file names more than five layers.
SoilLayers readSoilLayers(const std::filesystem::path& path);

// strSoils1: four blanks, the impermeable depth, seven blanks, the drain radius (shortest texts).
std::string soilsLine1(double impLayerDepth, double radius);
// strSoils2: for layers 1 to 5 the bottom depth as " @@@." and the conductivity as "@@@@@"; a
// layer beyond the count gives "    ." and five blanks.
std::string soilsLine2(const SoilLayers& soil);
// strT1 to strT11: a lead of three, two (2 to 10) or one blank, the temperature with one decimal,
// five blanks and the value with three decimals and no zero before the point.
std::array<std::string, kFreezingPoints> freezingLines(const SoilLayers& soil);

// A climate index file as read: the record file names, the two climate values and the PET line.
struct ClimateIndex {
    std::string rainfallFile, temperatureFile;
    double value1 = 0, value2 = 0;
    std::string petLine;
};
ClimateIndex readClimateIndex(const std::filesystem::path& path);

// The station id (characters 1 to 6 of the first line) and the years (characters 8 to 11) of a
// record file: the first line's, and the last line's (rainfall) or that of the last line holding
// the id anywhere after the first (temperature; none when no later line holds it).
struct RecordYears {
    std::string station;
    double first = 0;
    std::optional<double> last;
};
RecordYears rainfallYears(const std::filesystem::path& path);
RecordYears temperatureYears(const std::filesystem::path& path);

// The years both records cover: the later first year and the earlier last year, each rounded to
// a whole number (ties to even). Throws when a year does not fit 16 bits.
struct OverlapYears {
    short first = 0, last = 0;
};
OverlapYears overlapYears(double rainFirst, double rainLast, double tempFirst, double tempLast);

// strWeather3: "1960  1 1989 12 " and the climate values as the engine's period line.
std::string climateLine(short first, short last, double value1, double value2);

} // namespace bio::sim
