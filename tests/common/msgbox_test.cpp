// The explanation dialog, shown for real under the offscreen platform: each case inspects and
// works the dialog from a timer while its modal loop runs.
#include "Platform.h"
#include "WindowTest.h"
#include "frmMsgBox.h"
#include "numtext.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace bio;
using bio::test::closeFromWindowSystem;

namespace {

// The helpers below measure with the font of this same dialog, so expected sizes follow whatever
// font the platform supplies.
frmMsgBox& dlg() { return frmMsgBox::dialog(); }

// The arguments of one ShowMsg call. The defaults give an information-style box with an icon, a
// lone OK button and a place at the centre of the screen; a case changes only what it tests.
struct Call {
    QString prompt = QStringLiteral("Short text");
    // Several fields packed in one number: the low four bits choose the button set, 0x10 to 0x40
    // the icon, 0x100 and 0x200 the focused button, 0x80000 right alignment and 0x100000
    // right-to-left reading.
    int flags = 64;
    QString title = QStringLiteral("Title");
    QWidget* owner = nullptr;
    int alignment = 0;
    // In twips when not negative. -2 centres on the screen; -1 centres on the owner, or on the
    // screen when there is none.
    int x = -2, y = -2;
};

struct Outcome {
    int answer = -1;
    bool closedByScript = false; // the dialog was gone when the script returned
};

// Shows the dialog and runs script once it is on screen and active. A dialog the script left
// open is ended afterwards, so that no case can hang.
Outcome show(const Call& c, const std::function<void(frmMsgBox&)>& script)
{
    Outcome out;
    // Must be queued before ShowMsg, which blocks in its modal loop until the dialog ends. The
    // timer fires inside that loop, so the locals captured by reference are still alive when the
    // script runs.
    QTimer::singleShot(0, [&] {
        frmMsgBox& d = dlg();
        // The dialog itself must hold the activation (an owned one counts as active with its
        // owner before that).
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
        script(d);
        // Recorded before the forced end below, so that a dialog closed by done(0) is not taken
        // for one the script closed.
        out.closedByScript = !d.isVisible();
        if (d.isVisible()) d.done(0);
    });
    out.answer = dlg().ShowMsg(c.prompt, c.flags, c.title, c.owner, c.alignment, c.x, c.y);
    return out;
}

void pressKey(frmMsgBox& d, Qt::Key key)
{
    // Keys go to the focused widget, as real typing would, which lets Enter reach the focused
    // button. Without any focus the dialog itself receives them.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
    QTest::keyClick(target, key);
}

// These restate the layout rules independently of the dialog: a button is twice as wide as the
// word Cancel and 10 taller than a text line, and neighbours are 8 apart. A row of n buttons
// therefore takes n x pitch - 8.
QFontMetrics metrics() { return QFontMetrics(dlg().font()); }
int buttonWidth() { return 2 * metrics().horizontalAdvance(QStringLiteral("Cancel")); }
int buttonHeight() { return metrics().height() + 10; }
int pitch() { return buttonWidth() + 8; }
QRect screenRect() { return QGuiApplication::primaryScreen()->geometry(); }

QStringList captions(const frmMsgBox& d)
{
    QStringList out;
    for (auto* b : d.buttons()) out << b->text();
    return out;
}

} // namespace

