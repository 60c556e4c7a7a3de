#pragma once
// The design report's one sheet as data: which cell gets which fixed text or which window
// field, which range is merged, aligned or set in a font, the column widths, the page header
// and footer, and the seven pictures with their anchors and sizes. The writer (workbook.h)
// plays these steps in order; the windows only say what a field's text and a picture's image
// are. Nothing here knows a window class: a window is named by the Window value.
#include <string>
#include <string_view>
#include <vector>

namespace bio::report {

// The windows the report reads, named in the order in which it first reads them.
enum class Window { Bioreactor, TileInfluence, Exceedance, BioEfficacy, ResidenceTime };

// A named field (text box or label) of a window; its current text goes into a cell as it stands.
struct Field {
    Window window;
    std::string name;
};

// A cell, 0-based, and a rectangular range of cells.
struct Cell {
    int row = 0;
    int col = 0;
    auto operator<=>(const Cell&) const = default;
};
struct Range {
    Cell first, last;
    bool contains(Cell c) const
    {
        return c.row >= first.row && c.row <= last.row && c.col >= first.col && c.col <= last.col;
    }
};
// "A4", "AA1" or "A4:E4" (letters in either case); throws std::invalid_argument otherwise.
Range parseRange(std::string_view address);
// "A4" for {3, 0}.
std::string cellName(Cell c);

enum class HAlign { General, Left, Centre, Right };
enum class VAlign { Bottom, Centre };

// One write or formatting step of the sheet, in the order the report performs it.
struct Step {
    enum Kind {
        WriteText,   // text into the top-left cell of the range
        WriteField,  // the field's current text into the top-left cell
        Merge,       // the range becomes one block showing the text written into it
        Align,       // horizontal alignment of every cell of the range
        AlignMiddle, // vertical centring of every cell of the range
        Emphasis,    // the headings' emphasis (bold) on every cell of the range
        FontSize,    // font size in points of every cell of the range
    };
    Kind kind;
    std::string range;
    std::string text;  // WriteText
    Field field{};     // WriteField
    HAlign align{};    // Align
    double size = 0;   // FontSize
};

// A picture: the current image of a picture box, its top-left corner at the anchor cell's. Its
// size in points comes from the box's design size in twips: (W / kW, rounded to a whole number
// with ties to even) * f wide, and the same with H and kH high, in single precision.
struct Picture {
    Field box;
    std::string anchor;
    float kW, kH, f;
    int designWidthTwips, designHeightTwips;
    float widthPoints() const;
    float heightPoints() const;
};

struct Sheet {
    double columnWidth = 6;          // of the columns named by widthColumns, in characters
    std::string widthColumns;        // "A1:z55": the columns A to Z
    double fontSize = 10;            // of every cell
    double rowHeight = 12.75;        // in points: what a row in that font size takes
    bool landscape = true;           // the printed page's orientation
    int pagesWide = 1, pagesTall = 1; // the print is scaled to fit on so many pages
    int leftAlignedColumn = 0;       // column A
    std::string rightFooter;         // with the page codes &P and &N
    std::vector<Step> steps;         // title block, then the six sections
    std::vector<Picture> pictures;   // in the order they are inserted
};

// The design report's sheet.
const Sheet& designReport();

// The right header for a report built at the time of day hhmm ("14:05"): the date code &D, a
// blank and the build time.
std::string rightHeader(std::string_view hhmm);

} // namespace bio::report
