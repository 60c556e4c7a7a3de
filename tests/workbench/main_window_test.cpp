// The main window's field model, layout and screens: what other windows and the report rely on.
#include "ClickLabel.h"
#include "Controls.h"
#include "PictureBox.h"
#include "Settings.h"
#include "MainWindowTest.h"
#include "frmBioEfficacy.h"
#include "frmTileInfluence.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QCoreApplication>

#include <algorithm>

using namespace bio;
using namespace bio::test;

namespace {

// Holds the main window to what its users and the report see: texts, captions, tooltips,
// positions, stacked screens and the numbers its steps write. The fixture supplies the window as
// w, and at() finds a child by its object name, so a renamed control fails here even when it still
// works on screen. Tests act through the same clicks and field entries a person would make, then
// read the widgets back, while platform collects the messages and web addresses the window hands
// out. Most expectations sit in tables of names and values, and the layout tests walk over
// whatever children the window has, so a new control is measured without being added to a list.
class MainWindow : public MainWindowTest {
protected:
    QWidget* at(const QString& name) { return widget(w, name); }
};

} // namespace

// Texts are compared character by character, so a start value written in another form of the same
// number fails. The numbers also agree with each other: width 10 times length 45.3 gives the area
// 453, and 20 acres draining 0.075 inches a day is 20 * 43560 * 0.075 / 12 / 86400 = 0.063 cubic
// feet per second, the design flow. Change one start value and its partners need a look too.
TEST_F(MainWindow, FieldsStartWithTheirTexts)
{
    const std::pair<const char*, const char*> fields[] = {
        {"txtConArea", "20"}, {"txtDC", "0.075"}, {"txtPOE", "10"}, {"txtUpDepth", "24"},
        {"txtDownDepth", "7"}, {"txtBioArea", "453"}, {"txtWidth", "10"}, {"txtLength", "45.3"},
        {"txtThickness", "48"}, {"TxtConductivity", "0.15"}, {"txtPorosity", "0.7"},
        {"txtDesignFlow", "0.063"}, {"txtRemoval", "50"}, {"txtRemoval2", "50"},
        {"txtFlowCapacity", ""}, {"txtFlowRatio", ""}, {"txtHRT", ""},
        {"txtBioreactorLife", "10"}, {"txtTruckCapacity", "40"}, {"txtTruckCost", "2000"},
        {"txtWoodChipsCosts", ""}, {"txtStructureCost", "2000"}, {"txtInstallationCost", "800"},
        {"txtOtherCosts", ""}, {"txtAnnualTileFlow", "20"}, {"txtNitrateConcentration", "12"},
        {"txtAnnualNitrateRemoval", ""}, {"txtOverallCost", ""}, {"txtNRemovalCost", ""},
    };
    for (const auto& [name, start] : fields) {
        // The cast gives null both for a missing widget and for one of another kind, and the fatal
        // check stops the test there, before its text is read.
        ASSERT_NE(qobject_cast<QLineEdit*>(at(name)), nullptr) << name;
        EXPECT_EQ(text(w, name), start) << name;
    }
    EXPECT_TRUE(text(w, "Text1").startsWith("We are developing a device that may be used to measure hydraulic "
                                            "conductivity"));
    // The closing line break is part of the expected text; the scroll bar test further down counts
    // on the field having room for it.
    EXPECT_TRUE(text(w, "Text1").endsWith("optimum sizing and residence times.\n"));
}

