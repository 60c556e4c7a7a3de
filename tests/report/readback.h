#pragma once
// Reads a written workbook back from its zip and XML parts (the zip through the unzip program,
// started with an argument list): cell texts and looks, merges, column widths, header, footer,
// protection, view and the pictures with their anchors, sizes and images.
#include <QImage>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace bio::test {

struct ReadCell {
    QString text;
    bool isString = false; // stored as a text (shared or inline string)
    bool bold = false;
    double size = 0;
    QString halign; // "" (general), "left", "center", "right"
    QString valign; // "" (bottom) or "center"
};

struct ReadPicture {
    QString description;
    int col = 0, row = 0;       // anchor cell, 0-based
    int colOff = 0, rowOff = 0; // offsets in EMU within it
    qint64 cx = 0, cy = 0;      // size in EMU (12700 per point)
    QImage image;
};

// A span of columns with its width and the font size of its format (0: none).
struct ReadColumns {
    int first = 0, last = 0; // 1-based
    double width = 0;        // as stored
    bool customWidth = false;
    double size = 0;
};

struct ReadWorkbook {
    std::map<QString, ReadCell> cells; // by address, "E10"
    QStringList merges;                // "A1:I2", ...
    std::vector<ReadColumns> columns;
    double defaultRowHeight = 0;       // points
    bool landscape = false;
    bool fitToPage = false;
    int fitToWidth = 1, fitToHeight = 1; // pages, when fitToPage
    QString header, footer;
    bool sheetProtected = false;
    bool pageLayoutView = false;
    std::vector<ReadPicture> pictures; // in the drawing's order

    // The cell's text, empty when the cell holds none.
    QString text(const QString& cell) const
    {
        auto it = cells.find(cell);
        return it == cells.end() ? QString() : it->second.text;
    }
};

// Whether the unzip program is there to read workbooks back.
bool canReadWorkbooks();
// The workbook at path; fails the calling test (and returns nothing) when it cannot be read.
std::optional<ReadWorkbook> readWorkbook(const QString& path);

} // namespace bio::test
