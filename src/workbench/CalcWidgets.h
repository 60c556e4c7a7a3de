#pragma once
// Controls as the two calculator windows build them: named fields and labels, buttons in the
// graphical style with the pale blue face, and the explanation labels with their table.
#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace bio {

class ClickLabel;
class Form;

namespace calc {

inline const QColor kButtonFace(192, 192, 255);
inline const QColor kExplainColour(128, 128, 255);

QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QRect& at);
QLineEdit* field(QWidget* parent, const QString& name, const QString& start, const QRect& at);
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& at);
// lblExplain(index), a small light-blue square.
ClickLabel* explainLabel(QWidget* parent, int index, const QRect& at);

// A field's background colour.
void setBackground(QLineEdit* e, const QColor& c);
// The system colours the calculators give their result fields: the window background once a
// result is shown, the button face while there is none.
QColor windowBackground();
QColor buttonFace();

// One row of a window's explanation table.
struct Explanation {
    const char* title;
    const char* text;
};
// Each click on lblExplain(i) shows entry i in the explanation dialog.
void wireExplanations(Form* form, const Explanation* table, int count);

} // namespace calc
} // namespace bio