TEST(MsgBox, ExplanationCallLaysOutIconTextAndOneCentredButton)
{
    Call c;
    c.prompt = QStringLiteral("The area of the bioreactor");
    c.title = QStringLiteral("Surface Area");
    show(c, [](frmMsgBox& d) {
        EXPECT_EQ(d.windowTitle(), "Surface Area");
        EXPECT_TRUE(d.iconDrawn());
        // The icon square starts at 12 and is 32 wide, and another 12 separates it from the text:
        // 12 + 32 + 12 = 56.
        EXPECT_EQ(d.textRect().left, 56);
        EXPECT_EQ(d.textRect().top, 16);
        EXPECT_LT(d.textHeight(), 28);

        // An ASSERT, since the next line indexes the list. It leaves only the script; show still
        // ends the dialog afterwards.
        ASSERT_EQ(d.buttons().size(), 1);
        QPushButton* ok = d.buttons()[0];
        EXPECT_EQ(ok->objectName(), "cmdAction(0)");
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_EQ(ok->property("Tag").toString(), "1");
        EXPECT_EQ(ok->size(), QSize(buttonWidth(), buttonHeight()));
        // A one-line text beside the icon: the row sits at 60, below the icon.
        EXPECT_EQ(ok->y(), 60);
        // pitch() - 8 is the width of the single button. An odd remainder leaves half a pixel,
        // which goes to the even neighbour: 50.5 becomes 50 and 51.5 becomes 52.
        EXPECT_EQ(ok->x(), static_cast<int>(roundHalfEven((d.width() - (pitch() - 8)) / 2.0)));
        EXPECT_EQ(d.height(), 60 + buttonHeight() + 12);
        // The wider of text and button row decides the width: the text needs 12 to its right, the
        // row 8 on either side, which with one button is pitch() + 16 less the unused gap.
        EXPECT_EQ(d.width(), std::max(d.textRect().right + 12, pitch() + 16));

        // Centred on the screen.
        QRect f = d.frameGeometry();
        // One pixel of slack, as an odd difference between screen and frame cannot be split
        // evenly.
        EXPECT_LE(std::abs(f.center().x() - screenRect().center().x()), 1);
        EXPECT_LE(std::abs(f.center().y() - screenRect().center().y()), 1);

        // The icon is painted at 12, 12: its square differs from the window background there.
        QImage img = d.grab().toImage();
        QColor back = d.palette().color(QPalette::Window);
        // Of the 1024 pixels in the square more than 100 must differ, which proves that something
        // was painted without fixing the look of the style's icon.
        int painted = 0;
        for (int y = 12; y < 44; ++y)
            for (int x = 12; x < 44; ++x) painted += img.pixelColor(x, y) != back;
        EXPECT_GT(painted, 100);
        EXPECT_EQ(img.pixelColor(5, 5), back);
    });
}

// Each way of answering: Esc, Enter on the focused button, a click and the Close command.
enum class Act { Esc, Enter, Click0, Click1, Click2, Close };

struct AnswerCase {
    int flags;
    Act act;
    int answer; // -1: the dialog stays open
};

// GoogleTest finds this by argument type and uses it to name the failing case. The captions are
// indexed by the value of Act, so both lists must keep the same order.
void PrintTo(const AnswerCase& k, std::ostream* os)
{
    static const char* acts[] = {"Esc", "Enter", "Click0", "Click1", "Click2", "Close"};
    *os << "flags " << k.flags << " " << acts[static_cast<int>(k.act)] << " -> " << k.answer;
}

class MsgBoxAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Runs one act on one button set and compares the returned code. Where Esc or Close must be
// ignored, the script first proves that the dialog is still open and then ends it with the first
// button, so the expected code becomes that button's Tag.
TEST_P(MsgBoxAnswers, ReturnsTheCodeOfThePressedButton)
{
    const AnswerCase k = GetParam();
    Call c;
    c.flags = k.flags;
    Outcome out = show(c, [&](frmMsgBox& d) {
        switch (k.act) {
        case Act::Esc: pressKey(d, Qt::Key_Escape); break;
        case Act::Enter: pressKey(d, Qt::Key_Return); break;
        case Act::Click0: QTest::mouseClick(d.buttons()[0], Qt::LeftButton); break;
        case Act::Click1: QTest::mouseClick(d.buttons()[1], Qt::LeftButton); break;
        case Act::Click2: QTest::mouseClick(d.buttons()[2], Qt::LeftButton); break;
        case Act::Close: closeFromWindowSystem(&d); break;
        }
        if (k.answer == -1) {
            EXPECT_TRUE(d.isVisible()) << "the dialog should have stayed open";
            // Its buttons still close it.
            QTest::mouseClick(d.buttons()[0], Qt::LeftButton);
        }
    });
    // Holds for the ignored acts too, because the script's extra click closes the dialog before
    // show looks at it.
    EXPECT_TRUE(out.closedByScript);
    // Reads the Tag after the dialog has closed, which relies on the buttons staying in place
    // until the next call rebuilds them.
    if (k.answer == -1)
        EXPECT_EQ(out.answer, dlg().buttons()[0]->property("Tag").toString().toInt());
    else
        EXPECT_EQ(out.answer, k.answer);
}

