// The sample data root as the windows and the drainage model use it: made once per test binary
// by the generator into a temporary folder, then checked against the state table, the maps'
// regions and every file a selection of state, county and soil reads.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "climate.h"
#include "cropfiles.h"
#include "locationdata.h"
#include "recordfiles.h"
#include "soilwater.h"
#include "textio.h"
#include "sampleroot.h"

namespace fs = std::filesystem;
using bio::test::edgePixels;
using bio::test::mapRegion;
using bio::test::readFile;
using bio::test::runGenerator;
using bio::test::sampleRoot;
using bio::test::sampleRootError;

namespace {

struct State {
    int index;
    std::string word;
    int counties, soils;
    QSize mapSize; // of the county map the location window carries
};
// The location window's state table.
std::vector<State> states()
{
    std::vector<State> out;
    for (int i = 0; i < bio::sim::kMapStates; ++i) {
        const auto& row = bio::sim::stateRow(i);
        out.push_back({i, row.word, row.counties, row.soils, i == 0 ? QSize(262, 424) : i <= 4 ? QSize(452, 423) : QSize(452, 452)});
    }
    return out;
}
// Built during static initialisation, before any SetUp has run, so states() must not depend on the
// sample root being there.
const std::vector<State> kStates = states();

// Comma-separated records, as the windows read them (no quoted fields in these files).
std::vector<std::vector<std::string>> records(const fs::path& p)
{
    std::vector<std::vector<std::string>> out;
    const std::string text = readFile(p);
    for (auto line : drainage::splitLines(text)) {
        // Starting with one empty field keeps the count right at the edges: "a,,b" gives three
        // fields, "a," gives two and an empty line gives one empty field.
        std::vector<std::string> f(1);
        for (char c : line) {
            if (c == ',') f.emplace_back();
            else f.back() += c;
        }
        out.push_back(f);
    }
    return out;
}

// True when each line feed follows a carriage return and the text ends with a line feed. "a\r\n"
// passes, while "a\n", "a\r\nb" and the empty text fail.
bool crlfOnly(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    return !text.empty() && text.back() == '\n';
}

// Each seed lies on a non-black pixel and no other seed is in its region. Returns a failure
// text or "".
std::string seedsApart(const QImage& img, const std::vector<QPoint>& seeds, const std::vector<std::string>& names)
{
    // Runs one region search per seed. The names must be in step with the seeds, as index i serves
    // both. The bounds test comes first so that pixel() is not asked about a point off the map,
    // and the mask drops the alpha byte so that black is recognised by its colour alone.
    for (size_t i = 0; i < seeds.size(); ++i) {
        if (!img.rect().contains(seeds[i]) || (img.pixel(seeds[i]) & 0xFFFFFFu) == 0)
            return names[i] + ": seed on a border or off the map";
        // The result holds one flag per pixel, row after row, so a point is looked up at y * width
        // + x.
        const auto in = mapRegion(img, {seeds[i]});
        for (size_t j = 0; j < seeds.size(); ++j)
            if (j != i && in[static_cast<size_t>(seeds[j].y() * img.width() + seeds[j].x())])
                return names[i] + " and " + names[j] + " share a region";
    }
    return "";
}

// Shared access to the one generated root. The tests read it and must not change it, because the
// last test compares its bytes with those of a second run.
class DataRoot : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a generator that failed is
    // reported once per test with its own error text instead of as a string of missing files.
    void SetUp() override { ASSERT_FALSE(sampleRoot().empty()) << sampleRootError(); }
    static const fs::path& root() { return sampleRoot(); }
    static fs::path stateDir(const State& s) { return root() / s.word; }
};

