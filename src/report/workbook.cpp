/*
 * Turns the report sheet's steps into a spreadsheet file in two stages. buildSheet plays the steps
 * in order against the sources' texts and images and gathers the outcome in a SheetContent,
 * without calling the spreadsheet library. writeWorkbook then lays that content out: page setup
 * and columns first, then merged blocks, single cells and pictures. The content keeps a pointer to
 * its Sheet, so the Sheet must outlive it. A library error passed to check ends in a Failure that
 * names the path.
 */
#include "workbook.h"

#include "failure.h"

#include <xlsxwriter.h>

#include <tuple>

namespace bio::report {

namespace {

template <class Fn> void forEachCell(const Range& r, Fn fn)
{
    for (int row = r.first.row; row <= r.last.row; ++row)
        for (int col = r.first.col; col <= r.last.col; ++col) fn(Cell{row, col});
}

} // namespace

SheetContent buildSheet(const Sheet& sheet, const Sources& sources, std::string_view hhmm)
{
    SheetContent content;
    content.sheet = &sheet;
    content.rightHeader = rightHeader(hhmm);
    int order = 0;
    // Finds or creates a cell. The sheet's defaults go in only on creation, so a size or alignment
    // set by an earlier step survives later steps on the same cell.
    auto cell = [&](Cell c) -> CellContent& {
        auto [it, added] = content.cells.try_emplace(c);
        if (added) {
            it->second.size = sheet.fontSize;
            if (c.col == sheet.leftAlignedColumn) it->second.align = HAlign::Left;
        }
        return it->second;
    };
    auto write = [&](const Range& r, std::string text) {
        CellContent& c = cell(r.first);
        c.text = std::move(text);
        c.written = true;
        // Counts from 1 in write order; writing a cell again gives it a new, later number.
        // mergedText compares these numbers.
        c.order = ++order;
    };
    for (const Step& step : sheet.steps) {
        const Range r = parseRange(step.range);
        switch (step.kind) {
        case Step::WriteText: write(r, step.text); break;
        case Step::WriteField: write(r, sources.text(step.field)); break;
        case Step::Merge: content.merges.push_back(r); break;
        case Step::Align: forEachCell(r, [&](Cell c) { cell(c).align = step.align; }); break;
        case Step::AlignMiddle: forEachCell(r, [&](Cell c) { cell(c).valign = VAlign::Centre; }); break;
        case Step::Emphasis: forEachCell(r, [&](Cell c) { cell(c).emphasis = true; }); break;
        case Step::FontSize: forEachCell(r, [&](Cell c) { cell(c).size = step.size; }); break;
        }
    }
    // One image per picture, in the same order, because writeWorkbook pairs the two lists by
    // index.
    for (const Picture& p : sheet.pictures) content.images.push_back(sources.picture(p.box));
    return content;
}

namespace {

// The workbook is freed on every path; closing it also writes the file.
class Workbook {
public:
    explicit Workbook(const std::string& path) : path_(path), wb_(workbook_new(path.c_str()))
    {
        if (!wb_) fail("it could not be created");
    }
    ~Workbook()
    {
        // Only reached with a workbook when an exception left before close(). The result is
        // dropped, since throwing during unwinding would end the program.
        if (wb_) workbook_close(wb_);
    }
    lxw_workbook* get() const { return wb_; }
    void close()
    {
        const lxw_error e = workbook_close(wb_);
        // Cleared before the check: the library has freed the workbook even on an error, and if
        // check throws, the destructor must not close it a second time.
        wb_ = nullptr;
        check(e);
    }
    void check(lxw_error e) const
    {
        if (e != LXW_NO_ERROR) fail(lxw_strerror(e));
    }
    [[noreturn]] void fail(const std::string& why) const
    {
        throw Failure("the workbook " + path_ + " could not be written (" + why + ")");
    }