// Blanks count: Label2 has two before its bracket, Label18 starts with one and Label9 ends with
// one.
TEST_F(MainWindow, CaptionsStandAsWritten)
{
    const std::pair<const char*, const char*> captions[] = {
        {"cmdDrainageArea", "Contributing Drainage System (acres)"},
        {"lblDrainageCoefficient", "Design Flow Rate (in/day)"},
        {"lblExceedanceProbability", "Exceedance Probability for Design Flow (%)"},
        {"Label1", "Height of Upstream Stoplogs During Critical Period (inches)"},
        {"Label2", "Height of Downstream Stoplogs During Critical Period  (inches)"},
        {"cmdBioreactorArea", "Bioreactor Surface Area (square feet)"},
        {"Label4", "Width (feet)"}, {"Label3", "Length (feet)"}, {"Label14", "Thickness (inches)"},
        {"Label5", "Woodchip Conductivity (ft/s)"}, {"Label6", "Woodchip porosity"},
        {"Label10", "Volumetric Design Flow Rate (cfs)"},
        {"Label9", "Anticipated Annual Load Removal (%) "},
        {"Label11", "Actual Flow Capacity (cfs)"}, {"Label13", "Actual Flow/Design Flow (%)"},
        {"Label12", "Hydraulic Residence Time (hours)"},
        {"Label22", "Expected Life (years)"}, {"Label16", "Truck Capacity (cubic yards)"},
        {"Label8", "Cost per Truckload ($)"}, {"Label7", "Cost ($)"},
        {"Label15", "Cost of Control Structure(s) ($)"}, {"Label17", "Installation Cost ($)"},
        {"Label18", " Cost of Structures and Installation ($)"},
        {"Label21", "Average Annual Drain Flow (inches)"}, {"Label20", "Average Nitrate Concentration (ppm)"},
        {"Label19", "Nitrate Removal (lbs/acre/year)"}, {"Label23", "Total Cost ($)"},
        {"Label24", "Cost of N Removal ($/lb)"},
        {"Frame6", "Design Parameters"}, {"fraWoodchips", "Woodchip Costs"},
        {"fraInstall", "Structures/Installation"}, {"Frame8", "Nitrate/Flow"},
        {"chkPC", "Use Perf. Curve"}, {"cmdCostUpdate", "Update Cost"}, {"cmdExitCostScreen", "Close Cost Form"},
        {"cmdOptimizeArea", "Optimize Transport =>>"}, {"cmdUpdate", "Update"}, {"cmdCost", "Cost Analysis"},
        {"cmdReTime", "Performance Analysis"}, {"cmdReport", "Create Report"}, {"cmdExit", "Exit"},
        {"Command1", "Acknowledgements"}, {"cmdEstimating", "Woodchip Properties"},
        {"Label26", "Vellograph for Evaluating Woodchip Properties"},
        {"Label31", "Toggle the display of woodchip properties"}, {"Label30", "Visit website for details"},
        {"cmdCloseWoodChipsForm", "Close Window"}, {"Label27", "Acknowledgements"}, {"Command2", "Close Window"},
    };
    for (const auto& [name, caption] : captions) {
        QWidget* c = at(name);
        QString shown = text(w, name);
        // A frame keeps its caption in its title, which therefore replaces what text() returned.
        // Labels, buttons and the check box keep the text() result.
        if (auto* g = qobject_cast<QGroupBox*>(c)) shown = g->title();
        EXPECT_EQ(shown, caption) << name;
    }
    EXPECT_EQ(w->windowTitle(), "Bioreactor Evaluation");
    EXPECT_EQ(w->size(), QSize(px(12120), px(6615)));
}

// Tips are matched exactly, down to the full stop that cmdSaveSession has and cmdRestoreSession
// has not.
TEST_F(MainWindow, Tooltips)
{
    const std::pair<const char*, const char*> tips[] = {
        {"cmdRestoreSession", "Restores saved values on main interface"},
        {"cmdSaveSession", "Save values on main interface."},
        {"cmdReTime", "Optimizes design to meet peak monthly flows and residence time constraints"},
        {"cmdUpdate", "Evaluate performance for settings on main interface"},
        {"txtThickness", "Height of woodchip layer"},
        {"cmdBioreactorArea", "Sizes system based on performance curve"},
        {"cmdDrainageArea", "Used to estimate contributing area for irregular systems for for patterned systems "
                            "with unknown areas."},
        {"lblDrainageCoefficient", "Click to estimate monthly peak flows."},
        {"lblExceedanceProbability", "Click to estimate monthly peak flows."},
    };
    for (const auto& [name, tip] : tips) EXPECT_EQ(at(name)->toolTip(), tip) << name;
}

// The place in the array is the link: lblExplain(i) belongs to explained[i]. A control inserted in
// the middle shifts the pairs after it, and a further label needs both the array size and the loop
// bound raised from 27.
TEST_F(MainWindow, EachExplanationLabelLiesJustRightOfWhatItExplains)
{
    const char* explained[27] = {
        "txtConArea", "txtDC", "txtPOE", "txtBioArea", "txtUpDepth", "txtDownDepth", "txtWidth", "txtLength",
        "txtThickness", "txtBioreactorLife", "txtTruckCapacity", "txtTruckCost", "txtStructureCost",
        "txtInstallationCost", "txtAnnualTileFlow", "txtNitrateConcentration", "cmdCostUpdate",
        "cmdOptimizeArea", "txtFlowCapacity", "txtFlowRatio", "txtHRT", "txtDesignFlow", "txtRemoval",
        "cmdUpdate", "cmdCost", "cmdReTime", "cmdReport",
    };
    for (int i = 0; i < 27; ++i) {
        auto* label = qobject_cast<ClickLabel*>(at(indexed("lblExplain", i)));
        ASSERT_NE(label, nullptr) << i;
        QWidget* target = at(explained[i]);
        // Geometry is measured from the parent's corner, so the two rectangles below can be
        // compared only if label and target share a parent.
        EXPECT_EQ(label->parentWidget(), target->parentWidget()) << i;
        const QRect l = label->geometry(), t = target->geometry();
        // QRect::right() is the last column inside the rectangle, left + width - 1. For a field at
        // x = 100 that is 50 wide it is 149, so its label may start anywhere from 149 to 155.
        EXPECT_GE(l.left(), t.right()) << i;
        EXPECT_LE(l.left() - t.right(), 6) << i;
        EXPECT_TRUE(l.top() >= t.top() && l.bottom() <= t.bottom()) << i;
        EXPECT_LE(l.width(), 12) << i;
        EXPECT_TRUE(label->text().isEmpty()) << i;
        // With no text to show, the fill colour is what makes the label visible.
        EXPECT_EQ(label->palette().color(QPalette::Window), QColor(128, 128, 255)) << i;
        // A label that took the focus on a click would pull it out of the field being edited.
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus) << i;
    }
}

