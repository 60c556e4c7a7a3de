#include "textio.h"

#include "inputerror.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace drainage {
namespace fs = std::filesystem;

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            // CR LF counts as one line end. Blank lines in the middle stay as empty views, so that
            // an index plus 1 is the line's number in the file.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> splitItems(std::string_view line)
{
    std::vector<std::string_view> items;
    splitItemsInto(line, items);
    return items;
}

void splitItemsInto(std::string_view line, std::vector<std::string_view>& items)
{
    items.clear();
    size_t i = 0;
    auto sep = [](char c) { return c == ' ' || c == '\t' || c == ','; };
    while (i < line.size()) {
        while (i < line.size() && sep(line[i])) ++i;
        size_t start = i;
        while (i < line.size() && !sep(line[i])) ++i;
        // Separators at the end of a line leave start at the end, which must not add an empty
        // item: "1, 2,," gives 1 and 2.
        if (i > start) items.push_back(line.substr(start, i - start));
    }
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool parseNumber(std::string_view s, double& out)
{
    s = trim(s);
    // from_chars accepts a minus sign but no plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    // from_chars takes neither "inf" nor "nan" here: both would be letters a number cannot start with.
    if (!(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.' || s.front() == '-'))
        return false;
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // "12x" fails because p stops before the end, "1e999" because it is out of range, and "-inf",
    // which gets past the first-character test, because it is not finite.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseInt(std::string_view s, int& out)
{
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // "3.0" is refused, since reading stops at the point, and so is a number too large for int.
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    out = v;
    return true;
}

std::string shownText(std::string_view text, size_t maxChars)
{
    std::string shown;
    size_t chars = 0, i = 0;
    for (; i < text.size() && chars < maxChars; ++chars) {
        // One character: a byte and the (at most three) continuation bytes after it.
        size_t end = i + 1;
        while (end < text.size() && end < i + 4 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) shown += '?';
        else shown.append(text.substr(i, end - i));
        i = end;
    }
    // Text left over means the limit cut it: "abcde" with maxChars 3 gives "abc...", while "abc"
    // stays as it is.
    if (i < text.size()) shown += "...";
    return shown;
}

std::string quotedItem(std::string_view item) { return "\"" + shownText(item) + "\""; }

std::string fixedText(double v, int decimals)
{
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return "0";
    std::string s(buf, p);
    // Rounding can leave a minus sign on zero: -0.001 with 2 decimals gives "-0.00", which becomes
    // "0.00".
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string shortestText(double v)
{
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

std::string plainText(double v, int digits)
{
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    std::string s = ec == std::errc() ? std::string(buf, p) : std::string("0");
    // Comes before the sign is looked at, so that zero gets the leading blank. After it, 0.459
    // becomes " .459" and -0.5 becomes "-.5", while a bare "0" has no point and keeps its digit.
    if (s == "-0") s = "0";
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return s[0] == '-' ? s : " " + s;
}

std::string rightAligned(const std::string& text, size_t width)
{
    // The sizes are compared first because width - text.size() is unsigned and would wrap for a
    // longer text.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string readWholeFile(const fs::path& path, const std::string& shown)
{
    std::error_code ec;
    // The error-code forms keep the filesystem library from throwing its own exception type. A
    // missing path passes both tests and is reported by the open below.
    if (fs::is_directory(path, ec)) throw InputError(shown, 0, "is a folder, not a file");
    // A named pipe or device would block or never end: only plain files are read.
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) throw InputError(shown, 0, "is not a plain file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw InputError(shown, 0, "cannot be opened (missing or unreadable)");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw InputError(shown, 0, "cannot be read");
    return ss.str();
}

std::string temporaryName(std::string_view prefix)
{
    std::random_device random;
    const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name(prefix);
    // digits holds 36 characters and a closing null; % 36 leaves the null out.
    for (int k = 0; k < 8; ++k) name += digits[random() % 36];
    return name;
}

namespace {

// A new file beside `path` under a short name of its own, so that it fits wherever the name of the
// file fits, written whole; returns its name. Throws InputError naming the target.
fs::path writeTemporary(const fs::path& path, const std::string& content)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path tmp = path.parent_path() / temporaryName(".~dm-");
        // The x in the mode makes fopen fail when the name exists, so no existing file is
        // overwritten. That case tries another name; other errors end the attempt at once.
        std::FILE* f = std::fopen(tmp.c_str(), "wbx");
        if (!f && errno == EEXIST) continue;
        if (!f) throw InputError(path.string(), 0, std::string("cannot be written (") + std::strerror(errno) + ")");
        const bool whole = std::fwrite(content.data(), 1, content.size(), f) == content.size();
        // fclose stands first so that the file is closed even after a short write. Buffered bytes
        // may reach the disk only at this point, so its result counts too.
        if (std::fclose(f) != 0 || !whole) {
            std::error_code ec;
            fs::remove(tmp, ec);
            throw InputError(path.string(), 0, "cannot be written (disk full?)");
        }
        return tmp;
    }
    throw InputError(path.string(), 0, "cannot be written (no temporary name beside it is free)");
}

} // namespace

void writeFileAtomically(const fs::path& path, const std::string& content) { writeFilesAtomically({{path, content}}); }

void writeFilesAtomically(const std::vector<std::pair<fs::path, std::string>>& files)
{
    std::error_code ec;
    // A target that is a folder (or anything but a file) could not be replaced: found before any
    // file of the set is touched.
    for (const auto& f : files)
        if (fs::exists(f.first, ec) && !fs::is_regular_file(f.first, ec))
            throw InputError(f.first.string(), 0, "cannot be replaced: it is not a plain file");
    std::vector<fs::path> temps;
    auto removeFrom = [&](size_t first) {
        for (size_t k = first; k < temps.size(); ++k) fs::remove(temps[k], ec);
    };
    try {
        // writeTemporary removes its own file when writing fails, so temps lists complete files.
        for (const auto& [path, content] : files) temps.push_back(writeTemporary(path, content));
    } catch (const InputError&) {
        removeFrom(0);
        throw;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        fs::rename(temps[i], files[i].first, ec);
        if (ec) {
            // The temporaries before i have already been renamed; those from i on still lie beside
            // their targets.
            removeFrom(i);
            throw InputError(files[i].first.string(), 0, "cannot be replaced");
        }
    }
}

} // namespace drainage