// Esc and Close answer 2 in the sets with a Cancel button and 1 for a lone OK. Sets 2 and 4 offer
// neither, so both acts are ignored there. Sets 6 and 15 act as a lone Cancel, so even the first
// button returns 2.
INSTANTIATE_TEST_SUITE_P(
    Sets, MsgBoxAnswers,
    ::testing::Values(
        AnswerCase{64, Act::Esc, 1}, AnswerCase{64, Act::Enter, 1}, AnswerCase{64, Act::Click0, 1},
        AnswerCase{64, Act::Close, 1},
        AnswerCase{1, Act::Esc, 2}, AnswerCase{1, Act::Enter, 1}, AnswerCase{1, Act::Click1, 2},
        AnswerCase{1, Act::Close, 2},
        AnswerCase{2, Act::Esc, -1}, AnswerCase{2, Act::Close, -1}, AnswerCase{2, Act::Click1, 4},
        AnswerCase{2, Act::Click2, 5}, AnswerCase{2, Act::Enter, 3},
        AnswerCase{3, Act::Esc, 2}, AnswerCase{3, Act::Click0, 6}, AnswerCase{3, Act::Click1, 7},
        AnswerCase{3, Act::Close, 2},
        AnswerCase{4, Act::Esc, -1}, AnswerCase{4, Act::Close, -1}, AnswerCase{4, Act::Click1, 7},
        AnswerCase{5, Act::Esc, 2}, AnswerCase{5, Act::Click0, 4}, AnswerCase{5, Act::Close, 2},
        AnswerCase{6, Act::Esc, 2}, AnswerCase{15, Act::Close, 2}, AnswerCase{15, Act::Click0, 2},
        // The icon bits and the default-button bits do not change the set.
        AnswerCase{0x100 | 48 | 3, Act::Close, 2}, AnswerCase{0x200 | 16 | 4, Act::Click0, 6}));

// One button set with its captions and return codes in order from left to right; both lists need
// the same length, since the test walks them with one index.
struct SetCase {
    int flags;
    QStringList captions;
    QStringList tags;
    int escape; // index, or -1
    // False in the rows where escape is -1: a set without a button for Esc also loses the Close
    // command.
    bool closeKept;
};

void PrintTo(const SetCase& k, std::ostream* os) { *os << "flags " << k.flags; }

class MsgBoxSets : public ::testing::TestWithParam<SetCase> {};

TEST_P(MsgBoxSets, ShowsTheSetsButtonsInACentredRow)
{
    const SetCase k = GetParam();
    Call c;
    c.flags = k.flags;
    c.prompt = QStringLiteral("A");
    show(c, [&](frmMsgBox& d) {
        EXPECT_EQ(captions(d), k.captions);
        const int n = d.buttons().size();
        // The loop below indexes captions and tags by button number, so a wrong count must end the
        // script first.
        ASSERT_EQ(n, k.captions.size());
        for (int i = 0; i < n; ++i) {
            QPushButton* b = d.buttons()[i];
            EXPECT_EQ(b->objectName(), QStringLiteral("cmdAction(%1)").arg(i));
            EXPECT_EQ(b->property("Tag").toString(), k.tags[i]);
            EXPECT_EQ(b->size(), d.buttons()[0]->size());
            EXPECT_EQ(b->y(), d.buttons()[0]->y());
            // Equal steps from the first button prove the spacing; together with the equal sizes
            // checked above they also rule out overlap.
            EXPECT_EQ(b->x(), d.buttons()[0]->x() + i * pitch());
            EXPECT_TRUE(b->isVisible());
        }
        // The row is centred, and the inside is at least wide enough for it and its margins.
        const int row = n * pitch() - 8;
        EXPECT_GE(d.width(), n * pitch() + 16);
        EXPECT_LE(std::abs(d.buttons()[0]->x() - (d.width() - row) / 2), 1);
        if (k.escape < 0)
            EXPECT_EQ(d.escapeButton(), nullptr);
        else
            EXPECT_EQ(d.escapeButton(), d.buttons()[k.escape]);
        // The window flag and the dialog's own record are checked separately, as the hint alone
        // would not show that the two agree.
        EXPECT_EQ(d.windowFlags().testFlag(Qt::WindowCloseButtonHint), k.closeKept);
        EXPECT_EQ(d.closeCommandRemoved(), !k.closeKept);
        EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QTest::mouseClick(d.buttons()[0], Qt::LeftButton);
    });
}

