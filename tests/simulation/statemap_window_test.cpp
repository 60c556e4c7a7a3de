// The location window driven as a user drives it on a tiny data root: the folder chooser, the
// state map and options, Continue, the county list and map, the soil trees and distribution map,
// Change State, the hand-over to the model-run window and Close Window, with the failures of
// missing or short files.
#include "PictureBox.h"
#include "WindowTest.h"
#include "dataroot.h"
#include "frmDMODRun.h"
#include "frmExceedanceProbability.h"
#include "frmStatemap.h"
#include "locationdata.h"
#include "model_inputs.h"
#include "statemap_fixture.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace bio::test {
namespace {

// The region colours come from the window class, so a change of palette there carries the
// expectations along. Red and white are spelled out here, so another paint colour on the soil map
// fails the tests.
const QColor kRegion = frmStatemap::RegionColor;
const QColor kSelected = frmStatemap::SelectedRegionColor;
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// GoogleTest builds a new fixture object for each test, so files that one test writes or removes
// in its data root do not reach the next. The platform member comes from WindowTest: the tests
// queue folder answers in platform->folders and read back the dialogs and messages it recorded.
class StatemapTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Only state 0 gets its files here. A test that continues with state 1 has to call
        // data.writeState(1) before it clicks Command1.
        data.writeState(0);
    }
    // Creates the window with the fixture chosen in the folder chooser, and shows it.
    frmStatemap* open()
    {
        // The answer must be queued before Forms::get, because creating the window is what opens
        // the folder chooser. With nothing queued the chooser counts as cancelled.
        platform->folders.push_back(data.root());
        auto* w = Forms::get<frmStatemap>();
        // The visibility checks depend on this: in Qt a child widget reports isVisible() as false
        // for as long as its window is hidden.
        w->showWindow();
        QApplication::processEvents();
        return w;
    }
    // Continue for the state of this option, then the first tab's list filled.
    frmStatemap* openState(int option)
    {
        // The option number is also the state index, so openState(0) clicks OptState(0) and then
        // Command1. Messages are not checked here, which lets a test provoke a stop and look at
        // platform->messages afterwards.
        auto* w = open();
        click(w, indexed(QStringLiteral("OptState"), option));
        click(w, QStringLiteral("Command1"));
        QApplication::processEvents();
        return w;
    }
    static PictureBox* pic(QWidget* w, const QString& name) { return qobject_cast<PictureBox*>(widget(w, name)); }
    // Reads a pixel of the picture itself, so the colour checks see what was really painted and
    // not a flag kept beside it. The point is in the picture's own coordinates.
    static QColor colour(QWidget* w, const QString& name, QPoint p) { return pic(w, name)->point(p.x(), p.y()); }
    static QColor stateColour(QWidget* w, int cell) { return colour(w, QStringLiteral("picStates"), stateCellCentre(cell)); }
    // Sends only the press and no release: the maps act on the button going down, so their tests
    // do not need a whole click.
    static void press(QWidget* w, const QString& name, QPoint p) { QTest::mousePress(widget(w, name), Qt::LeftButton, {}, p); }
    static bool checked(QWidget* w, int option)
    {
        return qobject_cast<QRadioButton*>(widget(w, indexed(QStringLiteral("OptState"), option)))->isChecked();
    }
    static QListWidget* list(QWidget* w) { return qobject_cast<QListWidget*>(widget(w, QStringLiteral("lstStates"))); }
    static void clickEntry(QWidget* w, int row)
    {
        QListWidget* l = list(w);
        // The rectangle of an item is given in viewport coordinates, so a row that is scrolled out
        // of view has its centre outside the viewport and the click would miss it. Scrolling first
        // makes this work for each row of a long list.
        l->scrollToItem(l->item(row));
        // The click goes to the viewport, since an item view receives its mouse events there and
        // not on its outer frame.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
    }
    static QTreeWidget* tree(QWidget* w, const QString& name) { return qobject_cast<QTreeWidget*>(widget(w, name)); }
    // Searches the whole tree with an explicit stack, collapsed branches included, and returns
    // nullptr when no node has the key. The stack is taken from the back, so if a key occurred
    // twice the later branch would be found first.
    static QTreeWidgetItem* node(QTreeWidget* t, const QString& key)
    {
        std::vector<QTreeWidgetItem*> todo;
        for (int i = 0; i < t->topLevelItemCount(); ++i) todo.push_back(t->topLevelItem(i));
        while (!todo.empty()) {
            QTreeWidgetItem* n = todo.back();
            todo.pop_back();
            // The key is kept in the item's user data and differs from the visible text: the node
            // with the key "HTop" reads "    H".
            if (n->data(0, Qt::UserRole).toString() == key) return n;
            for (int i = 0; i < n->childCount(); ++i) todo.push_back(n->child(i));
        }
        return nullptr;
    }
    // Clicks a tree node as the mouse does, on the soil tab with that tree in front.
    static void clickNode(QWidget* w, const QString& treeName, const QString& key)
    {
        // A widget on a tab page that is not in front is hidden, so the soil tab has to come
        // forward before a click can land on one of its trees.
        qobject_cast<QTabWidget*>(widget(w, QStringLiteral("SSTab1")))->setCurrentIndex(1);
        QTreeWidget* t = tree(w, treeName);
        // The window shows one tree at a time, depending on the option that is checked. Showing
        // and raising the wanted one here spares the tests from switching the options first.
        t->show();
        t->raise();
        QTreeWidgetItem* n = node(t, key);
        // A fatal assertion leaves only this helper, not the test that called it. The test is
        // marked as failed but runs on with its next line, and the function has to return void for
        // the macro to compile.
        ASSERT_NE(n, nullptr) << "no node " << key.toStdString();
        // In a tree view this also expands the closed parents of the node. Without it a soil under
        // a closed letter would have an empty rectangle and could not be clicked.
        t->scrollToItem(n);
        QApplication::processEvents();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
    }
    // The texts of a node's children.
    static QStringList children(QTreeWidgetItem* n)
    {
        QStringList texts;
        // The check of n in the loop condition turns a node that was not found into an empty list,
        // so children(node(t, key)) then fails a comparison and does not stop the whole test
        // program.
        for (int i = 0; n && i < n->childCount(); ++i) texts << n->child(i)->text(0);
        return texts;
    }
    DataRootFixture data;
};