    // One format per look, shared by the cells that have it.
    lxw_format* format(double size, bool bold, HAlign h, VAlign v)
    {
        // The four properties together identify a look, so two cells of 10 points, bold, centred
        // and bottom-aligned get the same pointer. The formats belong to the workbook and are gone
        // after close().
        const auto key = std::make_tuple(size, bold, static_cast<int>(h), static_cast<int>(v));
        auto it = formats_.find(key);
        if (it != formats_.end()) return it->second;
        lxw_format* f = workbook_add_format(wb_);
        format_set_font_size(f, size);
        if (bold) format_set_bold(f);
        switch (h) {
        case HAlign::General: break;
        case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case HAlign::Centre: format_set_align(f, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        }
        // Horizontal and vertical alignment are separate properties in the library, so this call
        // keeps the one set above. General and Bottom need no call, being the defaults.
        if (v == VAlign::Centre) format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        formats_.emplace(key, f);
        return f;
    }
    lxw_format* format(const CellContent& c) { return format(c.size, c.emphasis, c.align, c.valign); }

private:
    std::string path_;
    lxw_workbook* wb_;
    std::map<std::tuple<double, bool, int, int>, lxw_format*> formats_;
};

// The text a merged block shows: its top-left cell's, else the first written into it.
const CellContent* mergedText(const SheetContent& content, const Range& r)
{
    const CellContent* shown = nullptr;
    forEachCell(r, [&](Cell c) {
        auto it = content.cells.find(c);
        if (it != content.cells.end() && it->second.written && (!shown || it->second.order < shown->order))
            shown = &it->second;
    });
    auto topLeft = content.cells.find(r.first);
    if (topLeft != content.cells.end() && topLeft->second.written) shown = &topLeft->second;
    return shown;
}

} // namespace

void writeWorkbook(const SheetContent& content, const std::string& path, Protection protection)
{
    const Sheet& sheet = *content.sheet;
    Workbook wb(path);
    lxw_worksheet* ws = workbook_add_worksheet(wb.get(), nullptr);
    if (!ws) wb.fail("no worksheet");

    worksheet_set_page_view(ws);
    wb.check(worksheet_set_header(ws, ("&R" + content.rightHeader).c_str()));
    wb.check(worksheet_set_footer(ws, ("&R" + sheet.rightFooter).c_str()));

    if (sheet.landscape) worksheet_set_landscape(ws);
    worksheet_fit_to_pages(ws, static_cast<uint16_t>(sheet.pagesWide), static_cast<uint16_t>(sheet.pagesTall));

    // The library has no setting for the workbook's default style (11 pt), so the sheet's font
    // size goes on every column, as a spreadsheet program stores a size given to all cells, and
    // rows take that size's height. Column A also keeps its alignment for cells typed later.
    worksheet_set_default_row(ws, sheet.rowHeight, LXW_FALSE);
    // Only the columns of the range count here: "A1:z55" gives 0 to 25, and its rows are ignored.
    const Range widths = parseRange(sheet.widthColumns);
    for (int col = widths.first.col; col <= widths.last.col; ++col) {
        const HAlign h = col == sheet.leftAlignedColumn ? HAlign::Left : HAlign::General;
        wb.check(worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), sheet.columnWidth,
                                      wb.format(sheet.fontSize, false, h, VAlign::Bottom)));
    }
    // The remaining columns, from 26 on in that case, keep the default width but still need the
    // sheet's font size.
    wb.check(worksheet_set_column(ws, static_cast<lxw_col_t>(widths.last.col + 1), LXW_COL_MAX - 1, LXW_DEF_COL_WIDTH,
                                  wb.format(sheet.fontSize, false, HAlign::General, VAlign::Bottom)));

    // True for a cell inside any merged block, the top-left one included.
    auto inMerge = [&](Cell c) {
        for (const Range& m : content.merges)
            if (m.contains(c)) return true;
        return false;
    };
    for (const Range& m : content.merges) {
        const CellContent* shown = mergedText(content, m);
        // The block takes its look from the top-left cell even when its text comes from another
        // cell, so emphasis set only on that other cell does not show.
        const CellContent& topLeft = content.cells.count(m.first) ? content.cells.at(m.first) : CellContent{};
        CellContent look = topLeft;
        // No step touched the top-left cell, so it never received the sheet's font size in
        // buildSheet.
        if (!content.cells.count(m.first)) look.size = sheet.fontSize;
        wb.check(worksheet_merge_range(ws, static_cast<lxw_row_t>(m.first.row), static_cast<lxw_col_t>(m.first.col),
                                       static_cast<lxw_row_t>(m.last.row), static_cast<lxw_col_t>(m.last.col),
                                       shown ? shown->text.c_str() : "", wb.format(look)));
    }
    for (const auto& [c, cell] : content.cells) {
        // Merged blocks are already complete, and writing a covered cell again would put its text
        // back under the block. Cells that were formatted but never written are left out, so their
        // look does not reach the file.
        if (!cell.written || inMerge(c)) continue;
        // Stored as text, exactly as the field shows it: " 23.02" stays a text with its blank.
        wb.check(worksheet_write_string(ws, static_cast<lxw_row_t>(c.row), static_cast<lxw_col_t>(c.col),
                                        cell.text.c_str(), wb.format(cell)));
    }

    for (size_t i = 0; i < sheet.pictures.size() && i < content.images.size(); ++i) {
        const Picture& p = sheet.pictures[i];
        const Image& img = content.images[i];
        // Checked before the scales are computed, which divide by the image's width and height.
        if (img.png.empty() || img.width <= 0 || img.height <= 0) wb.fail("picture " + p.box.name + " has no image");
        const Cell at = parseRange(p.anchor).first;
        // The writer sizes pictures in pixels at 96 per inch, from the image's own resolution.
        lxw_image_options opt{};
        // Wanted pixels over the image's natural pixels. For 360 points wanted, 480 pixels; an
        // image 1920 pixels wide at 192 per inch is naturally 960, so the scale is 0.5. Width and
        // height scale independently, so the picture fills its given size even if the proportions
        // differ.
        opt.x_scale = p.widthPoints() * 96.0 / 72.0 / (img.width * 96.0 / img.dpiX);
        opt.y_scale = p.heightPoints() * 96.0 / 72.0 / (img.height * 96.0 / img.dpiY);
        std::string description = p.box.name;
        opt.description = description.data();
        wb.check(worksheet_insert_image_buffer_opt(ws, static_cast<lxw_row_t>(at.row), static_cast<lxw_col_t>(at.col),
                                                   reinterpret_cast<const unsigned char*>(img.png.data()),
                                                   img.png.size(), &opt));
    }

    // Cells are locked by default in their formats, so switching protection on for the sheet is
    // enough to cover them.
    if (protection == Protection::Protected) worksheet_protect(ws, nullptr, nullptr);
    // Closed explicitly so that an error in writing the file is reported; the destructor would
    // swallow it.
    wb.close();
}

} // namespace bio::report
