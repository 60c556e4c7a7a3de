// make_data_root DIR: writes the sample data root of the drainage simulation into DIR (a folder
// that does not exist yet or is empty): the state map and seeds, each state's county table,
// maps, soil table, county soil lists, soil location lists, synthetic weather and soil files,
// the two crop files, the drainage-model programs and the empty inputs and outputs folders.
// The same sources give the same files, byte for byte.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "climate.h"
#include "cropfiles.h"
#include "geography.h"
#include "locationdata.h"
#include "recordfiles.h"
#include "soilfiles.h"
#include "soils.h"
#include "soilwater.h"
#include "weather.h"

namespace fs = std::filesystem;
using namespace dataroot;

namespace {

#ifndef DATA_MAPS_DIR
#define DATA_MAPS_DIR "data/maps"
#endif

// The county-table record a click outside every county gives; of a county's files it has only
// its soil list, which is empty.
const char* const kNoCounty = "No County Selected";

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// Lines joined with CR LF after each.
struct Lines {
    std::string text;
    Lines& operator<<(const std::string& line)
    {
        text += line;
        text += "\r\n";
        return *this;
    }
};

// A real number of a data table with at most `decimals` decimals and no trailing zeros.
std::string number(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

struct Station {
    std::string id, fileStem;
    int county = 0; // the county it stands in
    int rainFirst, rainLast, tempFirst, tempLast;
};

// Record periods: every station's two records share at least 35 years; the second and third
// of a state's stations start or end their records in other years.
void setPeriods(Station& s, int j)
{
    switch (j % 3) {
    case 0: s.rainFirst = 1971, s.rainLast = 2005, s.tempFirst = 1971, s.tempLast = 2005; break;
    case 1: s.rainFirst = 1966, s.rainLast = 2005, s.tempFirst = 1971, s.tempLast = 2010; break;
    default: s.rainFirst = 1971, s.rainLast = 2010, s.tempFirst = 1961, s.tempLast = 2005; break;
    }
}
constexpr int kWeatherFirst = 1961, kWeatherLast = 2010;

double distance2(const County& a, const County& b)
{
    const double dx = (a.lon - b.lon) * std::cos((a.lat + b.lat) / 2 * 3.14159265358979 / 180), dy = a.lat - b.lat;
    return dx * dx + dy * dy;
}

// A few stations per state, spread out: the first in the county nearest the state's middle (in
// Brevalon in Ostlevane), each further one in the county farthest from those chosen.
std::vector<Station> placeStations(const StateInfo& st, const std::vector<County>& counties)
{
    const int n = (st.index == 0 || st.index == 2 || st.index == 3 || st.index == 5) ? 3 : 4;
    std::vector<int> chosen;
    if (st.word == "Brevalon") {
        for (size_t c = 0; c < counties.size(); ++c)
            if (counties[c].name == "Ostlevane") chosen.push_back(static_cast<int>(c));
        if (chosen.empty()) throw std::runtime_error("Brevalon has no county Ostlevane");
    } else {
        County middle{};
        for (const auto& c : counties) middle.lon += c.lon / counties.size(), middle.lat += c.lat / counties.size();
        int best = 0;
        for (size_t c = 0; c < counties.size(); ++c)
            if (distance2(counties[c], middle) < distance2(counties[static_cast<size_t>(best)], middle)) best = static_cast<int>(c);
        chosen.push_back(best);
    }
    while (static_cast<int>(chosen.size()) < n) {
        int far = 0;
        double farD = -1;
        for (size_t c = 0; c < counties.size(); ++c) {
            double d = 1e300;
            for (int k : chosen) d = std::min(d, distance2(counties[c], counties[static_cast<size_t>(k)]));
            if (d > farD) farD = d, far = static_cast<int>(c);
        }
        chosen.push_back(far);
    }
    static const char* const brevalonStations[] = {"vemira", "tarnholt", "silvane", "odrunby"};
    std::vector<Station> out;
    for (size_t j = 0; j < chosen.size(); ++j) {
        Station s;
        s.county = chosen[j];
        char id[8];
        std::snprintf(id, sizeof id, "%s%04d", st.prefix.c_str(), static_cast<int>(j + 1));
        s.id = id;
        if (st.word == "Brevalon") s.fileStem = brevalonStations[j];
        else
            for (char c : counties[static_cast<size_t>(s.county)].name)
                if (std::isalpha(static_cast<unsigned char>(c))) s.fileStem += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        setPeriods(s, static_cast<int>(j));
        out.push_back(s);
    }
    return out;
}

template <class Day>
std::vector<Day> years(const std::vector<Day>& days, int first, int last)
{
    std::vector<Day> out;
    for (const auto& d : days)
        if (d.year >= first && d.year <= last) out.push_back(d);
    return out;
}

// Everything of one state under DIR/<state word>.
void writeState(const fs::path& root, const fs::path& mapsDir, const StateInfo& st, const std::vector<County>& counties)
{
    const fs::path dir = root / st.word;
    for (const char* sub : {"weather", "soils", "countysoils", "Soil Locations"}) fs::create_directories(dir / sub);

    // County table: the counties in list order, then the record of no county, whose seeds lie
    // on the maps' margin outside every county.
    Lines table;
    for (const auto& c : counties)
        table << c.name + "," + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.x) + "," +
                     std::to_string(c.y);
    table << std::string(kNoCounty) + ",1,1,1,1";
    writeText(dir / (st.word + "counties.csv"), table.text);
    // The soil-distribution map is the county map: the second seeds are the first.
    fs::copy_file(mapsDir / ("county" + std::to_string(st.index) + ".bmp"), dir / (st.word + "seriesloc0.bmp"));

    // Soils.
    const StateSoils soils = makeSoils(st, counties);
    Lines soilTable;
    for (size_t i = 0; i < soils.series.size(); ++i) {
        const auto& s = soils.series[i];
        const auto& p = soils.profiles[static_cast<size_t>(s.profile)];
        const double share = 100.0 * static_cast<double>(s.counties.size()) / static_cast<double>(counties.size());
        soilTable << s.name + "," + std::to_string(s.number) + "," + st.prefix + "," + number(share, 1) + "," +
                         number(p.surfaceKs, 3) + "," + number(p.depthCm, 0) + "," + std::to_string(i + 1) + "," + p.stem;
    }
    writeText(dir / (st.word + "soils.csv"), soilTable.text);

    std::vector<std::vector<size_t>> inCounty(counties.size());
    std::map<std::string, std::set<int>> lists;
    for (size_t i = 0; i < soils.series.size(); ++i) {
        for (int c : soils.series[i].counties) inCounty[static_cast<size_t>(c)].push_back(i);
        auto& l = lists[bio::sim::soilLocationName(soils.series[i].name, st.word)];
        l.insert(soils.series[i].counties.begin(), soils.series[i].counties.end());
    }
    for (size_t c = 0; c < counties.size(); ++c) {
        Lines list;
        for (size_t i : inCounty[c]) list << soils.series[i].name + "," + std::to_string(soils.series[i].number);
        writeText(dir / "countysoils" / (counties[c].name + ".csv"), list.text);
    }
    // A click beside every county takes the last record: its list is empty, so the county tree
    // shows no soil and the hand-over asks for one.
    writeText(dir / "countysoils" / (std::string(kNoCounty) + ".csv"), "");
    for (const auto& [name, where] : lists) {
        Lines list;
        for (int c : where) list << std::to_string(c);
        writeText(dir / "Soil Locations" / (name + ".sls"), list.text);
    }
    for (const auto& p : soils.profiles) {
        const fs::path soi = dir / "soils" / (p.stem + ".soi");
        bio::sim::writeSoilFiles(soi, dir / "soils" / (p.stem + ".dsi"), p.layers);
        drainage::prepareSoilFiles(soi);
    }

    // Weather: the stations' records, and each county's climate index naming its nearest.
    const auto stations = placeStations(st, counties);
    std::vector<std::array<double, 12>> stationMeans;
    for (size_t j = 0; j < stations.size(); ++j) {
        const auto& s = stations[j];
        const County& at = counties[static_cast<size_t>(s.county)];
        const MonthlyNormals normals = normalsAt(at.lon, at.lat);
        stationMeans.push_back(monthlyMeanC(normals));
        const auto w = generateWeather(normals, kWeatherFirst, kWeatherLast,
                                       0xC11A7E00ull + static_cast<std::uint64_t>(st.index) * 100 + j);
        writeText(dir / "weather" / (s.fileStem + ".rai"),
                  drainage::formatRainfallRecord(s.id, years(w.rain, s.rainFirst, s.rainLast)));
        writeText(dir / "weather" / (s.fileStem + ".tem"),
                  drainage::formatTemperatureRecord(s.id, years(w.temperature, s.tempFirst, s.tempLast)));
    }
    for (const auto& c : counties) {
        size_t nearest = 0;
        for (size_t j = 1; j < stations.size(); ++j)
            if (distance2(c, counties[static_cast<size_t>(stations[j].county)]) <
                distance2(c, counties[static_cast<size_t>(stations[nearest].county)]))
                nearest = j;
        drainage::ClimateIndex ci;
        ci.stationCode = stations[nearest].id;
        for (char ch : c.name) ci.name += ch == ' ' ? '_' : ch;
        ci.rainfallFile = stations[nearest].fileStem + ".rai";
        ci.temperatureFile = stations[nearest].fileStem + ".tem";
        ci.latitude = std::round(c.lat * 100) / 100;
        ci.heatIndex = std::round(drainage::thornthwaiteHeatIndex(stationMeans[nearest]) * 10) / 10;
        ci.petFactors.fill(1.0);
        writeText(dir / "weather" / (c.name + ".clm"), drainage::formatClimateIndexFile(ci));
    }
}

fs::path ownFolder(const char* argv0)
{
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::absolute(argv0) : self).parent_path();
}