TEST_F(StatemapTest, LoadAsksForTheFolderAndPaintsTheStateMap)
{
    auto* w = open();
    ASSERT_EQ(platform->folderDialogs.size(), 1u);
    EXPECT_EQ(platform->folderDialogs[0].title, QStringLiteral("Select the directory with the State databases"));
    EXPECT_FALSE(platform->folderDialogs[0].startFolder.isEmpty());
    EXPECT_EQ(QString::fromStdString(sim::DataRoot()), data.root());
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Right after loading, the highlight and the option disagree, and this is pinned on purpose:
    // regions 0 to 9 are normal, region 10 is painted as selected, yet option 0 is checked and the
    // label names its state. The tests of map clicks further down build on it.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(stateColour(w, i), kRegion) << i;
    EXPECT_EQ(stateColour(w, 10), kSelected);
    EXPECT_EQ(stateColour(w, 11), kWhite); // no seed names it
    EXPECT_TRUE(checked(w, 0));
    EXPECT_EQ(text(w, QStringLiteral("lblState")), QStringLiteral("Brevalon"));
    // The caption has no "(Alphabetic)" at this point. It gains that ending once a state option
    // has been chosen, as the later caption checks show.
    EXPECT_EQ(text(w, QStringLiteral("optAlphabetic")), QStringLiteral("Brevalon Soils Normally Drained"));
    EXPECT_TRUE(widget(w, QStringLiteral("fraStates"))->isVisible());
    EXPECT_FALSE(widget(w, QStringLiteral("SSTab1"))->isVisible());
}

TEST_F(StatemapTest, TheChosenFolderLosesItsTrailingSeparator)
{
    platform->folders.push_back(data.root() + QStringLiteral("/"));
    // Creating the window is enough here, since the data root is already set during the load. It
    // is never shown.
    Forms::get<frmStatemap>();
    EXPECT_EQ(QString::fromStdString(sim::DataRoot()), data.root());
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(StatemapTest, TheRootFolderGivesAnEmptyDataRoot)
{
    // As after a Cancel, every path then starts at the root: the state map is "/midwest0.bmp".
    platform->folders.push_back(QStringLiteral("/"));
    click(Forms::get<frmExceedanceProbability>(), QStringLiteral("cmdGetPlotFile"));
    // Cutting the trailing separator from "/" leaves an empty string, and the empty string
    // followed by "/midwest0.bmp" gives the path that the message has to quote.
    EXPECT_EQ(sim::DataRoot(), "");
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("\"/midwest0.bmp\"")))
        << platform->messages[0].text.toStdString();
}

TEST_F(StatemapTest, AMissingOrShortStateFileStopsTheCreationWithOneMessage)
{
    // The window is created from the exceedance window's button; a failed load keeps no window.
    struct Case {
        const char* what;
        // Each case damages a data root of its own through this function, which gets the complete
        // fixture and removes or shortens one file in it.
        std::function<void(DataRootFixture&)> spoil;
        const char* message;
    } cases[] = {
        {"no state map", [](DataRootFixture& d) { d.remove(QStringLiteral("midwest0.bmp")); },
         "the state map"},
        {"no seed table", [](DataRootFixture& d) { d.remove(QStringLiteral("midwest.csv")); },
         "the state seed table"},
        {"ten seeds", [](DataRootFixture& d) {
             // Ten well-formed rows are one fewer than the eleven options 0 to 10 need, so the
             // message has to come from the record count and not from a bad field.
             QByteArray ten;
             for (int i = 0; i < 10; ++i) ten += "S,50,50\r\n";
             d.write(QStringLiteral("midwest.csv"), ten);
         }, "has only 10 records; 11 are needed"},
    };
    for (const Case& c : cases) {
        DataRootFixture d;
        c.spoil(d);
        // The messages of the case before are dropped, because the check below asks for exactly
        // one.
        platform->messages.clear();
        // Assigning instead of appending also throws away an answer that an earlier case might
        // have left unread.
        platform->folders = {d.root()};
        auto* exceedance = Forms::get<frmExceedanceProbability>();
        click(exceedance, QStringLiteral("cmdGetPlotFile"));
        ASSERT_EQ(platform->messages.size(), 1u) << c.what;
        EXPECT_TRUE(platform->messages[0].text.startsWith(QStringLiteral("Create New Daily Flow File stopped: ")))
            << platform->messages[0].text.toStdString();
        EXPECT_TRUE(platform->messages[0].text.contains(QString::fromLatin1(c.message)))
            << c.what << ": " << platform->messages[0].text.toStdString();
        // The later cases rely on this too: if a half-loaded window stayed registered, the next
        // click would find it and not ask for the next folder.
        EXPECT_EQ(Forms::existing<frmStatemap>(), nullptr) << c.what;
    }
}

TEST_F(StatemapTest, CancelInTheFolderChooserLooksAtTheRootOfTheDrive)
{
    auto* exceedance = Forms::get<frmExceedanceProbability>();
    click(exceedance, QStringLiteral("cmdGetPlotFile")); // no folder scripted: Cancel
    // A cancelled chooser leaves the data root empty rather than at some earlier folder, so the
    // state map is looked for directly under "/".
    EXPECT_EQ(sim::DataRoot(), "");
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("/midwest0.bmp")))
        << platform->messages[0].text.toStdString();
}

TEST_F(StatemapTest, CreateNewDailyFlowFileShowsTheWindow)
{
    platform->folders.push_back(data.root());
    auto* exceedance = Forms::get<frmExceedanceProbability>();
    click(exceedance, QStringLiteral("cmdGetPlotFile"));
    auto* w = Forms::existing<frmStatemap>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
}

