/*
 * Loads a whole table file into memory, converts it to UTF-8 and hands it out item by item from a
 * single cursor. The typed readers build on one another: int16, int32 and single take a double
 * from number(), which checks the raw text that readRaw cuts out. readRaw also consumes the
 * delimiter behind the item, so the next read starts on fresh text. line() moves the same cursor
 * but leaves the item count alone, so calls must follow the order of the file's fields.
 */
#include "items.h"

#include "failure.h"
#include "numtext.h"
#include "session.h"

#include <cctype>

namespace bio::sim {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// The whole text is one number (as the reading rule reads it, nothing left over).
bool wholeNumber(const std::string& s)
{
    // Digits may stand on either side of the point, so "5.", ".5" and "-1.5D+3" pass, while ".",
    // "1e" and an empty text fail. D is taken as an exponent letter like E.
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; digits = true; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; digits = true; }
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool exp = false;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; exp = true; }
        if (!exp) return false;
    }
    return i == s.size();
}

} // namespace

ItemReader::ItemReader(const std::filesystem::path& path, const FileKind& kind)
    : path_(path), what_(kind.what), bytes_(session::fromWindows1252(readPlainFile(path, kind)))
{
}

std::string ItemReader::shown() const { return what_ + " \"" + path_.string() + "\""; }

void ItemReader::fail(const std::string& reason) const { throw Failure(shown() + " " + reason); }

void ItemReader::skipBlanks()
{
    while (pos_ < bytes_.size() && isBlank(bytes_[pos_])) ++pos_;
}

// Moves the cursor past blanks and empty lines even when an item follows. Calling it before line()
// would therefore swallow empty lines and leading blanks that line() otherwise returns.
bool ItemReader::atEnd()
{
    while (pos_ < bytes_.size() && (isBlank(bytes_[pos_]) || isLineEnd(bytes_[pos_]))) ++pos_;
    return pos_ >= bytes_.size();
}

void ItemReader::endItem()
{
    // Blanks go first so that "12 , 5" is two items: without this the comma would stay behind and
    // read as an empty item.
    skipBlanks();
    if (pos_ >= bytes_.size()) return;
    if (bytes_[pos_] == ',') { ++pos_; return; }
    // CR LF counts as one line end; a single delimiter is consumed per item, so "a,,b" gives an
    // empty text in the middle.
    if (bytes_[pos_] == '\r') {
        ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        return;
    }
    if (bytes_[pos_] == '\n') ++pos_;
    // Anything else starts the next item (a number ended by a blank).
}

std::string ItemReader::readRaw(bool numberItem)
{
    // Blank lines between records are not items.
    if (atEnd()) fail(items_ == 0 ? std::string("holds no items") : "ends after item " + std::to_string(items_));
    std::string item;
    if (bytes_[pos_] == '"') {
        ++pos_;
        const size_t close = bytes_.find('"', pos_);
        // A quote that is never closed takes the rest of the file as its item, and the cursor then
        // stands at the end.
        const size_t stop = close == std::string::npos ? bytes_.size() : close;
        item = bytes_.substr(pos_, stop - pos_);
        pos_ = close == std::string::npos ? stop : close + 1;
    } else {
        // Blanks behind an unquoted text stay part of it, since only a number item stops at them.
        const size_t start = pos_;
        while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !isLineEnd(bytes_[pos_]) &&
               !(numberItem && isBlank(bytes_[pos_])))
            ++pos_;
        item = bytes_.substr(start, pos_ - start);
    }
    endItem();
    ++items_;
    return item;
}

std::string ItemReader::text() { return readRaw(false); }

std::string ItemReader::line()
{
    if (pos_ >= bytes_.size()) fail("ends before its next line");
    const size_t start = pos_;
    while (pos_ < bytes_.size() && !isLineEnd(bytes_[pos_])) ++pos_;
    std::string l = bytes_.substr(start, pos_ - start);
    if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
    return l;
}

double ItemReader::number()
{
    std::string item = readRaw(true);
    // The check comes before the conversion so that a text such as "12abc" fails with its item
    // number. readRaw has already counted the item, so the numbers in messages start at 1.
    if (!wholeNumber(item))
        fail("has \"" + item + "\" as item " + std::to_string(items_) + ", where a number belongs");
    return readNumber(item);
}

short ItemReader::int16()
{
    const double v = number();
    return checkedInt16(v, shown() + " has " + plain(v) + " as item " + std::to_string(items_) +
                               ", beyond a 16-bit whole number");
}

int ItemReader::int32()
{
    const double v = number();
    return checkedInt32(v, shown() + " has " + plain(v) + " as item " + std::to_string(items_) +
                               ", beyond a 32-bit whole number");
}

float ItemReader::single()
{
    const double v = number();
    return checkedSingle(v, shown() + " has " + plain(v) + " as item " + std::to_string(items_) +
                                ", beyond single precision");
}

} // namespace bio::sim
