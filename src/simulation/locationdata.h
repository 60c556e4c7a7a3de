#pragma once
// The location data of the drainage simulation: the fixed state table, and the readers of the
// state seeds, county tables, state soil tables, county soil lists and soil location lists that
// lie under the data root folder; with the rules that turn soils into tree keys and into the name
// of a soil's location list. Every reader reads exactly the records it is asked for (extra ones
// are ignored) and throws Failure, naming the file, when the file is missing or short, is no plain
// file or is larger than a table of its kind can be (plainfile.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bio::sim {

// One row of the state table: the option caption, the state word (the state's folder under the
// data root and the first part of its file names), and its county and soil counts.
struct StateRow {
    const char* caption;
    const char* word;
    int counties;
    int soils;
};
// The states on the state map (indexes 0 to 9); index 10 is "Other Location".
constexpr int kMapStates = 10;
constexpr int kOtherLocation = 10;
// The row of a state index; any index outside 0 to 9 gives the "Other Location" row.
const StateRow& stateRow(int index);

// A point on a bitmap in whole pixels; values from the files are rounded half to even.
struct Seed {
    short x = 0, y = 0;
    bool operator==(const Seed&) const = default;
};

// The first 11 records of the state seed table (name, x, y): the seeds of options 0 to 10.
std::vector<Seed> readStateSeeds(const std::filesystem::path& path);

// A county: its name, a point inside it on the state's county map and one on its soil map.
struct CountyRecord {
    std::string name;
    Seed map;
    Seed soil;
};
// Records 0 to countyCount of a state's county table (the last stands for "no county").
std::vector<CountyRecord> readCountyTable(const std::filesystem::path& path, int countyCount);

// A record of a state's soil table.
struct SoilRecord {
    std::string name;
    std::int32_t number = 0;
    std::string keyPrefix;
    float value1 = 0, value2 = 0, value3 = 0; // read and not used
    short row = 0;                            // read and not used
    std::string stem;                         // the model soil-file stem
};
// Records 1 to soilCount of a state's soil table; element 0 is an unused empty record.
std::vector<SoilRecord> readStateSoilTable(const std::filesystem::path& path, int soilCount);

// A soil of a county's soil list.
struct CountySoil {
    std::string name;
    std::int32_t number = 0;
};
// Every record of a county soil list, to the end of the file.
std::vector<CountySoil> readCountySoilList(const std::filesystem::path& path);

// Every county index (0-based county table records) of a soil location list; a list of more than
// countyCount items is refused after reading one item more.
std::vector<short> readSoilLocationList(const std::filesystem::path& path, int countyCount);

// The name of a soil's location list: a name holding "muck" loses its last 5 characters (the
// blank and the word), then one holding "peat" loses 5 more; in Brevalon a name then holding
// "elma" becomes "Selma". Case counts. A name shorter than what is dropped becomes empty.
std::string soilLocationName(const std::string& soilName, const std::string& stateWord);

// Tree keys: a state-tree soil is its key prefix and the number with a leading blank (a minus
// sign for a negative number); a county-tree soil is "all" and the number; a letter node is the
// letter and "Top".
std::string stateSoilKey(const std::string& keyPrefix, std::int32_t number);
std::string countySoilKey(std::int32_t number);
std::string letterKey(const std::string& letter);
// A letter node's text: the letter after four blanks.
std::string letterText(const std::string& letter);
// The soil field's text for a clicked node: the text, " ( ", the key from its fourth character
// on, and " )".
std::string soilFieldText(const std::string& nodeText, const std::string& key);

} // namespace bio::sim
