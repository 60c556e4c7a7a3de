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
