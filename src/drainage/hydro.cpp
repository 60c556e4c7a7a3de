/*
 * Turns a project file into one daily flow file. runProject clears old output, readRun gathers the
 * inputs into a Run, simulate works on it, and the formatted result is written last. The project
 * file gives paths; the general input file gives settings by line number and, on some lines, by
 * fixed columns; the weather records are cut to the run's years. Input that fails a test leaves as
 * an InputError naming the file and, where one is at fault, the line. Old output has to go before
 * anything is parsed in earnest, so that a failed run does not leave an earlier result behind.
 */
#include "hydro.h"

#include "calendar.h"
#include "climate.h"
#include "inputerror.h"
#include "paths.h"
#include "recordfiles.h"
#include "textio.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <system_error>

namespace drainage {
namespace fs = std::filesystem;

// Works in two passes: each line is stored under "section/key", then the needed keys are looked
// up, so sections may come in any order. A repeated key keeps its last value. Names are matched
// exactly, including letter case and blanks before the "=".
ProjectFiles parseProjectFile(std::string_view text, const std::string& shown)
{
    const auto lines = splitLines(text);
    if (lines.empty()) throw InputError(shown, 0, "the project file is empty");
    std::map<std::string, std::pair<std::string, int>> keys; // "section/key" -> value, line
    std::string section;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view l = trim(lines[i]);
        if (l.empty()) continue;
        // A lone "[" fails the next test because its last character is not "]", so the length is
        // at least 2 further down and size() - 2 cannot wrap around.
        if (l.front() == '[') {
            if (l.back() != ']') throw InputError(shown, int(i) + 1, "a section header must end with \"]\"");
            section = std::string(l.substr(1, l.size() - 2));
            continue;
        }
        const size_t eq = l.find('=');
        if (eq == std::string_view::npos) throw InputError(shown, int(i) + 1, "expected key=value or a [section]");
        keys[section + "/" + std::string(l.substr(0, eq))] = {std::string(l.substr(eq + 1)), int(i) + 1};
    }
    auto path = [&](const char* section, const char* key) {
        auto it = keys.find(std::string(section) + "/" + key);
        if (it == keys.end() || trim(it->second.first).empty())
            throw InputError(shown, 0, std::string("no ") + key + "= in [" + section + "]");
        return findPath(std::string(trim(it->second.first)));
    };
    ProjectFiles p;
    p.general = path("General", "Hydrology");
    p.soil = path("Soils", "SoilFile");
    p.soilWater = path("Soils", "SoilWater");
    p.volumeDrained = path("Soils", "VolDrained");
    p.rainfall = path("Weather", "Rainfall");
    p.temperature = path("Weather", "Temperature");
    auto n = keys.find("Crops/NumCrop");
    int count = 0;
    if (n == keys.end()) throw InputError(shown, 0, "no NumCrop= in [Crops]");
    if (!parseInt(n->second.first, count) || count < 1 || count > 2)
        throw InputError(shown, n->second.second, "NumCrop must be 1 or 2");
    p.crops.push_back(path("Crops", "Crop1"));
    if (count == 2) p.crops.push_back(path("Crops", "Crop2"));
    return p;
}

