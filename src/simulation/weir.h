#pragma once
// Managed drainage: the weir schedule of a year and the weir crop files that carry it. A weir
// crop file is the model's crop file with its fifth line replaced by the weir schedule line, one
// day and weir depth per month; the model-run window writes one per crop of the crop practice.
//
// The schedule follows whether the fallow-season raised period spans the new year (raise month
// later than lower month) or lies within the year; the growing season, when used, raises the
// weir again between its own raise and lower months.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bio::sim {

// "January" to "December" (exactly, with case) give 1 to 12; any other text 0.
int monthNumber(std::string_view text);

// A weir depth in whole centimetres from inches: the largest whole number not above inches × 2.54.
double weirDepthCm(double inches);

// The settings of one managed run. Days are as read (a fraction is written as it stands) except
// the growing-season lower day, which the window holds as a 16-bit whole number.
struct WeirSettings {
    int fallowRaiseMonth = 0, fallowLowerMonth = 0; // FR, FL
    double fallowRaiseDay = 0, fallowLowerDay = 0;
    double fallowDepthCm = 0;
    bool fallowOnly = true; // the growing-season values below take no part
    int growRaiseMonth = 0, growLowerMonth = 0;     // GR, GL
    double growRaiseDay = 0;
    short growLowerDay = 0;
    double growDepthCm = 0;
};

// Twelve entries, January to December, without separators and without the line end: the day
// right-aligned in 2 characters, then the weir depth right-aligned in 3 or "200" for the weir
// lowered; a longer text is written whole. Nothing when the fallow raise and lower months are
// equal (two texts that are no month names): the weir crop file then has no schedule line.
std::optional<std::string> WeirScheduleLine(const WeirSettings& s);

// The weir crop file's name from the crop file's name: at most its first 30 characters, less the
// last four (the extension), followed by "WT.cin" ("corn.cin" gives "cornWT.cin").
std::string weirCropFileName(const std::string& cropFileName);

constexpr int kCropFileLines = 28;

// Writes the weir crop file from the crop file: its lines 1 to 4, the schedule line (if any), its
// lines 6 to 28, each ended by CR LF; later lines are not copied. Crop lines end at CR LF, CR or
// LF. The file is written under a temporary name and renamed over an earlier one, so a failure
// leaves no half-written weir crop file. Throws Failure when the crop file is missing or has
// fewer than 28 lines, or the weir crop file cannot be written.
void WriteWeirCropFile(const std::filesystem::path& cropFile, const std::filesystem::path& weirCropFile,
                       const std::optional<std::string>& scheduleLine);

} // namespace bio::sim
