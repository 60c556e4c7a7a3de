#include "plainfile.h"

#include "failure.h"
#include "replacefile.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace bio {

namespace {

std::string sizeText(size_t bytes)
{
    return bytes >= (1u << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

} // namespace

std::string readPlainFile(const std::filesystem::path& path, const FileKind& kind)
{
    const std::string shown = std::string(kind.what) + " \"" + path.string() + "\"";
    auto fail = [&](const std::string& reason) { throw Failure(shown + " " + reason); };
    auto tooLarge = [&] { fail("is far larger than " + std::string(kind.noun) + " (more than " + sizeText(kind.maxBytes) + ")"); };
    // Told from the name first, so that a device is not even opened; then opened without
    // waiting (a named pipe put in its place meanwhile does not hold the window) and told again.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) fail("cannot be opened (" + std::string(std::strerror(errno)) + ")");
    if (!S_ISREG(st.st_mode)) throw Failure(notAPlainFile(shown, st.st_mode));
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) fail("cannot be opened (" + std::string(std::strerror(errno)) + ")");
    if (::fstat(fd.get(), &st) != 0) fail("cannot be read (" + std::string(std::strerror(errno)) + ")");
    if (!S_ISREG(st.st_mode)) throw Failure(notAPlainFile(shown, st.st_mode));
    if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > kind.maxBytes) tooLarge();
    std::string bytes;
    if (!readUpTo(fd.get(), kind.maxBytes, bytes)) fail("could not be read (" + std::string(std::strerror(errno)) + ")");
    // A file that grows while it is read, or one that tells no size.
    if (bytes.size() > kind.maxBytes) tooLarge();
    return bytes;
}

} // namespace bio