namespace {

// The general input file as lines numbered from 1, with readers that fail at the line they were
// reading. The lines are views and `shown` is a reference, so the text and its name must outlive a
// Gen. line() checks no bounds: parseGeneralInput makes sure of 92 lines before its first call.
struct Gen {
    std::vector<std::string_view> lines;
    const std::string& shown;
    std::string_view line(int no) const { return lines[size_t(no - 1)]; }
    [[noreturn]] void fail(int no, const std::string& what) const { throw InputError(shown, no, what); }
    std::vector<double> numbers(int no, size_t count, const char* what) const
    {
        auto items = splitItems(line(no));
        if (items.size() < count) fail(no, std::string("expected ") + what);
        std::vector<double> v(count);
        for (size_t i = 0; i < count; ++i)
            if (!parseNumber(items[i], v[i])) fail(no, std::string("not a number in ") + what + ": " + quotedItem(items[i]));
        return v;
    }
    // `col` counts from 0. The length test comes first because substr throws its own exception for
    // a start beyond the line and quietly shortens a field that the line's end cuts off.
    int field(int no, size_t col, size_t width, const char* what) const
    {
        std::string_view l = line(no);
        int v = 0;
        if (l.size() < col + width || !parseInt(l.substr(col, width), v)) fail(no, std::string("no ") + what + " in its columns");
        return v;
    }
};

void station(const Gen& g, int no, std::string& id, std::string& path)
{
    std::string_view l = g.line(no);
    if (l.size() < 8 || l[6] != ' ') g.fail(no, "expected a 6-character station id, a blank and a file path");
    id = std::string(trim(l.substr(0, 6)));
    path = std::string(trim(l.substr(7)));
}

// Reads MMDD from column `col` as a day of a common year, the numbering the model uses for its
// season tests. 29 February is accepted and counted as the 28th: "0229" gives day 59, as "0228"
// does.
int seasonDay(const Gen& g, int no, size_t col)
{
    const int m = g.field(no, col, 2, "month"), d = g.field(no, col + 2, 2, "day");
    if (!validDate(1971, m, d) && !(m == 2 && d == 29)) g.fail(no, "not a date: month " + std::to_string(m) + ", day " + std::to_string(d));
    return dayOfYear(1971, m, std::min(d, daysInMonth(1971, m)));
}

// " @@@." and "@@@@@" per layer: a bottom depth written whole before its period, then the
// conductivity; a conductivity too long for its places runs on from the period.
std::vector<ConductiveLayer> layersOf(const Gen& g, int no)
{
    std::vector<ConductiveLayer> layers;
    auto items = splitItems(g.line(no));
    // Both written forms end in the same pair: "150.12.5" splits at its first period into bottom
    // 150 and conductivity 12.5, while "150." takes the next item, and ++i keeps that item from
    // being read again as a layer.
    for (size_t i = 0; i < items.size(); ++i) {
        std::string_view t = items[i];
        if (t == ".") continue; // an empty layer
        const size_t dot = t.find('.');
        int bottom = 0;
        if (dot == std::string_view::npos || !parseInt(t.substr(0, dot), bottom))
            g.fail(no, "expected a layer's bottom depth followed by a period: " + quotedItem(t));
        std::string_view kText = t.substr(dot + 1);
        if (kText.empty()) {
            if (++i >= items.size()) g.fail(no, "a layer without its conductivity");
            kText = items[i];
        }
        double k = 0;
        if (!parseNumber(kText, k) || !(k > 0) || k > 1000)
            g.fail(no, "a layer conductivity must be a number above 0 and at most 1000 cm/h: " + quotedItem(kText));
        if (!layers.empty() && bottom <= layers.back().bottomCm) g.fail(no, "layer bottoms must increase");
        if (bottom <= 0) g.fail(no, "a layer bottom must lie below the surface");
        layers.push_back({double(bottom), k});
    }
    if (layers.empty()) g.fail(no, "no soil layer");
    if (layers.size() > 5) g.fail(no, "more than five soil layers");
    return layers;
}

// Lines 81-92: the count of points, then per line a temperature (deg C) and the water content
// that stays unfrozen at it, the temperatures falling from 0 or below.
std::vector<FreezingPoint> freezingCurve(const Gen& g)
{
    int points = 0;
    if (!parseInt(g.line(81), points) || points < 1 || points > 11) g.fail(81, "the freezing curve's point count must be 1 to 11");
    std::vector<FreezingPoint> curve;
    for (int i = 0; i < points; ++i) {
        const auto p = g.numbers(82 + i, 2, "a temperature and an unfrozen water content");
        if (p[0] > 0 || p[0] < -100 || p[1] < 0 || p[1] > 1)
            g.fail(82 + i, "a freezing curve point is a temperature from -100 to 0 deg C and a water content from 0 to 1");
        if (!curve.empty() && (p[0] >= curve.back().tempC || p[1] > curve.back().unfrozenWater))
            g.fail(82 + i, "the freezing curve's temperatures must fall and its water contents not rise");
        curve.push_back({p[0], p[1]});
    }
    return curve;
}

// Takes what follows the second word as the folder, so a name with blanks survives: " 1 101 my
// results" gives "my results". With fewer than three words the folder comes out empty.
void folderPart(std::string_view l, std::string& folder)
{
    size_t p = 0;
    for (int token = 0; token < 2; ++token) {
        while (p < l.size() && l[p] == ' ') ++p;
        while (p < l.size() && l[p] != ' ') ++p;
    }
    if (p < l.size()) ++p;
    folder = std::string(trim(l.substr(std::min(p, l.size()))));
}

} // namespace

// Tests neither the "1 101" before the folder nor the lines after the fifth, so runProject can use
// it on a file that parseGeneralInput will refuse.
std::string outputFolderOf(std::string_view text)
{
    const auto lines = splitLines(text);
    std::string folder;
    if (lines.size() >= 5) folderPart(lines[4], folder);
    return folder;
}