TEST_F(StatemapTest, ChoosingStatesOnTheMapAndByOption)
{
    // Each step: a click on the map at a cell (or the border), or on an option; then the checked
    // option, the state word and the colours of the cells that matter.
    struct Step {
        const char* what;
        // The values -1 and -2 differ here: -1 still presses the mouse, on a border between the
        // cells, while -2 leaves the map alone so that the option does the work.
        int mapCell;  // -1: the border; -2: no map click
        int option;   // -1: none
        int checked;
        const char* word;
        // Only the cells listed are compared, so a step names those that should change and those
        // that should stay.
        std::vector<std::pair<int, QColor>> colours;
    };
    // The steps share one window, and each starts from what the one before left, so their order
    // matters. Region 10 is still highlighted from loading after Indiana is chosen, as the first
    // step expects. That is why a press on the border, which highlights nothing itself, ends at
    // option 10 in the fourth step and returns Ohio to normal.
    const std::vector<Step> steps = {
        {"Indiana on the map", 3, -1, 3, "Indiana", {{3, kSelected}, {10, kSelected}, {0, kRegion}}},
        {"Indiana again stays", 3, -1, 3, "Indiana", {{3, kSelected}}},
        {"option Ohio", -2, 5, 5, "Ohio", {{3, kRegion}, {5, kSelected}}},
        {"a border finds region 10", -1, -1, 10, "Other", {{5, kRegion}, {10, kSelected}}},
        {"the unnamed region finds 10 too", 11, -1, 10, "Other", {{11, kWhite}, {10, kSelected}}},
        {"option Iowa", -2, 2, 2, "Iowa", {{2, kSelected}}},
        {"option Other Location", -2, 10, 10, "Other", {{2, kRegion}, {10, kSelected}}},
    };
    auto* w = open();
    for (const Step& s : steps) {
        // A step may hold a map press, an option click or both in this order, and its checks
        // follow once both are done. For example, the step for Ohio skips this press and clicks
        // OptState(5).
        if (s.mapCell != -2)
            press(w, QStringLiteral("picStates"), s.mapCell == -1 ? stateBorder() : stateCellCentre(s.mapCell));
        if (s.option >= 0) click(w, indexed(QStringLiteral("OptState"), s.option));
        EXPECT_TRUE(checked(w, s.checked)) << s.what;
        EXPECT_EQ(text(w, QStringLiteral("lblState")), QString::fromLatin1(s.word)) << s.what;
        for (const auto& [cell, c] : s.colours) EXPECT_EQ(stateColour(w, cell), c) << s.what << ", cell " << cell;
    }
    EXPECT_EQ(text(w, QStringLiteral("optAlphabetic")), QStringLiteral("Other Soils Normally Drained (Alphabetic)"));
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
}

