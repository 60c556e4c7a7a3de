#pragma once
// The climate of a county: its index file (".clm"), which names the station's record files and
// carries the two climate values and the PET line that the model-run window passes into the
// general input file, and Thornthwaite's potential evapotranspiration that the engine computes
// from them.
//
// The two climate values are the latitude (degrees north) and Thornthwaite's annual heat index;
// the PET line holds twelve monthly multipliers (January to December) of Thornthwaite's PET.
#include <array>
#include <string>
#include <string_view>

namespace drainage {

// Thornthwaite's annual heat index from the twelve monthly mean temperatures (deg C): the sum of
// (T / 5)^1.514 over the months above 0 deg C.
double thornthwaiteHeatIndex(const std::array<double, 12>& monthlyMeanC);
// Thornthwaite's exponent a of the heat index I (cubic in I).
double thornthwaiteExponent(double heatIndex);
// Hours of daylight at a latitude (degrees north) on a day of the year (1 to 366).
double dayLengthHours(double latitudeDeg, int dayOfYear);
// Thornthwaite's potential evapotranspiration of one day in cm from the day's mean temperature,
// adjusted for the day length: 0 at or below 0 deg C; above 26.5 deg C the high-temperature
// branch, held at 0 where it would fall below (above about 58.4 deg C). heatIndex must be above 0.
double thornthwaitePetCm(double meanC, double heatIndex, double latitudeDeg, int dayOfYear);

struct ClimateIndex {
    std::string stationCode;           // item 1 of the file (the windows do not use it)
    std::string name;                  // item 2, one word (not used by the windows)
    std::string rainfallFile;          // whole line: the ".rai" file name in the state's weather folder
    std::string temperatureFile;       // whole line: the ".tem" file name
    double latitude = 0;               // first climate value: degrees north
    double heatIndex = 0;              // second climate value: Thornthwaite's annual heat index
    std::array<double, 12> petFactors{}; // the PET line: monthly multipliers of Thornthwaite PET
};

// The ".clm", CR LF: line 1 the station code, a comma and the name; line 2 the rainfall file name;
// line 3 the temperature file name; line 4 the latitude, a comma and the heat index (each in its
// shortest text); line 5 the PET line. Throws std::invalid_argument for a code or name holding a
// comma, blank or line end, or a file name holding a line end.
std::string formatClimateIndexFile(const ClimateIndex& c);
// The PET line: the twelve factors, each with two decimals after one blank (" 1.00 1.00 ...").
std::string formatPetLine(const std::array<double, 12>& factors);
// The twelve factors of a PET line; throws InputError (shown, line) when there are not twelve
// numbers or one is negative or above 10.
std::array<double, 12> parsePetLine(std::string_view line, const std::string& shown, int lineNo);
// The index file back (used by tests and checks); throws InputError naming `shown`.
ClimateIndex parseClimateIndexFile(std::string_view text, const std::string& shown);

} // namespace drainage
