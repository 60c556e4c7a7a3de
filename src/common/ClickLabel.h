#pragma once
// A label that can be clicked. It takes no focus, so clicking it ends no editing.
#include <QLabel>

namespace bio {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text = {}, QWidget* parent = nullptr);
    // Fills the label with a colour (explanation labels are small coloured squares).
    void setBackground(const QColor& c);
signals:
    void clicked();
protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
private:
    bool pressed_ = false;
};

} // namespace bio