TEST_F(StatemapTest, AClickFindingNoHighlightedSeedKeepsTheState)
{
    // Change State before any state click repaints region 10; a border click then finds no seed.
    auto* w = open();
    click(w, QStringLiteral("cmdPath"));
    // This is the difference from the steps of the test before. With region 10 back to normal no
    // region is highlighted, so the same border press that chose option 10 there has nothing to
    // find and leaves option 0 checked.
    EXPECT_EQ(stateColour(w, 10), kRegion);
    press(w, QStringLiteral("picStates"), stateBorder());
    EXPECT_TRUE(checked(w, 0));
    EXPECT_EQ(text(w, QStringLiteral("lblState")), QStringLiteral("Brevalon"));
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(StatemapTest, ContinueStraightAfterLoadingShowsBrevalon)
{
    auto* w = open();
    // No option is clicked first: loading has already checked option 0, and Continue has to work
    // with that choice alone.
    click(w, QStringLiteral("Command1"));
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Select County-specific Weather and Soil Data"));
    EXPECT_FALSE(widget(w, QStringLiteral("fraStates"))->isVisible());
    EXPECT_TRUE(widget(w, QStringLiteral("SSTab1"))->isVisible());
    EXPECT_TRUE(widget(w, QStringLiteral("picShown(0)"))->isVisible());
    EXPECT_EQ(widget(w, QStringLiteral("picShown(0)"))->size(), QSize(262, 424));
    // The county table has 103 records but the list shows 102. The last record, "Open Water", is
    // left out of the list and can only become the county through the map.
    ASSERT_EQ(list(w)->count(), 102);
    EXPECT_EQ(list(w)->item(1)->text(), QStringLiteral("Birch Lake"));
    // Continue highlights no county by itself, so the first one still has the normal colour.
    EXPECT_EQ(colour(w, QStringLiteral("picShown(0)"), data.countySeed(0, 0)), kRegion);
    QTreeWidget* t = tree(w, QStringLiteral("tvwSoilSeries"));
    ASSERT_EQ(t->topLevelItemCount(), 1);
    QTreeWidgetItem* root = t->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Soil Series"));
    // The letter nodes carry four leading spaces in their text. A letter can stand here without
    // any soil below it, as "A" does, and such a node behaves differently when clicked.
    EXPECT_EQ(children(root), (QStringList{"    A", "    B", "    C", "    D", "    H", "    Z"}));
    EXPECT_EQ(children(node(t, QStringLiteral("HTop"))), (QStringList{"Helmar", "Houghton muck"}));
    // The keys join a map symbol and a number, so both the two-letter "BR 17" and the three-letter
    // "BRV 5" have to be found.
    EXPECT_NE(node(t, QStringLiteral("BRV 5")), nullptr);
    EXPECT_NE(node(t, QStringLiteral("BR 17")), nullptr);
    EXPECT_EQ(node(t, QStringLiteral("ATop"))->childCount(), 0);
}

TEST_F(StatemapTest, ChangeStateAndAnotherStateShowsOnlyItsMap)
{
    // The files of state 1 must exist before its Continue is clicked, which openState does on the
    // next line.
    data.writeState(1);
    auto* w = openState(1);
    EXPECT_TRUE(widget(w, QStringLiteral("picShown(1)"))->isVisible());
    EXPECT_EQ(list(w)->count(), 87);
    click(w, QStringLiteral("cmdPath"));
    EXPECT_TRUE(widget(w, QStringLiteral("fraStates"))->isVisible());
    EXPECT_EQ(stateColour(w, 1), kRegion); // its highlight goes, its option stays
    EXPECT_TRUE(checked(w, 1));
    click(w, QStringLiteral("OptState(0)"));
    click(w, QStringLiteral("Command1"));
    // Exactly one of the eleven county maps may be visible. Checking all of them catches a map of
    // the previous state that was left showing under the new one.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(widget(w, indexed(QStringLiteral("picShown"), i))->isVisible(), i == 0) << i;
    // The list is refilled and not extended: with the 87 counties of state 1 still in it the count
    // would be 189.
    EXPECT_EQ(list(w)->count(), 102);
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
}

TEST_F(StatemapTest, OtherLocationOpensTheModelRunWindowAtOnce)
{
    // "Other Location" goes straight on to the model-run window, which loads its inputs as it
    // opens. They lie in Brevalon's folder, because "Other" reads the files of that state.
    writeModelInputs(data.root(), QStringLiteral("Brevalon"), QStringLiteral("Ostlevane"), QStringLiteral("Drummer"));
    auto* w = open();
    click(w, QStringLiteral("OptState(10)"));
    click(w, QStringLiteral("Command1"));
    auto* run = Forms::existing<frmDMODRun>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(text(w, QStringLiteral("lblState")), QStringLiteral("Other")); // what the run window's load step takes
    EXPECT_EQ(text(run, QStringLiteral("txtState")), QStringLiteral("Brevalon"));
    EXPECT_TRUE(run->isVisible());
    // The location window stays open here, although its frame, its tabs and its maps are all
    // hidden. After an ordinary hand-over with a county and a soil it is hidden itself.
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(widget(w, QStringLiteral("fraStates"))->isVisible());
    EXPECT_FALSE(widget(w, QStringLiteral("SSTab1"))->isVisible());
    for (int i = 0; i < 11; ++i) EXPECT_FALSE(widget(w, indexed(QStringLiteral("picShown"), i))->isVisible()) << i;
}

TEST_F(StatemapTest, OtherLocationAfterAStateLeavesOnlyTheBottomRow)
{
    // State 0 is loaded first so that its tabs and map are showing. The checks then prove that
    // they are taken away again, and not merely that they never appeared. No model inputs are
    // written, so the messages are left out of the checks.
    auto* w = openState(0);
    click(w, QStringLiteral("cmdPath"));
    click(w, QStringLiteral("OptState(10)"));
    click(w, QStringLiteral("Command1"));
    EXPECT_FALSE(widget(w, QStringLiteral("SSTab1"))->isVisible());
    EXPECT_FALSE(widget(w, QStringLiteral("fraStates"))->isVisible());
    EXPECT_TRUE(widget(w, QStringLiteral("cmdContinue"))->isVisible());
}

TEST_F(StatemapTest, ShortOrMissingStateTablesStopContinue)
{
    struct Case {
        const char* what;
        const char* file;
        QByteArray bytes; // empty: the file is removed
        const char* message;
    } cases[] = {
        {"short county table", "Brevalon/Brevaloncounties.csv", "Ashby,5,5,25,25\r\n", "has only 1 record; 103 are needed"},
        {"no soil table", "Brevalon/Brevalonsoils.csv", {}, "the state soil table"},
        {"short soil table", "Brevalon/Brevalonsoils.csv", "Drummer,17,BR,1,2,3,4,drum\r\n", "has only 1 record; 232 are needed"},
        {"no soil map", "Brevalon/Brevalonseriesloc0.bmp", {}, "the soil-distribution map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the window of the previous case. Otherwise Forms::get would hand back that window,
        // with its old folder, and the chooser would not ask for the new data root.
        Forms::reset();
        platform->messages.clear();
        DataRootFixture d;
        d.writeState(0);
        // Each case starts from a complete state 0 and spoils one file, so the single message can
        // only come from that file.
        if (c.bytes.isEmpty()) d.remove(QString::fromLatin1(c.file));
        else d.write(QString::fromLatin1(c.file), c.bytes);
        platform->folders = {d.root()};
        auto* w = Forms::get<frmStatemap>();
        // The window is not shown and no option is chosen: the click reaches the button anyway,
        // and loading has checked option 0, whose files were spoiled.
        click(w, QStringLiteral("Command1"));
        ASSERT_EQ(platform->messages.size(), 1u);
        EXPECT_TRUE(platform->messages[0].text.startsWith(QStringLiteral("Continue stopped: ")));
        EXPECT_TRUE(platform->messages[0].text.contains(QString::fromLatin1(c.message)))
            << platform->messages[0].text.toStdString();
    }
}

TEST_F(StatemapTest, AStoppedContinueKeepsNothingOfTheStateBefore)
{
    // Minnesota loads whole; Brevalon then stops at its county table or at its soil table.
    struct Case {
        const char* missing;
        // The counties are listed before the soil table is read. A stop at the county table
        // therefore leaves an empty list, while a stop at the soil table leaves Brevalon's 102
        // entries. In neither case may Minnesota's 87 remain.
        int listed; // Brevalon's counties, once its county table was read
    } cases[] = {
        {"Brevalon/Brevaloncounties.csv", 0},
        {"Brevalon/Brevalonsoils.csv", 102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        Forms::reset();
        platform->messages.clear();
        DataRootFixture d;
        d.writeState(0);
        d.writeState(1);
        d.remove(QString::fromLatin1(c.missing));
        platform->folders = {d.root()};
        auto* w = Forms::get<frmStatemap>();
        w->showWindow();
        click(w, QStringLiteral("OptState(1)"));
        click(w, QStringLiteral("Command1"));
        // A county and a soil are chosen in Minnesota so that there are trees, fields and a soil
        // record that could wrongly survive the change of state.
        clickEntry(w, 0);
        clickNode(w, QStringLiteral("tvwSoilSeries"), QStringLiteral("BR 17"));
        // Makes sure that Minnesota loaded without a message, so the one counted after the second
        // Continue belongs to Brevalon.
        ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
        click(w, QStringLiteral("cmdPath"));
        click(w, QStringLiteral("OptState(0)"));
        click(w, QStringLiteral("Command1"));
        ASSERT_EQ(platform->messages.size(), 1u);
        EXPECT_EQ(list(w)->count(), c.listed);
        EXPECT_EQ(tree(w, QStringLiteral("tvwSoilSeries"))->topLevelItemCount(), 0);
        EXPECT_EQ(tree(w, QStringLiteral("tvwCountySoils"))->topLevelItemCount(), 0);
        // The soil chosen in Minnesota takes no soil-file stem from Minnesota's table.
        setText(w, QStringLiteral("txtLocation"), QStringLiteral("Ashby"));
        // The model-run window is created before the hand-over so that its soil-file stem can be
        // read first. Comparing it with the stem afterwards shows that the hand-over left it
        // alone, while the soil name did go over.
        auto* run = Forms::get<frmDMODRun>();
        const QString stem = text(run, QStringLiteral("txtDMInput(2)"));
        click(w, QStringLiteral("cmdContinue"));
        EXPECT_EQ(text(run, QStringLiteral("txtSoil")), QStringLiteral("Drummer"));
        EXPECT_EQ(text(run, QStringLiteral("txtDMInput(2)")), stem);
    }
}

TEST_F(StatemapTest, ACountyFromTheList)
{
    auto* w = openState(0);
    clickEntry(w, 0);
    // The second choice follows the first at once, since returning the earlier county to its
    // normal colour can only be seen when there was an earlier one.
    clickEntry(w, 1);
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
    EXPECT_EQ(text(w, QStringLiteral("txtLocation")), QStringLiteral("Birch Lake"));
    EXPECT_EQ(text(w, QStringLiteral("lblCounty")), QStringLiteral("Soils in Birch Lake County that Benefit from Drainage"));
    EXPECT_EQ(text(w, QStringLiteral("optCountySoils")), QStringLiteral("Birch Lake County Soils Normally Drained"));
    const QString map = QStringLiteral("picShown(0)");
    EXPECT_EQ(colour(w, map, data.countySeed(0, 0)), kRegion); // the previous one returns to normal
    EXPECT_EQ(colour(w, map, data.countySeed(0, 1)), kSelected);
    QTreeWidget* t = tree(w, QStringLiteral("tvwCountySoils"));
    ASSERT_EQ(t->topLevelItemCount(), 1);
    EXPECT_EQ(t->topLevelItem(0)->text(0), QStringLiteral("Birch Lake County"));
    EXPECT_EQ(children(node(t, QStringLiteral("DTop"))), QStringList{"Drummer"});
    // Keys in the county tree begin with "all" instead of a map symbol, so soil 17 is "all17" here
    // and "BR 17" in the state tree.
    EXPECT_NE(node(t, QStringLiteral("all17")), nullptr);
}

TEST_F(StatemapTest, ACountyByTheKeys)
{
    auto* w = openState(0);
    // The click makes row 0 the current one, so a single Down key moves to row 1. The checks then
    // ask for the same effects as a click on that row.
    clickEntry(w, 0);
    QListWidget* l = list(w);
    l->setFocus();
    QTest::keyClick(l, Qt::Key_Down);
    EXPECT_EQ(text(w, QStringLiteral("txtLocation")), QStringLiteral("Birch Lake"));
    EXPECT_EQ(colour(w, QStringLiteral("picShown(0)"), data.countySeed(0, 0)), kRegion);
    EXPECT_EQ(colour(w, QStringLiteral("picShown(0)"), data.countySeed(0, 1)), kSelected);
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
}

TEST_F(StatemapTest, ACountyFromTheMap)
{
    auto* w = openState(0);
    const QString map = QStringLiteral("picShown(0)");
    press(w, map, data.countySeed(0, 0));
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
    // A choice on the map also moves the list, so list, field and highlight name the same county.
    EXPECT_EQ(list(w)->currentRow(), 0);
    EXPECT_EQ(text(w, QStringLiteral("txtLocation")), QStringLiteral("Ashby"));
    EXPECT_EQ(colour(w, map, data.countySeed(0, 0)), kSelected);
    // The county tree shows the list's capitals with only the first letter in capitals.
    QTreeWidget* t = tree(w, QStringLiteral("tvwCountySoils"));
    EXPECT_EQ(children(t->topLevelItem(0)), (QStringList{"    A", "    C", "    D", "    H"}));
    EXPECT_EQ(children(node(t, QStringLiteral("HTop"))), (QStringList{"Helmar", "Houghton muck"}));

    // A click on a border: no county is highlighted, the last record is the county, the list
    // keeps its selection.
    press(w, map, QPoint(1, 0)); // (0, 0) would be the centre to QTest
    EXPECT_EQ(colour(w, map, data.countySeed(0, 0)), kRegion);
    // "Open Water" is the record after the last listed county, so there is no row the list could
    // move to.
    EXPECT_EQ(text(w, QStringLiteral("txtLocation")), QStringLiteral("Open Water"));
    EXPECT_EQ(list(w)->currentRow(), 0);
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
}

TEST_F(StatemapTest, ACountyWithoutASoilListStopsAfterItsCaptions)
{
    auto* w = openState(0);
    list(w)->setFocus(); // a click on the focused list still runs its steps once
    clickEntry(w, 5);
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("the county soil list")))
        << platform->messages[0].text.toStdString();
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("Town5.csv")));
    // The field and the captions are set before the soil list is read, so they already name the
    // new county when the missing file stops the step.
    EXPECT_EQ(text(w, QStringLiteral("txtLocation")), QStringLiteral("Town5"));
    EXPECT_EQ(text(w, QStringLiteral("optCountySoils")), QStringLiteral("Town5 County Soils Normally Drained"));
}

