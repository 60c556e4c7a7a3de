#pragma once
// Text helpers of the drainage files: lines split at CR LF (or a lone LF or CR), items split at
// blanks and commas, numbers read and written without regard to the process's locale, whole
// files read, and files written atomically (a temporary beside the target, then a rename).
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace drainage {

// The lines of a text; a line end after the last line adds no empty line.
std::vector<std::string_view> splitLines(std::string_view text);
// The items of a line separated by blanks, tabs and commas; empty items are dropped.
std::vector<std::string_view> splitItems(std::string_view line);
// The same into `items` (cleared first), for readers of long files that reuse one vector.
void splitItemsInto(std::string_view line, std::vector<std::string_view>& items);
// A finite number filling the whole of `s` (blanks around it allowed): "12", "-.5", ".459", "1E3".
bool parseNumber(std::string_view s, double& out);
// A whole number filling the whole of `s` (blanks around it allowed).
bool parseInt(std::string_view s, int& out);
std::string_view trim(std::string_view s);

// A text as a message quotes it: at most `maxChars` characters and "..." after a longer one,
// control characters shown as '?', a UTF-8 character never cut in two, so that a long or binary
// text still gives a short line that a window can show whole.
std::string shownText(std::string_view text, size_t maxChars = 40);
// An item of a file as an error message quotes it: shownText in double quotes.
std::string quotedItem(std::string_view item);

// v with exactly `decimals` decimals, a zero before the point ("0.50", "-1.25").
std::string fixedText(double v, int decimals);
// v in its shortest text that reads back to the same double ("42.03", "1960").
std::string shortestText(double v);
// The plain form of the model files: a blank before a number that is not negative, no zero
// before the point, no trailing zeros, at most `digits` significant digits (" .459", "-1.5", " 18").
std::string plainText(double v, int digits = 7);
// `text` right-aligned in `width` columns (a longer text is returned whole).
std::string rightAligned(const std::string& text, size_t width);

// A short name for a temporary file beside another: `prefix` and 8 random letters or digits, so
// that it fits wherever the other's name fits. Callers create it exclusively and try again on a clash.
std::string temporaryName(std::string_view prefix);
// The whole file; throws InputError naming `shown` when it cannot be read.
std::string readWholeFile(const std::filesystem::path& path, const std::string& shown);
// Writes `content` to a temporary file beside `path` (under a short name of its own, so any name
// that fits its folder can be written) and renames it over `path`; throws
// InputError naming the target when that fails (the temporary is removed).
void writeFileAtomically(const std::filesystem::path& path, const std::string& content);
// Several files that belong together: all are written to temporaries first, and renamed only
// once every one is complete, so a failure leaves the earlier set as it was.
void writeFilesAtomically(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

} // namespace drainage
