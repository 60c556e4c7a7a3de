#pragma once
// The report workbook: the sheet of reportsheet.h played step by step into cell contents
// (reading each field and picture when its step comes, so windows are first read in the
// sheet's order), then written as an .xlsx file with one worksheet.
#include "reportsheet.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bio::report {

// A picture's current image as PNG bytes, with its size in pixels and its resolution.
struct Image {
    std::string png;
    int width = 0;
    int height = 0;
    double dpiX = 96, dpiY = 96;
};

// Where the sheet's fields and pictures come from: the windows, or a test's table.
struct Sources {
    std::function<std::string(const Field&)> text;  // UTF-8
    std::function<Image(const Field&)> picture;
};

// One cell as the steps left it.
struct CellContent {
    std::string text;
    bool written = false;
    int order = 0;         // when its text was written, for a merged block's text
    double size = 0;       // font size in points
    bool emphasis = false; // bold
    HAlign align = HAlign::General;
    VAlign valign = VAlign::Bottom;
};

// The sheet with every field and picture read.
struct SheetContent {
    const Sheet* sheet = nullptr;
    std::string rightHeader;
    std::map<Cell, CellContent> cells;
    std::vector<Range> merges;
    std::vector<Image> images; // one per picture of the sheet, in its order
};

// Plays the steps in order and then reads the pictures in order. A failure of a source
// propagates and stops the build there.
SheetContent buildSheet(const Sheet& sheet, const Sources& sources, std::string_view hhmm);

enum class Protection { None, Protected };
// Writes the workbook to path (replacing a file there). Throws Failure when it cannot be
// written; a partly written file may then be left at path.
void writeWorkbook(const SheetContent& content, const std::string& path, Protection protection);

} // namespace bio::report
