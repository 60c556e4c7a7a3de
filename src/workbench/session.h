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

// The characters of a text that the code page cannot hold (each once, in order of first
// appearance, in UTF-8); empty when the text is written as it stands.
std::string unwritableCharacters(std::string_view utf8);

// Writes the texts (UTF-8, one per field in the order of fieldNames()) as a session file, replacing
// the file the chosen name stands for as every save of the program does (replacefile.h): links
// and other names kept, a read-only file or one the user may not write refused, the earlier
// content kept when the save fails. Throws Failure with the reason.
void write(const std::filesystem::path& path, const std::vector<std::string>& texts);

// Far more than any session file holds (29 fields of at most 32767 characters).
constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

// The texts of the file's first lines (at most kLineCount; fewer when the file is shorter),
// in UTF-8. Lines end with CR LF or LF; a file that starts with a UTF-8 byte-order mark is
// read as UTF-8. Throws Failure when the file cannot be read, is not a
// plain file (a named pipe is not waited for), holds more than kMaxFileBytes or a zero byte.
std::vector<std::string> read(const std::filesystem::path& path);

} // namespace bio::session
