#pragma once
// Controls as the windows build them: each named and placed in its parent, captions and fields
// with their start texts, buttons in the graphical style with the pale blue face, frames, option
// buttons, and the small explanation labels with their tables.
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <span>
#include <utility>

class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace bio {

class ClickLabel;
class Form;

// The face of the graphical-style buttons, and the fill of the explanation labels.
inline const QColor kButtonFace(192, 192, 255);
inline const QColor kExplainColour(128, 128, 255);
// Side of an explanation label's square and its distance from the control it explains (pixels).
constexpr int kExplainSize = 12;
constexpr int kExplainGap = 4;

// A control of type W made with its own arguments (then the parent), named and placed.
template <class W, class... Args> W* place(QWidget* parent, const QString& name, const QRect& r, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    w->setGeometry(r);
    return w;
}

// One colour of a control's palette.
void setColour(QWidget* w, QPalette::ColorRole role, const QColor& c);

// Text on the left, centred on the height: a label's own alignment.
constexpr Qt::Alignment kLeftMiddle = Qt::AlignLeft | Qt::AlignVCenter;

// A caption, wrapped over as many lines as its height allows unless told otherwise. L is QLabel
// or a label type made from (text, parent), such as ClickLabel.
enum class Wrap { None, Words };
template <class L = QLabel>
L* caption(QWidget* parent, const QString& name, const QString& text, const QRect& r,
           Qt::Alignment align = kLeftMiddle, Wrap wrap = Wrap::Words)
{
    auto* l = place<L>(parent, name, r, text);
    l->setWordWrap(wrap == Wrap::Words);
    l->setAlignment(align);
    return l;
}

// A text field with its start text. Its cursor stands before the text, so a long start text shows
// from its beginning, or where Qt puts it, after the text.
enum class Cursor { AtStart, AtEnd };
QLineEdit* field(QWidget* parent, const QString& name, const QString& start, const QRect& r,
                 Cursor cursor = Cursor::AtStart);
// A field's background colour.
void setFieldBackground(QLineEdit* e, const QColor& c);
// A field that shows a result: read-only, taking no focus, on its own background.
QLineEdit* makeReadOnly(QLineEdit* e, const QColor& background);
// The system colours: the window background (where a field's text stands) and the button face.
QColor systemWindowBackground();
QColor systemButtonFace();

// A button's face drawn flat in one colour, without the style's gradient.
void setFlatFace(QPushButton* b, const QColor& face);

// A push button in the graphical style: the flat pale blue face. B is QPushButton or a button
// type made from (caption, parent).
template <class B = QPushButton> B* button(QWidget* parent, const QString& name, const QString& text, const QRect& r)
{
    auto* b = place<B>(parent, name, r, text);
    setFlatFace(b, kButtonFace);
    return b;
}

// A push button whose caption wraps over as many lines as the button's height allows (long
// captions on narrow buttons), a size smaller where it would otherwise touch the edges.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

QGroupBox* frame(QWidget* parent, const QString& name, const QString& title, const QRect& r);
QRadioButton* option(QWidget* parent, const QString& name, const QString& text, const QRect& r);

// The explanation label lblExplain(index), a small light-blue square at a place, or just right of
// the control it explains and centred on its height.
ClickLabel* explainAt(QWidget* parent, int index, const QRect& r);
struct ExplainStyle {
    int size = kExplainSize;
    int gap = kExplainGap;
};
ClickLabel* explainBeside(QWidget* target, int index, ExplainStyle style = {});

// A click on lblExplain(i), 0 <= i < count, runs explain(i).
void wireExplanations(Form* form, int count, const std::function<void(int)>& explain);
// One row of a window's explanation table: a click on lblExplain(i) shows row i in the
// explanation dialog.
struct ExplanationRow {
    const char* title;
    const char* text;
};
void wireExplanations(Form* form, std::span<const ExplanationRow> table);
void showExplanation(const ExplanationRow& row);

} // namespace bio
