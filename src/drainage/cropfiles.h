#pragma once
// The crop files (".cin") of the two crops, and the weir crop files the managed-drainage run
// writes from them by replacing line 5 with its weir schedule line. The engine reads one per
// year (two alternate year by year in a rotation); the windows copy every line but line 5 unread.
//
// Layout, CR LF lines (28 or more; lines after 18 are notes):
//   1  a title line                          2  the crop's name
//   3  a heading                             4  bare-soil ET coefficient and water-stress fraction
//   5  the weir schedule line                6  a heading
//   7-18  month (1-12) and the crop's ET coefficient in that month of the growing season
// ET is the crop coefficient times Thornthwaite's PET (the growing season's dates come from the
// general input file); outside the season the bare-soil coefficient applies. The water-stress
// fraction: ET falls in proportion once the root zone holds less than that fraction of its
// available water.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace drainage {

enum class Crop { Corn, Soybeans };

// The whole crop file (CR LF lines, 28 lines) for the sample data: line 5 is the weir schedule
// line in the format the managed-drainage run writes, here with the weir lowered ("200") all year.
std::string cropFileText(Crop crop);

// One month of the weir schedule: from `day` of the month on, the weir crest stands `depthCm`
// below the surface; kWeirLowered means the weir is down and the drains run free.
constexpr int kWeirLowered = 200;
struct WeirSetting {
    int day = 1;
    int depthCm = kWeirLowered;
};
using WeirSchedule = std::array<WeirSetting, 12>; // January to December

// Twelve entries of a day right-aligned in 2 columns and a depth in 3 (60 characters).
std::string formatWeirScheduleLine(const WeirSchedule& s);
// Throws InputError (shown, lineNo) unless the line is twelve such entries with days 1 to 31 and
// depths 0 to 200 cm.
WeirSchedule parseWeirScheduleLine(std::string_view line, const std::string& shown, int lineNo);

struct CropFile {
    std::string name;
    double bareSoilCoefficient = 0.5;
    double stressFraction = 0.5;
    std::array<double, 12> cropCoefficient{}; // January to December, in the growing season
    WeirSchedule weir{};
};
// Throws InputError naming `shown` and the line for a short file or a bad value.
CropFile parseCropFile(std::string_view text, const std::string& shown);
CropFile readCropFile(const std::filesystem::path& path);

} // namespace drainage
