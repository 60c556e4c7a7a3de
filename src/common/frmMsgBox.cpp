#include "frmMsgBox.h"

#include "Form.h"
#include "Platform.h"
#include "numtext.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <array>

namespace bio {

namespace {

// Outer positions are worked in twips, as callers pass them.
constexpr int kTwipsPerPixel = 15;

// Design sizes: the window's outer design size serves as its inside here, since the frame
// belongs to the window manager.
constexpr int kDesignWidth = px(3465);
constexpr int kDesignHeight = px(2100);
constexpr int kDesignButtonLeft = px(1185);
constexpr int kDesignButtonTop = px(1590);
constexpr int kDesignButtonWidth = px(1095);
constexpr int kDesignButtonHeight = px(360);

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kTextLeftBesideIcon = 56;
constexpr int kTextTop = 16;
constexpr int kOneLineBelow = 28;  // a text lower than this beside an icon is one line
constexpr int kRowBesideIcon = 60; // button row top for a one-line text beside an icon
constexpr int kButtonGap = 8;

constexpr int kSecondDefault = 0x100;
constexpr int kThirdDefault = 0x200;
constexpr int kRightAlign = 0x80000;
constexpr int kRightToLeft = 0x100000;

struct ButtonSet {
    int count;
    std::array<const char*, 3> captions;
    std::array<int, 3> codes;
    int escape; // index of the button that Esc presses, or -1
    bool removeClose;
};

// Sets 0 to 5; every higher value shows a lone Cancel.
const std::array<ButtonSet, 7> kSets{{
    {1, {"OK", nullptr, nullptr}, {AnswerOk, 0, 0}, 0, false},
    {2, {"OK", "Cancel", nullptr}, {AnswerOk, AnswerCancel, 0}, 1, false},
    {3, {"Abort", "Retry", "Ignore"}, {AnswerAbort, AnswerRetry, AnswerIgnore}, -1, true},
    {3, {"Yes", "No", "Cancel"}, {AnswerYes, AnswerNo, AnswerCancel}, 2, false},
    {2, {"Yes", "No", nullptr}, {AnswerYes, AnswerNo, 0}, -1, true},
    {2, {"Retry", "Cancel", nullptr}, {AnswerRetry, AnswerCancel, 0}, 1, false},
    {1, {"Cancel", nullptr, nullptr}, {AnswerCancel, 0, 0}, 0, false},
}};

const ButtonSet& buttonSet(int flags) { return kSets[std::min(flags & 0xF, 6)]; }

// Whole numbers: the nearest, a tie to the even neighbour.
int whole(double v) { return static_cast<int>(roundHalfEven(v)); }

constexpr Qt::WindowFlags kDesignFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowCloseButtonHint |
                                         Qt::MSWindowsFixedSizeDialogHint;

// CR LF, CR and LF each start a new line, as they do in the platform's text drawing.
QString normalisedBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

int tagOf(const QPushButton* b) { return b->property("Tag").toString().toInt(); }

} // namespace

frmMsgBox::frmMsgBox() : QDialog(nullptr, kDesignFlags)
{
    setObjectName(QStringLiteral("frmMsgBox"));
    setWindowTitle(QStringLiteral("MsgBox"));
    setWindowModality(Qt::ApplicationModal);
    setInside(kDesignWidth, kDesignHeight);
    cmdAction0_ = new QPushButton(QStringLiteral("OK"), this);
    cmdAction0_->setObjectName(indexed(QStringLiteral("cmdAction"), 0));
    cmdAction0_->setProperty("Tag", QString::number(AnswerOk));
    connect(cmdAction0_, &QPushButton::clicked, this, [this] { buttonClicked(cmdAction0_); });
    buttons_ = {cmdAction0_};
}

frmMsgBox& frmMsgBox::dialog()
{
    // An owner takes the dialog with it when it is destroyed; the next call makes a new one.
    static QPointer<frmMsgBox> d;
    if (!d) d = new frmMsgBox();
    return *d;
}

int frmMsgBox::ShowMsg(const QString& prompt, int buttons, const QString& title, QWidget* owner,
                       int textAlignment, int x, int y)
{
    prompt_ = normalisedBreaks(prompt);
    flags_ = buttons;
    title_ = title;
    owner_ = owner ? owner->window() : nullptr;
    textAlignment_ = textAlignment;
    x_ = x;
    y_ = y;

    setParent(owner_, kDesignFlags);
    load();
    const int before = answer_;
    QPointer<frmMsgBox> guard(this);
    exec();
    if (!guard) return before;
    // Leave the owner: the one dialog must outlive every window it served.
    setParent(nullptr, windowFlags());
    return answer_;
}

void frmMsgBox::load()
{
    for (QPushButton* b : buttons_) {
        if (b != cmdAction0_) delete b;
    }
    buttons_ = {cmdAction0_};
    escapeButton_ = nullptr;
    activated_ = false;
    closeRemoved_ = false;
    setWindowFlags(kDesignFlags);
    setInside(kDesignWidth, kDesignHeight);
    cmdAction0_->setGeometry(kDesignButtonLeft, kDesignButtonTop, kDesignButtonWidth,
                             kDesignButtonHeight);
    textRect_ = {};
    textRect_.left = kMargin;
    textHeight_ = 0;

    ApplyMessageFont();
    DrawMessageIcon();
    SizeToText();
    CreateButtons();
    DrawMessageText();
    PositionDialog();

    if (title_.isEmpty()) {
        QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        setWindowTitle(exe.isEmpty() ? QCoreApplication::applicationName() : exe);
    } else {
        setWindowTitle(title_);
    }
}

void frmMsgBox::ApplyMessageFont()
{
    const QFont f = QApplication::font("QMessageBox");
    setFont(f);
    cmdAction0_->setFont(f);
    const QFontMetrics fm(f);
    const QString widest = QStringLiteral("Cancel");
    cmdAction0_->resize(2 * fm.horizontalAdvance(widest), fm.height() + 10);
}

void frmMsgBox::DrawMessageIcon()
{
    icon_ = QPixmap();
    const int n = (flags_ & 0xF0) / 16;
    QStyle::StandardPixmap sp;
    switch (n) {
    case 1: sp = QStyle::SP_MessageBoxCritical; break;
    case 2: sp = QStyle::SP_MessageBoxQuestion; break;
    case 3: sp = QStyle::SP_MessageBoxWarning; break;
    case 4: sp = QStyle::SP_MessageBoxInformation; break;
    default: return; // no message icon for other values
    }
    icon_ = style()->standardIcon(sp, nullptr, this).pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF());
    if (!icon_.isNull()) textRect_.left = kTextLeftBesideIcon;
}

