// The readers of every input file under damaged input: each either reads the file or throws
// InputError; none crashes, hangs or throws anything else. A fixed seed keeps the run
// repeatable, and a bounded number of mutations keeps it short.
#include "datafixture.h"

#include "climate.h"
#include "hydro.h"
#include "inputerror.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace drainage;

namespace {

// Applies one to four random edits to its own copy of the text. Edits stack, so a later one may
// hit what an earlier one inserted. Apart from the replacement, each edit also works on an empty
// string, because position 0 is then a valid end position.
std::string mutate(std::string s, std::mt19937& rng)
{
    // Indexing with sizeof alphabet - 1 leaves out the terminating NUL, so no NUL byte is put into
    // the text.
    const char alphabet[] = " ,.-+0123456789eE\r\n\t\"x/\\=[]\xff";
    // Gives 0 to n - 1, and 0 for n = 0, where the modulo would divide by zero. Callers pass
    // size() + 1 where the end of the text is a valid position too.
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 6) {
        case 0: if (!s.empty()) s[pick(s.size())] = alphabet[pick(sizeof alphabet - 1)]; break;
        case 1: s.insert(pick(s.size() + 1), 1, alphabet[pick(sizeof alphabet - 1)]); break;
        case 2: { const size_t at = pick(s.size() + 1); s.erase(at, pick(40)); break; }
        case 3: s.resize(pick(s.size() + 1)); break;
        case 4: { const size_t at = pick(s.size() + 1), len = pick(200); s.insert(at, s.substr(pick(s.size() + 1), len)); break; }
        // Lengthens the last field of some line: 1200 before a line end becomes 1200999999999, too
        // large for a 32-bit integer. Without a line end after the picked position the text stays
        // as it is.
        default: { const size_t at = s.find("\r\n", pick(s.size() + 1)); if (at != std::string::npos) s.insert(at, "999999999"); }
        }
    }
    return s;
}

} // namespace

TEST(Fuzz, ReadersEitherReadOrNameTheFault)
{
    fixture::Options o;
    o.firstYear = o.lastYear = 1990;
    fixture::DataRoot d(o, "fuzz");
    const std::string sin = fixture::readFile(d.soilDir() / "Test.sin"), mis = fixture::readFile(d.soilDir() / "Test.mis"),
                      wdv = fixture::readFile(d.soilDir() / "Test.wdv");
    ClimateIndex clm{"130200", "Ostlevane", "vemira.rai", "vemira.tem", 42.03, 48.7, {}};
    const std::string rai = fixture::readFile(d.weatherDir() / "vemira.rai").substr(0, 185 * 40);
    const std::string tem = fixture::readFile(d.weatherDir() / "vemira.tem").substr(0, 31 * 40);

    // The lambdas drop the parsed result, since only returning or throwing matters. Each model
    // soil entry damages one of the three files and passes the other two intact, so a refusal
    // comes from the damaged one.
    struct Reader {
        const char* name;
        std::string seed;
        std::function<void(const std::string&)> read;
    } readers[] = {
        {"soil characteristic", fixture::claySoi(), [](const std::string& t) { deriveModelSoil(parseSoilCharacteristic(t, "f.soi")); }},
        {"model soil .sin", sin, [&](const std::string& t) { parseModelSoil(t, "f.sin", mis, "f.mis", wdv, "f.wdv"); }},
        {"model soil .mis", mis, [&](const std::string& t) { parseModelSoil(sin, "f.sin", t, "f.mis", wdv, "f.wdv"); }},
        {"model soil .wdv", wdv, [&](const std::string& t) { parseModelSoil(sin, "f.sin", mis, "f.mis", t, "f.wdv"); }},
        {"rainfall", rai, [](const std::string& t) { parseRainfallRecord(t, "f.rai"); }},
        {"temperature", tem, [](const std::string& t) { parseTemperatureRecord(t, "f.tem"); }},
        {"crop file", cropFileText(Crop::Corn), [](const std::string& t) { parseCropFile(t, "f.cin"); }},
        {"climate index", formatClimateIndexFile(clm), [](const std::string& t) { parseClimateIndexFile(t, "f.clm"); }},
        {"project", d.projectText(), [](const std::string& t) { parseProjectFile(t, "f.prj"); }},
        {"general input", d.generalText(), [](const std::string& t) { parseGeneralInput(t, "f.gen"); }},
    };
    // All readers draw from this one generator, so adding, removing or reordering an entry changes
    // the damaged texts of the entries after it.
    std::mt19937 rng(20261227);
    for (const Reader& r : readers) {
        // Without this check a reader that refuses everything would pass. A failure here ends the
        // whole test, so later readers are not run.
        ASSERT_NO_THROW(r.read(r.seed)) << r.name << ": the unspoilt file must read";
        int refused = 0;
        for (int i = 0; i < 300; ++i) {
            // Starts from the intact seed each time, so damage does not build up over the 300
            // rounds.
            const std::string text = mutate(r.seed, rng);
            try {
                r.read(text);
            } catch (const InputError& e) {
                ++refused;
                EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << r.name;
            } catch (const std::exception& e) {
                ADD_FAILURE() << r.name << ": " << e.what() << "\n--- input ---\n" << text;
            }
        }
        EXPECT_GT(refused, 0) << r.name << ": no damaged file was refused";
    }
}
