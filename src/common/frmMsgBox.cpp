#include "frmMsgBox.h"

#include "Platform.h"

#include <QMessageBox>

namespace bio {

frmMsgBox::frmMsgBox() : QWidget(nullptr) { setObjectName(QStringLiteral("frmMsgBox")); }

frmMsgBox& frmMsgBox::dialog()
{
    static frmMsgBox* d = new frmMsgBox();
    return *d;
}

// Placeholder until the dialog's own layout lands: a standard box with the same text.
int frmMsgBox::ShowMsg(const QString& prompt, int, const QString& title, QWidget* owner, int, int, int)
{
    QMessageBox::information(owner, title, prompt);
    return 1;
}

int ShowMsg(const QString& prompt, int buttons, const QString& title, QWidget* owner,
            int textAlignment, int x, int y)
{
    return platform().showMsg(prompt, buttons, title, owner, textAlignment, x, y);
}

void showExplanation(const QString& title, const QString& text)
{
    ShowMsg(text, 64, title, nullptr, 0, -2, -2);
}

} // namespace bio