// Measures the prompt from the rectangle's left and top edges: the right edge moves to the end
// of the widest line and the bottom to the end of the last. With wrap, lines break at words
// within the rectangle's width. Returns the text height; an empty prompt is 0 high.
int frmMsgBox::measure(Edges& r, bool wrap) const
{
    if (prompt_.isEmpty()) {
        r.right = r.left;
        r.bottom = r.top;
        return 0;
    }
    const QFontMetrics fm(font());
    const int width = std::max(1, r.right - r.left);
    const int flags = Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
    const QRect br = fm.boundingRect(QRect(r.left, r.top, width, 1 << 20), flags, prompt_);
    r.right = r.left + br.width();
    r.bottom = r.top + br.height();
    return br.height();
}

int frmMsgBox::buttonRowTop(int h) const
{
    return h < kOneLineBelow && textRect_.left > kMargin ? kRowBesideIcon : textRect_.bottom + 16;
}

void frmMsgBox::setInside(int width, int height)
{
    insideWidth_ = width;
    insideHeight_ = height;
    setFixedSize(width, height);
}

void frmMsgBox::SizeToText()
{
    textRect_ = {textRect_.left, kTextTop, 200, 26};
    int h = measure(textRect_, false);
    const QScreen* s = owner_ && owner_->screen() ? owner_->screen() : QGuiApplication::primaryScreen();
    wrapLimit_ = s ? whole(s->geometry().width() * 0.667) : 0;
    if (textRect_.right > wrapLimit_) {
        textRect_.right = wrapLimit_ - textRect_.left;
        h = measure(textRect_, true);
    }
    textHeight_ = h;
    if (h <= 0) return;
    const int top = buttonRowTop(h);
    cmdAction0_->move(cmdAction0_->x(), top);
    setInside(textRect_.right + kMargin, top + cmdAction0_->height() + kMargin);
}

void frmMsgBox::CreateButtons()
{
    const ButtonSet& set = buttonSet(flags_);
    if (set.removeClose) RemoveCloseCommand();
    const int c = set.count;
    const int p = whole(cmdAction0_->width() + kButtonGap);
    const int row = c * p - kButtonGap;
    if (insideWidth_ < c * p + 16) setInside(c * p + 16, insideHeight_);

    cmdAction0_->setText(QString::fromLatin1(set.captions[0]));
    cmdAction0_->setProperty("Tag", QString::number(set.codes[0]));
    cmdAction0_->move(whole((insideWidth_ - row) / 2.0), cmdAction0_->y());
    for (int i = 1; i < c; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(set.captions[i]), this);
        b->setObjectName(indexed(QStringLiteral("cmdAction"), i));
        b->setGeometry(cmdAction0_->x() + i * p, cmdAction0_->y(), cmdAction0_->width(),
                       cmdAction0_->height());
        b->setFont(cmdAction0_->font());
        b->setProperty("Tag", QString::number(set.codes[i]));
        connect(b, &QPushButton::clicked, this, [this, b] { buttonClicked(b); });
        b->show();
        buttons_.append(b);
    }
    if (set.escape >= 0) escapeButton_ = buttons_[set.escape];
}