// Sets 9 and 15 show that a number beyond the ordinary sets yields a single Cancel, which is then
// both the first button and the one Esc presses.
INSTANTIATE_TEST_SUITE_P(
    Sets, MsgBoxSets,
    ::testing::Values(SetCase{0, {"OK"}, {"1"}, 0, true},
                      SetCase{1, {"OK", "Cancel"}, {"1", "2"}, 1, true},
                      SetCase{2, {"Abort", "Retry", "Ignore"}, {"3", "4", "5"}, -1, false},
                      SetCase{3, {"Yes", "No", "Cancel"}, {"6", "7", "2"}, 2, true},
                      SetCase{4, {"Yes", "No"}, {"6", "7"}, -1, false},
                      SetCase{5, {"Retry", "Cancel"}, {"4", "2"}, 1, true},
                      SetCase{9, {"Cancel"}, {"2"}, 0, true},
                      SetCase{15, {"Cancel"}, {"2"}, 0, true}));

// The dialog object is reused, so a call with one button follows a call with three. Leftover
// buttons, or a Close command still removed from the first call, would show here.
TEST(MsgBox, EachCallLoadsAfreshFromOneButton)
{
    Call c;
    c.flags = 2;
    show(c, [](frmMsgBox& d) { QTest::mouseClick(d.buttons()[2], Qt::LeftButton); });
    c.flags = 64;
    show(c, [](frmMsgBox& d) {
        // Counts the child widgets and not just the dialog's list, so a button dropped from the
        // list but still parented to the dialog is noticed.
        EXPECT_EQ(d.findChildren<QPushButton*>().size(), 1);
        EXPECT_EQ(captions(d), QStringList{"OK"});
        EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(d.escapeButton(), d.buttons()[0]);
        // Set 2 had ignored this command; with the lone OK it must work again.
        closeFromWindowSystem(&d);
        EXPECT_FALSE(d.isVisible());
    });
}

// The first call leaves 7 as the answer. The second shows only OK, so a 7 coming back can only be
// the earlier answer; had close() been treated as the Close command, the result would be 1.
TEST(MsgBox, CloseOtherThanByTheCloseCommandKeepsTheLastAnswer)
{
    Call c;
    c.flags = 3;
    EXPECT_EQ(show(c, [](frmMsgBox& d) { QTest::mouseClick(d.buttons()[1], Qt::LeftButton); }).answer, 7);
    // A close the program asks for (as when the session ends) sets no answer.
    c.flags = 0;
    Outcome out = show(c, [](frmMsgBox& d) { d.close(); });
    EXPECT_TRUE(out.closedByScript);
    EXPECT_EQ(out.answer, 7);
}

struct FocusCase {
    int flags;
    int focused; // index of the button that has the focus
    int enterAnswer;
};

void PrintTo(const FocusCase& k, std::ostream* os) { *os << "flags " << k.flags; }

class MsgBoxFocus : public ::testing::TestWithParam<FocusCase> {};

