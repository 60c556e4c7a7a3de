#pragma once
// Session files: the texts of the main window's fields, one per line, in Windows-1252 with CR LF
// line ends, so that a design can be taken up again in a later run.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bio::session {

constexpr int kLineCount = 29;

// The fields a session keeps, in the order of the file's lines (the alphabetical order of
// their names, ignoring case).
const std::array<std::string_view, kLineCount>& fieldNames();

// Windows-1252 bytes to UTF-8 and back. The five bytes the code page leaves undefined map to the
// control characters of the same number, so every byte survives a round trip; a character the
// code page cannot hold is written as '?'.
std::string fromWindows1252(std::string_view bytes);
std::string toWindows1252(std::string_view utf8);

// A field's text as its one line, and back. A line break at the end of the text is not kept;
// a line break inside it (the multi-line description) is written as a vertical tab (code 11),
// which is no line end for any reader, and read back as CR LF.
std::string lineFromText(std::string_view text);
std::string textFromLine(std::string_view line);

// Writes the texts (UTF-8, one per field in the order of fieldNames()) as a session file. The
// file is written beside the target under a temporary name and then renamed over it, so a save
// that fails leaves an earlier file of that name as it was. Throws Failure with the reason.
void write(const std::filesystem::path& path, const std::vector<std::string>& texts);

// The texts of the file's first lines (at most kLineCount; fewer when the file is shorter),
// in UTF-8. Lines end with CR LF or LF. Throws Failure when the file cannot be read.
std::vector<std::string> read(const std::filesystem::path& path);

} // namespace bio::session
