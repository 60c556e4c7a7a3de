/*
 * Reads a soil's layer file, a climate index file and the two weather records, and formats their
 * values as fixed-layout text lines. The soil and index files go through ItemReader, while the
 * weather records are split into whole lines because their fields sit at fixed columns. The years
 * found in both records meet in overlapYears, whose result has the form climateLine takes. The
 * layouts depend on exact column counts, so blanks in the literals are part of the format.
 */
#include "soilclimate.h"

#include "failure.h"
#include "items.h"
#include "numtext.h"
#include "plainfile.h"
#include "textio.h"

#include <vector>

namespace bio::sim {

namespace {

constexpr FileKind kSoilLayerFile{"the soil layer file", "a soil layer file", kTableFileBytes};
constexpr FileKind kClimateIndexFile{"the climate index file", "a climate index file", kTableFileBytes};
constexpr FileKind kRainfallFile{"the rainfall file", "a rainfall record", kRecordFileBytes};
constexpr FileKind kTemperatureFile{"the temperature file", "a temperature record", kRecordFileBytes};

std::string quoted(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

// Whole lines, each ended by CR LF, LF or CR; a last line end adds no empty line.
std::vector<std::string> readLines(const std::filesystem::path& path, const FileKind& kind)
{
    // Unlike in ItemReader, the text is not converted to UTF-8, so columns are counted in the
    // file's own bytes. The lines are copied into strings because the views would not outlive the
    // text.
    const std::string text = readPlainFile(path, kind);
    std::vector<std::string> lines;
    for (std::string_view l : drainage::splitLines(text)) lines.emplace_back(l);
    return lines;
}

// "     .000": three decimals, no zero before the point.
std::string threeDecimals(double v)
{
    std::string s = fixed(v, 3);
    // The zero goes but the sign stays: 0.5 gives ".500" and -0.25 gives "-.250", while 1.5 keeps
    // its "1.500".
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s;
}

// Characters 8 to 11 of a record line read as a number.
double yearOf(const std::string& line) { return line.size() > 7 ? readNumber(line.substr(7, 4)) : 0; }

} // namespace

SoilLayers readSoilLayers(const std::filesystem::path& path)
{
    ItemReader r(path, kSoilLayerFile);
    SoilLayers s;
    s.impLayerDepth = r.number();
    const short n = r.int16();
    // The count comes from the file and steers writes into a fixed array, so it must be checked
    // before the loop. A negative count is taken as no layers.
    if (n > kMaxSoilLayers)
        throw Failure("the soil layer file " + quoted(path) + " names " + std::to_string(n) +
                      " layers, more than the five a soil can hold");
    s.count = n < 0 ? 0 : n;
    for (int k = 0; k < s.count; ++k) {
        s.layers[static_cast<size_t>(k)].first = r.number();
        s.layers[static_cast<size_t>(k)].second = r.number();
    }
    // The number of freezing points is fixed by the array and not stated in the file, so a file
    // with fewer pairs shifts the later values or ends too early.
    for (auto& [temperature, value] : s.freezing) {
        temperature = r.number();
        value = r.number();
    }
    s.wiltpoint = r.number();
    s.bulkdensity = r.number();
    return s;
}

std::string soilsLine1(double impLayerDepth, double radius)
{
    return "    " + bare(impLayerDepth) + "       " + bare(radius);
}

std::string soilsLine2(const SoilLayers& soil)
{
    std::string line;
    // The loop runs over all layer places, not just those in use, so that the line keeps its
    // width. A layer takes ten columns, as does the blank field: depth 30 and conductivity 12 give
    // "  30.   12".
    for (int k = 0; k < kMaxSoilLayers; ++k) {
        if (k < soil.count) {
            const auto& [depth, conductivity] = soil.layers[static_cast<size_t>(k)];
            line += " " + drainage::rightAligned(bare(depth), 3) + "." + drainage::rightAligned(bare(conductivity), 5);
        } else {
            line += "    .     ";
        }
    }
    return line;
}

std::array<std::string, kFreezingPoints> freezingLines(const SoilLayers& soil)
{
    std::array<std::string, kFreezingPoints> lines;
    for (int k = 0; k < kFreezingPoints; ++k) {
        // The lead is three blanks on the first line, one on the last and two between. It goes by
        // position alone, not by the width of the temperature.
        const char* lead = k == 0 ? "   " : k == kFreezingPoints - 1 ? " " : "  ";
        const auto& [temperature, value] = soil.freezing[static_cast<size_t>(k)];
        lines[static_cast<size_t>(k)] = lead + fixed(temperature, 1) + "     " + threeDecimals(value);
    }
    return lines;
}

ClimateIndex readClimateIndex(const std::filesystem::path& path)
{
    ItemReader r(path, kClimateIndexFile);
    ClimateIndex c;
    r.text(); // station number and county name: not used
    r.text();
    // line() starts where the previous item's delimiter ended, so the two names above must be read
    // first. It also keeps blanks and commas in the file name, where text() would stop at a comma.
    c.rainfallFile = r.line();
    c.temperatureFile = r.line();
    c.value1 = r.number();
    c.value2 = r.number();
    c.petLine = r.line();
    return c;
}

RecordYears rainfallYears(const std::filesystem::path& path)
{
    const std::vector<std::string> lines = readLines(path, kRainfallFile);
    // This check must precede front() and back(), which are undefined on an empty vector.
    if (lines.empty()) throw Failure("the rainfall file " + quoted(path) + " is empty");
    RecordYears y;
    y.station = lines.front().substr(0, 6);
    // A record of one line gives the same first and last year, and a line shorter than eight
    // characters gives the year 0.
    y.first = yearOf(lines.front());
    y.last = yearOf(lines.back());
    return y;
}

RecordYears temperatureYears(const std::filesystem::path& path)
{
    const std::vector<std::string> lines = readLines(path, kTemperatureFile);
    if (lines.empty()) throw Failure("the temperature file " + quoted(path) + " is empty");
    RecordYears y;
    y.station = lines.front().substr(0, 6);
    y.first = yearOf(lines.front());
    // The last line that holds the station text decides the final year, so trailing lines without
    // it do not count. The rainfall record, by contrast, takes its very last line.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].find(y.station) != std::string::npos) y.last = yearOf(lines[i]);
    return y;
}

OverlapYears overlapYears(double rainFirst, double rainLast, double tempFirst, double tempLast)
{
    // The result runs from the later start to the earlier end: rain 1950 to 1990 and temperature
    // 1960 to 1985 give 1960 to 1985. Periods that do not meet come back with first above last, as
    // 1950 to 1960 and 1970 to 1980 give 1970 and 1960. A temperature year is converted, and so
    // range-checked, only when it replaces the rainfall year.
    const std::string reason = "a record year is beyond 16 bits";
    OverlapYears o;
    o.first = checkedInt16(rainFirst, reason);
    if (tempFirst > o.first) o.first = checkedInt16(tempFirst, reason);
    o.last = checkedInt16(rainLast, reason);
    if (tempLast < o.last) o.last = checkedInt16(tempLast, reason);
    return o;
}

std::string climateLine(short first, short last, double value1, double value2)
{
    std::string line = plain(first) + "  1" + plain(last) + " 12 " + bare(value1) + "  " + bare(value2) + " 0";
    return line.substr(1);
}

} // namespace bio::sim
