// The readers of every input file under damaged input: each either reads the file or throws
// InputError; none crashes, hangs or throws anything else. A fixed seed keeps the run
// repeatable, and a bounded number of mutations keeps it short.
#include "datafixture.h"

#include "Bounded.h"

#include "climate.h"
#include "hydro.h"
#include "inputerror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace drainage;

namespace {

// Works on its own copy, so the seed text stays whole for the next round, and draws from the
// caller's generator, which moves on with each call. Later edits act on the result of earlier
// ones: a text cut to nothing by one edit can grow again by the next.
std::string mutate(std::string s, std::mt19937& rng)
{
    // Separators, number characters, line ends, quotes and brackets, plus one byte beyond ASCII,
    // which is negative where char is signed. The draws use sizeof alphabet - 1, so the closing
    // zero byte is never picked.
    const char alphabet[] = " ,.-+0123456789eE\r\n\t\"x/\\=[]\xff";
    // Gives an index from 0 to n - 1, and 0 for n = 0, where the remainder would be undefined.
    // Callers that may also use the end of the text pass size() + 1.
    auto pick = [&](size_t n) { return n == 0 ? size_t(0) : size_t(rng() % n); };
    const int edits = 1 + int(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 7) {
        // The guard is needed because an earlier edit may have left the text empty, with no
        // character to replace.
        case 0: if (!s.empty()) s[pick(s.size())] = alphabet[pick(sizeof alphabet - 1)]; break;
        case 1: s.insert(pick(s.size() + 1), 1, alphabet[pick(sizeof alphabet - 1)]); break;
        // erase stops at the end of the text: in 10 characters, at 7 with a count of 39, it
        // removes the last 3. A start equal to size() is allowed and removes nothing.
        case 2: { const size_t at = pick(s.size() + 1); s.erase(at, pick(40)); break; }
        case 3: s.resize(pick(s.size() + 1)); break;
        // Repeats up to 199 characters of the text at another place, which can double items or
        // whole lines. substr makes a copy first, so the text can be inserted into itself.
        case 4: { const size_t at = pick(s.size() + 1), len = pick(200); s.insert(at, s.substr(pick(s.size() + 1), len)); break; }
        // Lengthens the last item of a line: 152 becomes 152999999999, too big for a 32-bit
        // integer. Where no line end follows the drawn position, the text is left as it is.
        case 5: { const size_t at = s.find("\r\n", pick(s.size() + 1)); if (at != std::string::npos) s.insert(at, "999999999"); break; }
        // An item far longer than any field, or one of control bytes: the message must stay short.
        default: s.insert(pick(s.size() + 1), rng() % 2 ? std::string(5000, '7') : std::string("\x01\x1b[2J\x07\x7f", 7));
        }
    }
    return s;
}

// An error line a window can show whole: one line, short, no control bytes.
void expectShortLine(const std::string& message, const std::string& what, size_t longest = 300)
{
    EXPECT_LE(message.size(), longest) << what << ": " << message.substr(0, 300);
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would count as control bytes. Line feeds and tabs are below 0x20, so this check also
    // holds the message to one line.
    EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        << what << ": " << message.substr(0, 300);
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
    // The cut, here 7400 bytes, has to fall at the end of a line: a last line cut short could make
    // the reader refuse the record before any damage is done.
    const std::string rai = fixture::readFile(d.weatherDir() / "vemira.rai").substr(0, 185 * 40);
    const std::string tem = fixture::readFile(d.weatherDir() / "vemira.tem").substr(0, 31 * 40);

    // Brings parsers of different signatures to one form, a single text in and the result dropped.
    // A model soil takes three files, so it has three entries, each damaging one file while the
    // other two stay whole. Those lambdas hold the texts by reference, so sin, mis and wdv must
    // outlive the array.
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
    // One generator serves all the readers in turn, so adding, removing or moving a reader, or
    // changing the number of rounds, changes the damaged texts of those after it.
    std::mt19937 rng(20261227);
    for (const Reader& r : readers) {
        // Stops the test if the seed itself is refused, since refusals of its damaged copies would
        // then prove nothing.
        ASSERT_NO_THROW(r.read(r.seed)) << r.name << ": the unspoilt file must read";
        int refused = 0;
        for (int i = 0; i < 300; ++i) {
            const std::string text = mutate(r.seed, rng);
            try {
                r.read(text);
            } catch (const InputError& e) {
                ++refused;
                expectShortLine(e.what(), r.name);
            } catch (const std::exception& e) {
                // Prints the whole input, so that the failing text can be read again on its own
                // without repeating the rounds before it.
                ADD_FAILURE() << r.name << ": " << e.what() << "\n--- input ---\n" << text;
            }
        }
        // A reader that accepted everything would pass the loop above, so at least one of the 300
        // texts must be refused.
        EXPECT_GT(refused, 0) << r.name << ": no damaged file was refused";
    }
}

