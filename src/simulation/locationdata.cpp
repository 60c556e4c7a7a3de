/*
 * Holds the fixed state table and reads the location tables through ItemReader into plain vectors,
 * then forms the names and keys that soils go by. A state index picks a row, whose county and soil
 * counts tell the table readers how many records to expect. The county soil list and soil location
 * list carry no such count and are read to the end of the file. The functions share no changing
 * state, and a short or malformed file ends in a Failure instead of a partial result.
 */
#include "locationdata.h"

#include "failure.h"
#include "items.h"

#include <array>

namespace bio::sim {

namespace {

// The position in this table is the state index, so the order must stay in step with the map
// options and the seed records. The word is used in folder and file names, hence the underscore in
// "North_Dakota" where the caption has a blank.
const std::array<StateRow, 11> kStates{{
    {"Brevalon", "Brevalon", 102, 232},
    {"Minnesota", "Minnesota", 87, 303},
    {"Iowa", "Iowa", 99, 163},
    {"Indiana", "Indiana", 92, 128},
    {"Missouri", "Missouri", 115, 152},
    {"Ohio", "Ohio", 88, 339},
    {"Michigan", "Michigan", 82, 476},
    {"Wisconsin", "Wisconsin", 72, 412},
    {"North Dakota", "North_Dakota", 53, 264},
    {"South Dakota", "South_Dakota", 66, 477},
    {"Other Location", "Other", 102, 232},
}};

constexpr FileKind kStateSeedTable{"the state seed table", "a state seed table", kTableFileBytes};
constexpr FileKind kCountyTable{"the county table", "a county table", kTableFileBytes};
constexpr FileKind kStateSoilTable{"the state soil table", "a state soil table", kTableFileBytes};
constexpr FileKind kCountySoilList{"the county soil list", "a county soil list", kTableFileBytes};
constexpr FileKind kSoilLocationList{"the soil location list", "a soil location list", kTableFileBytes};

// Before each record: a file that has run out fails with the count it held.
void needRecord(ItemReader& in, int index, int needed)
{
    // The index is the number of records already read: index 1 of 11 gives "has only 1 record; 11
    // are needed". A file that breaks off inside a record gets past this check and fails in
    // ItemReader instead.
    if (in.atEnd())
        throw Failure(in.shown() + " has only " + std::to_string(index) +
                      (index == 1 ? " record; " : " records; ") + std::to_string(needed) + " are needed");
}

Seed seed(ItemReader& in)
{
    // Separate statements fix the reading order, x before y, because every call moves the reader's
    // cursor.
    Seed s;
    s.x = in.int16();
    s.y = in.int16();
    return s;
}

} // namespace

const StateRow& stateRow(int index)
{
    return index >= 0 && index < kMapStates ? kStates[static_cast<size_t>(index)] : kStates[kOtherLocation];
}

std::vector<Seed> readStateSeeds(const std::filesystem::path& path)
{
    ItemReader in(path, kStateSeedTable);
    std::vector<Seed> seeds;
    for (int i = 0; i <= kOtherLocation; ++i) {
        needRecord(in, i, kOtherLocation + 1);
        // The name is read and dropped to bring the cursor to the coordinates.
        in.text();
        seeds.push_back(seed(in));
    }
    return seeds;
}

std::vector<CountyRecord> readCountyTable(const std::filesystem::path& path, int countyCount)
{
    ItemReader in(path, kCountyTable);
    std::vector<CountyRecord> counties;
    // The bound is inclusive because of the closing "no county" record: a state with 87 counties
    // needs 88 records, and the last has index 87.
    for (int i = 0; i <= countyCount; ++i) {
        needRecord(in, i, countyCount + 1);
        CountyRecord c;
        c.name = in.text();
        c.map = seed(in);
        c.soil = seed(in);
        counties.push_back(std::move(c));
    }
    return counties;
}

std::vector<SoilRecord> readStateSoilTable(const std::filesystem::path& path, int soilCount)
{
    ItemReader in(path, kStateSoilTable);
    // The empty element at 0 lets soils[i] be record i of the file. That is why the loop starts at
    // 1 and needRecord is given i - 1, the count read so far.
    std::vector<SoilRecord> soils(1);
    for (int i = 1; i <= soilCount; ++i) {
        needRecord(in, i - 1, soilCount);
        SoilRecord s;
        s.name = in.text();
        s.number = in.int32();
        s.keyPrefix = in.text();
        s.value1 = in.single();
        s.value2 = in.single();
        s.value3 = in.single();
        s.row = in.int16();
        s.stem = in.text();
        soils.push_back(std::move(s));
    }
    return soils;
}

std::vector<CountySoil> readCountySoilList(const std::filesystem::path& path)
{
    ItemReader in(path, kCountySoilList);
    std::vector<CountySoil> soils;
    // An empty file gives an empty list, but a name without its number behind it throws.
    while (!in.atEnd()) {
        CountySoil s;
        s.name = in.text();
        s.number = in.int32();
        soils.push_back(std::move(s));
    }
    return soils;
}

std::vector<short> readSoilLocationList(const std::filesystem::path& path, int countyCount)
{
    ItemReader in(path, kSoilLocationList);
    std::vector<short> counties;
    while (!in.atEnd()) {
        // A list that names every county once is complete: what goes beyond is no location list.
        if (static_cast<int>(counties.size()) == countyCount)
            throw Failure(in.shown() + " names more than " + std::to_string(countyCount) +
                          " counties, the state's county count");
        counties.push_back(in.int16());
    }
    return counties;
}

std::string soilLocationName(const std::string& soilName, const std::string& stateWord)
{
    std::string name = soilName;
    // The size test keeps the unsigned subtraction from wrapping round on a name of five
    // characters or fewer, which is emptied instead.
    auto dropLastFive = [&name] { name.erase(name.size() > 5 ? name.size() - 5 : 0); };
    // The tests run in sequence on the name as already shortened: "Houghton muck" becomes
    // "Houghton", and the search for "peat" then sees that shorter text.
    if (name.find("muck") != std::string::npos) dropLastFive();
    if (name.find("peat") != std::string::npos) dropLastFive();
    if (stateWord == "Brevalon" && name.find("elma") != std::string::npos) name = "Selma";
    return name;
}

std::string stateSoilKey(const std::string& keyPrefix, std::int32_t number)
{
    // With the prefix "abc", 42 gives "abc 42" and -7 gives "abc-7", so the sign takes the place
    // of the blank.
    return keyPrefix + (number < 0 ? "" : " ") + std::to_string(number);
}

// The three letters of "all" are what soilFieldText cuts off again, so changing their number would
// damage the text shown for the soil.
std::string countySoilKey(std::int32_t number) { return "all" + std::to_string(number); }

std::string letterKey(const std::string& letter) { return letter + "Top"; }

std::string letterText(const std::string& letter) { return "    " + letter; }

std::string soilFieldText(const std::string& nodeText, const std::string& key)
{
    // For the text "Selma" and the key "all42" the result is "Selma ( 42 )". The size test gives a
    // key of three characters or fewer an empty part, where substr would throw on one shorter than
    // three.
    return nodeText + " ( " + (key.size() > 3 ? key.substr(3) : std::string()) + " )";
}

} // namespace bio::sim