GeneralInput parseGeneralInput(std::string_view text, const std::string& shown)
{
    Gen g{splitLines(text), shown};
    if (g.lines.size() < 92)
        throw InputError(shown, 0, "the general input file has 92 lines, this one " + std::to_string(g.lines.size()));
    GeneralInput in;
    {
        auto items = splitItems(g.line(5));
        if (items.size() < 3 || items[0] != "1" || items[1] != "101") g.fail(5, "expected \" 1 101 \" and the output folder");
        folderPart(g.line(5), in.outputFolder);
    }
    station(g, 7, in.rainfallId, in.rainfallPath);
    station(g, 8, in.temperatureId, in.temperaturePath);

    const auto c = g.numbers(9, 7, "the climate line (first year, month, last year, month, latitude, heat index, 0)");
    Climate& cl = in.climate;
    // The whole-number and range tests come before the casts to int below, because converting a
    // value too large for an int is undefined.
    if (c[0] != std::floor(c[0]) || c[2] != std::floor(c[2]) || c[0] < 1000 || c[2] > 9999 || c[2] < c[0])
        g.fail(9, "the first and last year must be four-digit years, the last not before the first");
    if (c[2] - c[0] > 500) g.fail(9, "more than 500 years to simulate");
    if (c[1] != 1 || c[3] != 12) g.fail(9, "the run must start in month 1 and end in month 12");
    cl.firstYear = int(c[0]);
    cl.lastYear = int(c[2]);
    cl.latitude = c[4];
    cl.heatIndex = c[5];
    if (cl.latitude < -66 || cl.latitude > 66) g.fail(9, "the latitude must lie from -66 to 66 degrees");
    if (!(cl.heatIndex >= 0.1) || cl.heatIndex > 250) g.fail(9, "the heat index must lie from 0.1 to 250");
    cl.petFactors = parsePetLine(g.line(10), shown, 10);

    const std::string_view wtm = trim(g.line(12));
    if (wtm != "1" && wtm != "2") g.fail(12, "expected 1 (free drainage) or 2 (managed drainage)");
    DrainageDesign& d = in.design;
    d.managed = wtm == "2";

    std::string_view l13 = g.line(13);
    if (l13.size() < 80) g.fail(13, "the drainage design line has eight fields of 10 columns");
    double f[8];
    for (int k = 0; k < 8; ++k) {
        std::string t(trim(l13.substr(size_t(k) * 10, 10)));
        // A comma counts as a thousands separator and is dropped before parsing: "1,500.00"
        // becomes 1500, not 1.5.
        t.erase(std::remove(t.begin(), t.end(), ','), t.end());
        if (!parseNumber(t, f[k])) g.fail(13, "field " + std::to_string(k + 1) + " is not a number: " + quotedItem(t));
    }
    d.drainDepthCm = f[0];
    d.equivalentDepthCm = f[1];
    d.spacingCm = f[2];
    d.surfaceStorageCm = f[3];
    d.drainageCoefficientCmDay = f[4];
    d.kirkhamG = f[6];
    if (!(d.drainDepthCm > 0) || !(d.equivalentDepthCm > 0) || !(d.spacingCm > 0))
        g.fail(13, "drain depth, equivalent depth and spacing must be above 0");
    if (d.surfaceStorageCm < 0 || !(d.drainageCoefficientCmDay > 0) || !(d.kirkhamG > 0))
        g.fail(13, "surface storage must not be negative; the drainage coefficient and Kirkham's G must be above 0");
    if (d.drainDepthCm > 1000 || d.equivalentDepthCm > 10000 || d.spacingCm > 100000 || d.surfaceStorageCm > 100 ||
        d.drainageCoefficientCmDay > 1000 || d.kirkhamG > 10000)
        g.fail(13, "a value beyond what a drained field can have (depth 10 m, spacing 1000 m, storage 100 cm, coefficient 1000 cm/day)");

    const auto s = g.numbers(20, 2, "the impermeable layer depth and the drain radius");
    d.impermeableDepthCm = s[0];
    d.drainRadiusCm = s[1];
    if (!(d.drainRadiusCm > 0) || d.drainRadiusCm >= d.drainDepthCm) g.fail(20, "the drain radius must be above 0 and below the drain depth");
    if (!(d.impermeableDepthCm > d.drainDepthCm) || d.impermeableDepthCm > 10000)
        g.fail(20, "the impermeable layer must lie below the drains, at most 100 m deep");
    d.layers = layersOf(g, 21);

    in.season.plantingDay = seasonDay(g, 28, 0);
    in.season.harvestDay = seasonDay(g, 28, 4);
    int points = 0;
    if (!parseInt(g.line(30), points) || points < 1 || points > 40) g.fail(30, "the root-depth point count must be 1 to 40");
    std::string_view l31 = g.line(31);
    // A point takes 10 columns, MMDD and then 6 for the depth, so the third starts at column 20.
    // Two points may share a date, but dates may not go back, because rootDepth searches the list
    // in order.
    for (int i = 0; i < points; ++i) {
        const size_t col = size_t(i) * 10;
        if (l31.size() < col + 10) g.fail(31, "fewer root-depth points than line 30 gives");
        double depth = 0;
        if (!parseNumber(l31.substr(col + 4, 6), depth) || depth < 0 || depth > 1000)
            g.fail(31, "root depth " + std::to_string(i + 1) + " is not a depth from 0 to 1000 cm");
        const int day = seasonDay(g, 31, col);
        if (!in.season.roots.empty() && day < in.season.roots.back().dayOfYear) g.fail(31, "root-depth dates must not go back");
        in.season.roots.push_back({day, depth});
    }

    const auto snow = g.numbers(73, 10, "the ten soil temperature and snow settings");
    in.snow.snowBelowC = snow[6];
    in.snow.meltAboveC = snow[7];
    in.snow.meltMmPerDegreeDay = snow[8];
    if (snow[8] < 0 || snow[8] > 100) g.fail(73, "the melt rate CDEG must lie from 0 to 100 mm a degree-day");
    const auto init = g.numbers(79, 2, "the initial snow depth and density");
    if (init[0] < 0 || init[0] > 10 || init[1] < 0 || init[1] > 1000)
        g.fail(79, "the initial snow depth must lie from 0 to 10 m and its density from 0 to 1000 kg/m3");
    // Metres times kg/m3 gives kg/m2, which is mm of water; dividing by 10 gives cm. A pack of 0.2
    // m at 150 kg/m3 holds 30 mm, so 3 cm.
    in.snow.initialSnowCm = init[0] * init[1] / 10.0;
    // Without an initial snowpack its density may be 0; snow that falls later is fresh snow.
    if (init[1] > 0) in.frost.snowDensityKgM3 = init[1];
    in.frost.deepTempC = snow[4];
    in.frost.criticalIce = snow[9];
    if (snow[4] < 0 || snow[4] > 40) g.fail(73, "the deep soil temperature TB must lie from 0 to 40 deg C");
    if (snow[9] < 0 || snow[9] > 1) g.fail(73, "the critical ice content CICE must lie from 0 to 1");
    in.frost.freezingCurve = freezingCurve(g);
    return in;
}

