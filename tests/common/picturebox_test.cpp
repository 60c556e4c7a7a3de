// Drawing on a picture box: the image follows the widget's size, coordinates map through the
// user scale, and nothing outside the picture is drawn or read.
#include "PictureBox.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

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

} // namespace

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
