/*
 * Converts the main window's field texts to and from a session file: one line per field, in
 * Windows-1252, ended by CR LF. On saving, write flattens each text to a single line, encodes it
 * and hands the finished content to replaceFile in one piece. On loading, read splits the bytes
 * into lines and undoes both conversions in reverse. The two directions share the code page table,
 * the line-break mark and the field order, so a change to one must be matched in the other.
 */
#include "session.h"

#include "failure.h"
#include "plainfile.h"
#include "replacefile.h"

namespace bio::session {

namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined ones keep their own number.
constexpr char32_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kLineBreakMark = '\v';

// Handles up to three bytes, enough here because the largest code point passed in is U+2122 from
// the table. U+20AC, for example, becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The next code point of a UTF-8 text; an invalid sequence gives U+FFFD and skips one byte.
char32_t nextCodePoint(std::string_view s, size_t& i)
{
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b = byte(i);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a sequence.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cont = byte(i + static_cast<size_t>(k));
        // Skipping just the lead byte lets the next call look at the offending byte afresh, so a
        // valid character after a broken sequence is not swallowed.
        if ((cont & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        c = (c << 6) | (cont & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return c;
}

char toWindows1252Char(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int k = 0; k < 32; ++k)
        if (kHighTable[k] == c) return static_cast<char>(0x80 + k);
    return '?';
}

} // namespace

// The order is the file format: line k of a file belongs to name k. Reordering or inserting names
// would put the lines of existing files into the wrong fields.
const std::array<std::string_view, kLineCount>& fieldNames()
{
    static const std::array<std::string_view, kLineCount> names{
        "Text1",           "txtAnnualNitrateRemoval", "txtAnnualTileFlow", "txtBioArea",
        "txtBioreactorLife", "txtConArea",           "TxtConductivity",   "txtDC",
        "txtDesignFlow",   "txtDownDepth",            "txtFlowCapacity",   "txtFlowRatio",
        "txtHRT",          "txtInstallationCost",     "txtLength",         "txtNitrateConcentration",
        "txtNRemovalCost", "txtOtherCosts",           "txtOverallCost",    "txtPOE",
        "txtPorosity",     "txtRemoval",              "txtStructureCost",  "txtThickness",
        "txtTruckCapacity", "txtTruckCost",           "txtUpDepth",        "txtWidth",
        "txtWoodChipsCosts"};
    return names;
}

std::string fromWindows1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        auto b = static_cast<unsigned char>(ch);
        appendUtf8(out, b >= 0x80 && b < 0xA0 ? kHighTable[b - 0x80] : char32_t{b});
    }
    return out;
}

std::string toWindows1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) out += toWindows1252Char(nextCodePoint(utf8, i));
    return out;
}

// Returns each character once, in order of first appearance. A real question mark is skipped
// first, since the converter's '?' otherwise means "no equivalent".
std::string unwritableCharacters(std::string_view utf8)
{
    std::string lost;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const char32_t c = nextCodePoint(utf8, i);
        if (c == U'?' || toWindows1252Char(c) != '?') continue;
        std::string ch(utf8.substr(start, i - start));
        // Invalid input bytes are reported as U+FFFD, so the result stays valid UTF-8.
        if (c == 0xFFFD) ch = "\xEF\xBF\xBD";
        if (lost.find(ch) == std::string::npos) lost += ch;
    }
    return lost;
}

std::string lineFromText(std::string_view text)
{
    // One final line break is dropped, and CR LF is tested first so that no lone CR is left to
    // become a mark: "a\r\nb\r\n" gives a, the mark, b.
    if (text.ends_with("\r\n")) text.remove_suffix(2);
    else if (text.ends_with('\n') || text.ends_with('\r')) text.remove_suffix(1);
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            line += kLineBreakMark;
        } else {
            line += c;
        }
    }
    return line;
}

std::string textFromLine(std::string_view line)
{
    std::string text;
    text.reserve(line.size());
    for (char c : line) {
        if (c == kLineBreakMark) text += "\r\n";
        else text += c;
    }
    return text;
}

// Expects the texts in fieldNames order. Characters outside the code page become '?' silently, so
// a caller that wants to warn must ask unwritableCharacters beforehand.
void write(const std::filesystem::path& target, const std::vector<std::string>& texts)
{
    if (texts.size() != static_cast<size_t>(kLineCount))
        throw Failure("a session needs " + std::to_string(kLineCount) + " field texts, not " +
                      std::to_string(texts.size()));
    std::string content;
    for (const auto& t : texts) content += toWindows1252(lineFromText(t)) + "\r\n";
    replaceFile(target, content, "the file", kMaxFileBytes);
}

std::vector<std::string> read(const std::filesystem::path& path)
{
    const std::string bytes = readPlainFile(path, {"the file", "a session file", kMaxFileBytes});
    // A file that starts with a UTF-8 byte-order mark was saved as UTF-8 by an editor: its text
    // is read as such, without the mark.
    const bool utf8 = bytes.starts_with("\xEF\xBB\xBF");
    std::vector<std::string> lines;
    size_t start = utf8 ? 3 : 0;
    // Lines beyond the last field are ignored, and a shorter file yields fewer entries, none for
    // an empty one; the caller has to compare the count.
    while (lines.size() < static_cast<size_t>(kLineCount) && start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        std::string_view line(bytes.data() + start, (end == std::string::npos ? bytes.size() : end) - start);
        if (line.find('\0') != std::string_view::npos)
            throw Failure("the file \"" + path.string() + "\" is no text file (line " + std::to_string(lines.size() + 1) +
                          " holds a zero byte)");
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(textFromLine(utf8 ? std::string(line) : fromWindows1252(line)));
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    return lines;
}

} // namespace bio::session