namespace {

// Returns the index in the record of the run's first day: a record from 1 January 1990 and a run
// from 1991 give 365. The record must hold at least one day and have no gaps, because its last day
// is worked out from the count.
template <class Day>
size_t coverage(const std::vector<Day>& days, const Climate& cl, const std::string& shown)
{
    const long want = dayNumber(cl.firstYear, 1, 1), last = dayNumber(cl.lastYear, 12, 31);
    const long have = dayNumber(days.front().year, days.front().month, days.front().day);
    const long haveLast = have + long(days.size()) - 1;
    if (want < have || last > haveLast) {
        const Date e = dateOf(haveLast);
        throw InputError(shown, 0, "the record runs from " + std::to_string(days.front().year) + "-" + std::to_string(days.front().month) +
                                       "-" + std::to_string(days.front().day) + " to " + std::to_string(e.year) + "-" +
                                       std::to_string(e.month) + "-" + std::to_string(e.day) + " and does not cover the years " +
                                       std::to_string(cl.firstYear) + " to " + std::to_string(cl.lastYear));
    }
    return size_t(want - have);
}

// The project's path wins when it exists. When neither path exists it is returned too, so the
// failure that follows concerns the file the project asked for. The error_code overloads keep a
// failed lookup from throwing here.
fs::path existingOr(const fs::path& named, const std::string& fallback)
{
    std::error_code ec;
    if (fs::exists(named, ec) || fallback.empty()) return named;
    fs::path alt = findPath(fallback);
    return fs::exists(alt, ec) ? alt : named;
}

} // namespace

