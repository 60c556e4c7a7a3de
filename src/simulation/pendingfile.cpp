/*
 * Gives each object a temporary name next to its target, fills that file in one go and renames it
 * over the target on request. The calls belong in the order write, then commit; until a commit
 * succeeds, the destructor still deletes the temporary file. Errors leave as Failure carrying the
 * kind and the target path.
 */
#include "pendingfile.h"

#include "failure.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace bio::sim {

PendingFile::PendingFile(const std::filesystem::path& target, std::string kind)
    : target_(target), kind_(std::move(kind))
{
    // The counter is shared by all objects, so two made within one clock tick still get different
    // names.
    static std::atomic<unsigned> serial{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = target;
    path_ += ".~" + std::to_string(stamp) + "-" + std::to_string(serial++) + ".tmp";
}

PendingFile::~PendingFile()
{
    std::error_code ignored;
    if (!committed_) std::filesystem::remove(path_, ignored);
}

std::string PendingFile::describe() const { return kind_ + " \"" + target_.string() + "\""; }

void PendingFile::write(const std::string& bytes)
{
    std::error_code ec;
    if (std::filesystem::is_directory(target_, ec)) throw Failure(describe() + " is a folder, not a file");
    std::FILE* f = std::fopen(path_.c_str(), "wbx");
    if (!f) throw Failure(describe() + " cannot be created (" + std::strerror(errno) + ")");
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    int error = written == bytes.size() ? 0 : errno;
    // Buffered bytes may reach the disk only at fclose, so a full disk can first show here; an
    // earlier write error is kept.
    if (std::fclose(f) != 0 && error == 0) error = errno;
    if (error != 0) throw Failure(describe() + " could not be written (" + std::strerror(error) + ")");
}

void PendingFile::commit()
{
    std::error_code ec;
    std::filesystem::rename(path_, target_, ec);
    if (ec) throw Failure(describe() + " could not be replaced (" + ec.message() + ")");
    committed_ = true;
}

} // namespace bio::sim