TEST_F(DataRoot, StateMapHoldsTenStatesAndAnOtherLocationBoxOnWhite)
{
    // The raw records supply the names and the model's own reader, below, supplies the
    // coordinates. Both lists have to keep the file's order, since positions 6 and 10 are later
    // used as fixed places.
    const auto seeds = records(root() / "midwest.csv");
    ASSERT_EQ(seeds.size(), 11u);
    EXPECT_EQ(seeds[0][0], "Brevalon");
    EXPECT_EQ(seeds[10][0], "Other Location");
    const QImage map(QString::fromStdString((root() / "midwest0.bmp").string()));
    ASSERT_FALSE(map.isNull());
    std::vector<QPoint> pts;
    std::vector<std::string> names;
    for (const auto& seed : bio::sim::readStateSeeds(root() / "midwest.csv")) pts.emplace_back(seed.x, seed.y);
    for (const auto& r : seeds) names.push_back(r[0]);
    EXPECT_EQ(seedsApart(map, pts, names), "");
    // The area around the states belongs to no seed: each region, the "Other Location" box
    // among them, is closed off from the map's edge.
    const auto outside = mapRegion(map, edgePixels(map));
    for (size_t i = 0; i < pts.size(); ++i)
        EXPECT_FALSE(outside[static_cast<size_t>(pts[i].y() * map.width() + pts[i].x())]) << names[i] << " reaches the map's edge";
    // All seeds go in together, so this is the union of their regions, while the next call takes
    // the last seed alone to measure its box.
    const auto seeded = mapRegion(map, pts);
    const auto box = mapRegion(map, {pts[10]});
    // The division is in whole pixels: on a 500 x 300 map the box must stay below 1500 pixels.
    EXPECT_LT(std::count(box.begin(), box.end(), true), map.width() * map.height() / 100) << "\"Other Location\" is a small box";
    // A white area that neither the edge nor a seed's fill reaches would stay white beside a
    // painted state, and a click on it would find no state.
    int stray = 0;
    QPoint first;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            const size_t k = static_cast<size_t>(y * map.width() + x);
            // The order of the conditions matters: the counter goes up only for a pixel that
            // passed all the tests before it, and the comparison with 0 lets just the first such
            // pixel set the reported position.
            if ((map.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu && !outside[k] && !seeded[k] && stray++ == 0) first = {x, y};
        }
    EXPECT_EQ(stray, 0) << "white pixels that belong to no region and lie apart from the edge, the first at (" << first.x()
                        << ", " << first.y() << ")";
    // Michigan is two peninsulas: a fill at its seed must colour both, or a click on the Upper
    // Peninsula would select "Other Location". (400, 95) lies in the Upper Peninsula.
    EXPECT_TRUE(mapRegion(map, {pts[6]})[95 * map.width() + 400]) << "Michigan's region holds the Upper Peninsula";
}

TEST_F(DataRoot, CountyTablesMatchTheStateTableAndTheirSeedsLieInRegionsOfTheirOwn)
{
    for (const auto& s : kStates) {
        SCOPED_TRACE(s.word);
        // The table has one record more than the state has counties. That last record stands for a
        // click outside them all.
        ASSERT_EQ(records(stateDir(s) / (s.word + "counties.csv")).size(), static_cast<size_t>(s.counties + 1));
        const auto table = bio::sim::readCountyTable(stateDir(s) / (s.word + "counties.csv"), s.counties);
        std::set<std::string> names;
        for (const auto& r : table) names.insert(r.name);
        EXPECT_EQ(names.size(), table.size()) << "county names are unique";
        // The county map the window carries and the soil-distribution map of the data root.
        const QImage county(QString(DATA_MAPS_DIR "/county%1.bmp").arg(s.index));
        const QImage soil(QString::fromStdString((stateDir(s) / (s.word + "seriesloc0.bmp")).string()));
        // The size is checked against the one fixed in states(), because the seeds are pixel
        // positions and mean nothing on a map of another size.
        ASSERT_EQ(county.size(), s.mapSize);
        ASSERT_FALSE(soil.isNull());
        // Each record carries two seeds, one per map: pass 0 tests the map seeds on the county
        // map, pass 1 the soil seeds on the soil-distribution map.
        for (int pair = 0; pair < 2; ++pair) {
            std::vector<QPoint> pts;
            std::vector<std::string> ns;
            for (const auto& r : table) {
                const auto& seed = pair == 0 ? r.map : r.soil;
                pts.emplace_back(seed.x, seed.y);
                ns.push_back(r.name);
            }
            // The last record's seed is outside every county, so it is among the seeds kept apart.
            EXPECT_EQ(seedsApart(pair == 0 ? county : soil, pts, ns), "");
        }
    }
}

TEST_F(DataRoot, CountyMapsAreClosedRegionsWithoutGreyEdges)
{
    for (const auto& s : kStates) {
        const QImage img(QString(DATA_MAPS_DIR "/county%1.bmp").arg(s.index));
        ASSERT_EQ(img.depth(), 32) << "QImage loads the 24-bit bitmap";
        std::set<QRgb> colours;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) colours.insert(img.pixel(x, y) & 0xFFFFFFu);
        // Comparing whole sets demands both colours and excludes a third. A single grey border
        // pixel, say 0x808080, would add an entry and fail the state.
        EXPECT_EQ(colours, (std::set<QRgb>{0x000000u, 0xFFFFFFu})) << s.word << ": black borders on white, no anti-aliasing";
    }
}

