#pragma once
// The weather record files of a station: rainfall (".rai", hourly depths) and temperature
// (".tem", daily maximum and minimum). The sample data generator writes them with the format
// routines, the model-run window reads the station id and the years from fixed columns, and the
// hydrology engine reads them whole with the readers below.
//
// One line per day, CR LF line ends. Columns 1-6 hold the station id (padded with blanks),
// column 7 a blank, columns 8-11 the year, 12-13 the month and 14-15 the day (both with a
// leading zero); then, separated by blanks, the 24 hourly rainfall depths in cm (hour 0 is
// 0:00-1:00) of a rainfall line, or the maximum and the minimum temperature in deg C of a
// temperature line. Days follow one another without gaps.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace drainage {

struct RainDay {
    int year, month, day;
    std::array<double, 24> hourlyCm; // hour 0 = 0:00-1:00
};
struct TemperatureDay {
    int year, month, day;
    double maxC, minC;
};

// Whole record files. Throws std::invalid_argument for a station id longer than 6 characters,
// a date that is not a calendar date or a year outside 1000 to 9999.
std::string formatRainfallRecord(const std::string& stationId, const std::vector<RainDay>& days);
std::string formatTemperatureRecord(const std::string& stationId, const std::vector<TemperatureDay>& days);

struct RainfallRecord {
    std::string stationId; // columns 1-6 of the first line, trailing blanks removed
    std::vector<RainDay> days;
};
struct TemperatureRecord {
    std::string stationId;
    std::vector<TemperatureDay> days;
};

// The readers: `shown` names the file in errors. Throw InputError (file, line, what) for an
// empty file, a line too short for its date, a date that is not a calendar date or does not
// follow the day before, an item that is not a number, a missing or extra value, a negative
// rainfall depth or a temperature outside -90 to 60 deg C.
RainfallRecord parseRainfallRecord(std::string_view text, const std::string& shown);
TemperatureRecord parseTemperatureRecord(std::string_view text, const std::string& shown);
RainfallRecord readRainfallRecord(const std::filesystem::path& path);
TemperatureRecord readTemperatureRecord(const std::filesystem::path& path);

} // namespace drainage
