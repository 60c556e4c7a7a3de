#include "paths.h"

#include <system_error>
#include <vector>

namespace drainage {
namespace fs = std::filesystem;

namespace {

// Empty parts are dropped, so "a//b\" gives "a" and "b". A leading separator leaves no trace
// either, which is why findPath tests for it separately.
std::vector<std::string> splitParts(const std::string& s)
{
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == '\\' || c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

bool equalNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c); };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The entry of `dir` named `name`: the exact spelling when it exists, else the first entry that
// matches without regard to case, else nothing.
bool findEntry(const fs::path& dir, const std::string& name, fs::path& out)
{
    std::error_code ec;
    if (name == "." || name == "..") { out = dir / name; return true; }
    if (fs::exists(dir / name, ec)) { out = dir / name; return true; }
    // An empty path means the current folder, which the iterator can only open as ".".
    fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end;
    if (ec) return false;
    for (; it != end; it.increment(ec)) {
        if (ec) return false;
        const std::string entry = it->path().filename().string();
        if (equalNoCase(entry, name)) { out = dir / entry; return true; }
    }
    return false;
}

fs::path walk(fs::path base, const std::vector<std::string>& parts, size_t from)
{
    bool found = true;
    for (size_t i = from; i < parts.size(); ++i) {
        fs::path next;
        if (found && findEntry(base, parts[i], next)) {
            base = next;
        } else {
            // After the first miss there is no folder left to search, so the remaining parts are
            // joined unsearched.
            found = false;
            base /= parts[i];
        }
    }
    return base;
}

} // namespace

fs::path underRoot(const fs::path& root, const std::string& rest)
{
    return walk(root, splitParts(rest), 0);
}

fs::path findPath(const std::string& written)
{
    const bool absolute = !written.empty() && (written[0] == '/' || written[0] == '\\');
    // The longest lead of the path, in whole "/" parts, that exists as written is taken as it
    // stands, so a folder whose name holds a backslash (a data root chosen on this system) is
    // found as itself. Only the rest is split at "\" too and matched without regard to case.
    fs::path base = absolute ? fs::path("/") : fs::path();
    size_t from = absolute ? 1 : 0;
    while (from < written.size()) {
        const size_t slash = written.find('/', from);
        const std::string part = written.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        std::error_code ec;
        if (!part.empty()) {
            if (!fs::exists(base / part, ec)) break;
            base /= part;
        }
        if (slash == std::string::npos) return base;
        from = slash + 1;
    }
    return walk(base, splitParts(written.substr(std::min(from, written.size()))), 0);
}

} // namespace drainage
