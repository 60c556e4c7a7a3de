/*
 * Checks the shared control helpers on real widgets: where explanation labels and text cursors
 * stand, how a button face is painted, and which explanation a label opens. The first cases build
 * bare widgets and read back their geometry, palette or pixels. The last one clicks through a
 * small form and reads what the test platform recorded, so it depends on the fixture's platform.
 */
#include "ClickLabel.h"
#include "Controls.h"
#include "Form.h"
#include "WindowTest.h"

#include <QLineEdit>
#include <QPushButton>

using namespace bio;
using namespace bio::test;

namespace {

struct BesideCase {
    QRect target;
    ExplainStyle style;
    QRect expected;
};

TEST(Controls, ExplanationLabelStandsRightOfItsControlCentredOnItsHeight)
{
    // Expected x is the target's right edge plus the gap, and y adds half the height difference.
    // In the third case 12 + 230 + 4 = 246, and 12 + (30 - 13) / 2 = 20 after integer division.
    const BesideCase cases[] = {
        {{4, 48, 70, 20}, {}, {78, 52, 12, 12}},          // the usual square and gap
        {{4, 48, 70, 20}, {10, 3}, {77, 53, 10, 10}},     // a smaller square, nearer
        {{12, 12, 230, 30}, {13, 4}, {246, 20, 13, 13}},  // odd difference: rounds towards the top
        {{676, 288, 114, 28}, {10, 3}, {793, 297, 10, 10}},
    };
    for (const BesideCase& c : cases) {
        QWidget window;
        auto* holder = new QWidget(&window);
        // The holder is offset within the window, so a label placed in window coordinates instead
        // of its parent's would miss the expected geometry.
        holder->setGeometry(20, 30, 900, 500);
        auto* target = new QWidget(holder);
        target->setGeometry(c.target);
        ClickLabel* l = explainBeside(target, 5, c.style);
        EXPECT_EQ(l->parentWidget(), holder) << c.target.x() << "," << c.target.y();
        EXPECT_EQ(l->geometry(), c.expected) << c.target.x() << "," << c.target.y();
        EXPECT_EQ(l->objectName(), QStringLiteral("lblExplain(5)"));
        EXPECT_EQ(l->palette().color(QPalette::Window), kExplainColour);
    }
}

TEST(Controls, FieldCursorStandsBeforeOrAfterTheStartText)
{
    QWidget parent;
    const QString start = QStringLiteral("a start text longer than its narrow field");
    EXPECT_EQ(field(&parent, QStringLiteral("txtA"), start, {0, 0, 40, 20})->cursorPosition(), 0);
    EXPECT_EQ(field(&parent, QStringLiteral("txtB"), start, {0, 0, 40, 20}, Cursor::AtEnd)->cursorPosition(),
              start.size());
}

// Whether the column x of the picture holds one colour from row y1 to row y2.
bool flatColumn(const QImage& img, int x, int y1, int y2, const QColor& c)
{
    for (int y = y1; y <= y2; ++y)
        if (img.pixelColor(x, y).rgb() != c.rgb()) return false;
    return true;
}

TEST(Controls, ButtonFaceIsFlatInThePaleBlue)
{
    // Some styles lay a gradient over the face colour; the face is one colour from top to bottom.
    QWidget parent;
    QPushButton* b = button(&parent, QStringLiteral("cmdGo"), QStringLiteral("Go"), {0, 0, 120, 40});
    EXPECT_EQ(b->palette().color(QPalette::Button), kButtonFace);
    for (bool enabled : {true, false}) {
        b->setEnabled(enabled);
        const QImage img = b->grab().toImage();
        // The columns lie on both sides of the centred caption, and two rows at the top and bottom
        // are skipped to leave out the border.
        for (int x : {3, 20, 100, 116}) EXPECT_TRUE(flatColumn(img, x, 2, img.height() - 3, kButtonFace)) << x;
    }
}

class frmTable : public Form {
public:
    static constexpr ExplanationRow kRows[] = {
        {"First", "The first row."},
        {"Second", "The second row."},
        {"Third", "The third row."},
    };
    frmTable() : Form(QStringLiteral("frmTable"))
    {
        // The label index is also the index into kRows, so the loop bound must match the number of
        // rows.
        for (int i = 0; i < 3; ++i) explainAt(this, i, {10, 10 + 20 * i, kExplainSize, kExplainSize});
        wireExplanations(this, kRows);
    }
};

class ControlsWindow : public WindowTest {};

TEST_F(ControlsWindow, EachExplanationLabelShowsItsOwnRow)
{
    frmTable form;
    // Clicking out of order shows that the row follows the label's index and not the number of
    // clicks so far.
    for (int i : {2, 0, 1}) {
        click(&form, indexed(QStringLiteral("lblExplain"), i));
        // Stops the case here, because back() on an empty list is undefined.
        ASSERT_FALSE(platform->explanations.empty());
        EXPECT_EQ(platform->explanations.back().title, QString::fromUtf8(frmTable::kRows[i].title));
        EXPECT_EQ(platform->explanations.back().prompt, QString::fromUtf8(frmTable::kRows[i].text));
    }
    EXPECT_EQ(platform->explanations.size(), 3u);
}

} // namespace
