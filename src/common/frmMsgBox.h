#pragma once
// The explanation dialog: a text under a title with an optional standard icon and a centred row
// of one to three buttons, sized to its text; takes the standard message-box flag values.
#include <QString>
#include <QWidget>

namespace bio {

class frmMsgBox : public QWidget {
    Q_OBJECT
public:
    // The one dialog instance that serves all calls.
    static frmMsgBox& dialog();

    // Shows the dialog modally and returns the answer code of the button pressed
    // (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).
    int ShowMsg(const QString& prompt, int buttons, const QString& title, QWidget* owner,
                int textAlignment, int x, int y);

private:
    frmMsgBox();
};

// What every explanation label does: the text with an OK button and the information icon
// (flags 64), the entry's title, no owner, left alignment, centred on the screen. Goes through
// the platform seam, so tests record it.
int ShowMsg(const QString& prompt, int buttons, const QString& title, QWidget* owner,
            int textAlignment, int x, int y);
void showExplanation(const QString& title, const QString& text);

} // namespace bio