TEST_F(StatemapTest, SoilNodesFillTheSoilFieldAndPaintTheDistribution)
{
    // Each case: a node clicked on a tree; the soil field, the distribution caption and the soil
    // map cells painted red (by county index) and left white.
    struct Case {
        const char* tree;
        const char* key;
        // The number in brackets is the key from its fourth character on. "BR 17" and "all17" both
        // give "17", while "BRV 5" gives " 5" with its blank and therefore shows two spaces after
        // the bracket.
        const char* field;
        // A nullptr marks the case in which the painting stops with a message. The caption is set
        // only after the painting, so it has to stay as it was before the click.
        const char* caption;
        // The indexes are chosen so that a case checks for white a cell that an earlier case
        // painted red. Soil 17 paints 0 and 2, the next soil expects 2 to be white, and this
        // proves that the map is loaded afresh for each soil.
        std::vector<int> red, white;
    } cases[] = {
        {"tvwSoilSeries", "BR 17", "Drummer ( 17 )", "Distribution of Drummer in Brevalon", {0, 2}, {1, 3}},
        {"tvwSoilSeries", "BRV 5", "Clarion (  5 )", nullptr, {1}, {2}}, // county 500 stops the painting
        {"tvwSoilSeries", "BR 60", "Houghton muck ( 60 )", "Distribution of Houghton muck in Brevalon", {1}, {0}},
        {"tvwSoilSeries", "BR 42", "Helmar ( 42 )", "Distribution of Helmar in Brevalon", {3}, {4}}, // Selma's list
        {"tvwCountySoils", "all17", "Drummer ( 17 )", "Distribution of Drummer in Brevalon", {0, 2}, {1}},
    };
    auto* w = openState(0);
    // Choosing a county fills the county tree, which the last case needs for its key "all17".
    clickEntry(w, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        platform->messages.clear();
        const QString before = text(w, QStringLiteral("lblSoil"));
        clickNode(w, QString::fromLatin1(c.tree), QString::fromLatin1(c.key));
        EXPECT_EQ(text(w, QStringLiteral("txtSoil")), QString::fromLatin1(c.field));
        if (c.caption) {
            EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
            EXPECT_EQ(text(w, QStringLiteral("lblSoil")), QString::fromLatin1(c.caption));
        } else {
            ASSERT_EQ(platform->messages.size(), 1u);
            EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("county 500")))
                << platform->messages[0].text.toStdString();
            EXPECT_EQ(text(w, QStringLiteral("lblSoil")), before);
        }
        // For "BRV 5" the cell of county 1 is red although the list then stops at county 500: what
        // was painted before the stop stays.
        for (int k : c.red) EXPECT_EQ(colour(w, QStringLiteral("picSoil"), soilCellCentre(k)), kRed) << k;
        for (int k : c.white) EXPECT_EQ(colour(w, QStringLiteral("picSoil"), soilCellCentre(k)), kWhite) << k;
    }
}

