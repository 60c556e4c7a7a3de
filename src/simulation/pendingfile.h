#pragma once
// A file that replaces its target only once it is complete: it is written beside the target under
// a name of its own and renamed over it, so a failure never leaves a half-written file behind.
#include <filesystem>
#include <string>

namespace bio::sim {

class PendingFile {
public:
    // kind names the file in failure reasons ("the soil file", "the weir crop file").
    PendingFile(const std::filesystem::path& target, std::string kind);
    // Removes the written bytes unless they were committed.
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // Writes the whole content; throws Failure when the file cannot be created or written.
    void write(const std::string& bytes);
    // Renames the written file over the target; throws Failure when it cannot.
    void commit();

private:
    std::string describe() const;

    std::filesystem::path target_, path_;
    std::string kind_;
    bool committed_ = false;
};

} // namespace bio::sim