TEST_F(MainWindow, NothingStandsOutsideItsFrame)
{
    // A control that reaches beyond its parent is cut off on the screen.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // A window's geometry is in screen coordinates and cannot be held against its parent's
        // rectangle. Children without a name are passed over because a failure could not say which
        // one it was about.
        if (c->objectName().isEmpty() || c->isWindow() || !c->parentWidget()) continue;
        // Qt gives this prefix to helper widgets it makes itself, such as the viewport inside a
        // scrolling text field.
        if (c->objectName().startsWith("qt_")) continue;
        EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry()))
            << c->objectName().toStdString() << " in " << c->parentWidget()->objectName().toStdString();
    }
}

TEST_F(MainWindow, CaptionsInATitledFrameStayClearOfItsTitleAndBorders)
{
    // The text itself, not only the label, must lie inside the frame's content area: a wrapped
    // caption centred on a label that starts under the title runs into the frame's top border.
    int checked = 0;
    for (QGroupBox* g : w->findChildren<QGroupBox*>()) {
        if (g->title().isEmpty()) continue;
        // For a group box the contents rectangle already leaves out the title and the border.
        const QRect inside = g->contentsRect();
        // Direct children only, because y() counts from the label's own parent. A label in a
        // nested frame is measured when the outer loop reaches that frame.
        for (QLabel* l : g->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            if (l->text().isEmpty()) continue;
            // A wrapped caption's height depends on the width it is given, while an unwrapped one
            // has a fixed natural height.
            const int h = l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
            int top = l->y();
            // Finds where the text starts, which can be above the label. A label at y = 10 that is
            // 30 high with 40 of centred text gives 10 + (30 - 40) / 2 = 5, five pixels above its
            // own top. Top-aligned text needs no shift.
            if (l->alignment() & Qt::AlignVCenter) top += (l->height() - h) / 2;
            else if (l->alignment() & Qt::AlignBottom) top += l->height() - h;
            const std::string where = (g->objectName() + "." + l->objectName()).toStdString();
            EXPECT_GE(top, inside.top()) << where;
            // bottom() is the last row inside, whereas top + h is the first row after the text,
            // hence the 1.
            EXPECT_LE(top + h, inside.bottom() + 1) << where;
            ++checked;
        }
    }
    // Guards against an empty pass: if the frames lost their titles or the labels moved elsewhere,
    // the loops would find nothing and no check would fail.
    EXPECT_GT(checked, 10);
}

TEST_F(MainWindow, EveryCaptionHasRoomForItsText)
{
    // A caption shorter or narrower than its text is cut off on the screen; the calculators too.
    const QList<QWidget*> windows{w, Forms::get<frmBioEfficacy>(), Forms::get<frmTileInfluence>()};
    for (QWidget* win : windows) {
        for (QLabel* l : win->findChildren<QLabel*>()) {
            if (l->text().isEmpty()) continue;
            const QString where = win->objectName() + "." + l->objectName();
            // Wrapped text breaks at the label's width, so what can run out is height. Unwrapped
            // text can run out of both.
            if (l->wordWrap()) {
                EXPECT_LE(l->heightForWidth(l->width()), l->height()) << where.toStdString();
            } else {
                EXPECT_LE(l->sizeHint().width(), l->width()) << where.toStdString();
                EXPECT_LE(l->sizeHint().height(), l->height()) << where.toStdString();
            }
        }
    }
}

