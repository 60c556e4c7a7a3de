#pragma once
// Window tests: a fresh registry and a scripted platform for each case, and the moves a user
// makes on a window, found by objectName.
#include "Form.h"
#include "ScriptedPlatform.h"

#include <gtest/gtest.h>

#include <QString>

namespace bio::test {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ScriptedPlatform* platform = nullptr; // owned by the platform seam
};

// The field's text, and typing a new one.
QString text(QWidget* form, const QString& name);
void setText(QWidget* form, const QString& name, const QString& text);
// Leaves the field for another control of its window (its LostFocus step runs).
void leave(QWidget* form, const QString& name);
// Types the text and leaves the field.
void enter(QWidget* form, const QString& name, const QString& text);
// Clicks a button, option, check box or clickable label as the mouse does.
void click(QWidget* form, const QString& name);
// The named widget of the window; fails the test when there is none.
QWidget* widget(QWidget* form, const QString& name);
// Closes a shown window as the window system does (title bar, window menu, Alt+F4): the close
// event arrives as a spontaneous one.
void closeFromWindowSystem(QWidget* window);
// Where a picture test saves a window's picture: the folder SCREENSHOT_DIR names, else /tmp.
QString screenshotPath(const QString& file);

} // namespace bio::test
