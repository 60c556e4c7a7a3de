/*
 * Builds and styles the small controls that windows are made of; the helpers that create one go
 * through place and then adjust its palette, focus or cursor. Colours travel in the palette, so
 * the flat button style is one shared object that reads each button's face from there. Explanation
 * labels are tied to their texts by index alone: wiring looks up the name lblExplain(i) that
 * placing gave, so the labels must be placed first.
 */
#include "Controls.h"

#include "ClickLabel.h"
#include "Form.h"
#include "frmMsgBox.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace bio {

void setColour(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
}

namespace {

// Paints a push button's panel flat in its palette's button colour with a thin edge, whatever the
// application's style: some styles lay a gradient over the colour.
class FlatButtonStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* opt, QPainter* p,
                       const QWidget* w) const override
    {
        if (element != PE_PanelButtonCommand) {
            QProxyStyle::drawPrimitive(element, opt, p, w);
            return;
        }
        const QColor face = opt->palette.color(QPalette::Button);
        const bool down = opt->state & (State_Sunken | State_On);
        p->save();
        p->fillRect(opt->rect, down ? face.darker(115) : face);
        p->setPen(opt->state & State_HasFocus ? opt->palette.color(QPalette::Highlight) : face.darker(170));
        // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is
        // shrunk by one to keep them visible.
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        p->restore();
    }
};

QStyle* flatButtonStyle()
{
    // A widget takes no ownership of its style, so the application is made the parent. The
    // QPointer turns null when the style is destroyed, and a later call then makes a new one.
    static QPointer<QStyle> style;
    if (!style) {
        style = new FlatButtonStyle;
        style->setParent(qApp); // goes with the application
    }
    return style;
}

} // namespace

void setFlatFace(QPushButton* b, const QColor& face)
{
    b->setStyle(flatButtonStyle());
    QPalette p = b->palette();
    p.setColor(QPalette::Button, face);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(112, 112, 112)); // readable on the face
    b->setPalette(p);
}

QLineEdit* field(QWidget* parent, const QString& name, const QString& start, const QRect& r, Cursor cursor)
{
    auto* e = place<QLineEdit>(parent, name, r, start);
    if (cursor == Cursor::AtStart) e->setCursorPosition(0);
    return e;
}

void setFieldBackground(QLineEdit* e, const QColor& c) { setColour(e, QPalette::Base, c); }

QLineEdit* makeReadOnly(QLineEdit* e, const QColor& background)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    setFieldBackground(e, background);
    return e;
}

QColor systemWindowBackground() { return QApplication::palette().color(QPalette::Base); }
QColor systemButtonFace() { return QApplication::palette().color(QPalette::Button); }

void WrapButton::paintEvent(QPaintEvent*)
{
    QStylePainter g(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The style draws only the bevel; the caption is drawn further down, because it has to wrap.
    opt.text.clear();
    g.drawControl(QStyle::CE_PushButtonBevel, opt);
    QRect r = rect().adjusted(4, 2, -4, -2);
    constexpr int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // A caption that would touch the button's edges is drawn a size smaller until it has room.
    QFont f = font();
    auto fits = [&] {
        const QRect need = QFontMetrics(f).boundingRect(r, flags, text());
        return need.width() <= r.width() && need.height() <= r.height();
    };
    // A font sized in points reports a pixel size of -1, so the step follows the unit in use. The
    // limit is tested before shrinking: 8.25 points goes to 7.75, 7.25, 6.75, 6.25 and 5.75, and
    // stops there.
    auto smaller = [&f] {
        if (f.pixelSize() > 0) {
            if (f.pixelSize() <= 8) return false;
            f.setPixelSize(f.pixelSize() - 1);
        } else {
            if (f.pointSizeF() <= 6) return false;
            f.setPointSizeF(f.pointSizeF() - 0.5);
        }
        return true;
    };
    // Ends at the smallest size even if the caption still does not fit. Only the copy f shrinks,
    // so each repaint starts again from the button's own font.
    while (!fits() && smaller()) {}
    g.setFont(f);
    if (isDown()) r.translate(1, 1);
    g.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    g.drawText(r, flags, text());
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& title, const QRect& r)
{
    return place<QGroupBox>(parent, name, r, title);
}

QRadioButton* option(QWidget* parent, const QString& name, const QString& text, const QRect& r)
{
    return place<QRadioButton>(parent, name, r, text);
}

ClickLabel* explainAt(QWidget* parent, int index, const QRect& r)
{
    auto* l = place<ClickLabel>(parent, indexed(QStringLiteral("lblExplain"), index), r, QString());
    l->setBackground(kExplainColour);
    return l;
}

ClickLabel* explainBeside(QWidget* target, int index, ExplainStyle style)
{
    // Uses the target's position at the time of the call, so the target must already be placed.
    // With x 100, y 20, width 80, height 25 and the default style, the label lands at x 184, y 26.
    return explainAt(target->parentWidget(), index,
                     QRect(target->x() + target->width() + style.gap,
                           target->y() + (target->height() - style.size) / 2, style.size, style.size));
}

void wireExplanations(Form* form, int count, const std::function<void(int)>& explain)
{
    for (int i = 0; i < count; ++i)
        form->onClick(form->control(indexed(QStringLiteral("lblExplain"), i)), QStringLiteral("Explanation"),
                      [explain, i] { explain(i); });
}

void wireExplanations(Form* form, std::span<const ExplanationRow> table)
{
    // The handler copies the span, not the rows, so the table must outlive the labels wired to it.
    wireExplanations(form, static_cast<int>(table.size()), [table](int i) { showExplanation(table[static_cast<size_t>(i)]); });
}

void showExplanation(const ExplanationRow& row)
{
    showExplanation(QString::fromUtf8(row.title), QString::fromUtf8(row.text));
}

} // namespace bio
