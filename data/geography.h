#pragma once
// The geography of the sample data root: the location window's state table with the key prefix
// of each state's soils, and the counties with their seeds and places as the map script derived them (maps/counties.csv,
// maps/states.csv beside the bitmaps).
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace dataroot {

struct StateInfo {
    int index;
    std::string caption;  // the option caption ("North Dakota")
    std::string word;     // the folder and file-name word ("North_Dakota")
    int counties;
    int soils;
    std::string prefix;   // the two characters of its soil keys and station ids
};
// Index 0 to 9, in the location window's order; 0 is the fictional Brevalon.
const std::array<StateInfo, 10>& stateTable();

struct County {
    std::string name;
    int x = 0, y = 0;            // seed on the county map (and on the soil-distribution map)
    double lon = 0, lat = 0;     // its middle, for the choice of its weather station
};

struct Geography {
    std::array<std::vector<County>, 10> counties;  // per state index, in list (name) order
    std::array<std::array<int, 2>, 11> stateSeeds; // seeds 0 to 10 on the state map
};

// Reads counties.csv and states.csv of `mapsDir`; throws std::runtime_error when a file is
// missing or malformed, or a state's county count differs from the state table.
Geography readGeography(const std::filesystem::path& mapsDir);

} // namespace dataroot
