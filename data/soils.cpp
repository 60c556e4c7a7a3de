/*
 * Builds the sample soils of one state from a seeded random sequence, so a run can be repeated.
 * makeSoils first settles the series names, then gives each series a number, an archetype, a new
 * or shared profile and a set of counties, and finally tops up counties that have too few series.
 * makeProfile turns an archetype into a concrete profile by varying thicknesses and texture
 * classes. All helpers draw from the one Random passed down to them, so adding, removing or
 * reordering a draw changes everything generated after it.
 */
#include "soils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "random.h"

namespace dataroot {

namespace {

// Texture classes of the soil window's table.
enum Texture { Clay = 1, ClayLoam, Loam, LoamySand, Sand, SandyClay, SandyClayLoam, SandyLoam,
               // The values index bio::sim::defaultTextures() directly in makeProfile, so the
               // order matters: Silt is 9 and SiltLoam is 12.
               Silt, SiltyClay, SiltyClayLoam, SiltLoam };

struct Archetype {
    const char* what;
    std::vector<std::pair<int, int>> layers; // thickness (in), texture class
};
// Profiles of the region's drained soils, top layer first.
const std::vector<Archetype>& archetypes()
{
    // A position here is also a column of kWeights, and kOrganic points at one of them, so a new
    // entry belongs at the end with a weight added for every state. makeProfile reads layers[1],
    // so an entry needs at least two layers; those here have three, adding up to 60 in.
    static const std::vector<Archetype> a{
        {"silty prairie soil on loess over outwash", {{14, SiltyClayLoam}, {22, SiltyClayLoam}, {24, SiltLoam}}},
        {"loess over glacial till", {{12, SiltLoam}, {20, SiltyClayLoam}, {28, ClayLoam}}},
        {"loamy till plain", {{10, Loam}, {18, ClayLoam}, {32, Loam}}},
        {"clayey lake plain", {{12, SiltyClay}, {24, SiltyClay}, {24, Clay}}},
        {"silty lake plain", {{10, SiltLoam}, {26, SiltyClayLoam}, {24, SiltLoam}}},
        {"loam over sandy outwash", {{12, Loam}, {18, SandyLoam}, {30, LoamySand}}},
        {"sandy outwash", {{10, LoamySand}, {20, LoamySand}, {30, Sand}}},
        {"dense clay loam till", {{8, ClayLoam}, {30, ClayLoam}, {22, Clay}}},
        {"sandy loam over loam", {{12, SandyLoam}, {20, SandyClayLoam}, {28, Loam}}},
        {"organic soil over mineral sediment", {{18, Silt}, {20, SiltyClayLoam}, {22, SandyLoam}}},
        {"deep silt", {{12, Silt}, {24, SiltLoam}, {24, SiltLoam}}},
    };
    return a;
}
// Column 9 of kWeights is zero in every state, so this archetype is reached only through the
// organic draw in makeSoils.
constexpr int kOrganic = 9;

// How common each archetype is in each state (index 0 to 9), organic soils apart.
const std::array<std::array<int, 11>, 10> kWeights{{
    {{6, 4, 3, 1, 2, 1, 0, 1, 1, 0, 1}}, // Brevalon
    {{3, 2, 5, 2, 1, 2, 1, 4, 2, 0, 1}}, // Minnesota
    {{6, 4, 4, 1, 1, 1, 0, 2, 1, 0, 2}}, // Iowa
    {{3, 4, 4, 1, 3, 2, 1, 3, 1, 0, 1}}, // Indiana
    {{2, 5, 2, 3, 1, 1, 0, 2, 1, 0, 4}}, // Missouri
    {{2, 4, 4, 3, 3, 1, 0, 4, 1, 0, 1}}, // Ohio
    {{1, 2, 4, 2, 2, 4, 2, 3, 4, 0, 0}}, // Michigan
    {{2, 3, 4, 2, 2, 3, 2, 2, 3, 0, 1}}, // Wisconsin
    {{2, 1, 5, 4, 2, 1, 1, 4, 1, 0, 1}}, // North Dakota
    {{3, 2, 5, 3, 1, 1, 1, 4, 1, 0, 2}}, // South Dakota
}};
// Share of organic (" muck", " peat") series, per mille.
const std::array<int, 10> kOrganicShare{20, 40, 15, 25, 5, 20, 60, 50, 10, 10};

// Neighbouring classes a layer may take instead of its archetype's.
int neighbourClass(int c, Random& rnd)
{
    // Every texture class needs a non-empty list here, because at() throws for a missing key.
    static const std::map<int, std::vector<int>> n{
        {Clay, {SiltyClay, ClayLoam}}, {ClayLoam, {Loam, SiltyClayLoam, Clay}},
        {Loam, {SiltLoam, ClayLoam, SandyLoam}}, {LoamySand, {Sand, SandyLoam}},
        {Sand, {LoamySand}}, {SandyClay, {SandyClayLoam, Clay}},
        {SandyClayLoam, {SandyLoam, ClayLoam}}, {SandyLoam, {Loam, LoamySand, SandyClayLoam}},
        {Silt, {SiltLoam}}, {SiltyClay, {SiltyClayLoam, Clay}},
        {SiltyClayLoam, {SiltLoam, SiltyClay, ClayLoam}}, {SiltLoam, {Silt, SiltyClayLoam, Loam}},
    };
    const auto& v = n.at(c);
    return v[static_cast<size_t>(rnd.below(static_cast<int>(v.size())))];
}

// Made-up series names: a capitalised word of two or three syllables.
std::string madeUpName(Random& rnd)
{
    static const std::vector<std::string> start{
        "Ab", "Al", "Ar", "Bar", "Bel", "Bon", "Bro", "Cam", "Car", "Cis", "Col", "Dar", "Del", "Dun",
        "Ed", "El", "Fay", "Fin", "Gal", "Gil", "Gran", "Hal", "Har", "Hen", "Hoo", "Ip", "Jas", "Kan",
        "Kel", "Kil", "Lam", "Lis", "Lor", "Mar", "Mil", "Mon", "Nap", "Nic", "Ok", "Or", "Pal", "Pem",
        "Pip", "Ran", "Riv", "Ros", "Sab", "Sen", "Sto", "Tam", "Tol", "Uly", "Var", "Ven", "War",
        "Wes", "Wil", "Yal", "Zel", "Bre", "Cro", "Fra", "Glo", "Plo", "Tra", "Qui", "Ost", "Vem"};
    static const std::vector<std::string> mid{"a", "e", "i", "o", "an", "er", "in", "on", "ar", "el", "", "", ""};
    static const std::vector<std::string> end{
        "ton", "ford", "dale", "wick", "ley", "mer", "rell", "ville", "by", "stead", "hurst", "more",
        "land", "sted", "ner", "lin", "sey", "tha", "ro", "dell", "burg", "wood", "mont", "gate",
        "nett", "ridge", "field", "well", "ham", "kee", "vane", "sar", "dos", "mish", "tonka"};
    auto pick = [&](const std::vector<std::string>& v) { return v[static_cast<size_t>(rnd.below(static_cast<int>(v.size())))]; };
    std::string s = pick(start) + pick(mid) + pick(end);
    for (size_t i = 1; i < s.size(); ++i) s[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    return s;
}

// A name the location window's list rules would misread (holding "muck", "peat" or "elma" in
// its body), or one no one would pronounce, is not used.
bool usable(const std::string& base)
{
    for (size_t i = 2; i < base.size(); ++i)
        if (base[i] == base[i - 1] && base[i] == base[i - 2]) return false; // "Hoooner"
    // The search is case-sensitive. "Selma" contains "elma" and would fail, which is why makeSoils
    // adds its fixed names without asking this function.
    return base.size() >= 4 && base.size() <= 12 && base.find("muck") == std::string::npos &&
           base.find("peat") == std::string::npos && base.find("elma") == std::string::npos;
}

// Squared distance in degrees, with longitude shrunk by the cosine of the mean latitude: at 45
// degrees north, one degree of longitude counts as about 0.71. It is used only to compare
// distances, so no square root is taken.
double dist2(const County& a, const County& b)
{
    const double dx = (a.lon - b.lon) * std::cos((a.lat + b.lat) / 2 * 3.14159265358979 / 180), dy = a.lat - b.lat;
    return dx * dx + dy * dy;
}

// Works on a copy of the archetype's layers: splits, varies thicknesses, swaps classes, then
// derives rooting and depth from the result. The final thicknesses must be settled before the root
// layer and depthCm are computed.
SoilProfile makeProfile(const std::string& stem, int archetype, Random& rnd)
{
    const auto& arch = archetypes()[static_cast<size_t>(archetype)];
    SoilProfile p;
    p.stem = stem;
    p.layers.title = "Sample " + stem + " profile: " + arch.what + " (made up for the sample data)";
    std::vector<std::pair<int, int>> layers = arch.layers;
    // Some profiles split their middle layer, some lose their deepest; thicknesses vary.
    if (rnd.uniform() < 0.25 && layers[1].first >= 16) {
        // Splitting keeps the total thickness: a 22 in layer becomes 11 and 11, both with the same
        // class until the loop below varies them separately.
        const int half = layers[1].first / 2;
        layers.insert(layers.begin() + 2, {layers[1].first - half, layers[1].second});
        layers[1].first = half;
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        // The factor runs from 0.8 to 1.2, so an 8 in layer ends up between 6 and 10 in. The top
        // layer keeps its class, as do all layers of an organic profile.
        layers[i].first = std::max(4, static_cast<int>(std::lround(layers[i].first * (0.8 + 0.4 * rnd.uniform()))));
        if (i > 0 && archetype != kOrganic && rnd.uniform() < 0.3) layers[i].second = neighbourClass(layers[i].second, rnd);
    }
    double depthIn = 0;
    const auto& textures = bio::sim::defaultTextures();
    for (size_t i = 0; i < layers.size(); ++i) {
        p.layers.layers[i] = {std::to_string(layers[i].first), layers[i].second};
        depthIn += layers[i].first;
    }
    // The maximum is 16 to 24 in and the mean lies 4 to 8 in above it, so the mean never falls
    // below 8.
    const int maxRoot = 16 + rnd.below(9), meanRoot = std::max(8, maxRoot - 4 - rnd.below(5));
    // Finds the 1-based number of the first layer whose bottom reaches maxRoot. With layers of 14,
    // 22 and 24 in and a maximum of 20, the bottoms are 14 and 36, giving layer 2. If the profile
    // is too shallow the loop ends one past the last layer, hence the std::min below.
    int rootLayer = 1;
    for (int top = 0; rootLayer <= static_cast<int>(layers.size()); ++rootLayer) {
        top += layers[static_cast<size_t>(rootLayer - 1)].first;
        if (top >= maxRoot) break;
    }
    p.layers.maxRootDepth = std::to_string(maxRoot);
    p.layers.meanRootDepth = std::to_string(meanRoot);
    p.layers.rootLayer = std::to_string(std::min(rootLayer, static_cast<int>(layers.size())));
    // Rounds to whole centimetres: 60 in is 152.4 cm and gives 152.
    p.depthCm = std::floor(depthIn * 2.54 + 0.5);
    p.surfaceKs = textures[static_cast<size_t>(layers[0].second)].ks;
    return p;
}

// Walks the weights, subtracting each from r until r falls inside one. With Brevalon's row (total
// 20), r = 11 leaves 5, then 1, which is below 3, so index 2 is chosen. A zero weight is never
// chosen while the total is positive.
int pickWeighted(const std::array<int, 11>& w, Random& rnd)
{
    int total = 0;
    for (int x : w) total += x;
    int r = rnd.below(total);
    for (size_t i = 0; i < w.size(); ++i) {
        if (r < w[i]) return static_cast<int>(i);
        r -= w[i];
    }
    return 0;
}

} // namespace

// Needs state.index from 0 to 9, at least one county and at least six series; with fewer series
// the top-up loop at the end could not finish.
StateSoils makeSoils(const StateInfo& state, const std::vector<County>& counties)
{
    // The index is part of the seed, so each state has its own sequence, independent of the order
    // in which states are generated.
    Random rnd(0x50115EEDull + static_cast<std::uint64_t>(state.index) * 7919);
    const size_t n = static_cast<size_t>(state.soils);
    const int nCounties = static_cast<int>(counties.size());

    // Names: the fixed ones first, then made-up ones until the count is reached.
    std::vector<std::string> bases;
    std::set<std::string> taken;
    if (state.word == "Brevalon") {
        for (std::string fixed : {"Drummer", "Selma"}) { bases.push_back(fixed); taken.insert(fixed); }
    }
    while (bases.size() < n) {
        std::string b = madeUpName(rnd);
        // A name is recorded as taken only once it has passed usable(); duplicates and rejects
        // simply cause another draw.
        if (usable(b) && taken.insert(b).second) bases.push_back(b);
    }

    StateSoils out;
    std::vector<SoilSeries> series(n);
    std::set<std::int32_t> numbers;
    // Profiles: about one per seven series, each named after the first series that takes it.
    const int wanted = std::clamp(static_cast<int>(n) / 7, 18, 60);
    // Runs parallel to out.profiles: both grow together, so an index into one is valid in the
    // other.
    std::vector<int> profileArchetype;
    std::vector<int> organicProfiles;
    for (size_t i = 0; i < n; ++i) {
        SoilSeries& s = series[i];
        // The first two series are never organic, which keeps Brevalon's fixed names free of a
        // suffix. A share of 20 means 2 percent.
        const bool organic = i >= 2 && rnd.below(1000) < kOrganicShare[static_cast<size_t>(state.index)];
        s.name = bases[i] + (organic ? (rnd.below(2) ? " muck" : " peat") : "");
        std::int32_t num;
        // Numbers run from 10000 to 899999 and are redrawn until unused in this state.
        do num = 10000 + rnd.below(890000); while (!numbers.insert(num).second);
        s.number = num;
        const int arch = organic ? kOrganic
                         : state.word == "Brevalon" && bases[i] == "Drummer" ? 0
                         : pickWeighted(kWeights[static_cast<size_t>(state.index)], rnd);
        // A new profile while fewer than wanted exist (or none of this kind), else a shared one.
        std::vector<int> same;
        for (size_t p = 0; p < profileArchetype.size(); ++p)
            if (profileArchetype[p] == arch) same.push_back(static_cast<int>(p));
        // The wanted count is a soft limit: a series whose archetype has no profile yet gets one
        // even after the limit is reached.
        const bool fresh = same.empty() || (static_cast<int>(out.profiles.size()) < wanted && rnd.uniform() < 0.5) ||
                           (state.word == "Brevalon" && bases[i] == "Drummer");
        if (fresh) {
            // The stem is the base name without " muck" or " peat"; base names are unique, so
            // stems are too.
            out.profiles.push_back(makeProfile(bases[i], arch, rnd));
            profileArchetype.push_back(arch);
            s.profile = static_cast<int>(out.profiles.size()) - 1;
        } else {
            s.profile = same[static_cast<size_t>(rnd.below(static_cast<int>(same.size())))];
        }
        // Where it occurs: the counties nearest a centre county, a few for most series, many
        // for some.
        const int centre = rnd.below(nCounties);
        const double u = rnd.uniform();
        // Cubing u favours small ranges: with 100 counties, u = 0.5 gives 5 counties, and the most
        // possible is 35.
        int k = 1 + static_cast<int>(nCounties * 0.35 * u * u * u);
        if (state.word == "Brevalon" && (bases[i] == "Drummer" || bases[i] == "Selma")) k = nCounties / (bases[i] == "Drummer" ? 2 : 5);
        std::vector<int> order(static_cast<size_t>(nCounties));
        for (int c = 0; c < nCounties; ++c) order[static_cast<size_t>(c)] = c;
        int anchor = centre;
        if (state.word == "Brevalon" && (bases[i] == "Drummer" || bases[i] == "Selma"))
            for (int c = 0; c < nCounties; ++c)
                if (counties[static_cast<size_t>(c)].name == "Ostlevane") anchor = c;
        // The anchor sorts first at distance 0, and the stable sort keeps equally distant counties
        // in index order, so ties have a defined result.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return dist2(counties[static_cast<size_t>(a)], counties[static_cast<size_t>(anchor)]) <
                   dist2(counties[static_cast<size_t>(b)], counties[static_cast<size_t>(anchor)]);
        });
        s.counties.assign(order.begin(), order.begin() + k);
    }
    // Every county drains at least six series: a county with fewer takes the nearest series'.
    std::vector<int> perCounty(static_cast<size_t>(nCounties));
    for (const auto& s : series) for (int c : s.counties) ++perCounty[static_cast<size_t>(c)];
    for (int c = 0; c < nCounties; ++c) {
        // The walk goes through the series in creation order from a start that differs between
        // counties: with 300 series, county 3 starts at 111 and county 4 at 148.
        size_t next = static_cast<size_t>(c) * 37 % n;
        while (perCounty[static_cast<size_t>(c)] < 6) {
            auto& list = series[next].counties;
            // A county may appear only once in a series' list, so series that already have it are
            // passed over.
            if (std::find(list.begin(), list.end(), c) == list.end()) {
                list.push_back(c);
                ++perCounty[static_cast<size_t>(c)];
            }
            next = (next + 1) % n;
        }
    }
    for (auto& s : series) std::sort(s.counties.begin(), s.counties.end());
    // Sorting by name has to come last, since the steps above rely on series[i] matching bases[i]
    // and on creation order. Profile indexes stay valid because out.profiles is not reordered.
    std::sort(series.begin(), series.end(), [](const SoilSeries& a, const SoilSeries& b) { return a.name < b.name; });
    out.series = std::move(series);
    return out;
}

} // namespace dataroot