TEST_F(StatemapTest, SoilClicksThatFindNoLocationList)
{
    // A soil without a list, and the childless letter node "ATop" (no soil begins with A), each
    // stop after the soil field has changed; the map was reloaded, the caption stays.
    struct Case {
        const char* key;
        // The field is built in the same way for a letter node. Its text "    A" and the rest of
        // the key "ATop" from the fourth character on, "p", give "    A ( p )".
        const char* field;
        const char* list;
    } cases[] = {
        {"BR 3", "Barnes ( 3 )", "Barnes.sls"},
        {"ATop", "    A ( p )", "    A.sls"},
    };
    auto* w = openState(0);
    clickEntry(w, 0);
    // Drummer is painted first to leave a red cell 0 and a caption behind. Without it the checks
    // for a reloaded map and a kept caption would have nothing to tell apart.
    clickNode(w, QStringLiteral("tvwSoilSeries"), QStringLiteral("BR 17"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        platform->messages.clear();
        clickNode(w, QStringLiteral("tvwSoilSeries"), QString::fromLatin1(c.key));
        EXPECT_EQ(text(w, QStringLiteral("txtSoil")), QString::fromLatin1(c.field));
        ASSERT_EQ(platform->messages.size(), 1u);
        EXPECT_TRUE(platform->messages[0].text.startsWith(QStringLiteral("Choosing a soil stopped: the soil location list")));
        EXPECT_TRUE(platform->messages[0].text.contains(QString::fromLatin1(c.list)))
            << platform->messages[0].text.toStdString();
        EXPECT_EQ(text(w, QStringLiteral("lblSoil")), QStringLiteral("Distribution of Drummer in Brevalon"));
        EXPECT_EQ(colour(w, QStringLiteral("picSoil"), soilCellCentre(0)), kWhite);
    }
}

TEST_F(StatemapTest, ClickingTheRootOrALetterWithSoilsChangesNothing)
{
    auto* w = openState(0);
    // "DTop" has a soil below it and is ignored like the root. A letter without soils is treated
    // as a soil instead, which the test before this one covers.
    for (const char* key : {"Root", "DTop"}) {
        clickNode(w, QStringLiteral("tvwSoilSeries"), QString::fromLatin1(key));
        EXPECT_EQ(text(w, QStringLiteral("txtSoil")), QString()) << key;
    }
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(StatemapTest, ARepeatedKeyStopsTheTreeAtThatRecord)
{
    // Clarion and Drummer share the number 5, so both ask for the key "all5" and the second is
    // refused. The file has to be replaced before the county is clicked, because the county's list
    // is read at that click.
    data.write(QStringLiteral("Brevalon/countysoils/Ashby.csv"), "CLARION,5\r\nDRUMMER,5\r\nHELMAR,42\r\n");
    auto* w = openState(0);
    clickEntry(w, 0);
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("\"all5\""))) << platform->messages[0].text.toStdString();
    QTreeWidget* t = tree(w, QStringLiteral("tvwCountySoils"));
    // The records are taken in order, and the letter node is added before its soil. So "D" is
    // there without Drummer, and Helmar in the third record is never reached.
    EXPECT_EQ(children(t->topLevelItem(0)), (QStringList{"    A", "    C", "    D"})); // D's node came before
    EXPECT_EQ(node(t, QStringLiteral("HTop")), nullptr);
}

TEST_F(StatemapTest, TheOptionsSwitchTheTreesOnFocus)
{
    auto* w = openState(0);
    qobject_cast<QTabWidget*>(widget(w, QStringLiteral("SSTab1")))->setCurrentIndex(1);
    auto focus = [&](const char* name) {
        // The event is sent straight to the option, since real focus would need an active window,
        // and a test run may not get one. The trees thus have to switch on focus alone, without a
        // click.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(widget(w, QString::fromLatin1(name)), &in);
    };
    focus("optAlphabetic");
    EXPECT_TRUE(widget(w, QStringLiteral("tvwSoilSeries"))->isVisible());
    EXPECT_FALSE(widget(w, QStringLiteral("tvwCountySoils"))->isVisible());
    focus("optCountySoils");
    EXPECT_FALSE(widget(w, QStringLiteral("tvwSoilSeries"))->isVisible());
    EXPECT_TRUE(widget(w, QStringLiteral("tvwCountySoils"))->isVisible());
    EXPECT_EQ(text(w, QStringLiteral("optAlphabetic")), QStringLiteral("Brevalon Soils Normally Drained (Alphabetic)"));
}