// The county tree's spelling of a name: its first letter in capitals, the rest in small letters.
std::string capitalised(std::string name)
{
    // Only the very first character is raised, so "DRUMMER MUCK" becomes "Drummer muck". The casts
    // to unsigned char are needed because toupper and tolower are undefined for negative values,
    // which a plain char above 127 can have.
    for (size_t k = 0; k < name.size(); ++k)
        name[k] = static_cast<char>(k ? std::tolower(static_cast<unsigned char>(name[k])) : std::toupper(static_cast<unsigned char>(name[k])));
    return name;
}

// Follows the soils through three sets of files that have to agree: the state table gives name and
// number, the county lists say where a soil occurs, and the .sls files say which counties to
// paint. The county lists are checked against the table first, then the occurrences gathered from
// them against the .sls files.
TEST_F(DataRoot, SoilTablesCountyListsAndLocationListsAgree)
{
    for (const auto& s : kStates) {
        SCOPED_TRACE(s.word);
        const fs::path tablePath = stateDir(s) / (s.word + "soils.csv");
        ASSERT_EQ(records(tablePath).size(), static_cast<size_t>(s.soils));
        const auto soils = bio::sim::readStateSoilTable(tablePath, s.soils);
        std::map<std::string, std::int32_t> numberOf;
        std::set<std::int32_t> numbers;
        // Element 0 takes no part in the checks. From 1 on, a record's row must equal its index,
        // so the record at index 5 has to say row 5.
        for (size_t i = 1; i < soils.size(); ++i) {
            const auto& r = soils[i];
            // A strict "less than" between neighbours proves the order and the uniqueness of the
            // names together, since two equal names would fail it. The comparison starts at 2
            // because element 0 is left out.
            if (i > 1) EXPECT_LT(soils[i - 1].name, r.name) << "sorted by name, names unique";
            EXPECT_EQ(r.keyPrefix.size(), 2u);
            EXPECT_EQ(r.row, static_cast<short>(i));
            EXPECT_TRUE(numbers.insert(r.number).second) << "soil number " << r.number << " repeated";
            numberOf[r.name] = r.number;
            for (const char* ext : {".dsi", ".sin", ".mis", ".wdv"})
                EXPECT_TRUE(fs::exists(stateDir(s) / "soils" / (r.stem + ext))) << r.stem << ext;
        }
        const auto counties = bio::sim::readCountyTable(stateDir(s) / (s.word + "counties.csv"), s.counties);
        // From the name of a location list to the indexes of the counties where it applies. Soils
        // whose names lead to the same list pool their counties here.
        std::map<std::string, std::set<short>> occurs;
        // Every record has its list, the last one too: a click beside every county takes it.
        for (short c = 0; c <= s.counties; ++c) {
            const fs::path list = stateDir(s) / "countysoils" / (counties[static_cast<size_t>(c)].name + ".csv");
            ASSERT_TRUE(fs::is_regular_file(list)) << list;
            const auto entries = bio::sim::readCountySoilList(list);
            // The extra last record must have a list that exists but is empty. It is skipped after
            // that, so its index does not enter the occurrences.
            if (c == s.counties) {
                EXPECT_TRUE(entries.empty()) << list << ": no county, no soils";
                continue;
            }
            EXPECT_FALSE(entries.empty()) << list;
            for (const auto& e : entries) {
                // The hand-over looks the county tree's spelling up in the state table.
                const std::string shown = capitalised(e.name);
                // This has to stop the test before the lookup below: operator[] on a missing name
                // would quietly insert it with number 0.
                ASSERT_TRUE(numberOf.count(shown)) << shown << " is not in the state table";
                EXPECT_EQ(numberOf[shown], e.number) << shown;
                occurs[bio::sim::soilLocationName(shown, s.word)].insert(c);
            }
        }
        // The opposite direction: each soil of the state table must turn up in at least one
        // county, otherwise it could not be reached from a county's list.
        for (size_t i = 1; i < soils.size(); ++i)
            EXPECT_TRUE(occurs.count(bio::sim::soilLocationName(soils[i].name, s.word))) << soils[i].name << " occurs nowhere";
        for (const auto& [list, where] : occurs) {
            // Both sides are compared as sets, so neither the order nor a repeated county in the
            // .sls file matters, but a missing or extra county does.
            const auto painted = bio::sim::readSoilLocationList(stateDir(s) / "Soil Locations" / (list + ".sls"), s.counties);
            EXPECT_EQ(std::set<short>(painted.begin(), painted.end()), where)
                << list << ".sls paints the counties whose lists hold the soil";
        }
    }
    // The location window's start texts.
    const auto soils = bio::sim::readStateSoilTable(root() / "Brevalon" / "Brevalonsoils.csv", 232);
    std::set<std::string> stems, organic;
    for (size_t i = 1; i < soils.size(); ++i) {
        stems.insert(soils[i].stem);
        const std::string& n = soils[i].name;
        // The size test asks for something in front of the ending, which is itself 5 characters
        // with its space. "Houghton muck" counts and stores "muck"; " muck" alone does not.
        if (n.size() > 5 && (n.ends_with(" muck") || n.ends_with(" peat"))) organic.insert(n.substr(n.size() - 4));
    }
    // On average more than three records must share a stem: with 232 records, 77 stems pass (231 <
    // 232) and 78 do not.
    EXPECT_LT(stems.size() * 3, soils.size()) << "soils of one profile share its files";
    EXPECT_EQ(organic, (std::set<std::string>{"muck", "peat"})) << "a few mucks and peats";
    const auto drummer = std::find_if(soils.begin(), soils.end(), [](const auto& r) { return r.name == "Drummer"; });
    ASSERT_NE(drummer, soils.end());
    EXPECT_EQ(drummer->stem, "Drummer");
    EXPECT_TRUE(fs::exists(root() / "Brevalon" / "Soil Locations" / "Selma.sls"));
}

