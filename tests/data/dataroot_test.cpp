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
#include "recordfiles.h"
#include "soilwater.h"
#include "textio.h"

namespace fs = std::filesystem;

namespace {

struct State {
    int index;
    std::string word;
    int counties, soils;
    QSize mapSize;
};
// The location window's state table.
const std::vector<State> kStates{
    {0, "Brevalon", 102, 232, {262, 424}},   {1, "Minnesota", 87, 303, {452, 423}},
    {2, "Iowa", 99, 163, {452, 423}},        {3, "Indiana", 92, 128, {452, 423}},
    {4, "Missouri", 115, 152, {452, 423}},   {5, "Ohio", 88, 339, {452, 452}},
    {6, "Michigan", 82, 476, {452, 452}},    {7, "Wisconsin", 72, 412, {452, 452}},
    {8, "North_Dakota", 53, 264, {452, 452}}, {9, "South_Dakota", 66, 477, {452, 452}},
};

std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Comma-separated records, as the windows read them (no quoted fields in these files).
std::vector<std::vector<std::string>> records(const fs::path& p)
{
    std::vector<std::vector<std::string>> out;
    for (auto line : drainage::splitLines(readFile(p))) {
        std::vector<std::string> f(1);
        for (char c : line) {
            if (c == ',') f.emplace_back();
            else f.back() += c;
        }
        out.push_back(f);
    }
    return out;
}

bool crlfOnly(const std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    return !text.empty() && text.back() == '\n';
}

// The location window's flood fill: the four-connected area around (x, y) not black.
std::vector<bool> region(const QImage& img, QPoint seed)
{
    std::vector<bool> in(static_cast<size_t>(img.width() * img.height()));
    std::vector<QPoint> stack{seed};
    while (!stack.empty()) {
        QPoint q = stack.back();
        stack.pop_back();
        if (!img.rect().contains(q)) continue;
        const size_t k = static_cast<size_t>(q.y() * img.width() + q.x());
        if (in[k] || (img.pixel(q) & 0xFFFFFFu) == 0) continue;
        in[k] = true;
        stack.insert(stack.end(), {{q.x() + 1, q.y()}, {q.x() - 1, q.y()}, {q.x(), q.y() + 1}, {q.x(), q.y() - 1}});
    }
    return in;
}

// Each seed lies on a non-black pixel and no other seed is in its region. Returns a failure
// text or "".
std::string seedsApart(const QImage& img, const std::vector<QPoint>& seeds, const std::vector<std::string>& names)
{
    for (size_t i = 0; i < seeds.size(); ++i) {
        if (!img.rect().contains(seeds[i]) || (img.pixel(seeds[i]) & 0xFFFFFFu) == 0)
            return names[i] + ": seed on a border or off the map";
        const auto in = region(img, seeds[i]);
        for (size_t j = 0; j < seeds.size(); ++j)
            if (j != i && in[static_cast<size_t>(seeds[j].y() * img.width() + seeds[j].x())])
                return names[i] + " and " + names[j] + " share a region";
    }
    return "";
}

class DataRoot : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        root_ = fs::path(dir_->path().toStdString()) / "root";
        generate(root_);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    static void generate(const fs::path& where)
    {
        QProcess p;
        p.start(MAKE_DATA_ROOT, {QString::fromStdString(where.string())});
        ASSERT_TRUE(p.waitForFinished(120000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    static const fs::path& root() { return root_; }
    static fs::path stateDir(const State& s) { return root_ / s.word; }

private:
    static inline QTemporaryDir* dir_ = nullptr;
    static inline fs::path root_;
};

TEST_F(DataRoot, StateMapHoldsTenStatesAndTheRegionAroundThem)
{
    const auto seeds = records(root() / "midwest.csv");
    ASSERT_EQ(seeds.size(), 11u);
    EXPECT_EQ(seeds[0][0], "Brevalon");
    EXPECT_EQ(seeds[10][0], "Other Location");
    const QImage map(QString::fromStdString((root() / "midwest0.bmp").string()));
    ASSERT_FALSE(map.isNull());
    std::vector<QPoint> pts;
    std::vector<std::string> names;
    for (const auto& r : seeds) {
        ASSERT_EQ(r.size(), 3u);
        pts.emplace_back(std::stoi(r[1]), std::stoi(r[2]));
        names.push_back(r[0]);
    }
    EXPECT_EQ(seedsApart(map, pts, names), "");
    // "Other Location" is the region all around the states.
    const auto around = region(map, pts[10]);
    EXPECT_TRUE(around[0]) << "the map's corner lies outside every state";
}

TEST_F(DataRoot, CountyTablesMatchTheStateTableAndTheirSeedsLieInRegionsOfTheirOwn)
{
    for (const auto& s : kStates) {
        SCOPED_TRACE(s.word);
        const auto table = records(stateDir(s) / (s.word + "counties.csv"));
        ASSERT_EQ(table.size(), static_cast<size_t>(s.counties + 1));
        std::set<std::string> names;
        for (const auto& r : table) names.insert(r[0]);
        EXPECT_EQ(names.size(), table.size()) << "county names are unique";
        // The county map the window carries and the soil-distribution map of the data root.
        const QImage county(QString(DATA_MAPS_DIR "/county%1.bmp").arg(s.index));
        const QImage soil(QString::fromStdString((stateDir(s) / (s.word + "seriesloc0.bmp")).string()));
        ASSERT_EQ(county.size(), s.mapSize);
        ASSERT_FALSE(soil.isNull());
        for (int pair = 0; pair < 2; ++pair) {
            std::vector<QPoint> pts;
            std::vector<std::string> ns;
            for (const auto& r : table) {
                ASSERT_EQ(r.size(), 5u);
                pts.emplace_back(std::stoi(r[1 + 2 * pair]), std::stoi(r[2 + 2 * pair]));
                ns.push_back(r[0]);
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
        EXPECT_EQ(colours, (std::set<QRgb>{0x000000u, 0xFFFFFFu})) << s.word << ": black borders on white, no anti-aliasing";
    }
}

// The location list a soil click opens, by the location window's rule.
std::string locationList(std::string name, const std::string& state)
{
    if (name.find("muck") != std::string::npos) name.erase(name.size() - std::min<size_t>(5, name.size()));
    if (name.find("peat") != std::string::npos) name.erase(name.size() - std::min<size_t>(5, name.size()));
    if (state == "Brevalon" && name.find("elma") != std::string::npos) name = "Selma";
    return name;
}

TEST_F(DataRoot, SoilTablesCountyListsAndLocationListsAgree)
{
    for (const auto& s : kStates) {
        SCOPED_TRACE(s.word);
        const auto soils = records(stateDir(s) / (s.word + "soils.csv"));
        ASSERT_EQ(soils.size(), static_cast<size_t>(s.soils));
        std::map<std::string, std::string> numberOf;
        std::set<std::string> numbers;
        for (size_t i = 0; i < soils.size(); ++i) {
            const auto& r = soils[i];
            ASSERT_EQ(r.size(), 8u);
            if (i > 0) EXPECT_LT(soils[i - 1][0], r[0]) << "sorted by name, names unique";
            EXPECT_EQ(r[2].size(), 2u) << "two-character key prefix";
            EXPECT_EQ(r[6], std::to_string(i + 1));
            EXPECT_TRUE(numbers.insert(r[1]).second) << "soil number " << r[1] << " repeated";
            numberOf[r[0]] = r[1];
            for (const char* ext : {".dsi", ".sin", ".mis", ".wdv"})
                EXPECT_TRUE(fs::exists(stateDir(s) / "soils" / (r[7] + ext))) << r[7] << ext;
        }
        const auto counties = records(stateDir(s) / (s.word + "counties.csv"));
        std::map<std::string, std::set<int>> occurs;
        for (int c = 0; c < s.counties; ++c) {
            const fs::path list = stateDir(s) / "countysoils" / (counties[static_cast<size_t>(c)][0] + ".csv");
            ASSERT_TRUE(fs::exists(list)) << list;
            const auto entries = records(list);
            EXPECT_FALSE(entries.empty());
            for (const auto& e : entries) {
                ASSERT_EQ(e.size(), 2u);
                // The county tree shows the name with only its first letter in capitals, and
                // the hand-over looks that spelling up in the state table.
                std::string shown = e[0];
                for (size_t k = 0; k < shown.size(); ++k)
                    shown[k] = static_cast<char>(k ? std::tolower(static_cast<unsigned char>(shown[k]))
                                                   : std::toupper(static_cast<unsigned char>(shown[k])));
                ASSERT_TRUE(numberOf.count(shown)) << shown << " is not in the state table";
                EXPECT_EQ(numberOf[shown], e[1]) << shown;
                occurs[locationList(shown, s.word)].insert(c);
            }
        }
        EXPECT_EQ(occurs.size() > 0, true);
        for (const auto& r : soils) EXPECT_TRUE(occurs.count(locationList(r[0], s.word))) << r[0] << " occurs nowhere";
        for (const auto& [list, where] : occurs) {
            const auto items = records(stateDir(s) / "Soil Locations" / (list + ".sls"));
            std::set<int> painted;
            for (const auto& it : items) painted.insert(std::stoi(it[0]));
            EXPECT_EQ(painted, where) << list << ".sls paints the counties whose lists hold the soil";
        }
    }
    // The location window's start texts.
    const auto soils = records(root() / "Brevalon" / "Brevalonsoils.csv");
    const auto drummer = std::find_if(soils.begin(), soils.end(), [](const auto& r) { return r[0] == "Drummer"; });
    ASSERT_NE(drummer, soils.end());
    EXPECT_EQ((*drummer)[7], "Drummer");
    EXPECT_TRUE(fs::exists(root() / "Brevalon" / "Soil Locations" / "Selma.sls"));
}

TEST_F(DataRoot, EveryCountyNamesWeatherRecordsThatParseAndOverlapThirtyYears)
{
    std::map<fs::path, std::pair<int, int>> rainYears, tempYears;
    auto span = [](const auto& days) { return std::pair<int, int>{days.front().year, days.back().year}; };
    bool differentSpans = false;
    for (const auto& s : kStates) {
        const auto counties = records(stateDir(s) / (s.word + "counties.csv"));
        for (int c = 0; c < s.counties; ++c) {
            const std::string name = counties[static_cast<size_t>(c)][0];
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
                ASSERT_EQ(r.stationId, ci.stationCode);
                ASSERT_EQ(t.stationId, ci.stationCode);
                rainYears[rai] = span(r.days);
                tempYears[rai] = span(t.days);
            }
            const auto [r1, r2] = rainYears[rai];
            const auto [t1, t2] = tempYears[rai];
            EXPECT_GE(std::min(r2, t2) - std::max(r1, t1) + 1, 30);
            differentSpans = differentSpans || r1 != t1 || r2 != t2;
        }
    }
    EXPECT_TRUE(differentSpans) << "some stations' records span different years";
    const auto ost = drainage::parseClimateIndexFile(readFile(root() / "Brevalon" / "weather" / "Ostlevane.clm"), "Ostlevane");
    EXPECT_EQ(ost.rainfallFile, "vemira.rai");
    EXPECT_EQ(ost.temperatureFile, "vemira.tem");
}

TEST_F(DataRoot, SoilFilesOfEveryStemAreReadByTheModel)
{
    for (const auto& s : kStates) {
        std::set<std::string> stems;
        for (const auto& r : records(stateDir(s) / (s.word + "soils.csv"))) stems.insert(r[7]);
        for (const auto& stem : stems) {
            const fs::path base = stateDir(s) / "soils" / stem;
            SCOPED_TRACE(base.string());
            // The layer file as the model-run window reads it: depth, n, n pairs, 11 pairs, 2.
            const auto dsi = readFile(base.string() + ".dsi");
            ASSERT_TRUE(crlfOnly(dsi));
            std::vector<double> items;
            for (auto line : drainage::splitLines(dsi))
                for (auto it : drainage::splitItems(line)) {
                    double v;
                    ASSERT_TRUE(drainage::parseNumber(it, v)) << it;
                    items.push_back(v);
                }
            ASSERT_GE(items.size(), 2u);
            const int n = static_cast<int>(items[1]);
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 5);
            EXPECT_EQ(items.size(), static_cast<size_t>(2 + 2 * n + 22 + 2));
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
        EXPECT_NE(fs::status(p).permissions() & fs::perms::owner_exec, fs::perms::none) << prog;
    }
    for (const char* d : {"inputs", "outputs"}) {
        ASSERT_TRUE(fs::is_directory(root() / d));
        EXPECT_TRUE(fs::is_empty(root() / d));
    }
}

// Every file's path and bytes, hashed.
QByteArray digest(const fs::path& root)
{
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root));
    std::sort(files.begin(), files.end());
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const auto& f : files) {
        h.addData(QByteArray::fromStdString(f.string()));
        h.addData(QByteArray::fromStdString(readFile(root / f)));
    }
    return h.result();
}

TEST_F(DataRoot, IsTheSameByteForByteOnEveryRunAndRefusesAFolderInUse)
{
    QTemporaryDir again;
    const fs::path second = fs::path(again.path().toStdString()) / "root";
    generate(second);
    EXPECT_EQ(digest(second), digest(root()));

    QProcess p;
    p.start(MAKE_DATA_ROOT, {QString::fromStdString(second.string())});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0) << "a folder that holds files is not written over";
}

} // namespace