// Values the model would take and turn into nonsense, and items no message should repeat whole:
// each is refused at reading, in a short line naming the file, the line and the reason.
TEST(Fuzz, HostileValuesAreRefusedInAShortLine)
{
    fixture::Options o;
    o.firstYear = o.lastYear = 1990;
    fixture::DataRoot d(o, "hostile");
    const std::string sin = fixture::readFile(d.soilDir() / "Test.sin"), mis = fixture::readFile(d.soilDir() / "Test.mis"),
                      wdv = fixture::readFile(d.soilDir() / "Test.wdv"), gen = d.generalText();
    const std::string rai = fixture::readFile(d.weatherDir() / "vemira.rai").substr(0, 185 * 3);
    const std::string tem = fixture::readFile(d.weatherDir() / "vemira.tem").substr(0, 31 * 3);
    // As a number this is about 4.4e1999999, far beyond the largest double (about 1.8e308), so the
    // digits alone are out of range. Cases that append an x make it no number at all.
    const std::string huge(2'000'000, '4');
    auto soil = [&](const std::string& s, const std::string& w) { parseModelSoil(s, "f.sin", mis, "f.mis", w, "f.wdv"); };
    auto general = [](const std::string& g) { parseGeneralInput(g, "f.gen"); };
    using fixture::scaledColumn;
    using fixture::withLine;

    // One bad input and the answer it must get: the message has to contain both where and what.
    // longest comes last with a default, so that only a case needing another limit gives one.
    struct Case {
        const char* why;
        std::function<void()> read;
        const char* where; // the file and line named
        const char* what;  // and the reason
        size_t longest = 300;
    } cases[] = {
        // A depth looked up in such a table would be a step count beyond any integer.
        {".sin in 1e-300 cm steps", [&] { soil(scaledColumn(sin, 7, 0, 1e-300), wdv); }, "f.sin, line 8", "steps"},
        {".wdv in 1e300 cm steps", [&] { soil(sin, scaledColumn(wdv, 4, 0, 1e300)); }, "f.wdv, line 5", "steps"},
        {".wdv in 2 m steps", [&] { soil(sin, scaledColumn(wdv, 4, 0, 200)); }, "f.wdv, line 5", "steps"},
        {".wdv reaching 150 m", [&] { soil(sin, scaledColumn(wdv, 4, 0, 50)); }, "f.wdv, line 304", "10000 cm deep"},
        // The air volume would not fit the daily flow file's column.
        {".wdv volumes of 1e59 cm and more", [&] { soil(sin, scaledColumn(wdv, 4, 1, 1e60)); }, "f.wdv, line 5", "volume drained"},
        {".wdv volume below 0 at the surface", [&] { soil(sin, withLine(wdv, 4, "0 -.5 10")); }, "f.wdv, line 4", "volume drained"},
        {"initial snow of 1e57 m", [&] { general(withLine(gen, 79, "     1e57   1000")); }, "f.gen, line 79", "snow depth"},
        {"a 2 MB latitude", [&] { general(withLine(gen, 9, "1990  1 1990 12 " + huge + "  48.7 0")); }, "f.gen, line 9", "not a number"},
        {"a 2 MB layer", [&] { general(withLine(gen, 21, " 152." + huge)); }, "f.gen, line 21", "conductivity"},
        {"a 2 MB Green-Ampt row", [&] { soil(withLine(sin, 7, "0 " + huge + "x .615"), wdv); }, "f.sin, line 7", "not a number"},
        {"a 2 MB rainfall depth", [&] { parseRainfallRecord(rai.substr(0, 20) + huge + "x" + rai.substr(20), "f.rai"); },
         "f.rai, line 1", "not a number"},
        {"control bytes for a temperature", [&] { parseTemperatureRecord(tem.substr(0, 18) + "\x1b[2J\x07" + tem.substr(18), "f.tem"); },
         "f.tem, line 1", "not a number: \"?[2J?"},
        {"a 2 MB Ks", [&] { parseSoilCharacteristic(withLine(fixture::claySoi(), 3, " 18 , " + huge + "x , 152 "), "f.soi"); },
         "f.soi, line 3", "not a number"},
        {"a 2 MB crop coefficient", [&] { parseCropFile(withLine(cropFileText(Crop::Corn), 7, "  1 " + huge + "x"), "f.cin"); },
         "f.cin, line 7", "month and its crop ET coefficient"},
        {"a 2 MB PET factor", [&] { parsePetLine(huge + "x 1 1 1 1 1 1 1 1 1 1 1", "f.clm", 5); }, "f.clm, line 5", "not a number"},
        // A path from a project file: shown up to a length no real path reaches.
        {"a 2 MB file name", [&] { readWholeFile("/nonexistent/" + huge, "/nonexistent/" + huge); }, "/nonexistent/444",
         "cannot be opened", 1100},
    };
    for (const Case& c : cases)
        bio::test::withinSeconds(c.why, [&] {
            // Only InputError is caught here; any other exception leaves the lambda and is not
            // taken for a refusal.
            try {
                c.read();
                ADD_FAILURE() << c.why << ": accepted";
            } catch (const InputError& e) {
                const std::string m = e.what();
                // The printed message is cut to 300 characters because a failing one might quote
                // the 2 MB item whole; the search itself runs over all of it.
                EXPECT_NE(m.find(c.where), std::string::npos) << c.why << ": " << m.substr(0, 300);
                EXPECT_NE(m.find(c.what), std::string::npos) << c.why << ": " << m.substr(0, 300);
                expectShortLine(m, c.why, c.longest);
            }
        });
}
