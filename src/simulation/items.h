#pragma once
// Data files read item by item, as the location and climate tables are: items are separated by
// commas or line ends. A number item also ends at a blank; a text item ends only at a comma or a
// line end, so it may hold blanks (leading blanks are skipped, and a text in double quotes may
// also hold commas). Files are Windows-1252 with CR LF or LF line ends; texts come back as UTF-8.
// A file that cannot be opened, is no plain file or too large for its kind (plainfile.h), ends
// too early or holds a text where a number belongs throws Failure naming the file, so the
// operation that reads it stops with one clear message.
#include "plainfile.h"

#include <filesystem>
#include <string>

namespace bio::sim {

class ItemReader {
public:
    // Reads the whole file; the kind names it in messages ("the county table") and bounds it.
    ItemReader(const std::filesystem::path& path, const FileKind& kind);

    // No item is left (blanks and empty lines after the last item do not count).
    bool atEnd();
    // The next text item; the next number item (any text that is not wholly a number fails).
    std::string text();
    double number();
    // The rest of the current line, its line end consumed (a whole line when the last item ended
    // its line); fails at the end of the file.
    std::string line();
    // The number made whole by rounding half to even, fitting 16 or 32 bits; single precision.
    short int16();
    int int32();
    float single();

    // How many items have been read so far.
    int itemsRead() const { return items_; }
    const std::string& what() const { return what_; }
    // The file as messages name it: what it is and its path in quotes.
    std::string shown() const;
    const std::filesystem::path& path() const { return path_; }

private:
    [[noreturn]] void fail(const std::string& reason) const;
    void skipBlanks();
    // Consumes the delimiter after an item: blanks, then one comma or one line end.
    void endItem();
    std::string readRaw(bool numberItem);

    std::filesystem::path path_;
    std::string what_;
    std::string bytes_; // UTF-8
    size_t pos_ = 0;
    int items_ = 0;
};

} // namespace bio::sim
