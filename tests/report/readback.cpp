/*
 * Reads a saved workbook back for the tests by running unzip once for each part and flattening
 * that part's XML into a list of elements in document order. Nesting is lost, so the loops in
 * readWorkbook keep flags and a pointer to the current cell or picture to know where an element
 * belongs. Shared strings and styles are read before the sheet, because its cells refer to both by
 * index. The drawing comes last and resolves its images through its relationships part.
 */
#include "readback.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace bio::test {

namespace {

// Extracts one part of the zip to memory through unzip's standard output. Nothing is returned when
// unzip cannot start, takes over 30 seconds or exits with a nonzero code, as it does for a part
// the zip lacks; callers use that to detect optional parts.
std::optional<QByteArray> entry(const QString& zip, const QString& name)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return p.readAllStandardOutput();
}

// Every element's attributes, by element name, in document order.
struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    QString text; // of a leaf element
};
std::vector<Element> elements(const QByteArray& xml)
{
    // Malformed XML ends the loop too, since atEnd() turns true on an error; the elements before
    // it are still returned.
    std::vector<Element> out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // The qualified name keeps its prefix, so drawing elements are matched below as
            // "xdr:from" or "a:blip".
            out.push_back({r.qualifiedName().toString(), r.attributes(), {}});
        } else if (r.isCharacters() && !out.empty()) {
            // End tags are not tracked: characters go to the element started last, even those
            // after its closing tag.
            out.back().text += r.text().toString();
        }
    }
    return out;
}

QString attr(const Element& e, const char* name) { return e.attributes.value(QLatin1String(name)).toString(); }

} // namespace

bool canReadWorkbooks() { return !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty(); }