void makeDataRoot(const fs::path& root, const fs::path& mapsDir, const fs::path& programs)
{
    fs::create_directories(root);
    const Geography geo = readGeography(mapsDir);

    Lines seeds;
    for (const auto& st : stateTable())
        seeds << st.caption + "," + std::to_string(geo.stateSeeds[static_cast<size_t>(st.index)][0]) + "," +
                     std::to_string(geo.stateSeeds[static_cast<size_t>(st.index)][1]);
    seeds << "Other Location," + std::to_string(geo.stateSeeds[10][0]) + "," + std::to_string(geo.stateSeeds[10][1]);
    writeText(root / "midwest.csv", seeds.text);
    fs::copy_file(mapsDir / "midwest0.bmp", root / "midwest0.bmp");

    // The states are independent of one another: one thread each.
    std::vector<std::thread> workers;
    std::vector<std::exception_ptr> errors(stateTable().size());
    for (const auto& st : stateTable())
        workers.emplace_back([&, i = static_cast<size_t>(st.index)] {
            try {
                writeState(root, mapsDir, stateTable()[i], geo.counties[i]);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        });
    for (auto& w : workers) w.join();
    for (auto& e : errors)
        if (e) std::rethrow_exception(e);

    fs::create_directories(root / "crops");
    writeText(root / "crops" / "corn.cin", drainage::cropFileText(drainage::Crop::Corn));
    writeText(root / "crops" / "soybeans.cin", drainage::cropFileText(drainage::Crop::Soybeans));
    fs::create_directories(root / "program");
    for (const char* prog : {"dmhydro", "dmsoilp"}) {
        if (!fs::exists(programs / prog)) throw std::runtime_error("the program " + (programs / prog).string() + " is missing");
        fs::copy_file(programs / prog, root / "program" / prog);
    }
    fs::create_directories(root / "inputs");
    fs::create_directories(root / "outputs");
    Lines note;
    note << "Sample data root of the bioreactor design tool.";
    note << "The county boundaries are U.S. Census Bureau geography; Brevalon, its counties and every soil";
    note << "are made up; all weather records are synthetic, made by a stochastic weather generator.";
    writeText(root / "SAMPLE-DATA.txt", note.text);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_data_root DIR\n");
        return 2;
    }
    // Written beside DIR under another name and renamed at the end, so DIR appears complete or
    // not at all.
    fs::path dir = fs::absolute(argv[1]).lexically_normal();
    if (dir.filename().empty()) dir = dir.parent_path(); // "DIR/"
    const fs::path part = dir.parent_path() / (dir.filename().string() + ".part");
    bool made = false;
    try {
        if (fs::exists(dir) && !fs::is_empty(dir)) throw std::runtime_error(dir.string() + " exists and is not empty");
        if (fs::exists(part)) throw std::runtime_error(part.string() + " is in the way (left by an interrupted run?)");
        made = true;
        makeDataRoot(part, DATA_MAPS_DIR, ownFolder(argv[0]));
        if (fs::exists(dir)) fs::remove(dir);
        fs::rename(part, dir);
        return 0;
    } catch (const std::exception& e) {
        std::error_code ignored;
        if (made) fs::remove_all(part, ignored);
        std::fprintf(stderr, "make_data_root: %s\n", e.what());
        return 1;
    }
}
