#include "session.h"

#include "failure.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace bio::session {

namespace {

// Code points of the bytes 0x80 to 0x9F; the undefined ones keep their own number.
constexpr char32_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kLineBreakMark = '\v';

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
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cont = byte(i + static_cast<size_t>(k));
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

std::string describe(const std::filesystem::path& p) { return "\"" + p.string() + "\""; }

std::string systemReason(int err) { return std::strerror(err); }

} // namespace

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

std::string lineFromText(std::string_view text)
{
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

void write(const std::filesystem::path& target, const std::vector<std::string>& texts)
{
    namespace fs = std::filesystem;
    if (texts.size() != static_cast<size_t>(kLineCount))
        throw Failure("a session needs " + std::to_string(kLineCount) + " field texts, not " +
                      std::to_string(texts.size()));
    std::string content;
    for (const auto& t : texts) content += toWindows1252(lineFromText(t)) + "\r\n";

    // A link is replaced through the file it points to, not turned into a file itself.
    fs::path path = target;
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        fs::path resolved = fs::canonical(path, ec);
        if (!ec) path = resolved;
    }
    if (fs::is_directory(path, ec)) throw Failure(describe(target) + " is a folder, not a file");
    const auto earlier = fs::status(path, ec);
    const bool replacing = !ec && fs::exists(earlier);
    // Replacing by a rename would pass over a file that was made read-only to protect it.
    const auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (replacing && (earlier.permissions() & writable) == fs::perms::none)
        throw Failure("the file " + describe(target) + " is read-only, so it is not replaced");
    const std::string kept = replacing ? "; the earlier file is kept" : "";

    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path temp = path;
    temp += ".~" + std::to_string(stamp) + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wbx");
    if (!f)
        throw Failure("the file " + describe(target) + " cannot be created (" + systemReason(errno) + ")");
    size_t written = std::fwrite(content.data(), 1, content.size(), f);
    int writeError = written == content.size() ? 0 : errno;
    if (std::fflush(f) != 0 && writeError == 0) writeError = errno;
    if (std::fclose(f) != 0 && writeError == 0) writeError = errno;
    if (writeError != 0) {
        fs::remove(temp, ec);
        throw Failure("the file " + describe(target) + " could not be written (" +
                      systemReason(writeError) + ")" + kept);
    }
    // The new file takes the permissions of the one it replaces.
    if (replacing) fs::permissions(temp, earlier.permissions(), ec);
    fs::rename(temp, path, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw Failure("the file " + describe(target) + " could not be replaced (" + ec.message() + ")" + kept);
    }
}

std::vector<std::string> read(const std::filesystem::path& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) throw Failure(describe(path) + " is a folder, not a file");
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure("the file " + describe(path) + " cannot be opened (" +
                      systemReason(errno ? errno : ENOENT) + ")");
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < static_cast<size_t>(kLineCount) && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(textFromLine(fromWindows1252(line)));
    }
    if (in.bad()) throw Failure("the file " + describe(path) + " could not be read");
    return lines;
}

} // namespace bio::session
