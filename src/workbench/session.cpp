#include "session.h"

#include "failure.h"
#include "plainfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace bio::session {

namespace fs = std::filesystem;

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

std::string unwritableCharacters(std::string_view utf8)
{
    std::string lost;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const char32_t c = nextCodePoint(utf8, i);
        if (c == U'?' || toWindows1252Char(c) != '?') continue;
        std::string ch(utf8.substr(start, i - start));
        if (c == 0xFFFD) ch = "\xEF\xBF\xBD";
        if (lost.find(ch) == std::string::npos) lost += ch;
    }
    return lost;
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

namespace {

// errno of the last failed call, as the reason in a message.
std::string lastReason() { return systemReason(errno); }

// The name that `target` stands for: symbolic links are followed, also a link whose file does
// not exist yet (the save creates that file and the link stays).
fs::path followLinks(const fs::path& target)
{
    fs::path path = target;
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(path, ec)) return path;
        if (hops == 40) throw Failure(describe(target) + " is a link in a loop of links, not a file");
        // As the system itself does, a link that another user left in a shared folder (one that
        // anyone may write, with the sticky bit) is not followed: it could lead the save anywhere.
        struct stat link {}, folder {};
        const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
        if (::lstat(path.c_str(), &link) == 0 && ::stat(parent.c_str(), &folder) == 0 &&
            (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) && link.st_uid != ::geteuid() &&
            link.st_uid != folder.st_uid)
            throw Failure(describe(target) + " is another user's link in a shared folder, so it is not followed");
        fs::path next = fs::read_symlink(path, ec);
        if (ec) throw Failure("the link " + describe(target) + " cannot be followed (" + ec.message() + ")");
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
}

bool writeAll(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; false (errno set) when the last of the data could not be written.
    bool close()
    {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A temporary file beside `path`, under a short name so that it fits wherever the chosen name
// fits. -1 (errno set) when the folder takes no new file.
int createTemporary(const fs::path& path, fs::path& temp)
{
    std::random_device random;
    const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".bdf-";
        for (int k = 0; k < 6; ++k) name += digits[random() % 36];
        temp = path.parent_path() / name;
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Writes the content over the file itself: used where a rename would change what the name
// stands for (a file with other names, another user's file) or where the folder takes no new
// file. The old content is kept in memory until the new one is complete, and put back when the
// write fails part way; should even that fail, it is kept in a file in the temporary folder.
void writeInPlace(const fs::path& target, const fs::path& path, const std::string& content)
{
    Descriptor fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        throw Failure("the file " + describe(target) + " cannot be replaced (" + lastReason() + ")");
    std::string old;
    if (!readUpTo(fd.get(), kMaxFileBytes, old))
        throw Failure("the file " + describe(target) + " cannot be read to keep a copy of it (" + lastReason() +
                      "), so it is not replaced");
    if (old.size() > kMaxFileBytes)
        throw Failure("the file " + describe(target) + " is far larger than a session file, too large to keep a copy "
                      "of while it is written over, so it is not replaced");
    if (writeAll(fd.get(), content) && ::ftruncate(fd.get(), static_cast<off_t>(content.size())) == 0 &&
        ::fsync(fd.get()) == 0 && fd.close())
        return;
    const std::string reason = lastReason();
    if (fd.get() >= 0 && writeAll(fd.get(), old) && ::ftruncate(fd.get(), static_cast<off_t>(old.size())) == 0 &&
        ::fsync(fd.get()) == 0)
        throw Failure("the file " + describe(target) + " could not be written (" + reason + "); the earlier file is kept");
    std::string kept = (fs::temp_directory_path() / (path.filename().string().substr(0, 200) + ".kept-XXXXXX")).string();
    int copy = ::mkstemp(kept.data());
    if (copy >= 0 && writeAll(copy, old) && ::close(copy) == 0)
        throw Failure("the file " + describe(target) + " could not be written (" + reason +
                      ") and is left incomplete; its earlier content is kept in \"" + kept + "\"");
    throw Failure("the file " + describe(target) + " could not be written (" + reason +
                  ") and is left incomplete; its earlier content could not be kept");
}

} // namespace

void write(const std::filesystem::path& target, const std::vector<std::string>& texts)
{
    if (texts.size() != static_cast<size_t>(kLineCount))
        throw Failure("a session needs " + std::to_string(kLineCount) + " field texts, not " +
                      std::to_string(texts.size()));
    std::string content;
    for (const auto& t : texts) content += toWindows1252(lineFromText(t)) + "\r\n";

    const fs::path path = followLinks(target);
    struct stat st {};
    const bool replacing = ::stat(path.c_str(), &st) == 0;
    if (replacing) {
        if (!S_ISREG(st.st_mode))
            throw Failure(describe(target) + " " + notAPlainFile(st.st_mode) + ", so no session is written to it");
        // Replacing by a rename would pass over a file that was made read-only to protect it, or
        // one the user may not write.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw Failure("the file " + describe(target) + " is read-only, so it is not replaced");
        int probe = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0)
            throw Failure("the file " + describe(target) + " cannot be written (" + lastReason() +
                          "), so it is not replaced");
        ::close(probe);
        // A rename makes a new file: the name would leave the file's other names, or another
        // user's file would become ours.
        if (st.st_nlink > 1 || st.st_uid != ::geteuid()) return writeInPlace(target, path, content);
    }

    fs::path temp;
    const int created = createTemporary(path, temp);
    if (created < 0) {
        if (replacing) return writeInPlace(target, path, content); // a folder that takes no new file
        throw Failure("the file " + describe(target) + " cannot be created (" + lastReason() + ")");
    }
    const std::string kept = replacing ? "; the earlier file is kept" : "";
    Descriptor fd(created);
    auto fail = [&](const std::string& what, const std::string& reason) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw Failure("the file " + describe(target) + " could not be " + what + " (" + reason + ")" + kept);
    };
    // The new file takes the permissions of the one it replaces.
    if (replacing) ::fchmod(fd.get(), st.st_mode & 07777);
    if (!writeAll(fd.get(), content) || ::fsync(fd.get()) != 0 || !fd.close()) fail("written", lastReason());
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) fail("replaced", ec.message());
}

std::vector<std::string> read(const std::filesystem::path& path)
{
    const std::string bytes = readPlainFile(path, {"the file", "a session file", kMaxFileBytes});
    // A file that starts with a UTF-8 byte-order mark was saved as UTF-8 by an editor: its text
    // is read as such, without the mark.
    const bool utf8 = bytes.starts_with("\xEF\xBB\xBF");
    std::vector<std::string> lines;
    size_t start = utf8 ? 3 : 0;
    while (lines.size() < static_cast<size_t>(kLineCount) && start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        std::string_view line(bytes.data() + start, (end == std::string::npos ? bytes.size() : end) - start);
        if (line.find('\0') != std::string_view::npos)
            throw Failure("the file " + describe(path) + " is no text file (line " + std::to_string(lines.size() + 1) +
                          " holds a zero byte)");
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(textFromLine(utf8 ? std::string(line) : fromWindows1252(line)));
        start = end == std::string::npos ? bytes.size() : end + 1;
    }
    return lines;
}

} // namespace bio::session