// Only the first sheet is read. Its part and the styles are required; shared strings and the
// drawing may be absent, leaving their results empty.
std::optional<ReadWorkbook> readWorkbook(const QString& path)
{
    const auto sheet = entry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const auto styles = entry(path, QStringLiteral("xl/styles.xml"));
    if (!sheet || !styles) {
        ADD_FAILURE() << "cannot read the workbook " << path.toStdString();
        return std::nullopt;
    }
    ReadWorkbook wb;

    QStringList strings;
    if (const auto shared = entry(path, QStringLiteral("xl/sharedStrings.xml"))) {
        for (const Element& e : elements(*shared)) {
            // Each "si" takes one index, even when empty, so that cell references stay aligned.
            // Rich text is split over several "t" runs, which are joined: "Bio" and "reactor" give
            // one string.
            if (e.name == QLatin1String("si")) strings << QString();
            else if (e.name == QLatin1String("t") && !strings.isEmpty()) strings.back() += e.text;
        }
    }

    // Fonts and cell formats.
    struct Font { bool bold = false; double size = 0; };
    std::vector<Font> fonts;
    struct Xf { int font = 0; QString h, v; };
    std::vector<Xf> xfs;
    // "xf" occurs under both cellStyleXfs and cellXfs, but cells index only the latter. The flags
    // keep the other entries out, which would shift the indexes.
    bool inFonts = false, inCellXfs = false;
    for (const Element& e : elements(*styles)) {
        if (e.name == QLatin1String("fonts")) inFonts = true, inCellXfs = false;
        else if (e.name == QLatin1String("cellXfs")) inCellXfs = true, inFonts = false;
        else if (e.name == QLatin1String("cellStyles") || e.name == QLatin1String("cellStyleXfs")) inFonts = inCellXfs = false;
        else if (inFonts && e.name == QLatin1String("font")) fonts.push_back({});
        else if (inFonts && e.name == QLatin1String("b") && !fonts.empty()) fonts.back().bold = true;
        else if (inFonts && e.name == QLatin1String("sz") && !fonts.empty()) fonts.back().size = attr(e, "val").toDouble();
        else if (inCellXfs && e.name == QLatin1String("xf")) xfs.push_back({attr(e, "fontId").toInt(), {}, {}});
        else if (inCellXfs && e.name == QLatin1String("alignment") && !xfs.empty()) {
            xfs.back().h = attr(e, "horizontal");
            xfs.back().v = attr(e, "vertical");
        }
    }

    // Goes from a cell format's index to its font, or null when either index is out of range. A
    // negative font index becomes a huge size_t and fails the same test. The pointers hold because
    // fonts no longer grows.
    auto fontOf = [&](int xf) -> const Font* {
        if (xf < 0 || static_cast<size_t>(xf) >= xfs.size()) return nullptr;
        const size_t font = static_cast<size_t>(xfs[static_cast<size_t>(xf)].font);
        return font < fonts.size() ? &fonts[font] : nullptr;
    };

    ReadCell* cell = nullptr;
    QString type;
    for (const Element& e : elements(*sheet)) {
        if (e.name == QLatin1String("c")) {
            // Map entries do not move when others are added, so the pointer stays good until the
            // next "c". A cell with a format but no value gets an entry as well.
            cell = &wb.cells[attr(e, "r")];
            type = attr(e, "t");
            // A missing "s" converts to 0, which is the default cell format.
            const int s = attr(e, "s").toInt();
            if (const Font* f = fontOf(s)) {
                cell->bold = f->bold;
                cell->size = f->size;
            }
            if (static_cast<size_t>(s) < xfs.size()) {
                cell->halign = xfs[static_cast<size_t>(s)].h;
                cell->valign = xfs[static_cast<size_t>(s)].v;
            }
        } else if (e.name == QLatin1String("v") && cell) {
            if (type == QLatin1String("s")) {
                // The value is an index here: "12" means the thirteenth shared string. An index
                // out of range gives an empty text.
                cell->text = strings.value(e.text.toInt());
                cell->isString = true;
            } else {
                // Other values are kept as stored, so a number is compared as its text and
                // isString stays false.
                cell->text = e.text;
            }
        } else if (e.name == QLatin1String("t") && cell && type == QLatin1String("inlineStr")) {
            cell->text += e.text;
            cell->isString = true;
        } else if (e.name == QLatin1String("mergeCell")) {
            wb.merges << attr(e, "ref");
        } else if (e.name == QLatin1String("col")) {
            // Without this test a missing style would read as 0 and report the font size of format
            // 0 instead of none.
            const Font* f = e.attributes.hasAttribute(QLatin1String("style")) ? fontOf(attr(e, "style").toInt()) : nullptr;
            wb.columns.push_back({attr(e, "min").toInt(), attr(e, "max").toInt(), attr(e, "width").toDouble(),
                                  attr(e, "customWidth") == QLatin1String("1"), f ? f->size : 0});
        } else if (e.name == QLatin1String("sheetFormatPr")) {
            wb.defaultRowHeight = attr(e, "defaultRowHeight").toDouble();
        } else if (e.name == QLatin1String("pageSetUpPr")) {
            wb.fitToPage = attr(e, "fitToPage") == QLatin1String("1");
        } else if (e.name == QLatin1String("pageSetup")) {
            wb.landscape = attr(e, "orientation") == QLatin1String("landscape");
            // Absent counts as 1, as spreadsheet programs read it.
            if (e.attributes.hasAttribute(QLatin1String("fitToWidth"))) wb.fitToWidth = attr(e, "fitToWidth").toInt();
            if (e.attributes.hasAttribute(QLatin1String("fitToHeight"))) wb.fitToHeight = attr(e, "fitToHeight").toInt();
        } else if (e.name == QLatin1String("oddHeader")) {
            wb.header = e.text;
        } else if (e.name == QLatin1String("oddFooter")) {
            wb.footer = e.text;
        } else if (e.name == QLatin1String("sheetProtection")) {
            wb.sheetProtected = attr(e, "sheet") == QLatin1String("1");
        } else if (e.name == QLatin1String("sheetView")) {
            wb.pageLayoutView = attr(e, "view") == QLatin1String("pageLayout");
        }
    }

    if (const auto drawing = entry(path, QStringLiteral("xl/drawings/drawing1.xml"))) {
        std::map<QString, QString> media; // relationship id -> part name
        // Targets are relative to the drawing's folder: "../media/image1.png" becomes
        // "xl/media/image1.png", the name unzip needs.
        if (const auto rels = entry(path, QStringLiteral("xl/drawings/_rels/drawing1.xml.rels")))
            for (const Element& e : elements(*rels))
                if (e.name == QLatin1String("Relationship"))
                    media[attr(e, "Id")] = QStringLiteral("xl/") + attr(e, "Target").remove(QStringLiteral("../"));
        ReadPicture* p = nullptr;
        bool inFrom = false;
        QString last;
        for (const Element& e : elements(*drawing)) {
            // The suffix matches oneCellAnchor and twoCellAnchor alike. Adding a picture can move
            // the earlier ones, so p is taken anew each time.
            if (e.name.endsWith(QLatin1String("CellAnchor"))) {
                wb.pictures.push_back({});
                p = &wb.pictures.back();
            } else if (!p) {
                continue;
            } else if (e.name == QLatin1String("xdr:from")) {
                inFrom = true;
            } else if (e.name == QLatin1String("xdr:to")) {
                // "xdr:to" holds the same col and row elements; unless the flag is cleared, the
                // bottom right corner would overwrite the anchor cell.
                inFrom = false;
            } else if (inFrom && e.name == QLatin1String("xdr:col")) {
                p->col = e.text.toInt();
            } else if (inFrom && e.name == QLatin1String("xdr:row")) {
                p->row = e.text.toInt();
            } else if (inFrom && e.name == QLatin1String("xdr:colOff")) {
                p->colOff = e.text.toInt();
            } else if (inFrom && e.name == QLatin1String("xdr:rowOff")) {
                p->rowOff = e.text.toInt();
            } else if (e.name == QLatin1String("xdr:cNvPr")) {
                p->description = attr(e, "descr");
            } else if (e.name == QLatin1String("a:ext")) {
                p->cx = attr(e, "cx").toLongLong();
                p->cy = attr(e, "cy").toLongLong();
            } else if (e.name == QLatin1String("a:blip")) {
                // A picture whose image cannot be extracted or decoded stays in the list with a
                // null image.
                if (const auto bytes = entry(path, media[attr(e, "r:embed")])) p->image.loadFromData(*bytes);
            }
        }
    }
    return wb;
}

} // namespace bio::test
