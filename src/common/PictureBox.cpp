#include "PictureBox.h"

#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>

#include <cmath>
#include <cstdint>
#include <vector>

namespace bio {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // A one-pixel image gives fit() a valid picture to start from; the real size comes with the
    // first call that needs it.
    image_ = QImage(1, 1, QImage::Format_RGB32);
    image_.fill(back_);
    // paintEvent() covers the whole widget with the image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::setScale(double x1, double y1, double x2, double y2)
{
    left_ = x1;
    top_ = y1;
    width_ = x2 - x1;
    height_ = y2 - y1;
}

void PictureBox::resetScale() { left_ = top_ = width_ = height_ = 0; }

QPointF PictureBox::toPixel(double x, double y) const
{
    fit();
    // A zero extent in either direction means no usable scale, and this test also keeps the
    // division below from dividing by zero.
    if (width_ == 0 || height_ == 0) return {x, y};
    // With setScale(0, 10, 20, 0) on a 200 by 100 image, width_ is 20 and height_ is -10, so (5,
    // 7.5) gives x = 5 * 200 / 20 = 50 and y = -2.5 * 100 / -10 = 25.
    return {(x - left_) * image_.width() / width_, (y - top_) * image_.height() / height_};
}

QPoint PictureBox::pixelAt(double x, double y) const
{
    // NaN and values too large for the cast to int become -1, which callers reject as outside the
    // image.
    const QPointF p = toPixel(x, y);
    // Floor, not truncation: a coordinate just left of or above the picture is outside it.
    auto cell = [](double v) { return v >= -1e9 && v < 1e9 ? static_cast<int>(std::floor(v)) : -1; };
    return {cell(p.x()), cell(p.y())};
}

void PictureBox::cls()
{
    fit();
    image_.fill(back_);
    update();
}

QPen PictureBox::pen(const QColor& c) const
{
    QPen p(colourOr(c));
    p.setWidth(drawWidth_);
    p.setCapStyle(Qt::FlatCap);
    // Patterned lines draw only at width 1, as the user-scale drawings expect.
    if (drawWidth_ == 1) {
        switch (style_) {
        case DrawStyle::Solid: break;
        case DrawStyle::Dash: p.setStyle(Qt::DashLine); break;
        case DrawStyle::Dot: p.setStyle(Qt::DotLine); break;
        case DrawStyle::DashDot: p.setStyle(Qt::DashDotLine); break;
        case DrawStyle::DashDotDot: p.setStyle(Qt::DashDotDotLine); break;
        }
    }
    return p;
}

void PictureBox::line(double x1, double y1, double x2, double y2, const QColor& c)
{
    fit(); // before the painter: fitting replaces the image it would paint on
    QPainter g(&image_);
    g.setPen(pen(c));
    g.drawLine(toPixel(x1, y1), toPixel(x2, y2));
    update();
}

void PictureBox::box(double x1, double y1, double x2, double y2, const QColor& c, bool filled)
{
    fit();
    QPainter g(&image_);
    // When y grows upward the second corner can lie above the first; normalizing gives a rectangle
    // with positive sides whatever the corner order.
    QRectF r = QRectF(toPixel(x1, y1), toPixel(x2, y2)).normalized();
    if (filled) g.fillRect(r, colourOr(c));
    else { g.setPen(pen(c)); g.drawRect(r); }
    update();
}

void PictureBox::pset(double x, double y, const QColor& c)
{
    // This call also fits the image, so the painter below opens on the final one.
    QPointF p = toPixel(x, y);
    if (drawWidth_ <= 1) {
        const QPoint q = pixelAt(x, y);
        if (image_.rect().contains(q)) image_.setPixelColor(q, colourOr(c));
    } else {
        QPainter g(&image_);
        g.setPen(Qt::NoPen);
        g.setBrush(colourOr(c));
        g.drawEllipse(p, drawWidth_ / 2.0, drawWidth_ / 2.0);
    }
    update();
}

void PictureBox::printText(double x, double y, const QString& text, const QColor& c)
{
    fit();
    QPainter g(&image_);
    g.setPen(colourOr(c));
    g.setFont(font());
    QPointF p = toPixel(x, y);
    // Only the position follows the user scale; the letters keep the size of the widget's font.
    g.drawText(QRectF(p, QSizeF(image_.width(), image_.height())), Qt::AlignLeft | Qt::AlignTop, text);
    update();
}

namespace {

// The pixels a fill has reached, one bit each: the fill colour may itself lie inside the
// border, so the colour alone cannot tell them.
class PixelMarks {
public:
    PixelMarks(int w, int h) : w_(static_cast<size_t>(w)), words_((w_ * static_cast<size_t>(h) + 63) / 64) {}
    bool marked(int x, int y) const
    {
        const size_t k = static_cast<size_t>(y) * w_ + static_cast<size_t>(x);
        return (words_[k >> 6] >> (k & 63)) & 1u;
    }
    void mark(int x, int y)
    {
        const size_t k = static_cast<size_t>(y) * w_ + static_cast<size_t>(x);
        words_[k >> 6] |= std::uint64_t{1} << (k & 63);
    }

private:
    size_t w_;
    std::vector<std::uint64_t> words_;
};

} // namespace

void PictureBox::floodFill(double x, double y, const QColor& border, bool surface)
{
    const QPoint start = pixelAt(x, y);
    if (!image_.rect().contains(start)) return;
    if (image_.format() != QImage::Format_RGB32) image_ = image_.convertToFormat(QImage::Format_RGB32);
    const QRgb b = border.rgb() | 0xFF000000u, f = fill_.rgb() | 0xFF000000u;
    const int w = image_.width(), h = image_.height();
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    auto row = [bits, stride](int yy) { return reinterpret_cast<QRgb*>(bits + yy * stride); };
    PixelMarks marks(w, h);
    // A pixel the fill takes: not reached yet, and inside the border (or of the surface colour).
    auto open = [&marks, b, surface](const QRgb* line, int xx, int yy) {
        return !marks.marked(xx, yy) && (((line[xx] | 0xFF000000u) == b) == surface);
    };
    if (!open(row(start.y()), start.x(), start.y()) || (surface && b == f)) return;
    // A scanline fill: each run of a row is filled at once, and only one seed per run of the
    // rows above and below waits on the stack, so the memory follows the region's outline, not
    // its area. The pixels filled are the region's 4-connected pixels, as a pixel-by-pixel fill
    // finds them.
    std::vector<QPoint> stack{start};
    while (!stack.empty()) {
        const QPoint q = stack.back();
        stack.pop_back();
        const int yy = q.y();
        QRgb* line = row(yy);
        if (!open(line, q.x(), yy)) continue;
        int left = q.x(), right = q.x();
        while (left > 0 && open(line, left - 1, yy)) --left;
        while (right + 1 < w && open(line, right + 1, yy)) ++right;
        for (int k = left; k <= right; ++k) {
            line[k] = f;
            marks.mark(k, yy);
        }
        for (int ny : {yy - 1, yy + 1}) {
            if (ny < 0 || ny >= h) continue;
            const QRgb* next = row(ny);
            bool inRun = false;
            for (int k = left; k <= right; ++k) {
                const bool o = open(next, k, ny);
                if (o && !inRun) stack.push_back({k, ny});
                inRun = o;
            }
        }
    }
    update();
}

QColor PictureBox::point(double x, double y) const
{
    const QPoint q = pixelAt(x, y);
    if (!image_.rect().contains(q)) return {};
    return image_.pixelColor(q);
}

void PictureBox::setImage(const QImage& img)
{
    fit();
    QImage fitted(image_.size(), QImage::Format_RGB32);
    fitted.fill(back_);
    QPainter g(&fitted);
    g.drawImage(0, 0, img);
    // With painting ended, the assignment can share the pixels instead of making a deep copy.
    g.end();
    image_ = fitted;
    update();
}

bool PictureBox::loadBmp(const QString& path)
{
    QImage img;
    // A failed load leaves the present picture untouched.
    if (!img.load(path)) return false;
    setImage(img);
    return true;
}

bool PictureBox::saveBmp(const QString& path) const { fit(); return image_.save(path, "BMP"); }

void PictureBox::paintEvent(QPaintEvent*)
{
    fit();
    QPainter g(this);
    g.drawImage(0, 0, image_);
}

void PictureBox::fit() const
{
    // Keep what is drawn; new area takes the back colour.
    QSize s = size().expandedTo(QSize(1, 1));
    // Usually the sizes agree and this returns at once, which makes repeated calls cheap and
    // harmless while a painter is open. Otherwise the old picture keeps its top-left position
    // without being stretched, and a smaller size cuts off its right and bottom edges.
    if (s == image_.size()) return;
    QImage grown(s, QImage::Format_RGB32);
    grown.fill(back_);
    QPainter g(&grown);
    g.drawImage(0, 0, image_);
    g.end();
    image_ = grown;
}

void PictureBox::resizeEvent(QResizeEvent* e)
{
    fit();
    QWidget::resizeEvent(e);
}

} // namespace bio
