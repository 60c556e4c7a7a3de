// The report sheet as data and its playing into cell contents, without windows: addresses,
// picture sizes, the order in which fields and pictures are read, and what a merged block shows.
#include "failure.h"
#include "workbook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

namespace bio::report {
namespace {

TEST(ReportSheet, CellAddresses)
{
    const struct { const char* address; int r1, c1, r2, c2; } good[] = {
        {"A4", 3, 0, 3, 0},
        {"A4:E4", 3, 0, 3, 4},
        {"AA1", 0, 26, 0, 26},
        {"a1:z55", 0, 0, 54, 25}, // lower-case letters name the same columns
        {"S1:AA1", 0, 18, 0, 26},
    };
    for (const auto& g : good) {
        const Range r = parseRange(g.address);
        EXPECT_EQ(r.first, (Cell{g.r1, g.c1})) << g.address;
        EXPECT_EQ(r.last, (Cell{g.r2, g.c2})) << g.address;
    }
    for (const char* bad : {"", "4A", "A0", "A", "E4:A4", "A1:", "A-1", "ABCD1"})
        EXPECT_THROW(parseRange(bad), std::invalid_argument) << bad;
    EXPECT_EQ(cellName({9, 4}), "E10");
    EXPECT_EQ(cellName({0, 26}), "AA1");
}

TEST(ReportSheet, PictureSizesFromTheDesignSizes)
{
    // (twips / k, ties to even) * f in single precision; the last two rows are ties.
    struct Case { int twips; float k, f; float points; };
    const Case cases[] = {
        {5850, 7, 0.4f, 334.4f},  {1935, 4, 0.4f, 193.6f},   {6690, 14, 0.4f, 191.2f},
        {4875, 14, 0.4f, 139.2f}, {6975, 13.5f, 0.4f, 206.8f}, {3855, 13.5f, 0.4f, 114.4f},
        {7095, 15, 0.4f, 189.2f}, {4095, 15, 0.4f, 109.2f},  {7065, 15, 0.4f, 188.4f},
        {3825, 15, 0.4f, 102.0f}, {6408, 15, 0.6f, 256.2f},  {4212, 15, 0.6f, 168.6f},
        {25, 2, 1, 12},           {27, 2, 1, 14},
    };
    for (const Case& c : cases) {
        const Picture p{{Window::Bioreactor, "x"}, "A1", c.k, c.k, c.f, c.twips, c.twips};
        EXPECT_FLOAT_EQ(p.widthPoints(), c.points) << c.twips << " / " << c.k;
        EXPECT_FLOAT_EQ(p.heightPoints(), c.points) << c.twips << " / " << c.k;
    }
    // The sheet's own pictures, in the order they are inserted.
    const struct { const char* box; const char* anchor; float w, h; } table[] = {
        {"picPlot", "T20", 334.4f, 193.6f},  {"picPlot2", "T35", 334.4f, 193.6f},
        {"Picture1", "F32", 191.2f, 139.2f}, {"picPlot", "A22", 206.8f, 114.4f},
        {"picPlot1", "F22", 189.2f, 109.2f}, {"Picture1", "F5", 188.4f, 102.0f},
        {"Picture1", "K11", 256.2f, 168.6f},
    };
    const auto& pictures = designReport().pictures;
    ASSERT_EQ(pictures.size(), std::size(table));
    for (size_t i = 0; i < pictures.size(); ++i) {
        EXPECT_EQ(pictures[i].box.name, table[i].box) << i;
        EXPECT_EQ(pictures[i].anchor, table[i].anchor) << i;
        EXPECT_FLOAT_EQ(pictures[i].widthPoints(), table[i].w) << i;
        EXPECT_FLOAT_EQ(pictures[i].heightPoints(), table[i].h) << i;
    }
}

// Records each read, answering with the field's name.
struct Recorder {
    std::vector<std::string> reads;
    Sources sources()
    {
        return {[this](const Field& f) {
                    reads.push_back(std::to_string(static_cast<int>(f.window)) + ":" + f.name);
                    return f.name;
                },
                [this](const Field& f) {
                    reads.push_back("picture " + std::to_string(static_cast<int>(f.window)) + ":" + f.name);
                    return Image{"png", 1, 1};
                }};
    }
};

TEST(ReportSheet, WindowsAreFirstReadInTheSheetsOrderAndPicturesLast)
{
    Recorder r;
    const SheetContent content = buildSheet(designReport(), r.sources(), "14:05");
    EXPECT_EQ(content.rightHeader, "Date and Time: &D 14:05");
    // The first read of each window, in order: the title, the contributing-area calculator at
    // A5, the exceedance window at A14, the efficacy calculator at A33, the main window again,
    // the performance window at S4.
    std::vector<std::string> firsts;
    std::string last;
    for (const std::string& read : r.reads) {
        const std::string window = read.substr(0, read.find(':'));
        if (window != last) firsts.push_back(read);
        last = window;
    }
    ASSERT_GE(firsts.size(), 6u);
    const std::vector<std::string> expected = {"0:Label25", "1:lblInput(0)", "2:Label6", "3:lblInput(0)", "0:Label4",
                                               "4:txtMonth(0)"};
    EXPECT_EQ(std::vector<std::string>(firsts.begin(), firsts.begin() + 6), expected);
    // Nothing of a calculator is read after the main window's design values, and the pictures
    // come after every cell.
    const auto firstPicture = std::find_if(r.reads.begin(), r.reads.end(),
                                           [](const std::string& s) { return s.rfind("picture", 0) == 0; });
    ASSERT_NE(firstPicture, r.reads.end());
    EXPECT_EQ(*firstPicture, "picture 4:picPlot");
    EXPECT_EQ(std::count_if(firstPicture, r.reads.end(), [](const std::string& s) { return s.rfind("picture", 0) == 0; }),
              7);
    EXPECT_EQ(r.reads.end() - firstPicture, 7);
}

TEST(ReportSheet, MergedBlockShowsTheTextWrittenIntoIt)
{
    // The title is written into C2 and shown by the block A1:I2; F13 is written after its block
    // is merged and centred.
    Recorder r;
    Sheet sheet;
    sheet.steps = designReport().steps;
    const SheetContent content = buildSheet(sheet, r.sources(), "00:00");
    EXPECT_EQ(content.cells.at(parseRange("C2").first).text, "Label25");
    const CellContent& f13 = content.cells.at(parseRange("F13").first);
    EXPECT_EQ(f13.text, "Monthly Design Flow (in/day)");
    EXPECT_EQ(f13.align, HAlign::Centre);
    // Column A is left-aligned unless a step says otherwise; a heading there is centred.
    EXPECT_EQ(content.cells.at(parseRange("A5").first).align, HAlign::Left);
    EXPECT_EQ(content.cells.at(parseRange("A4").first).align, HAlign::Centre);
}

TEST(ReportSheet, WorkbookThatCannotBeWrittenFails)
{
    // A folder that is not there, and a picture whose bytes are no image: each is a Failure.
    Sheet cellsOnly = designReport();
    cellsOnly.pictures.clear();
    Recorder r;
    const SheetContent noPictures = buildSheet(cellsOnly, r.sources(), "00:00");
    EXPECT_THROW(writeWorkbook(noPictures, "/nonexistent-folder/x.xlsx", Protection::None), Failure);

    const std::string path = (std::filesystem::temp_directory_path() /
                              ("report-bad-picture-" + std::to_string(::getpid()) + ".xlsx")).string();
    const SheetContent badPicture = buildSheet(designReport(), r.sources(), "00:00");
    EXPECT_THROW(writeWorkbook(badPicture, path, Protection::None), Failure);
    std::filesystem::remove(path);
}

} // namespace
} // namespace bio::report