TEST_F(DataRoot, EveryCountyNamesWeatherRecordsThatParseAndOverlapThirtyYears)
{
    // Both maps are keyed by the path of the rainfall file, the temperature years too. Counties
    // that name the same station then find its years here, and the long records are parsed once.
    std::map<fs::path, std::pair<int, int>> rainYears, tempYears;
    // Takes the first and last day as they stand, so the records must hold at least one day and be
    // in date order.
    auto span = [](const auto& days) { return std::pair<int, int>{days.front().year, days.back().year}; };
    bool differentSpans = false;
    for (const auto& s : kStates) {
        const auto counties = bio::sim::readCountyTable(stateDir(s) / (s.word + "counties.csv"), s.counties);
        // Stops before the last record, which is no county and for which no weather file is looked
        // up.
        for (int c = 0; c < s.counties; ++c) {
            const std::string name = counties[static_cast<size_t>(c)].name;
            const fs::path clm = stateDir(s) / "weather" / (name + ".clm");
            SCOPED_TRACE(clm.string());
            const auto text = readFile(clm);
            ASSERT_TRUE(crlfOnly(text));
            const auto ci = drainage::parseClimateIndexFile(text, clm.string());
            EXPECT_GT(ci.latitude, 36);
            EXPECT_LT(ci.latitude, 49.5);
            EXPECT_GT(ci.heatIndex, 20);
            const fs::path rai = stateDir(s) / "weather" / ci.rainfallFile, tem = stateDir(s) / "weather" / ci.temperatureFile;
            if (!rainYears.count(rai)) {
                const auto r = drainage::readRainfallRecord(rai);
                const auto t = drainage::readTemperatureRecord(tem);
                // The station code in the county's index file must match the one inside both
                // records, which catches an index that points at another station's files.
                ASSERT_EQ(r.stationId, ci.stationCode);
                ASSERT_EQ(t.stationId, ci.stationCode);
                rainYears[rai] = span(r.days);
                tempYears[rai] = span(t.days);
            }
            const auto [r1, r2] = rainYears[rai];
            const auto [t1, t2] = tempYears[rai];
            // Counts the shared years with both ends included: rain 1950 to 1990 and temperature
            // 1955 to 1984 give 1984 - 1955 + 1 = 30, which just passes.
            EXPECT_GE(std::min(r2, t2) - std::max(r1, t1) + 1, 30);
            differentSpans = differentSpans || r1 != t1 || r2 != t2;
        }
    }
    // If all spans were equal, the sample would never put the overlap of two records to use, so at
    // least one county must have records that differ in their first or last year.
    EXPECT_TRUE(differentSpans) << "some stations' records span different years";
    // A county whose weather files bear another name than its own, so the file names have to be
    // taken from the index file and cannot be built from the county's name.
    const auto ost = drainage::parseClimateIndexFile(readFile(root() / "Brevalon" / "weather" / "Ostlevane.clm"), "Ostlevane");
    EXPECT_EQ(ost.rainfallFile, "vemira.rai");
    EXPECT_EQ(ost.temperatureFile, "vemira.tem");
}

