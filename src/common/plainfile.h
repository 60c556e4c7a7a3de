#pragma once
// Files the windows read whole: session files, daily flow files and every file under the data
// root (tables, lists, soil, climate and crop files, weather records, maps). Only a plain file is
// read: a named pipe is never waited for and a device never read, also behind a link; and none
// larger than the bound of its kind, so that a wrong file (a disk image, an endless device) is
// refused with its name and the reason instead of holding the window or filling memory.
#include <cstddef>
#include <filesystem>
#include <string>

namespace bio {

// Bounds fitting the kinds of file, far above what a real file of the kind holds.
// Tables and lists (a state soil table of 476 soils is some 22 kB), session, soil, climate and crop
// files, and maps that fit a picture box (640 x 470 pixels in 32 bits take 1.2 MB).
constexpr size_t kTableFileBytes = 4u << 20;
// Weather and daily flow records: 200 years of hourly values, 1.75 million of them, take some
// 14 MB in the records' day lines and stay below this even at one value a line.
constexpr size_t kRecordFileBytes = 64u << 20;

// A kind of file read whole: how messages name a file of the kind, and its bound.
struct FileKind {
    const char* what; // "the county table": starts the messages
    const char* noun; // "a county table": in "is far larger than a county table"
    size_t maxBytes;
};

// The bytes of a plain file of at most kind.maxBytes. Throws Failure, the file named as
// `<what> "<path>"`, when it cannot be opened or read, is no plain file, or is larger.
std::string readPlainFile(const std::filesystem::path& path, const FileKind& kind);

} // namespace bio