TEST_F(StatemapTest, TheSoilTabShowsTheCheckedOptionsTreeAndWholeCaptions)
{
    auto* w = openState(0);
    auto* tabs = qobject_cast<QTabWidget*>(widget(w, QStringLiteral("SSTab1")));
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(qobject_cast<QRadioButton*>(widget(w, QStringLiteral("optCountySoils")))->isChecked());
    EXPECT_TRUE(widget(w, QStringLiteral("tvwCountySoils"))->isVisible());
    EXPECT_FALSE(widget(w, QStringLiteral("tvwSoilSeries"))->isVisible());
    // Both trees draw lines and plus and minus boxes, in a single plain border.
    for (const char* name : {"tvwSoilSeries", "tvwCountySoils"}) {
        QTreeWidget* t = tree(w, QString::fromLatin1(name));
        EXPECT_EQ(t->style()->name().toLower(), QStringLiteral("windows")) << name;
        EXPECT_EQ(t->frameShape(), QFrame::Box) << name;
        EXPECT_EQ(t->frameShadow(), QFrame::Plain) << name;
    }
    // The longest captions, every state word and the longest county name of the sample data,
    // show whole and clear of the distribution map.
    click(w, QStringLiteral("cmdPath"));
    // geometry() is relative to the parent widget, so the comparison with the options holds only
    // while they have the same parent as picSoil.
    const QRect map = widget(w, QStringLiteral("picSoil"))->geometry();
    auto fits = [&](const char* name) {
        QWidget* o = widget(w, QString::fromLatin1(name));
        // A size hint wider than the widget means that the caption would be cut off.
        EXPECT_LE(o->sizeHint().width(), o->width()) << text(w, QString::fromLatin1(name)).toStdString();
        // Only the corner is taken from the picture, while the size is the fixed 452 by 452, so
        // the result does not depend on how large the widget is at this moment.
        EXPECT_FALSE(o->geometry().intersects(QRect(map.x(), map.y(), 452, 452))) << name;
    };
    // All eleven options are tried, because each puts its own state word into the caption and the
    // longest one decides whether it fits.
    for (int i = 0; i <= 10; ++i) {
        click(w, indexed(QStringLiteral("OptState"), i));
        fits("optAlphabetic");
    }
    // The caption is set directly, because the small data root has no county with so long a name.
    w->setText(QStringLiteral("optCountySoils"), QStringLiteral("Lake of the Woods County Soils Normally Drained"));
    fits("optCountySoils");
}