TEST_F(MainWindow, ButtonsHaveAFlatFaceAndCaptionsClearOfTheirEdges)
{
    int checked = 0;
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        const std::string name = b->objectName().toStdString();
        const QImage img = b->grab().toImage();
        // Ink: what differs from the face inside the button's one-pixel edge.
        int top = img.height(), bottom = -1, left = img.width(), right = -1;
        for (int y = 1; y < img.height() - 1; ++y)
            for (int x = 1; x < img.width() - 1; ++x)
                if (img.pixelColor(x, y).rgb() != kButtonFace.rgb()) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        ASSERT_GE(bottom, 0) << name << ": no caption drawn";
        EXPECT_GE(top, 3) << name;
        // Leaves three free rows below, matching the three above. In a button 20 pixels high, ink
        // may lie in rows 3 to 16.
        EXPECT_LE(bottom, img.height() - 4) << name;
        EXPECT_GE(left, 3) << name;
        EXPECT_LE(right, img.width() - 4) << name;
        // No gradient: the face beside the caption is the same colour at the top and the bottom.
        EXPECT_EQ(img.pixelColor(2, 2), kButtonFace) << name;
        // Column 2 lies in the margin that must be free of ink, so this reads the face and not a
        // letter.
        EXPECT_EQ(img.pixelColor(2, img.height() - 3), kButtonFace) << name;
        ++checked;
    }
    EXPECT_GE(checked, 15);
}

TEST_F(MainWindow, StartState)
{
    EXPECT_EQ(w->screenInFront(), frmBioreactor::MainScreen);
    // isHidden() reports the widget's own state, whereas isVisible() would also be false merely
    // because the window or a parent is not shown.
    EXPECT_TRUE(at("fraCost")->isHidden());
    EXPECT_TRUE(at("txtRemoval2")->isHidden());
    // The two removal fields share one place and one parent, so either can stand in for the other
    // without the layout moving. Move or resize them together.
    EXPECT_EQ(at("txtRemoval2")->geometry(), at("txtRemoval")->geometry());
    EXPECT_EQ(at("txtRemoval2")->parentWidget(), at("txtRemoval")->parentWidget());
    EXPECT_TRUE(at("picChip(1)")->isHidden());
    EXPECT_FALSE(qobject_cast<QCheckBox*>(at("chkPC"))->isChecked());
    EXPECT_FALSE(at("cmdOptimizeArea")->isEnabled());
    EXPECT_TRUE(at("cmdReTime")->isEnabled());
    // The five display frames lie exactly on top of each other. A smaller one in front would let
    // the edges of those behind it show.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(at(indexed("fraDisplay", i))->geometry(), at("fraDisplay(0)")->geometry());
    EXPECT_EQ(at("Picture1")->size(), QSize(510, 277));
    EXPECT_EQ(at("picChip(0)")->size(), QSize(269, 237));
    EXPECT_EQ(at("picChip(1)")->size(), QSize(264, 239));
}

// The cases run in order on one window, each starting from the screen the last one left. Command2
// is therefore tried from the acknowledgements screen and again from the woodchip screen, and the
// woodchip screen is opened from the cost screen as well as from the main one. Reordering the rows
// changes what is covered.
TEST_F(MainWindow, ButtonsBringTheirScreensToTheFront)
{
    struct Case { const char* button; int screen; };
    const Case cases[] = {
        {"cmdEstimating", frmBioreactor::WoodchipScreen}, {"cmdCloseWoodChipsForm", frmBioreactor::MainScreen},
        {"Command1", frmBioreactor::AcknowledgementsScreen}, {"Command2", frmBioreactor::MainScreen},
        {"cmdCost", frmBioreactor::CostScreen}, {"cmdEstimating", frmBioreactor::WoodchipScreen},
        {"Command2", frmBioreactor::MainScreen},
    };
    for (const Case& c : cases) {
        click(w, c.button);
        EXPECT_EQ(w->screenInFront(), c.screen) << c.button;
    }
    EXPECT_TRUE(platform->messages.empty());
}

// The cost frame starts hidden, so bringing the screen forward is not enough: the button has to
// unhide the frame too.
TEST_F(MainWindow, CostAnalysisShowsTheCostFrame)
{
    click(w, "cmdCost");
    EXPECT_EQ(w->screenInFront(), frmBioreactor::CostScreen);
    EXPECT_FALSE(at("fraCost")->isHidden());
}

// Going to another screen and back must neither rebuild nor reset the one left behind. Both things
// changed here differ from the start state, where the table is hidden and the conductivity is
// 0.15.
TEST_F(MainWindow, ABackScreenKeepsItsState)
{
    click(w, "cmdEstimating");
    click(w, "Label31");
    setText(w, "TxtConductivity", "0.2");
    click(w, "Command1");
    click(w, "cmdEstimating");
    EXPECT_FALSE(at("picChip(1)")->isHidden());
    EXPECT_EQ(text(w, "TxtConductivity"), "0.2");
}

