#pragma once
// Window tests on the main window: a fresh main window for each case, its field texts by name,
// and the messages it showed.
#include "WindowTest.h"
#include "frmBioreactor.h"

namespace bio::test {

class MainWindowTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        w = Forms::get<frmBioreactor>();
    }
    // Starts again from the start texts, with no messages recorded (for each row of a table).
    void fresh()
    {
        Forms::reset();
        w = Forms::get<frmBioreactor>();
        platform->messages.clear();
    }
    QString t(const char* name) { return text(w, QString::fromLatin1(name)); }
    QString lastMessage() const
    {
        return platform->messages.empty() ? QString() : platform->messages.back().text;
    }
    // Exactly one message, the trapped "Please check your input data".
    bool warned() const
    {
        return platform->messages.size() == 1 && platform->messages[0].text == "Please check your input data" &&
               platform->messages[0].title == "Warning" && platform->messages[0].icon == MsgIcon::Critical &&
               platform->messages[0].buttons == MsgButtons::Ok;
    }
    frmBioreactor* w = nullptr;
};

} // namespace bio::test