TEST_F(StatemapTest, HandOverChecksCountyThenSoil)
{
    struct Case {
        const char* county;
        const char* soil;
        const char* message;
    } cases[] = {
        {"", "", "Please select a County"},
        {"", "Drummer", "Please select a County"},
        {"Ashby", "", "Please select a Soil Series"},
    };
    // No state is loaded: the checks look at the text fields alone, so typing into them is enough.
    auto* w = open();
    for (const Case& c : cases) {
        platform->messages.clear();
        setText(w, QStringLiteral("txtLocation"), QString::fromLatin1(c.county));
        setText(w, QStringLiteral("txtSoil"), QString::fromLatin1(c.soil));
        click(w, QStringLiteral("cmdContinue"));
        EXPECT_EQ(platform->messageTexts(), QStringList{QString::fromLatin1(c.message)}) << c.county << "/" << c.soil;
        EXPECT_EQ(platform->messages[0].buttons, MsgButtons::Ok);
        // A refused hand-over must not even create the model-run window, let alone show it.
        EXPECT_EQ(Forms::existing<frmDMODRun>(), nullptr);
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(StatemapTest, HandOverPassesCountySoilAndStem)
{
    // The inputs must be on disk before the hand-over, since the model-run window loads them then.
    // The stem "hough1" is the one that belongs to soil 60, chosen below.
    writeModelInputs(data.root(), QString::fromLatin1(sim::stateRow(0).word), QStringLiteral("Ashby"),
                     QStringLiteral("hough1"));
    auto* w = openState(0);
    clickEntry(w, 0);
    clickNode(w, QStringLiteral("tvwCountySoils"), QStringLiteral("all60"));
    click(w, QStringLiteral("cmdContinue"));
    auto* run = Forms::existing<frmDMODRun>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(text(run, QStringLiteral("txtCounty")), QStringLiteral("Ashby"));
    // The bare name goes over, without the number that the location window shows after it:
    // "Houghton muck ( 60 )" becomes "Houghton muck".
    EXPECT_EQ(text(run, QStringLiteral("txtSoil")), QStringLiteral("Houghton muck"));
    EXPECT_EQ(text(run, QStringLiteral("txtDMInput(2)")), QStringLiteral("hough1"));
    EXPECT_TRUE(run->isVisible());
    EXPECT_FALSE(w->isVisible());
    // Hidden, it keeps its state for the next showing.
    w->showWindow();
    EXPECT_EQ(text(w, QStringLiteral("txtSoil")), QStringLiteral("Houghton muck ( 60 )"));
}

TEST_F(StatemapTest, EachHandOverTakesTheStateChosenSince)
{
    // The model-run window stays open from the first hand-over; the location window is shown
    // again (as the exceedance window's Create New Daily Flow File does) and another state chosen.
    data.writeState(1);
    writeModelInputs(data.root(), QStringLiteral("Brevalon"), QStringLiteral("Ashby"), QStringLiteral("drummer1"));
    writeModelInputs(data.root(), QStringLiteral("Minnesota"), QStringLiteral("Birch Lake"), QStringLiteral("drummer1"));
    // The third step chooses no county of its own. Its inputs are Brevalon's with Birch Lake, the
    // county of the second step.
    writeModelInputs(data.root(), QStringLiteral("Brevalon"), QStringLiteral("Birch Lake"), QStringLiteral("drummer1"));
    struct Step {
        int option;
        int county; // -1: "Other Location" chooses none
        const char* state;
        const char* folder;
    } steps[] = {
        {0, 0, "Brevalon", "Brevalon"},
        {1, 1, "Minnesota", "Minnesota"},
        {10, -1, "Brevalon", "Brevalon"}, // "Other" reads Brevalon's files
    };
    auto* w = open();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        w->showWindow();
        // After a hand-over the window still shows the county tabs, so Change State has to bring
        // back the state frame before the next option is clicked.
        click(w, QStringLiteral("cmdPath"));
        click(w, indexed(QStringLiteral("OptState"), s.option));
        click(w, QStringLiteral("Command1"));
        if (s.county >= 0) {
            clickEntry(w, s.county);
            clickNode(w, QStringLiteral("tvwCountySoils"), QStringLiteral("all17"));
            click(w, QStringLiteral("cmdContinue"));
        }
        ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
        auto* run = Forms::existing<frmDMODRun>();
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(text(run, QStringLiteral("txtState")), QString::fromLatin1(s.state));
        // The folder and the two paths are checked as well as the visible state name. A window
        // that changed only its text would still read the files of the state before.
        EXPECT_EQ(run->StateFolder, s.folder);
        const std::string folder = "/" + std::string(s.folder) + "/";
        EXPECT_NE(run->strSoilRep.find(folder + "soils/drummer1.dsi"), std::string::npos) << run->strSoilRep;
        EXPECT_NE(run->strSelectedCounty.find(folder + "weather/"), std::string::npos) << run->strSelectedCounty;
    }
}

TEST_F(StatemapTest, ContinueAgainKeepsTheCountyOfTheSameStateAndForgetsOneOfAnother)
{
    // The county fields and the county tree always go together: the same state keeps the county
    // chosen, highlighted and listed; another state clears all of it.
    data.writeState(1);
    struct Case {
        int option;
        const char* location;
        const char* caption;
        const char* treeRoot; // nullptr: an empty tree
    } cases[] = {
        {0, "Birch Lake", "Birch Lake County Soils Normally Drained", "Birch Lake County"},
        {1, "", " County Soils Normally Drained", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Forms::reset();
        platform->messages.clear();
        // Both cases start with Birch Lake chosen in state 0. They differ only in the option
        // clicked before the second Continue: the same state or another one.
        auto* w = openState(0);
        clickEntry(w, 1);
        click(w, QStringLiteral("cmdPath"));
        click(w, indexed(QStringLiteral("OptState"), c.option));
        click(w, QStringLiteral("Command1"));
        ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join('|').toStdString();
        EXPECT_EQ(text(w, QStringLiteral("txtLocation")), QString::fromLatin1(c.location));
        EXPECT_EQ(text(w, QStringLiteral("optCountySoils")), QString::fromLatin1(c.caption));
        QTreeWidget* t = tree(w, QStringLiteral("tvwCountySoils"));
        if (c.treeRoot) {
            EXPECT_EQ(text(w, QStringLiteral("lblCounty")),
                      QStringLiteral("Soils in Birch Lake County that Benefit from Drainage"));
            ASSERT_EQ(t->topLevelItemCount(), 1);
            EXPECT_EQ(t->topLevelItem(0)->text(0), QString::fromLatin1(c.treeRoot));
            EXPECT_NE(node(t, QStringLiteral("all17")), nullptr);
            // The list is filled again on Continue, so its current row has to be restored, and so
            // does the highlight on the map.
            EXPECT_EQ(list(w)->currentRow(), 1);
            EXPECT_EQ(colour(w, QStringLiteral("picShown(0)"), data.countySeed(0, 1)), kSelected);
            // The next county choice returns it to normal.
            clickEntry(w, 0);
            EXPECT_EQ(colour(w, QStringLiteral("picShown(0)"), data.countySeed(0, 1)), kRegion);
            EXPECT_EQ(colour(w, QStringLiteral("picShown(0)"), data.countySeed(0, 0)), kSelected);
        } else {
            EXPECT_EQ(text(w, QStringLiteral("lblCounty")), QString());
            EXPECT_EQ(t->topLevelItemCount(), 0);
            // With a soil typed in, the only thing missing is the county, which shows that the
            // hand-over no longer knows Birch Lake.
            setText(w, QStringLiteral("txtSoil"), QStringLiteral("Drummer"));
            click(w, QStringLiteral("cmdContinue"));
            EXPECT_EQ(platform->messageTexts(), QStringList{QStringLiteral("Please select a County")});
        }
    }
}

TEST_F(StatemapTest, HandOverWithTypedFieldsPassesTheSelectedSoil)
{
    // A typed county goes over unchanged; a typed soil passes the check, but the run window gets
    // the selected soil name (none clicked: empty) and keeps its soil-file stem.
    auto* w = openState(0);
    setText(w, QStringLiteral("txtLocation"), QStringLiteral("Nowhere"));
    setText(w, QStringLiteral("txtSoil"), QStringLiteral("Drummer"));
    // Created early so that its stem can be read before the hand-over. No soil node was clicked,
    // so there is no record from which a new stem could be taken.
    auto* run = Forms::get<frmDMODRun>();
    const QString stem = text(run, QStringLiteral("txtDMInput(2)"));
    click(w, QStringLiteral("cmdContinue"));
    EXPECT_EQ(text(run, QStringLiteral("txtCounty")), QStringLiteral("Nowhere"));
    EXPECT_EQ(text(run, QStringLiteral("txtSoil")), QString());
    EXPECT_EQ(text(run, QStringLiteral("txtDMInput(2)")), stem);
}

TEST_F(StatemapTest, CloseWindowClosesItAndTheNextUseAsksAgain)
{
    auto* w = open();
    // Option 3 is not the one checked after loading, so finding option 0 checked later proves that
    // the second window is new.
    click(w, QStringLiteral("OptState(3)"));
    click(w, QStringLiteral("cmdExit"));
    EXPECT_EQ(Forms::existing<frmStatemap>(), nullptr);
    // open() queues a second folder answer, which only a newly created window takes.
    auto* again = open();
    EXPECT_NE(again, nullptr);
    EXPECT_TRUE(checked(again, 0));
    EXPECT_EQ(text(again, QStringLiteral("lblState")), QStringLiteral("Brevalon"));
    EXPECT_TRUE(platform->folders.empty()); // both folder answers were asked for
}

// Pictures of the state frame and both tabs for a look by eye: run with
// --gtest_also_run_disabled_tests.
TEST_F(StatemapTest, DISABLED_Screenshots)
{
    // The real state map with its seeds, where the source tree has them.
    const QString maps = QStringLiteral(SAMPLES_DIR "/../data/maps/");
    QFile seeds(maps + QStringLiteral("states.csv"));
    // If the table of real seeds cannot be opened, the fixture's own map and seeds stay in place
    // and the pictures show those.
    if (seeds.open(QIODevice::ReadOnly)) {
        data.write(QStringLiteral("midwest.csv"), seeds.readAll());
        // QFile::copy does not overwrite an existing file, so the fixture's map has to go first.
        // Map and seeds are replaced together, because the seed points belong to that one picture.
        data.remove(QStringLiteral("midwest0.bmp"));
        QFile::copy(maps + QStringLiteral("midwest0.bmp"), data.path(QStringLiteral("midwest0.bmp")));
    }
    auto* w = open();
    click(w, QStringLiteral("OptState(0)"));
    w->grab().save(screenshotPath(QStringLiteral("statemap_states.png")));
    click(w, QStringLiteral("Command1"));
    clickEntry(w, 0);
    // The county tab is brought forward for its picture. The clickNode call below moves to the
    // soil tab by itself.
    qobject_cast<QTabWidget*>(widget(w, QStringLiteral("SSTab1")))->setCurrentIndex(0);
    w->grab().save(screenshotPath(QStringLiteral("statemap_county.png")));
    clickNode(w, QStringLiteral("tvwCountySoils"), QStringLiteral("all17"));
    w->grab().save(screenshotPath(QStringLiteral("statemap_soil.png")));
}

} // namespace
} // namespace bio::test
