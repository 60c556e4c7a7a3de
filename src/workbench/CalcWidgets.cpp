/*
 * Builds the small Qt controls of the calculator windows and ties the explanation squares to a
 * table of texts. Each builder creates its widget under the given parent, which then owns and
 * deletes it, and sets an object name. wireExplanations finds the squares by the names
 * explainLabel gave them, so they must exist before it runs.
 */
#include "CalcWidgets.h"

#include "ClickLabel.h"
#include "Form.h"
#include "frmMsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bio::calc {

QLabel* label(QWidget* parent, const QString& name, const QString& caption, const QRect& at)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setGeometry(at);
    return l;
}

QLineEdit* field(QWidget* parent, const QString& name, const QString& start, const QRect& at)
{
    auto* e = new QLineEdit(start, parent);
    e->setObjectName(name);
    e->setGeometry(at);
    // With the cursor at the start, a text longer than the field shows its beginning rather than
    // its end.
    e->setCursorPosition(0);
    return e;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QRect& at)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(at);
    QPalette p = b->palette();
    p.setColor(QPalette::Button, kButtonFace);
    b->setPalette(p);
    return b;
}

ClickLabel* explainLabel(QWidget* parent, int index, const QRect& at)
{
    auto* l = new ClickLabel(QString(), parent);
    l->setObjectName(indexed(QStringLiteral("lblExplain"), index));
    l->setBackground(kExplainColour);
    l->setGeometry(at);
    return l;
}

void setBackground(QLineEdit* e, const QColor& c)
{
    QPalette p = e->palette();
    p.setColor(QPalette::Base, c);
    e->setPalette(p);
}

QColor windowBackground() { return QApplication::palette().color(QPalette::Base); }
QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

void wireExplanations(Form* form, const Explanation* table, int count)
{
    for (int i = 0; i < count; ++i) {
        // The handler keeps its own copy of the row, but the copy still points to the table's
        // texts, which must outlive the form.
        const Explanation e = table[i];
        form->onClick(form->control(indexed(QStringLiteral("lblExplain"), i)), QStringLiteral("Explanation"),
                      [e] { showExplanation(QString::fromLatin1(e.title), QString::fromLatin1(e.text)); });
    }
}

} // namespace bio::calc