// Checks the choice twice: by the widget that holds the focus, and by the code that Enter then
// returns.
TEST_P(MsgBoxFocus, DefaultButtonFlagsChooseTheFocusedButton)
{
    const FocusCase k = GetParam();
    Call c;
    c.flags = k.flags;
    Outcome out = show(c, [&](frmMsgBox& d) {
        EXPECT_EQ(QApplication::focusWidget(), d.buttons()[k.focused]);
        pressKey(d, Qt::Key_Return);
    });
    EXPECT_EQ(out.answer, k.enterAnswer);
}

// In set 3, 0x100 selects the second button (7) and 0x200 the third (2). The remaining rows cover
// a requested button that does not exist and the two bits combined.
INSTANTIATE_TEST_SUITE_P(
    Flags, MsgBoxFocus,
    ::testing::Values(FocusCase{3, 0, 6}, FocusCase{0x100 | 3, 1, 7}, FocusCase{0x200 | 3, 2, 2},
                      FocusCase{0x100 | 4, 1, 7},
                      // 0x200 with two buttons falls back to the second.
                      FocusCase{0x200 | 4, 1, 7},
                      // Both bits count as neither.
                      FocusCase{0x300 | 3, 0, 6},
                      // 0x100 or 0x200 with one button leaves the focus where it was put.
                      FocusCase{0x100 | 64, 0, 1}, FocusCase{0x200, 0, 1}));

// Moves the focus to Cancel, takes the activation away and gives it back. If every activation
// applied the default button, the focus would return to Yes and Enter would answer 6 instead of 2.
TEST(MsgBox, OnlyTheFirstActivationMovesTheFocus)
{
    Call c;
    c.flags = 3;
    Outcome out = show(c, [](frmMsgBox& d) {
        ASSERT_EQ(QApplication::focusWidget(), d.buttons()[0]);
        d.buttons()[2]->setFocus(Qt::TabFocusReason);
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(&d);
        EXPECT_EQ(QApplication::focusWidget(), d.buttons()[2]);
        pressKey(d, Qt::Key_Return);
    });
    EXPECT_EQ(out.answer, 2);
}

// Without an icon nothing holds the row down at 60, so it follows the text with a gap of 16. The
// text also moves left, from 56 to 12.
TEST(MsgBox, ShortTextWithoutIconPutsTheRowBelowTheText)
{
    Call c;
    c.flags = 0;
    show(c, [](frmMsgBox& d) {
        EXPECT_FALSE(d.iconDrawn());
        EXPECT_EQ(d.textRect().left, 12);
        EXPECT_LT(d.textHeight(), 28);
        EXPECT_EQ(d.buttons()[0]->y(), d.textRect().bottom + 16);
        EXPECT_LT(d.buttons()[0]->y(), 60);
        EXPECT_EQ(d.height(), d.buttons()[0]->y() + buttonHeight() + 12);
    });
}

// 0x50 and 0xF0 put 5 and 15 in the icon bits, where only 1 to 4 name an icon. The text must then
// start at 12, so no empty space is kept for the missing picture.
TEST(MsgBox, IconBitsBeyondTheMessageIconsDrawNothing)
{
    for (int flags : {0x50, 0xF0}) {
        Call c;
        c.flags = flags;
        show(c, [](frmMsgBox& d) {
            EXPECT_FALSE(d.iconDrawn());
            EXPECT_EQ(d.textRect().left, 12);
        });
    }
    for (int flags : {16, 32, 48, 64}) {
        Call c;
        c.flags = flags;
        show(c, [](frmMsgBox& d) { EXPECT_TRUE(d.iconDrawn()); });
    }
}

