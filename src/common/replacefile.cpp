#include "replacefile.h"

#include "failure.h"
#include "textio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

namespace bio {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// errno of the last failed call, as the reason in a message.
std::string lastReason() { return std::strerror(errno); }

fs::path folderOf(const fs::path& p) { return p.parent_path().empty() ? fs::path(".") : p.parent_path(); }

// The name that `target` stands for: symbolic links are followed, also a link whose file does
// not exist yet (the save creates that file and the link stays).
fs::path followLinks(const fs::path& target, const std::string& subject)
{
    fs::path path = target;
    for (int hops = 0;; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(path, ec)) return path;
        if (hops == 40) throw Failure(subject + " is a link in a loop of links, not a file");
        // As the system itself does, a link that another user left in a shared folder (one that
        // anyone may write, with the sticky bit) is not followed: it could lead the save anywhere.
        struct stat link {}, folder {};
        if (::lstat(path.c_str(), &link) == 0 && ::stat(folderOf(path).c_str(), &folder) == 0 &&
            (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH) && link.st_uid != ::geteuid() &&
            link.st_uid != folder.st_uid)
            throw Failure(subject + " is another user's link in a shared folder, so it is not followed");
        fs::path next = fs::read_symlink(path, ec);
        if (ec) throw Failure(subject + " is a link that cannot be followed (" + ec.message() + ")");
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

// A temporary file beside `path`, under a short name so that it fits wherever the chosen name
// fits. -1 (errno set) when the folder takes no new file; a folder without any write permission
// takes none, also from an administrator.
int createTemporary(const fs::path& path, fs::path& temp)
{
    struct stat folder {};
    if (::stat(folderOf(path).c_str(), &folder) == 0 && (folder.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        errno = EACCES;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path.parent_path() / drainage::temporaryName(kSaveTemporaryPrefix);
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::string tooLarge(const std::string& subject, size_t limit)
{
    return subject + " is larger than " + std::to_string(limit / (1024 * 1024)) +
           " MB, too large to keep a copy of while it is written over, so it is not replaced";
}

// Writes the content over the file itself: used where a rename would change what the name stands
// for (a file with other names, another user's file) or where the folder takes no new file. The
// old content is kept in memory until the new one is complete, and put back when the write fails
// part way; should even that fail, it is kept in a file in the temporary folder.
void writeInPlace(const std::string& subject, const fs::path& path, std::string_view content, size_t keepLimit)
{
    FileDescriptor fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) throw Failure(subject + " cannot be replaced (" + lastReason() + ")");
    std::string old;
    if (!readUpTo(fd.get(), keepLimit, old))
        throw Failure(subject + " cannot be read to keep a copy of it (" + lastReason() + "), so it is not replaced");
    if (old.size() > keepLimit) throw Failure(tooLarge(subject, keepLimit));
    if (writeAll(fd.get(), content) && ::ftruncate(fd.get(), static_cast<off_t>(content.size())) == 0 &&
        ::fsync(fd.get()) == 0 && fd.close())
        return;
    const std::string reason = lastReason();
    if (fd.get() >= 0 && writeAll(fd.get(), old) && ::ftruncate(fd.get(), static_cast<off_t>(old.size())) == 0 &&
        ::fsync(fd.get()) == 0)
        throw Failure(subject + " could not be written (" + reason + "); the earlier file is kept");
    std::string kept = (fs::temp_directory_path() / (path.filename().string().substr(0, 200) + ".kept-XXXXXX")).string();
    int copy = ::mkstemp(kept.data());
    if (copy >= 0 && writeAll(copy, old) && ::close(copy) == 0)
        throw Failure(subject + " could not be written (" + reason +
                      ") and is left incomplete; its earlier content is kept in \"" + kept + "\"");
    throw Failure(subject + " could not be written (" + reason + ") and is left incomplete; its earlier content "
                            "could not be kept");
}

} // namespace

PendingFile::PendingFile(const fs::path& target, std::string kind, size_t keepLimit)
    : target_(target), kind_(std::move(kind)), keepLimit_(keepLimit)
{
}

PendingFile::~PendingFile()
{
    std::error_code ignored;
    if (!temp_.empty() && !committed_) fs::remove(temp_, ignored);
}

std::string PendingFile::subject() const { return kind_ + " " + quoted(target_); }

void PendingFile::write(std::string_view bytes)
{
    path_ = followLinks(target_, subject());
    struct stat st {};
    replacing_ = ::stat(path_.c_str(), &st) == 0;
    if (replacing_) {
        if (!S_ISREG(st.st_mode)) throw Failure(notAPlainFile(subject(), st.st_mode) + ", so it is not replaced");
        // Replacing by a rename would pass over a file that was made read-only to protect it, or
        // one the user may not write.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            throw Failure(subject() + " is read-only, so it is not replaced");
        int probe = ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (probe < 0) throw Failure(subject() + " cannot be written (" + lastReason() + "), so it is not replaced");
        ::close(probe);
        mode_ = st.st_mode & 07777;
        // A rename makes a new file: the name would leave the file's other names, or another
        // user's file would become ours.
        writeInPlace_ = st.st_nlink > 1 || st.st_uid != ::geteuid();
    }
    if (!writeInPlace_) {
        const int created = createTemporary(path_, temp_);
        if (created < 0) {
            temp_.clear();
            if (!replacing_) throw Failure(subject() + " cannot be created (" + lastReason() + ")");
            writeInPlace_ = true; // a folder that takes no new file
        } else {
            FileDescriptor fd(created);
            // The new file takes the permissions of the one it replaces.
            if (replacing_) ::fchmod(fd.get(), mode_);
            if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.close()) {
                const std::string reason = lastReason();
                std::error_code ignored;
                fs::remove(temp_, ignored);
                temp_.clear();
                throw Failure(subject() + " could not be written (" + reason + ")" +
                              (replacing_ ? "; the earlier file is kept" : ""));
            }
        }
    }
    if (writeInPlace_) {
        if (static_cast<unsigned long long>(st.st_size) > keepLimit_) throw Failure(tooLarge(subject(), keepLimit_));
        inPlace_.assign(bytes);
    }
    written_ = true;
}

void PendingFile::commit()
{
    if (!written_) throw Failure(subject() + " was not written");
    if (writeInPlace_) {
        writeInPlace(subject(), path_, inPlace_, keepLimit_);
    } else {
        std::error_code ec;
        fs::rename(temp_, path_, ec);
        if (ec) {
            const std::string reason = ec.message();
            fs::remove(temp_, ec);
            temp_.clear();
            throw Failure(subject() + " could not be replaced (" + reason + ")" +
                          (replacing_ ? "; the earlier file is kept" : ""));
        }
    }
    committed_ = true;
}

void replaceFile(const fs::path& target, std::string_view content, const std::string& kind, size_t keepLimit)
{
    PendingFile file(target, kind, keepLimit);
    file.write(content);
    file.commit();
}

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0) ::close(fd_);
}

bool FileDescriptor::close()
{
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
}

std::string notAPlainFile(const std::string& subject, unsigned mode)
{
    if (S_ISDIR(mode)) return subject + " is a folder, not a file";
    return subject + " is not a plain file but a " + (S_ISFIFO(mode) ? "named pipe" : S_ISSOCK(mode) ? "socket" : "device");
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
        out.append(buf, std::min<size_t>(static_cast<size_t>(n), limit + 1 - out.size()));
    }
    return true;
}

void failWritesPastTheFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

} // namespace bio
