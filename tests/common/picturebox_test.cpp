// Drawing on a picture box: the image follows the widget's size, coordinates map through the
// user scale, and nothing outside the picture is drawn or read.
#include "Bounded.h"
#include "PictureBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace bio;

namespace {

// Pixels of the image that differ from white inside the rectangle.
int inked(const QImage& img, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += img.pixelColor(x, y) != QColor(Qt::white);
    return n;
}

// The fill as it is meant: every pixel 4-connected to the start through pixels that are not the
// border colour (or, for a surface fill, that are the surface colour) takes the fill colour.
void referenceFill(QImage& img, QPoint start, QRgb border, QRgb fill, bool surface)
{
    auto inside = [&](QRgb c) { return surface ? (c | 0xFF000000u) == border : (c | 0xFF000000u) != border; };
    if (!img.rect().contains(start) || !inside(img.pixel(start)) || (surface && border == fill)) return;
    std::vector<bool> seen(static_cast<size_t>(img.width()) * static_cast<size_t>(img.height()));
    std::vector<QPoint> todo{start};
    while (!todo.empty()) {
        const QPoint q = todo.back();
        todo.pop_back();
        if (!img.rect().contains(q)) continue;
        const size_t k = static_cast<size_t>(q.y()) * static_cast<size_t>(img.width()) + static_cast<size_t>(q.x());
        if (seen[k] || !inside(img.pixel(q))) continue;
        seen[k] = true;
        img.setPixel(q, fill);
        todo.insert(todo.end(), {q + QPoint(1, 0), q - QPoint(1, 0), q + QPoint(0, 1), q - QPoint(0, 1)});
    }
}

// The peak of the process's resident memory in kB since the last reset; -1 where the system
// keeps none that can be reset.
long peakResidentKb(bool reset)
{
    if (reset) {
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.close();
        if (!clear) return -1;
    }
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

} // namespace

TEST(PictureBoxFill, FillsTheSamePixelsAsAPixelByPixelFillOnTheMaps)
{
    // Every closed region of the state map and the county maps, filled one after another, then
    // the highlighted regions painted back, as the location window does; and the border network
    // as a surface.
    const QDir maps(QStringLiteral(TEST_DATA_DIR "/../../data/maps"));
    const QStringList names = maps.entryList({QStringLiteral("*.bmp")}, QDir::Files, QDir::Name);
    ASSERT_EQ(names.size(), 11);
    const QRgb black = qRgb(0, 0, 0), region = qRgb(196, 252, 119), selected = qRgb(205, 171, 186);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage map = QImage(maps.filePath(name)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(map.isNull());
        PictureBox pic;
        pic.resize(map.size());
        pic.setImage(map);
        QImage expected = map;
        auto both = [&](QPoint at, QRgb fill, bool surface) {
            pic.setFillColor(QColor::fromRgb(fill));
            pic.floodFill(at.x(), at.y(), QColor::fromRgb(black), surface);
            referenceFill(expected, at, black, fill, surface);
            ASSERT_EQ(pic.image(), expected) << "fill at " << at.x() << ", " << at.y();
        };
        std::vector<QPoint> seeds;
        for (int y = 0; y < map.height(); y += 3)
            for (int x = 0; x < map.width(); x += 3)
                if (expected.pixel(x, y) == map.pixel(x, y) && (map.pixel(x, y) | 0xFF000000u) != black) {
                    seeds.push_back({x, y});
                    both({x, y}, region, false);
                }
        ASSERT_GT(seeds.size(), 10u);
        for (size_t i = 0; i < seeds.size(); i += 7) {
            both(seeds[i], selected, false);
            both(seeds[i], region, false);
        }
        for (int x = 0; x < map.width(); ++x)
            if ((map.pixel(x, map.height() / 2) | 0xFF000000u) == black) {
                both({x, map.height() / 2}, qRgb(255, 0, 0), true);
                break;
            }
    }
}

TEST(PictureBoxFill, FillsOfHugePicturesEndSoonInBoundedMemory)
{
    // Pictures of 5600 x 5600 pixels: the fill's own memory must stay near the picture's bit mask
    // (4 MB), far below four waiting points per pixel.
    constexpr int kSide = 5600;
    auto picture = [](const std::function<void(QImage&)>& draw) {
        QImage img(kSide, kSide, QImage::Format_RGB32);
        img.fill(Qt::white);
        draw(img);
        return img;
    };
    const QRgb black = qRgb(0, 0, 0);
    const struct {
        const char* what;
        std::function<void(QImage&)> draw;
        long filled; // pixels that take the fill colour
    } cases[] = {
        {"borderless", [](QImage&) {}, static_cast<long>(kSide) * kSide},
        // One corridor winding down the whole picture: every other row is a wall with a gap at
        // alternate ends.
        {"winding corridor",
         [black](QImage& img) {
             for (int y = 1; y < kSide; y += 2)
                 for (int x = 0; x < kSide; ++x)
                     if (x != ((y / 2) % 2 ? 0 : kSide - 1)) img.setPixel(x, y, black);
         },
         static_cast<long>(kSide / 2) * kSide + kSide / 2},
        // A comb: one open top row and a tooth of wall between every two columns.
        {"comb",
         [black](QImage& img) {
             for (int y = 1; y < kSide; ++y)
                 for (int x = 1; x < kSide; x += 2) img.setPixel(x, y, black);
         },
         static_cast<long>(kSide) + static_cast<long>(kSide / 2) * (kSide - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PictureBox pic;
        pic.resize(kSide, kSide);
        pic.setImage(picture(c.draw));
        pic.image(); // the picture itself is in memory before the fill is measured
        const long before = peakResidentKb(true);
        pic.setFillColor(Qt::red);
        test::withinSecondsHere(c.what, [&] { pic.floodFill(0, 0, QColor(Qt::black), false); });
        const long grown = peakResidentKb(false) - before;
        if (before >= 0) EXPECT_LT(grown, 64 * 1024) << "kB more at the fill's peak";
        long red = 0;
        const QImage& img = pic.image();
        for (int y = 0; y < kSide; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < kSide; ++x) red += line[x] == qRgb(255, 0, 0);
        }
        EXPECT_EQ(red, c.filled);
    }
}

TEST(PictureBoxDrawing, FirstDrawingAfterASizeChangeLandsInTheNewImage)
{
    // A picture sized while its window is hidden gets no resize event; the first drawing must
    // still go into an image of the new size.
    struct Case {
        const char* what;
        std::function<void(PictureBox&)> draw;
        QRect where;
    };
    const Case cases[] = {
        {"line", [](PictureBox& p) { p.line(0, 20, 79, 20, Qt::red); }, {0, 20, 80, 1}},
        {"box", [](PictureBox& p) { p.box(10, 10, 30, 30, Qt::red); }, {10, 10, 1, 20}},
        {"filled box", [](PictureBox& p) { p.box(10, 10, 30, 30, Qt::red, true); }, {12, 12, 10, 10}},
        {"text", [](PictureBox& p) { p.printText(5, 5, QStringLiteral("WWW"), Qt::black); }, {5, 5, 30, 12}},
        {"point", [](PictureBox& p) { p.setDrawWidth(5); p.pset(50, 30, Qt::red); }, {49, 29, 2, 2}},
    };
    for (const Case& c : cases) {
        PictureBox pic;
        pic.setGeometry(0, 0, 80, 60);
        c.draw(pic);
        const QImage img = pic.image();
        ASSERT_EQ(img.size(), QSize(80, 60)) << c.what;
        EXPECT_GT(inked(img, c.where), 0) << c.what;
    }
}

TEST(PictureBoxDrawing, CoordinatesJustOutsideThePictureAreOutside)
{
    // A 100 x 50 picture. Coordinates a fraction of a pixel left of or above the picture (in
    // the picture's own orientation) belong to no pixel: no colour, no point, no fill.
    struct Scale { double x1, y1, x2, y2; };
    const Scale pixels{0, 0, 0, 0}, yUp{0, 10, 100, 0}, xLeft{100, 0, 0, 10};
    struct Case {
        Scale scale;
        double x, y;
        bool inside;
    };
    const Case cases[] = {
        {pixels, -0.5, 3, false}, {pixels, 3, -0.5, false}, {pixels, 0, 0, true},
        {pixels, 99.9, 49.9, true}, {pixels, 100, 3, false},
        // y grows upward: the top row is at y = 10, and y = 0 is just below the picture.
        {yUp, 50, 10.1, false}, {yUp, 50, 10, true}, {yUp, 50, 0.1, true}, {yUp, 50, 0, false},
        {yUp, -0.5, 5, false},
        // x grows leftward.
        {xLeft, 100.5, 5, false}, {xLeft, 100, 5, true}, {xLeft, 0.5, 5, true},
        {xLeft, 0, 5, false},
        {pixels, 1e300, 3, false}, {pixels, -1e300, 3, false},
    };
    for (const Case& c : cases) {
        PictureBox pic;
        pic.resize(100, 50);
        pic.cls();
        if (c.scale.x2 != c.scale.x1) pic.setScale(c.scale.x1, c.scale.y1, c.scale.x2, c.scale.y2);
        const auto where = [&] {
            return testing::Message() << "(" << c.x << ", " << c.y << ") in the scale " << c.scale.x1
                                      << ", " << c.scale.y1 << " to " << c.scale.x2 << ", " << c.scale.y2;
        };
        EXPECT_EQ(pic.point(c.x, c.y).isValid(), c.inside) << where();

        pic.pset(c.x, c.y, Qt::red);
        EXPECT_EQ(inked(pic.image(), pic.image().rect()), c.inside ? 1 : 0) << "pset " << where();

        pic.cls();
        pic.setFillColor(Qt::blue);
        pic.floodFill(c.x, c.y, QColor(Qt::black), false);
        EXPECT_EQ(pic.image().pixelColor(0, 0) == QColor(Qt::blue), c.inside) << "fill " << where();
    }
}