TEST(MsgBox, TextWithLineBreaksKeepsThemAndSizesTheDialogToTheWidestLine)
{
    Call c;
    const QString widest = QStringLiteral("The widest line of this explanation");
    // Mixes both kinds of line break and puts the widest line in the middle, so measuring just the
    // first or last line would give too narrow a dialog.
    c.prompt = QStringLiteral("First line\r\n") + widest + QStringLiteral("\nlast");
    show(c, [&](frmMsgBox& d) {
        const QFontMetrics fm = metrics();
        // Measured as a rectangle with flags 0, because the advance of a line can differ from its
        // bounding width by a pixel or so.
        const int lineWidth = fm.boundingRect(QRect(0, 0, 1000, 1000), 0, widest).width();
        EXPECT_EQ(d.textRect().right - d.textRect().left, lineWidth);
        EXPECT_EQ(d.width(), 56 + lineWidth + 12);
        // Three lines: the CR LF is one break.
        EXPECT_EQ(d.textHeight(), fm.boundingRect(QRect(0, 0, 1000, 1000), 0, "a\nb\nc").height());
        // A text at least 28 high reaches past the icon, so the row is placed from the text's
        // bottom and no longer at the fixed 60.
        EXPECT_GE(d.textHeight(), 28);
        EXPECT_EQ(d.buttons()[0]->y(), d.textRect().bottom + 16);
        EXPECT_LE(d.width(), d.wrapLimit());
    });
}

TEST(MsgBox, OverlongTextWrapsAtWordsWithinTheWrapLimit)
{
    Call c;
    QString text;
    for (int i = 0; i < 40; ++i) text += QStringLiteral("woodchip ");
    c.prompt = text.trimmed();
    show(c, [&](frmMsgBox& d) {
        const int screenWidth = screenRect().width();
        // About two thirds of the screen: a width of 800 gives 533.6, hence a limit of 534.
        EXPECT_EQ(d.wrapLimit(), static_cast<int>(roundHalfEven(screenWidth * 0.667)));
        const QFontMetrics fm = metrics();
        // The premise of the case. With a font so small or a screen so wide that the text fits on
        // one line, the checks below would prove nothing.
        ASSERT_GT(fm.horizontalAdvance(c.prompt), d.wrapLimit());
        // Wrapped within wrap limit - left, so the text fits with its margins.
        EXPECT_LE(d.textRect().right, d.wrapLimit() - 56);
        // The lower bound shows that lines are filled: had the widest line more than a word and
        // its space to spare, another word would have fitted.
        EXPECT_GT(d.textRect().right, d.wrapLimit() - 56 - fm.horizontalAdvance("woodchip "));
        EXPECT_EQ(d.width(), d.textRect().right + 12);
        EXPECT_GE(d.textHeight(), 3 * fm.height());
        EXPECT_EQ(d.buttons()[0]->y(), d.textRect().bottom + 16);
    });
}

// The text is much narrower than the button row, so the row alone sets the width. Set 3 carries no
// icon bits, which puts the text at 12.
TEST(MsgBox, ThreeButtonsWidenAShortTextsDialog)
{
    Call c;
    c.flags = 3;
    c.prompt = QStringLiteral("Go?\nNow");
    show(c, [](frmMsgBox& d) {
        EXPECT_EQ(d.width(), 3 * pitch() + 16);
        EXPECT_EQ(d.textRect().left, 12);
        EXPECT_EQ(d.textHeight(), metrics().boundingRect(QRect(0, 0, 1000, 1000), 0, "a\nb").height());
        EXPECT_EQ(d.buttons()[0]->x(), 8 + 4); // (3p + 16 - (3p - 8)) / 2
    });
}

TEST(MsgBox, EmptyTextKeepsTheDesignWidthAndStillPlacesTheButtons)
{
    for (int flags : {0, 64}) {
        Call c;
        c.prompt.clear();
        c.flags = flags;
        show(c, [&](frmMsgBox& d) {
            EXPECT_EQ(d.textHeight(), 0);
            EXPECT_EQ(d.width(), 231);
            // Measured empty, the text rectangle closes up to its top.
            const int top = flags ? 60 : 16 + 16;
            EXPECT_EQ(d.buttons()[0]->y(), top);
            EXPECT_EQ(d.height(), top + buttonHeight() + 12);
        });
    }
}

TEST(MsgBox, AmpersandIsAPlainCharacter)
{
    Call c;
    c.flags = 0;
    // Twelve signs read as prefixes would collapse into six visible ones, far outside the one
    // pixel of slack allowed below.
    c.prompt = QStringLiteral("&&&&&&&&&&&&");
    show(c, [&](frmMsgBox& d) {
        // Read as accelerator prefixes, the text would measure half as wide.
        EXPECT_GE(d.textRect().right - d.textRect().left, metrics().horizontalAdvance(c.prompt) - 1);
    });
}

