#include "cropfiles.h"

#include "inputerror.h"
#include "textio.h"

namespace drainage {

namespace {

struct CropDefaults {
    const char* name;
    std::array<double, 12> kc;
};

// Growing-season coefficients on Thornthwaite PET: low while the canopy is young, highest at
// full cover in midsummer; soybeans close their canopy later than corn.
const CropDefaults kCorn{"Corn", {.40, .40, .40, .45, .50, .85, 1.15, 1.15, .90, .60, .45, .40}};
const CropDefaults kSoybeans{"Soybeans", {.40, .40, .40, .40, .45, .70, 1.05, 1.10, .85, .55, .40, .40}};

} // namespace

std::string formatWeirScheduleLine(const WeirSchedule& s)
{
    std::string line;
    // No separator stands between entries, so the column widths alone tell them apart: day 1 with
    // depth 200 gives " 1200", day 15 with depth 60 gives "15 60".
    for (const WeirSetting& w : s) line += rightAligned(std::to_string(w.day), 2) + rightAligned(std::to_string(w.depthCm), 3);
    return line;
}

WeirSchedule parseWeirScheduleLine(std::string_view line, const std::string& shown, int lineNo)
{
    // The length is checked first so that every five-character slice below lies inside the line.
    // One extra trailing blank is enough for a refusal.
    if (line.size() != 60)
        throw InputError(shown, lineNo, "the weir schedule line is not twelve entries of a 2-column day and a "
                                        "3-column depth (60 characters), it has " +
                                            std::to_string(line.size()));
    WeirSchedule s{};
    for (int m = 0; m < 12; ++m) {
        // Entries are cut by column, not split at blanks, since a three-digit depth touches its
        // day. March (m = 2) takes characters 10 to 14, counted from 0.
        std::string_view e = line.substr(static_cast<size_t>(m) * 5, 5);
        int day = 0, depth = 0;
        if (!parseInt(e.substr(0, 2), day) || !parseInt(e.substr(2, 3), depth))
            throw InputError(shown, lineNo, "weir schedule entry " + std::to_string(m + 1) + " is not a day and a depth: " + quotedItem(e));
        if (day < 1 || day > 31) throw InputError(shown, lineNo, "weir schedule day outside 1 to 31");
        if (depth < 0 || depth > kWeirLowered) throw InputError(shown, lineNo, "weir depth outside 0 to 200 cm");
        s[static_cast<size_t>(m)] = {day, depth};
    }
    return s;
}

std::string cropFileText(Crop crop)
{
    const CropDefaults& c = crop == Crop::Corn ? kCorn : kSoybeans;
    const char* notes[] = {
        "*** Notes ***",
        "Line 4: the ET coefficient on bare soil (outside the growing season), and the",
        "fraction of the root zone's available water below which ET falls in proportion.",
        "Line 5: the weir schedule, January to December; each month a day (2 columns) and",
        "the depth of the weir crest below the surface in cm (3 columns) from that day on.",
        "200 stands for the weir lowered: the drains run free. The managed-drainage run",
        "writes this line into the weir crop files; here the weir is lowered all year.",
        "Lines 7-18: month and the crop's ET coefficient in the growing season; the season's",
        "dates and the root depths come from the general input file.",
        "*** End ***",
    };
    std::string t;
    auto line = [&t](const std::string& s) { t += s + "\r\n"; };
    line(std::string("*** Crop file: ") + c.name + " ***");
    line(c.name);
    line("*** Bare-soil ET coefficient, water-stress fraction ***");
    line(rightAligned(fixedText(.5, 2), 6) + rightAligned(fixedText(.5, 2), 6));
    // The defaults of WeirSetting fill all twelve months with day 1 and depth 200, the lowered
    // weir.
    WeirSchedule lowered{};
    line(formatWeirScheduleLine(lowered));
    line("*** Growing-season ET coefficient by month ***");
    for (int m = 1; m <= 12; ++m) line(rightAligned(std::to_string(m), 3) + rightAligned(fixedText(c.kc[size_t(m - 1)], 2), 6));
    for (const char* n : notes) line(n);
    return t;
}

CropFile parseCropFile(std::string_view text, const std::string& shown)
{
    const auto lines = splitLines(text);
    if (lines.size() < 18)
        throw InputError(shown, 0, "a crop file has at least 18 lines, this one " + std::to_string(lines.size()));
    CropFile c;
    c.name = std::string(trim(lines[1]));
    auto v = splitItems(lines[3]);
    if (v.size() != 2 || !parseNumber(v[0], c.bareSoilCoefficient) || !parseNumber(v[1], c.stressFraction))
        throw InputError(shown, 4, "expected the bare-soil ET coefficient and the water-stress fraction");
    if (c.bareSoilCoefficient < 0 || c.bareSoilCoefficient > 3)
        throw InputError(shown, 4, "bare-soil ET coefficient outside 0 to 3");
    if (c.stressFraction < 0 || c.stressFraction > 1) throw InputError(shown, 4, "water-stress fraction outside 0 to 1");
    c.weir = parseWeirScheduleLine(lines[4], shown, 5);
    for (int m = 1; m <= 12; ++m) {
        const int no = 6 + m;
        auto items = splitItems(lines[size_t(no - 1)]);
        int month = 0;
        double kc = 0;
        if (items.size() != 2 || !parseInt(items[0], month) || !parseNumber(items[1], kc))
            throw InputError(shown, no, "expected a month and its crop ET coefficient");
        // The written month must match its place, so a swapped or repeated month is refused
        // instead of giving its coefficient to another month.
        if (month != m) throw InputError(shown, no, "expected month " + std::to_string(m));
        if (kc < 0 || kc > 3) throw InputError(shown, no, "crop ET coefficient outside 0 to 3");
        c.cropCoefficient[size_t(m - 1)] = kc;
    }
    return c;
}

// The path is used twice, to read the file and as the name shown in error messages.
CropFile readCropFile(const std::filesystem::path& path)
{
    return parseCropFile(readWholeFile(path, path.string()), path.string());
}

} // namespace drainage