TEST_F(DataRoot, SoilFilesOfEveryStemAreReadByTheModel)
{
    for (const auto& s : kStates) {
        // Soils share stems, so the set has each group of files parsed once per state.
        std::set<std::string> stems;
        for (const auto& r : bio::sim::readStateSoilTable(stateDir(s) / (s.word + "soils.csv"), s.soils))
            if (!r.stem.empty()) stems.insert(r.stem);
        for (const auto& stem : stems) {
            const fs::path base = stateDir(s) / "soils" / stem;
            SCOPED_TRACE(base.string());
            // The layer file as the model-run window reads it: depth, n, n pairs, 11 pairs, 2.
            const auto dsi = readFile(base.string() + ".dsi");
            ASSERT_TRUE(crlfOnly(dsi));
            // The numbers of all lines go into one list, so the checks depend on their order and
            // count and not on how they are spread over lines.
            std::vector<double> items;
            for (auto line : drainage::splitLines(dsi))
                for (auto it : drainage::splitItems(line)) {
                    double v;
                    ASSERT_TRUE(drainage::parseNumber(it, v)) << it;
                    items.push_back(v);
                }
            ASSERT_GE(items.size(), 2u);
            // The second number tells how many layer pairs follow, and everything after it is
            // placed by this count, so it must lie within 1 to 5 before it is used as an offset.
            const int n = static_cast<int>(items[1]);
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 5);
            // For three layers this is 2 + 6 + 22 + 2 = 32 numbers.
            EXPECT_EQ(items.size(), static_cast<size_t>(2 + 2 * n + 22 + 2));
            // The layer pairs start at index 2, so pair k begins at 2k and the last one at 2n.
            // With three layers that is items[6], the first number of the third pair.
            EXPECT_EQ(items[0], items[static_cast<size_t>(2 * n)]) << "the impermeable layer is the last layer's bottom";
            EXPECT_NO_THROW(drainage::parseModelSoil(readFile(base.string() + ".sin"), "sin", readFile(base.string() + ".mis"),
                                                     "mis", readFile(base.string() + ".wdv"), "wdv"));
        }
    }
}

TEST_F(DataRoot, CropsProgramsAndRunFoldersAreInPlace)
{
    for (const char* crop : {"corn.cin", "soybeans.cin"}) {
        const auto text = readFile(root() / "crops" / crop);
        EXPECT_GE(drainage::splitLines(text).size(), 28u) << crop;
        EXPECT_NO_THROW(drainage::parseCropFile(text, crop));
    }
    for (const char* prog : {"dmhydro", "dmsoilp"}) {
        const auto p = root() / "program" / prog;
        ASSERT_TRUE(fs::exists(p)) << prog;
        // Existing is not enough for a program that is to be started: the owner's execute bit must
        // be set as well.
        EXPECT_NE(fs::status(p).permissions() & fs::perms::owner_exec, fs::perms::none) << prog;
    }
    for (const char* d : {"inputs", "outputs"}) {
        ASSERT_TRUE(fs::is_directory(root() / d));
        // The run folders must exist and hold nothing, so that whatever is found there later came
        // from a run.
        EXPECT_TRUE(fs::is_empty(root() / d));
    }
}

// Every file's path and bytes, hashed.
QByteArray digest(const fs::path& root)
{
    std::vector<fs::path> files;
    // Only regular files are gathered, so an empty folder leaves no trace in the digest. Paths are
    // taken relative to the root, which lets two roots in different places give the same result.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root));
    // The iterator's order is unspecified and can differ between two equal folders; without
    // sorting, the same files could hash differently.
    std::sort(files.begin(), files.end());
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const auto& f : files) {
        // The path goes in ahead of the bytes, so a renamed file changes the digest even when its
        // content is the same.
        h.addData(QByteArray::fromStdString(f.string()));
        h.addData(QByteArray::fromStdString(readFile(root / f)));
    }
    return h.result();
}

TEST_F(DataRoot, IsTheSameByteForByteOnEveryRunAndRefusesAFolderInUse)
{
    QTemporaryDir again;
    // The generator gets a path inside the temporary folder that does not exist yet; the temporary
    // folder itself is deleted when the test ends.
    const fs::path second = fs::path(again.path().toStdString()) / "root";
    const auto [status, error] = runGenerator(second);
    ASSERT_EQ(status, 0) << error;
    // The digest is compared before the generator is started again on the same folder. That second
    // start needs the files of the first, as it is their presence that must make it end with a
    // status other than 0.
    EXPECT_EQ(digest(second), digest(root()));
    EXPECT_NE(runGenerator(second).first, 0) << "a folder that holds files is not written over";
}

} // namespace