TEST_F(MainWindow, TheToggleShowsAndHidesTheTable)
{
    click(w, "Label31");
    EXPECT_FALSE(at("picChip(1)")->isHidden());
    click(w, "Label31");
    EXPECT_TRUE(at("picChip(1)")->isHidden());
}

TEST_F(MainWindow, TheWebLabelOpensTheDevicesDocument)
{
    click(w, "Label30");
    // Fatal, because the next line reads the first entry and an empty list has none.
    ASSERT_EQ(platform->urls.size(), 1);
    EXPECT_EQ(platform->urls[0], settings::kWoodchipDeviceUrl);
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(MainWindow, DrawingsArePainted)
{
    // Each picture holds a drawing, not a blank box.
    for (const char* name : {"Picture1", "picChip(0)", "picChip(1)", "picLogos"}) {
        auto* p = qobject_cast<PictureBox*>(at(name));
        ASSERT_NE(p, nullptr) << name;
        const QImage& img = p->image();
        int inked = 0;
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                if (img.pixelColor(x, y) != QColor(Qt::white)) ++inked;
        // Reading each third pixel both ways samples about a ninth of the image, and a twentieth
        // of those must be inked. For 510 by 277 pixels the limit is 141270 / 9 / 20 = 784 of
        // 15810 samples.
        EXPECT_GT(inked, img.width() * img.height() / 9 / 20) << name;
    }
}

// The text is set from code, not typed, so the limit has to cover loaded text as well. The excess
// is cut off; the text is not refused as a whole.
TEST_F(MainWindow, DeviceDescriptionHoldsAtMost2000Characters)
{
    auto* t = qobject_cast<QPlainTextEdit*>(at("Text1"));
    ASSERT_NE(t, nullptr);
    t->setPlainText(QString(2500, QLatin1Char('x')));
    EXPECT_EQ(t->toPlainText().size(), 2000);
}

TEST_F(MainWindow, DeviceDescriptionScrollsOnlyWhenItsTextDoesNotFit)
{
    // A scroll bar in a window that is not shown is never visible, so without this and the click
    // the first two checks would pass whatever the text's length.
    w->show();
    click(w, "cmdEstimating");
    auto* t = qobject_cast<QPlainTextEdit*>(at("Text1"));
    ASSERT_NE(t, nullptr);
    // Lets the pending layout finish, since the bars are settled from the field's final size.
    QCoreApplication::processEvents();
    // The start text, its closing line break included, fits: no scroll bar.
    EXPECT_FALSE(t->verticalScrollBar()->isVisible());
    EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
    // A longer text scrolls down; its lines still wrap at the field's width.
    t->setPlainText(t->toPlainText().repeated(3));
    QCoreApplication::processEvents();
    EXPECT_TRUE(t->verticalScrollBar()->isVisible());
    EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
}

TEST_F(MainWindow, NoFieldEverShowsAnOverflowedNumber)
{
    // Whatever number is typed, a result beyond the range stops its step; it is never written
    // as "Infinity" or "NaN" for a later step to read as 0.
    const char* inputs[] = {"1e308", "-1e308", "1e39"};
    // Names are kept instead of pointers because fresh() runs inside the loops, and each field is
    // looked up again after it.
    QStringList fields;
    for (auto* e : w->findChildren<QLineEdit*>()) fields << e->objectName();
    // The cost and area buttons come both before and after chkPC, so they run with the box in
    // either state.
    const char* buttons[] = {"cmdUpdate", "cmdCost", "cmdCostUpdate", "cmdOptimizeArea", "chkPC",
                             "cmdCostUpdate", "cmdOptimizeArea", "cmdReTime"};
    for (const QString& field : fields) {
        for (const char* input : inputs) {
            fresh();
            enter(w, field, input);
            for (const char* b : buttons) click(w, b);
            // Leaving the fields comes after the buttons, so steps tied to leaving a field meet
            // the extreme results as well as the typed number.
            for (const QString& other : fields) leave(w, other);
            for (const QString& other : fields) {
                const QString shown = text(w, other);
                // A search for part of the text, ignoring case, also catches "-inf", "Infinity"
                // and "-nan(ind)".
                EXPECT_FALSE(shown.contains("inf", Qt::CaseInsensitive) || shown.contains("nan", Qt::CaseInsensitive))
                    << field.toStdString() << " = " << input << ": " << other.toStdString() << " shows "
                    << shown.toStdString();
            }
        }
    }
}