// The first InputError ends the reading. The weather cannot come before the general input file,
// which gives the years to cover and the fallback paths. Whether the output folder exists is not
// tested here but in runProject.
Run readRun(const fs::path& projectFile)
{
    const ProjectFiles p = parseProjectFile(readWholeFile(projectFile, projectFile.string()), projectFile.string());
    const GeneralInput g = parseGeneralInput(readWholeFile(p.general, p.general.string()), p.general.string());
    Run run;
    run.outputFolder = findPath(g.outputFolder);
    ModelInputs& in = run.inputs;
    in.climate = g.climate;
    in.design = g.design;
    in.season = g.season;
    in.snow = g.snow;
    in.frost = g.frost;
    in.soil = parseModelSoil(readWholeFile(p.soil, p.soil.string()), p.soil.string(), readWholeFile(p.soilWater, p.soilWater.string()),
                             p.soilWater.string(), readWholeFile(p.volumeDrained, p.volumeDrained.string()),
                             p.volumeDrained.string());
    for (const fs::path& c : p.crops) in.crops.push_back(readCropFile(c));

    const fs::path rainPath = existingOr(p.rainfall, g.rainfallPath);
    const fs::path tempPath = existingOr(p.temperature, g.temperaturePath);
    const RainfallRecord rain = readRainfallRecord(rainPath);
    const TemperatureRecord temp = readTemperatureRecord(tempPath);
    const size_t r0 = coverage(rain.days, in.climate, rainPath.string());
    const size_t t0 = coverage(temp.days, in.climate, tempPath.string());
    // Both end days count, hence the + 1: 1990 to 1991 gives 730 days. coverage has tested both
    // records for this span, so r0 + i and t0 + i stay inside them.
    const size_t n = size_t(dayNumber(in.climate.lastYear, 12, 31) - dayNumber(in.climate.firstYear, 1, 1) + 1);
    in.climate.days.resize(n);
    for (size_t i = 0; i < n; ++i) {
        in.climate.days[i].rainCm = rain.days[r0 + i].hourlyCm;
        in.climate.days[i].maxC = temp.days[t0 + i].maxC;
        in.climate.days[i].minC = temp.days[t0 + i].minC;
    }
    return run;
}

namespace {

// An earlier run1.plt (in any letter case) that stayed would be taken for this run's output when
// the run fails: one that cannot be removed stops the run before anything is read.
void removeOldOutput(const fs::path& folder)
{
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return;
    for (const fs::path& old : {folder / "run1.plt", folder / "RUN1.PLT", folder / "Run1.plt", underRoot(folder, "run1.plt")}) {
        // symlink_status looks at a link itself, so a link is found even when its target is gone;
        // remove then takes away the link and leaves the target alone.
        const fs::file_status st = fs::symlink_status(old, ec);
        if (!fs::is_regular_file(st) && !fs::is_symlink(st)) continue; // a folder of that name is refused at writing
        if (!fs::remove(old, ec) && ec)
            throw InputError(old.string(), 0, "the last run's output cannot be removed (" + ec.message() +
                                                  "); the run stops so that it is not taken for this run's");
    }
}

} // namespace

void runProject(const fs::path& projectFile)
{
    std::error_code ec;
    // Made absolute first, since a bare "farm.prj" has no parent folder to compare with "inputs".
    const fs::path project = fs::absolute(projectFile, ec);
    // The windows keep the project in the data root's "inputs" folder and read "outputs".
    std::string folder = project.parent_path().filename().string();
    std::transform(folder.begin(), folder.end(), folder.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // The data root is two levels up from the project: for /data/Inputs/farm.prj the folder
    // cleared is /data/outputs.
    if (folder == "inputs") removeOldOutput(underRoot(project.parent_path().parent_path(), "outputs"));
    // The folder of line 5 too, read leniently: a general input file that fails later must not
    // leave the last run's output in place either.
    std::string lineFive;
    // Swallowing the error loses nothing, as readRun parses the same project file again. The
    // removal stays outside the try, because its InputError has to stop the run.
    try {
        const ProjectFiles p = parseProjectFile(readWholeFile(project, project.string()), project.string());
        lineFive = outputFolderOf(readWholeFile(p.general, p.general.string()));
    } catch (const InputError&) {
        // reported by readRun below
    }
    if (!lineFive.empty()) removeOldOutput(findPath(lineFive));

    const Run run = readRun(project);
    // Tested before simulate, so that a missing folder is reported without first working through
    // all the years.
    if (!fs::is_directory(run.outputFolder, ec))
        throw InputError(run.outputFolder.string(), 0, "the output folder of the general input file's line 5 does not exist");
    const std::vector<DayResult> days = simulate(run.inputs);
    writeFileAtomically(run.outputFolder / "run1.plt", formatDailyOutput(days));
}

} // namespace drainage
