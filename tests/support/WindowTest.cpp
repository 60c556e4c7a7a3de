/*
 * Lets a test act on a window through the objectNames of its controls. The helpers that act on a
 * control look it up with widget(), which throws when the name is missing, so a wrong name ends
 * the case. SetUp installs the scripted platform and TearDown takes it away once the forms are
 * reset.
 */
#include "WindowTest.h"

#include "ClickLabel.h"
#include "Platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWindow>

namespace bio::test {

void WindowTest::SetUp()
{
    Forms::reset();
    auto p = std::make_unique<ScriptedPlatform>();
    // The raw pointer is taken first, since p is empty once it has been moved into setPlatform.
    platform = p.get();
    setPlatform(std::move(p));
}

void WindowTest::TearDown()
{
    Forms::reset();
    QApplication::processEvents();
    setPlatform(nullptr);
}

QWidget* widget(QWidget* form, const QString& name)
{
    QWidget* w = form->objectName() == name ? form : form->findChild<QWidget*>(name);
    EXPECT_NE(w, nullptr) << "no control " << name.toStdString() << " on " << form->objectName().toStdString();
    // EXPECT_NE records the failure but carries on, so the throw keeps callers from using a null
    // widget.
    if (!w) throw std::runtime_error("missing control " + name.toStdString());
    return w;
}

QString text(QWidget* form, const QString& name)
{
    auto* f = qobject_cast<Form*>(form);
    if (f) {
        widget(form, name);
        return f->text(name);
    }
    return {};
}

void setText(QWidget* form, const QString& name, const QString& value)
{
    auto* e = qobject_cast<QLineEdit*>(widget(form, name));
    ASSERT_NE(e, nullptr) << name.toStdString() << " is not a text field";
    e->setText(value);
}

void leave(QWidget* form, const QString& name)
{
    QWidget* w = widget(form, name);
    // Sent straight to the control, so the step runs without the window holding the real keyboard
    // focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

void enter(QWidget* form, const QString& name, const QString& value)
{
    setText(form, name, value);
    leave(form, name);
}

void click(QWidget* form, const QString& name)
{
    QWidget* w = widget(form, name);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) { b->click(); return; }
    if (auto* l = qobject_cast<ClickLabel*>(w)) { emit l->clicked(); return; }
    QTest::mouseClick(w, Qt::LeftButton);
}

void closeFromWindowSystem(QWidget* window)
{
    ASSERT_NE(window->windowHandle(), nullptr) << "the window has not been shown";
    QCloseEvent e;
    QSpontaneKeyEvent::setSpontaneous(&e);
    // notify() is called directly because sendEvent() would clear the spontaneous flag just set.
    QApplication::instance()->notify(window->windowHandle(), &e);
}

QString screenshotPath(const QString& file)
{
    return qEnvironmentVariable("SCREENSHOT_DIR", QStringLiteral("/tmp")) + QLatin1Char('/') + file;
}

} // namespace bio::test