void frmMsgBox::RemoveCloseCommand()
{
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    closeRemoved_ = true;
}

void frmMsgBox::DrawMessageText()
{
    textRect_.right = whole(insideWidth_ - kMargin);
    textRect_.bottom = textRect_.top + 10;
    if (textAlignment_ == 1)
        alignment_ = Qt::AlignRight;
    else if (textAlignment_ == 2)
        alignment_ = Qt::AlignHCenter;
    else
        alignment_ = Qt::AlignLeft;
    if (flags_ & kRightAlign) alignment_ = Qt::AlignRight;
    rightToLeft_ = (flags_ & kRightToLeft) != 0;
    setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);

    const int h = measure(textRect_, true);
    textHeight_ = h;
    const int top = buttonRowTop(h);
    for (QPushButton* b : buttons_) b->move(b->x(), top);
    setInside(insideWidth_, top + cmdAction0_->height() + kMargin);
    update();
}

void frmMsgBox::PositionDialog()
{
    const QScreen* s = owner_ && owner_->screen() ? owner_->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect screen = s->geometry();
    // The frame is known once the window exists, so the outer size counts it where it can.
    create();
    const QSize outer = frameGeometry().size();
    const QRect ownerFrame = owner_ ? owner_->frameGeometry() : QRect();

    // One axis, in twips: the requested edge, centred on the owner or the screen, then kept on
    // the screen.
    auto place = [this](int requested, double ownerStart, double ownerSize, double screenSize,
                        double size) {
        double v;
        if (requested == -1 && owner_)
            v = (ownerSize - size) / 2 + ownerStart;
        else if (requested == -1 || requested == -2)
            v = (screenSize - size) / 2;
        else
            v = requested;
        v = roundHalfEven(v);
        if (v < 0)
            v = 0;
        else if (v + size > screenSize)
            v = screenSize - size;
        return v;
    };
    const double t = kTwipsPerPixel;
    const double left = place(x_, (ownerFrame.x() - screen.x()) * t, ownerFrame.width() * t,
                              screen.width() * t, outer.width() * t);
    const double top = place(y_, (ownerFrame.y() - screen.y()) * t, ownerFrame.height() * t,
                             screen.height() * t, outer.height() * t);
    move(screen.x() + whole(left / t), screen.y() + whole(top / t));
}

bool frmMsgBox::event(QEvent* e)
{
    const bool result = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        focusDefaultButton();
    }
    return result;
}

void frmMsgBox::focusDefaultButton()
{
    const int c = buttons_.size();
    QPushButton* target = nullptr;
    switch (flags_ & (kSecondDefault | kThirdDefault)) {
    case kSecondDefault:
        if (c >= 2) target = buttons_[1];
        break;
    case kThirdDefault:
        if (c == 3)
            target = buttons_[2];
        else if (c == 2)
            target = buttons_[1];
        break;
    default: // neither, or both
        target = buttons_[0];
        break;
    }
    if (target) target->setFocus(Qt::OtherFocusReason);
}

void frmMsgBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!icon_.isNull()) p.drawPixmap(kMargin, kMargin, icon_);
    if (prompt_.isEmpty()) return;
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.setLayoutDirection(rightToLeft_ ? Qt::RightToLeft : Qt::LeftToRight);
    const QRect r(textRect_.left, textRect_.top, textRect_.right - textRect_.left,
                  textRect_.bottom - textRect_.top);
    // No mnemonic flag: an ampersand is drawn as it stands.
    p.drawText(r, alignment_ | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextWordWrap, prompt_);
}

void frmMsgBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape || e->matches(QKeySequence::Cancel)) {
        // Esc presses the cancel button, and does nothing in the sets that have none.
        if (escapeButton_) escapeButton_->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmMsgBox::closeEvent(QCloseEvent* e)
{
    // The Close command comes from the window system (title bar, window menu, Alt+F4).
    if (isVisible() && e->spontaneous()) {
        if (closeRemoved_) {
            e->ignore();
            return;
        }
        answer_ = tagOf(buttons_.last());
        e->accept();
        done(answer_);
        return;
    }
    QDialog::closeEvent(e);
}

void frmMsgBox::buttonClicked(QPushButton* b)
{
    answer_ = tagOf(b);
    done(answer_);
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
