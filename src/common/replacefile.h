#pragma once
// Saving a file the safe way, for every file the program writes: the session file, the report
// workbook, the saved daily flow file, and the soil, project and weir crop files of the drainage
// model. Callers differ only in the name their messages give the file and in how large a file of
// their kind can be.
//
// A save replaces the content of the file the chosen name stands for and never changes what the
// name is: a symbolic link is followed (a dangling one creates the file it names) and stays a
// link, except another user's link in a shared sticky folder, which is refused as the system
// refuses it; a file with other (hard-linked) names, or another user's file, is written in place,
// so every name and its owner stay; a folder, named pipe, device or socket at the name is refused,
// and so is a file the user could not open for writing or one without any write permission (a
// file made read-only to protect it, also where an administrator could write it). Otherwise the
// content is written beside the target under a short temporary name (so it fits wherever the
// chosen name fits) and renamed over it, taking the permissions of the file it replaces; where the
// folder takes no new file (for this user, or it has no write permission at all), an existing
// file is written in place and a new one is refused. A save that fails leaves the earlier content
// as it was (written in place, it is kept until the new content is complete and put back) and no
// temporary file behind.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace bio {

// Every temporary file a save makes starts with this.
inline constexpr std::string_view kSaveTemporaryPrefix = ".~save-";

// Far more than most files of the program hold; the earlier content of a file written in place is
// kept in memory up to this size, and a larger one is not written over.
inline constexpr size_t kDefaultKeepLimit = 64 * 1024 * 1024;

// A save in two steps, so that files which belong together replace their targets only once every
// one of them is written.
class PendingFile {
public:
    // kind names the file in failure reasons ("the file", "the soil file").
    explicit PendingFile(const std::filesystem::path& target, std::string kind = "the file",
                         size_t keepLimit = kDefaultKeepLimit);
    // Removes the temporary file unless it was committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Checks the target and writes the whole content beside it (or keeps it, where the target is
    // to be written in place); throws Failure with the reason.
    void write(std::string_view bytes);
    // Puts the content in place of the target's; throws Failure with the reason.
    void commit();

private:
    std::string subject() const;

    std::filesystem::path target_, path_, temp_;
    std::string kind_;
    size_t keepLimit_;
    std::string inPlace_;
    bool written_ = false, replacing_ = false, writeInPlace_ = false, committed_ = false;
    unsigned mode_ = 0;
};

// write and commit in one.
void replaceFile(const std::filesystem::path& target, std::string_view content,
                 const std::string& kind = "the file", size_t keepLimit = kDefaultKeepLimit);

// An open file descriptor, closed when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; false (errno set) when the last of the data could not be written.
    bool close();

private:
    int fd_;
};

// What a name that is no plain file is, told from its mode without opening it (opening a named
// pipe waits for its other end): "<subject> is a folder, not a file", "... is not a plain file but
// a named pipe" (or socket, device).
std::string notAPlainFile(const std::string& subject, unsigned mode);
// Reads at most `limit` bytes from the open file fd; a file that holds more gives limit + 1
// bytes. False (errno set) when a read fails.
bool readUpTo(int fd, size_t limit, std::string& out);

// Under a file-size limit a write past it fails (and the save says so) instead of the system
// ending the program: called once at start.
void failWritesPastTheFileSizeLimit();

} // namespace bio
