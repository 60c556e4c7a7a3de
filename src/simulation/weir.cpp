#include "weir.h"

#include "failure.h"
#include "numtext.h"
#include "plainfile.h"
#include "replacefile.h"

#include <array>
#include <vector>

namespace bio::sim {

namespace {

constexpr const char* kLowered = "200";

std::string rightAligned(std::string text, size_t width)
{
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// Day 1 with a depth of 30 gives " 1 30", and day 15 lowered gives "15200"; only the widths
// separate the values.
std::string entry(double day, const std::string& depth) { return rightAligned(bare(day), 2) + depth; }
std::string depthField(double cm) { return rightAligned(bare(cm), 3); }

// The lines of a text: each ends at CR LF, CR or LF; a last line without an end counts too.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // Skips the LF of a CR LF pair, which would otherwise count as an extra blank line and
            // shift the line numbers.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(std::move(line));
            // A moved-from string has no guaranteed content, so it is cleared before reuse.
            line.clear();
        } else {
            line += c;
        }
    }
    // A text that ends with a line end adds no empty last line, while blank lines inside it are
    // kept and counted.
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

} // namespace

int monthNumber(std::string_view text)
{
    static constexpr std::array<std::string_view, 12> names{"January", "February", "March",     "April",
                                                            "May",     "June",     "July",      "August",
                                                            "September", "October", "November", "December"};
    for (size_t m = 0; m < names.size(); ++m)
        if (names[m] == text) return static_cast<int>(m) + 1;
    return 0;
}

// 12 inches are 30.48 cm and give 30.
double weirDepthCm(double inches) { return intFloor(checkedFinite(inches * 2.54, "the weir depth is too large")); }

std::optional<std::string> WeirScheduleLine(const WeirSettings& s)
{
    const int fr = s.fallowRaiseMonth, fl = s.fallowLowerMonth;
    // Names that match no month both become 0 and so end here as well.
    if (fr == fl) return std::nullopt;
    const std::string fallow = depthField(s.fallowDepthCm);
    // A month between the fallow season's lowering and raising: the weir is raised again only
    // within the growing season.
    auto betweenSeasons = [&](int month) {
        if (s.fallowOnly) return entry(s.fallowLowerDay, kLowered);
        // The lower month itself is excluded: a growing season from 6 to 9 is raised in June, July
        // and August.
        if (s.growRaiseMonth <= month && month < s.growLowerMonth)
            return entry(s.growRaiseDay, depthField(s.growDepthCm));
        return entry(s.growLowerDay, kLowered);
    };
    std::string line;
    for (int i = 1; i <= 12; ++i) {
        // With raise month 11 and lower month 4, January to March are raised, April is lowered,
        // May to October go to betweenSeasons, and November and December are raised.
        if (fr > fl) { // the raised period spans the new year
            if (i < fl) line += entry(s.fallowRaiseDay, fallow);
            else if (i == fl) line += entry(s.fallowLowerDay, kLowered);
            else if (i < fr) line += betweenSeasons(i);
            else line += entry(s.fallowRaiseDay, fallow);
        } else { // the raised period lies within the year
            if (i < fr) line += entry(s.fallowRaiseDay, kLowered);
            else if (i < fl) line += entry(s.fallowRaiseDay, fallow);
            else if (i <= 11) line += betweenSeasons(i);
            else line += entry(s.fallowLowerDay, kLowered);
        }
    }
    return line;
}

std::string weirCropFileName(const std::string& cropFileName)
{
    // The cut to 30 comes before the extension is dropped, so at most 26 characters of the name
    // remain. A name shorter than four characters leaves just "WT.cin".
    std::string name = cropFileName.substr(0, 30);
    name.resize(name.size() >= 4 ? name.size() - 4 : 0);
    return name + "WT.cin";
}

void WriteWeirCropFile(const std::filesystem::path& cropFile, const std::filesystem::path& weirCropFile,
                       const std::optional<std::string>& scheduleLine)
{
    const std::string described = "the crop file \"" + cropFile.string() + "\"";
    const std::vector<std::string> lines =
        splitLines(readPlainFile(cropFile, {"the crop file", "a crop file", kTableFileBytes}));
    // Checked before the output is opened, so a short crop file leaves an earlier weir crop file
    // alone; it also keeps the indexing below in range.
    if (lines.size() < static_cast<size_t>(kCropFileLines))
        throw Failure(described + " has " + std::to_string(lines.size()) + " lines, fewer than the " +
                      std::to_string(kCropFileLines) + " a crop file holds");

    std::string out;
    for (int n = 1; n <= kCropFileLines; ++n) {
        if (n == 5) {
            if (scheduleLine) out += *scheduleLine + "\r\n";
            continue;
        }
        out += lines[static_cast<size_t>(n - 1)] + "\r\n";
    }
    PendingFile weir(weirCropFile, "the weir crop file");
    weir.write(out);
    weir.commit();
}

} // namespace bio::sim
