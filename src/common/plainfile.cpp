#include "plainfile.h"

#include "failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace bio {

namespace {

std::string sizeText(size_t bytes)
{
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

} // namespace

std::string notAPlainFile(unsigned mode)
{
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "is a folder, not a file";
    return std::string("is not a plain file but a ") +
           (S_ISFIFO(mode) ? "named pipe" : S_ISSOCK(mode) ? "socket" : "device");
}

bool readUpTo(int fd, size_t limit, std::string& out)
{
    out.clear();
    char buf[65536];
    while (out.size() <= limit) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        out.append(buf, std::min(static_cast<size_t>(n), limit + 1 - out.size()));
    }
    return true;
}

std::string readPlainFile(const std::filesystem::path& path, const FileKind& kind)
{
    const std::string shown = std::string(kind.what) + " \"" + path.string() + "\" ";
    auto fail = [&](const std::string& reason) { throw Failure(shown + reason); };
    auto tooLarge = [&] { fail("is far larger than " + std::string(kind.noun) + " (more than " + sizeText(kind.maxBytes) + ")"); };
    // Told from the name first, so that a device is not even opened; then opened without
    // waiting (a named pipe put in its place meanwhile does not hold the window) and told again.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail("cannot be opened (" + std::string(std::strerror(errno)) + ")");
    if (const std::string what = notAPlainFile(st.st_mode); !what.empty()) fail(what);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail("cannot be opened (" + std::string(std::strerror(errno)) + ")");
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0) fail("cannot be read (" + std::string(std::strerror(errno)) + ")");
    if (const std::string what = notAPlainFile(st.st_mode); !what.empty()) fail(what);
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > kind.maxBytes) tooLarge();
    std::string bytes;
    if (!readUpTo(fd, kind.maxBytes, bytes)) fail("could not be read (" + std::string(std::strerror(errno)) + ")");
    // A file that grows while it is read, or one that tells no size.
    if (bytes.size() > kind.maxBytes) tooLarge();
    return bytes;
}

} // namespace bio
