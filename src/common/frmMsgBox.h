#pragma once
// The explanation dialog: a text under a title with an optional standard icon and a centred row
// of one to three buttons, sized to its text; takes the standard message-box flag values.
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QString>

class QPushButton;

namespace bio {

class frmMsgBox : public QDialog {
    Q_OBJECT
public:
    // The one dialog instance that serves all calls.
    static frmMsgBox& dialog();

    // Shows the dialog modally and returns the answer code of the button pressed
    // (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).
    int ShowMsg(const QString& prompt, int buttons, const QString& title, QWidget* owner,
                int textAlignment, int x, int y);

    // A rectangle with an exclusive right and bottom edge, as the text measure gives it.
    struct Edges {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    // The layout of the current (or last) showing, in pixels of the dialog's inside.
    Edges textRect() const { return textRect_; }
    int textHeight() const { return textHeight_; }
    int wrapLimit() const { return wrapLimit_; }
    bool iconDrawn() const { return !icon_.isNull(); }
    QList<QPushButton*> buttons() const { return buttons_; }
    QPushButton* escapeButton() const { return escapeButton_; }
    bool closeCommandRemoved() const { return closeRemoved_; }
    // Horizontal alignment the text is painted with (left, right or centre).
    Qt::Alignment textAlignmentFlag() const { return alignment_; }
    bool rightToLeftReading() const { return rightToLeft_; }
    // The answer code held now: the last one a button or the Close command set.
    int answer() const { return answer_; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    frmMsgBox();
    void load();
    void ApplyMessageFont();
    void DrawMessageIcon();
    void SizeToText();
    void CreateButtons();
    void RemoveCloseCommand();
    void DrawMessageText();
    void PositionDialog();
    void focusDefaultButton();
    void buttonClicked(QPushButton* b);

    int measure(Edges& r, bool wrap) const;
    int buttonRowTop(int h) const;
    void setInside(int width, int height);

    // State set by every call.
    QString prompt_;
    int flags_ = 0;
    QString title_;
    QWidget* owner_ = nullptr;
    int textAlignment_ = 0;
    int x_ = -2, y_ = -2;
    // Set only by a button or the Close command.
    int answer_ = 0;
    bool activated_ = false;

    Edges textRect_;
    int textHeight_ = 0;
    int wrapLimit_ = 0;
    int insideWidth_ = 0, insideHeight_ = 0;
    QPixmap icon_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    bool rightToLeft_ = false;
    bool closeRemoved_ = false;
    QPushButton* cmdAction0_ = nullptr;
    QList<QPushButton*> buttons_;
    QPushButton* escapeButton_ = nullptr;
};

// What every explanation label does: the text with an OK button and the information icon
// (flags 64), the entry's title, no owner, left alignment, centred on the screen. Goes through
// the platform seam, so tests record it.
int ShowMsg(const QString& prompt, int buttons, const QString& title, QWidget* owner,
            int textAlignment, int x, int y);
void showExplanation(const QString& title, const QString& text);

} // namespace bio
