#include "Controls.h"

#include "ClickLabel.h"
#include "Form.h"
#include "frmMsgBox.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace bio {

void setColour(QWidget* w, QPalette::ColorRole role, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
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
    opt.text.clear();
    g.drawControl(QStyle::CE_PushButtonBevel, opt);
    QRect r = rect().adjusted(4, 1, -4, -1);
    if (isDown()) r.translate(1, 1);
    g.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    g.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text());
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
    wireExplanations(form, static_cast<int>(table.size()), [table](int i) { showExplanation(table[static_cast<size_t>(i)]); });
}

void showExplanation(const ExplanationRow& row)
{
    showExplanation(QString::fromUtf8(row.title), QString::fromUtf8(row.text));
}

} // namespace bio