struct AlignCase {
    int alignment;
    int flags;
    Qt::Alignment expected;
    bool rtl;
};

void PrintTo(const AlignCase& k, std::ostream* os)
{
    *os << "alignment " << k.alignment << " flags " << k.flags;
}

class MsgBoxAlign : public ::testing::TestWithParam<AlignCase> {};

// The alignment argument and the flag bits both influence the result, so each row gives both, and
// the reading order is compared apart from the alignment.
TEST_P(MsgBoxAlign, AlignmentAndReadingOrder)
{
    const AlignCase k = GetParam();
    Call c;
    c.alignment = k.alignment;
    c.flags = k.flags;
    c.prompt = QStringLiteral("One\nTwo lines");
    show(c, [&](frmMsgBox& d) {
        EXPECT_EQ(d.textAlignmentFlag(), k.expected);
        EXPECT_EQ(d.rightToLeftReading(), k.rtl);
        EXPECT_EQ(d.layoutDirection(), k.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    });
}

// Only 1 and 2 change the alignment; 7 and -1 fall back to left. The bit 0x80000 wins over a
// requested centring, while 0x100000 turns the reading order and leaves the reported alignment at
// left.
INSTANTIATE_TEST_SUITE_P(
    Flags, MsgBoxAlign,
    ::testing::Values(AlignCase{0, 64, Qt::AlignLeft, false}, AlignCase{1, 64, Qt::AlignRight, false},
                      AlignCase{2, 64, Qt::AlignHCenter, false}, AlignCase{7, 64, Qt::AlignLeft, false},
                      AlignCase{-1, 64, Qt::AlignLeft, false},
                      AlignCase{0, 64 | 0x80000, Qt::AlignRight, false},
                      AlignCase{2, 64 | 0x80000, Qt::AlignRight, false},
                      AlignCase{0, 64 | 0x100000, Qt::AlignLeft, true}));

TEST(MsgBox, CentredTextIsAlignedWithinTheWidestLine)
{
    Call c;
    c.flags = 0;
    c.alignment = 2;
    c.prompt = QStringLiteral("i\nWWWWWWWWWWWWWWWWWWWW");
    show(c, [&](frmMsgBox& d) {
        // The short first line is painted near the middle of the block, not at its left.
        QImage img = d.grab().toImage();
        // The point 2, 2 lies in the margin, above and to the left of the text, so it gives the
        // plain background colour.
        const QColor back = img.pixelColor(2, 2);
        const int lineBottom = d.textRect().top + metrics().height();
        // Becomes the leftmost column with a painted pixel in the first line's rows. The inner
        // break leaves one loop only; the outer loop stops through its own first < 0 test. If
        // nothing is painted, -1 fails the lower bound.
        int first = -1;
        for (int x = d.textRect().left; x < d.textRect().right && first < 0; ++x)
            for (int y = d.textRect().top; y < lineBottom; ++y)
                if (img.pixelColor(x, y) != back) { first = x; break; }
        const int middle = (d.textRect().left + d.textRect().right) / 2;
        // The slack of 10 covers the width of the letter, while left alignment would put it near
        // the block's left edge.
        EXPECT_GT(first, middle - 10);
        EXPECT_LT(first, middle + 10);
    });
}

struct PlaceCase {
    int x, y;
    const char* rule; // "centre", "exact", "right", "zero"
};

void PrintTo(const PlaceCase& k, std::ostream* os) { *os << "X " << k.x << " Y " << k.y; }

class MsgBoxPlace : public ::testing::TestWithParam<PlaceCase> {};

// Compares the whole frame and not the client area, since a title bar or border pushed off the
// screen would otherwise go unnoticed.
TEST_P(MsgBoxPlace, PositionInTwipsIsKeptOnTheScreen)
{
    const PlaceCase k = GetParam();
    Call c;
    c.x = k.x;
    c.y = k.y;
    show(c, [&](frmMsgBox& d) {
        const QRect f = d.frameGeometry();
        const QRect s = screenRect();
        const std::string rule = k.rule;
        if (rule == "centre") {
            EXPECT_LE(std::abs(f.center().x() - s.center().x()), 1);
            EXPECT_LE(std::abs(f.center().y() - s.center().y()), 1);
        } else if (rule == "exact") {
            // A pixel is 15 twips here, so 1500 and 3000 give the point 100, 200.
            EXPECT_EQ(f.topLeft(), QPoint(k.x / 15, k.y / 15));
        } else if (rule == "right") {
            // 100000 twips would be pixel 6666, so the frame is moved back until it ends flush
            // with the right and bottom edges.
            EXPECT_EQ(f.x() + f.width(), s.width());
            EXPECT_EQ(f.y() + f.height(), s.height());
        } else {
            // Negative values other than -1 and -2 are real positions; -500 lies off the screen
            // and is brought back to 0.
            EXPECT_EQ(f.topLeft(), QPoint(0, 0));
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Twips, MsgBoxPlace,
    ::testing::Values(PlaceCase{-2, -2, "centre"}, PlaceCase{-1, -1, "centre"},
                      PlaceCase{1500, 3000, "exact"}, PlaceCase{100000, 100000, "right"},
                      PlaceCase{-500, -500, "zero"}));

TEST(MsgBox, MinusOneCentresOnTheOwnerWhichHoldsTheDialogWhileShown)
{
    // Created on the heap because the case deletes it before the end, to see whether the dialog
    // survives.
    auto* owner = new QWidget();
    owner->setGeometry(40, 60, 500, 400);
    owner->show();
    // The owner must be active before the dialog opens; otherwise its late activation could
    // compete with the one show waits for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(owner));
    Call c;
    c.owner = owner;
    c.x = -1;
    c.y = -1;
    show(c, [&](frmMsgBox& d) {
        EXPECT_EQ(d.parentWidget(), owner);
        const QPoint centre = d.frameGeometry().center();
        EXPECT_LE(std::abs(centre.x() - owner->frameGeometry().center().x()), 1);
        EXPECT_LE(std::abs(centre.y() - owner->frameGeometry().center().y()), 1);
    });
    // Once the call returns the dialog must be detached. Qt deletes children with their parent, so
    // a dialog still owned here would be destroyed by the delete below.
    EXPECT_EQ(dlg().parentWidget(), nullptr);
    frmMsgBox* before = &dlg();
    delete owner;
    EXPECT_EQ(&dlg(), before); // the dialog outlives the window it served
}

TEST(MsgBox, EmptyTitleShowsTheProgramName)
{
    Call c;
    c.title.clear();
    // The expected text is the name of the test program itself, so renaming that program means
    // changing this line.
    show(c, [](frmMsgBox& d) { EXPECT_EQ(d.windowTitle(), "test_common"); });
}

TEST(MsgBox, ExplanationGoesThroughThePlatformToTheDialog)
{
    setPlatform(makeQtPlatform());
    QString title, shownFlags;
    // Repeats the waiting done by show, because this case enters through showExplanation and never
    // calls ShowMsg itself.
    QTimer::singleShot(0, [&] {
        frmMsgBox& d = dlg();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
        title = d.windowTitle();
        EXPECT_TRUE(d.iconDrawn());
        EXPECT_EQ(captions(d), QStringList{"OK"});
        EXPECT_EQ(d.textAlignmentFlag(), Qt::AlignLeft);
        pressKey(d, Qt::Key_Escape);
    });
    // Blocks until the queued script presses Esc, so title is filled by the time it is compared.
    showExplanation(QStringLiteral("Porosity"), QStringLiteral("The share of open space"));
    EXPECT_EQ(title, "Porosity");
    EXPECT_EQ(dlg().answer(), 1);
    // Takes the real platform out again, so that later cases do not open dialogs through it by
    // accident.
    setPlatform(nullptr);
}
