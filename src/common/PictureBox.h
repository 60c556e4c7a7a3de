#pragma once
// A picture box: a persistent image drawn on in a user scale, as the plots and drawings need.
// What is drawn stays in the image; painting the widget shows the image.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

namespace bio {

enum class DrawStyle { Solid, Dash, Dot, DashDot, DashDotDot };

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // User scale: the top-left corner is (x1, y1), the bottom-right (x2, y2); y2 < y1 makes y
    // grow upward. Without a scale, coordinates are pixels.
    void setScale(double x1, double y1, double x2, double y2);
    void resetScale();
    double scaleLeft() const { return left_; }
    double scaleTop() const { return top_; }
    double scaleWidth() const { return width_; }
    double scaleHeight() const { return height_; }

    void setBackColor(const QColor& c) { back_ = c; }
    QColor backColor() const { return back_; }
    void setForeColor(const QColor& c) { fore_ = c; }
    QColor foreColor() const { return fore_; }
    void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    int drawWidth() const { return drawWidth_; }
    void setDrawStyle(DrawStyle s) { style_ = s; }
    DrawStyle drawStyle() const { return style_; }
    void setFillColor(const QColor& c) { fill_ = c; }

    // Clears the image to the back colour.
    void cls();
    // A line in user coordinates, in the given colour (the fore colour when invalid).
    void line(double x1, double y1, double x2, double y2, const QColor& c = QColor());
    // A rectangle's outline, or filled with the colour.
    void box(double x1, double y1, double x2, double y2, const QColor& c = QColor(), bool filled = false);
    // One point of the draw width.
    void pset(double x, double y, const QColor& c = QColor());
    // Text with its top-left corner at (x, y).
    void printText(double x, double y, const QString& text, const QColor& c = QColor());
    // Flood fill from (x, y) with the fill colour: the region bounded by `border`, or, when
    // `surface` is true, the connected region whose colour is `border`.
    void floodFill(double x, double y, const QColor& border, bool surface);
    // The colour of the pixel at (x, y); invalid outside the picture.
    QColor point(double x, double y) const;

    // Pixel position of a user coordinate.
    QPointF toPixel(double x, double y) const;

    // The image; setting it replaces what is drawn (scaled picture boxes keep their scale).
    const QImage& image() const { fit(); return image_; }
    void setImage(const QImage& img);
    bool loadBmp(const QString& path);
    bool saveBmp(const QString& path) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QColor colourOr(const QColor& c) const { return c.isValid() ? c : fore_; }
    QPen pen(const QColor& c) const;
    // The pixel that holds a user coordinate (outside the image for far-off coordinates).
    QPoint pixelAt(double x, double y) const;
    // The image follows the widget's size, also while hidden (no resize event comes then).
    void fit() const;
    mutable QImage image_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0; // width_ 0: pixel scale
    QColor back_ = Qt::white, fore_ = Qt::black, fill_ = Qt::black;
    int drawWidth_ = 1;
    DrawStyle style_ = DrawStyle::Solid;
};

} // namespace bio
