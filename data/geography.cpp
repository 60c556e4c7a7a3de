/*
 * Turns the two map CSV files into one Geography, checked against the table of ten states.
 * readGeography splits each file through readCsv and fields, puts the counties under their state
 * index, then compares each state's count with stateTable. A failed check throws, so a partly
 * filled result is never returned.
 */
#include "geography.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "locationdata.h"

namespace dataroot {

const std::array<StateInfo, 10>& stateTable()
{
    // Built once, on the first call; the generator's worker threads then share the same constant
    // array.
    static const std::array<StateInfo, 10> table = [] {
        static const char* const prefix[10] = {"BV", "MN", "IA", "IN", "MO", "OH", "MI", "WI", "ND", "SD"};
        std::array<StateInfo, 10> t;
        for (int i = 0; i < 10; ++i) {
            const auto& row = bio::sim::stateRow(i);
            t[static_cast<size_t>(i)] = {i, row.caption, row.word, row.counties, row.soils, prefix[i]};
        }
        return t;
    }();
    return table;
}

namespace {

// The fields of one line: separated by commas, a field in double quotes may hold commas.
std::vector<std::string> fields(const std::string& line)
{
    // Starting with one field makes the count one more than the unquoted commas: a,"b,c", gives a,
    // then b,c, then an empty field.
    std::vector<std::string> out(1);
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) out.emplace_back();
        else if (c != '\r') out.back() += c;
    }
    return out;
}

std::vector<std::vector<std::string>> readCsv(const std::filesystem::path& path, size_t columns)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::vector<std::vector<std::string>> rows;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // Blank lines are skipped but still counted in n, so an error names the line's real place
        // in the file.
        if (line.empty() || line == "\r") continue;
        auto f = fields(line);
        if (f.size() != columns)
            throw std::runtime_error(path.string() + ", line " + std::to_string(n) + ": " +
                                     std::to_string(columns) + " fields expected");
        rows.push_back(std::move(f));
    }
    return rows;
}

int toInt(const std::string& s) { return std::stoi(s); }

} // namespace

Geography readGeography(const std::filesystem::path& mapsDir)
{
    Geography g;
    for (const auto& f : readCsv(mapsDir / "counties.csv", 6)) {
        const int st = toInt(f[0]);
        // Must come before st indexes the ten-element array.
        if (st < 0 || st > 9) throw std::runtime_error("counties.csv: state index " + f[0]);
        g.counties[static_cast<size_t>(st)].push_back({f[1], toInt(f[2]), toInt(f[3]), std::stod(f[4]), std::stod(f[5])});
    }
    for (const auto& s : stateTable())
        if (g.counties[static_cast<size_t>(s.index)].size() != static_cast<size_t>(s.counties))
            throw std::runtime_error("counties.csv: " + s.word + " has " +
                                     std::to_string(g.counties[static_cast<size_t>(s.index)].size()) +
                                     " counties, the state table " + std::to_string(s.counties));
    const auto seeds = readCsv(mapsDir / "states.csv", 3);
    if (seeds.size() != 11) throw std::runtime_error("states.csv: 11 seeds expected");
    // The first column is not read: a row's position alone decides its seed, 0 to 9 for the states
    // and 10 for Other Location.
    for (size_t i = 0; i < 11; ++i) g.stateSeeds[i] = {toInt(seeds[i][1]), toInt(seeds[i][2])};
    return g;
}

} // namespace dataroot
