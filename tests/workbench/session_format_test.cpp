// Session file format: the order of the fields, the code page and how a text becomes one line.
#include "session.h"

#include <gtest/gtest.h>

#include <string>

using namespace bio;

// Checks, without touching the disk, the rules that make a session file readable again: field
// order, code page and one line per text. A file holds bare values with no names beside them, so a
// field's place in the list is all that ties a line to it, and moving a name would load old files
// into the wrong fields.
TEST(SessionFormat, FieldsFollowTheAlphabeticalOrderOfTheirNames)
{
    const auto& names = session::fieldNames();
    const struct { int line; const char* name; } lines[] = {
        {1, "Text1"}, {2, "txtAnnualNitrateRemoval"}, {7, "TxtConductivity"}, {8, "txtDC"},
        {16, "txtNitrateConcentration"}, {17, "txtNRemovalCost"}, {22, "txtRemoval"},
        {29, "txtWoodChipsCosts"},
    };
    for (const auto& l : lines) EXPECT_EQ(names[static_cast<size_t>(l.line - 1)], l.name) << l.line;
    // Ignoring case, each name sorts after the one before it.
    auto lower = [](std::string_view s) {
        std::string r(s);
        // Plain byte order would put "TxtConductivity" before "txtAnnualNitrateRemoval", since
        // capitals come first. The cast matters because tolower() is undefined for negative char
        // values.
        for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return r;
    };
    // Strictly less, so two names that differ only in case fail as well.
    for (size_t i = 1; i < names.size(); ++i) EXPECT_LT(lower(names[i - 1]), lower(names[i])) << i;
}

TEST(SessionFormat, Windows1252BytesAndUtf8)
{
    const struct { std::string bytes, utf8; } cases[] = {
        {"plain 20", "plain 20"},
        {"caf\xE9", "caf\xC3\xA9"},                 // é
        {"\x80 5", "\xE2\x82\xAC 5"},              // euro sign from the 0x80 row
        {"\x92s", "\xE2\x80\x99s"},                // right single quote
        {"\xB5g/L", "\xC2\xB5g/L"},                // micro sign
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}, // undefined bytes
        {"\xFF", "\xC3\xBF"},
    };
    // Each row is tested both ways. Bytes the code page leaves undefined map to the character of
    // the same number, so 0x81 becomes U+0081, or C2 81, and can be turned back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(session::fromWindows1252(c.bytes), c.utf8);
        EXPECT_EQ(session::toWindows1252(c.utf8), c.bytes);
    }
}

// Zero is left out. Line breaks are included, because the code page step passes them through and
// leaves them to lineFromText().
TEST(SessionFormat, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(session::toWindows1252(session::fromWindows1252(all)), all);
}

// The count follows characters where the UTF-8 is valid and bytes where it is not: the four-byte
// character gives one mark, FF FE gives two.
TEST(SessionFormat, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    const struct { std::string utf8, bytes; } cases[] = {
        {"\xE2\x89\xA5 10", "? 10"},      // greater-than-or-equal sign
        {"\xF0\x9F\x98\x80!", "?!"},      // a four-byte character counts once
        {"bad \xC3", "bad ?"},            // cut-off sequence
        {"\xFF\xFE", "??"},               // not UTF-8 at all
    };
    for (const auto& c : cases) EXPECT_EQ(session::toWindows1252(c.utf8), c.bytes) << c.bytes;
}

TEST(SessionFormat, EachTextTakesExactlyOneLine)
{
    const struct { const char* what; std::string text, line, back; } cases[] = {
        {"result with its blank", " .061", " .061", " .061"},
        {"empty field", "", "", ""},
        {"trailing CR LF dropped", "description\r\n", "description", "description"},
        {"trailing LF dropped", "description\n", "description", "description"},
        {"only one trailing break dropped", "a\r\n\r\n", "a\v", "a\r\n"},
        {"inner breaks marked", "one\r\ntwo\nthree\rfour", "one\vtwo\vthree\vfour",
         "one\r\ntwo\r\nthree\r\nfour"},
        {"blanks kept", "  two  blanks  ", "  two  blanks  ", "  two  blanks  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string line = session::lineFromText(c.text);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
        // The way back is not always the original text: a lone CR or LF returns as CR LF. For
        // "a\r\n\r\n" the last break is dropped and the other becomes \v, so "a\r\n" comes back.
        EXPECT_EQ(session::textFromLine(line), c.back);
    }
}
