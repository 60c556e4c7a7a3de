// The location window on the sample data root that the generator writes: a state picked on the
// map, a county by a click at its seed and by the list, a soil on each tree with its distribution
// painted, and the hand-over; once for Brevalon and once for a real state.
#include "PictureBox.h"
#include "WindowTest.h"
#include "dataroot.h"
#include "frmDMODRun.h"
#include "frmStatemap.h"
#include "locationdata.h"

#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#ifdef MAKE_DATA_ROOT
#include "../data/sampleroot.h"
#endif

namespace bio::test {
namespace {

// The first soil node of a tree (a node without children under a letter node).
QTreeWidgetItem* firstSoil(QTreeWidget* t)
{
    QTreeWidgetItem* root = t->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->childCount() > 0) return root->child(i)->child(0);
    return nullptr;
}

int redPixels(const QImage& img)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == qRgb(255, 0, 0);
    return n;
}

class StatemapSampleTest : public WindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(StatemapSampleTest, FromTheStateMapToTheHandOver)
{
#ifndef MAKE_DATA_ROOT
    GTEST_SKIP() << "no sample data generator in this build";
#else
    const QString root = QString::fromStdString(sampleRoot().string());
    ASSERT_FALSE(root.isEmpty()) << "the generator failed: " << sampleRootError();
    const int state = GetParam();
    const sim::StateRow& row = sim::stateRow(state);
    platform->folders.push_back(root);
    auto* w = Forms::get<frmStatemap>();
    w->showWindow();
    QApplication::processEvents();
    auto messages = [&] { return platform->messageTexts().join(QLatin1Char('|')).toStdString(); };

    // The state by a click at its seed.
    const auto seeds = sim::readStateSeeds(sim::dataPath("\\midwest.csv"));
    QTest::mousePress(w->control(QStringLiteral("picStates")), Qt::LeftButton, {},
                      QPoint(seeds[static_cast<size_t>(state)].x, seeds[static_cast<size_t>(state)].y));
    EXPECT_EQ(w->text(QStringLiteral("lblState")), QString::fromLatin1(row.word));
    QTest::mouseClick(w->control(QStringLiteral("Command1")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(platform->messages.empty()) << messages();
    auto* list = w->control<QListWidget>(QStringLiteral("lstStates"));
    ASSERT_EQ(list->count(), row.counties);

    // A county by a click at its seed, then another by the list.
    const std::string word = row.word;
    const auto counties = sim::readCountyTable(sim::dataPath("\\" + word + "\\" + word + "counties.csv"), row.counties);
    const QString map = indexed(QStringLiteral("picShown"), state);
    QTest::mousePress(w->control(map), Qt::LeftButton, {}, QPoint(counties[3].map.x, counties[3].map.y));
    ASSERT_TRUE(platform->messages.empty()) << messages();
    EXPECT_EQ(w->text(QStringLiteral("txtLocation")), QString::fromStdString(counties[3].name));
    EXPECT_EQ(list->currentRow(), 3);
    // A click beside every county takes the table's last record, whose soil list is empty.
    auto* countyTree = w->control<QTreeWidget>(QStringLiteral("tvwCountySoils"));
    QTest::mousePress(w->control(map), Qt::LeftButton, {}, QPoint(counties.back().map.x, counties.back().map.y));
    ASSERT_TRUE(platform->messages.empty()) << messages();
    EXPECT_EQ(w->text(QStringLiteral("txtLocation")), QStringLiteral("No County Selected"));
    EXPECT_EQ(list->currentRow(), 3) << "the list keeps its selection";
    ASSERT_EQ(countyTree->topLevelItemCount(), 1);
    ASSERT_EQ(countyTree->topLevelItem(0)->childCount(), 1) << "the root holds the letter node A alone";
    EXPECT_EQ(countyTree->topLevelItem(0)->child(0)->childCount(), 0);
    list->scrollToItem(list->item(5));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(5)).center());
    ASSERT_TRUE(platform->messages.empty()) << messages();
    EXPECT_EQ(w->text(QStringLiteral("txtLocation")), QString::fromStdString(counties[5].name));

    // A soil on each tree paints its counties.
    w->control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    QString soil;
    for (const char* name : {"tvwSoilSeries", "tvwCountySoils"}) {
        auto* t = w->control<QTreeWidget>(QString::fromLatin1(name));
        t->show();
        t->raise();
        QTreeWidgetItem* n = firstSoil(t);
        ASSERT_NE(n, nullptr) << name;
        t->scrollToItem(n);
        QApplication::processEvents();
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
        ASSERT_TRUE(platform->messages.empty()) << name << ": " << messages();
        EXPECT_TRUE(w->text(QStringLiteral("txtSoil")).startsWith(n->text(0) + QStringLiteral(" ( "))) << name;
        EXPECT_GT(redPixels(w->control<PictureBox>(QStringLiteral("picSoil"))->image()), 0) << name;
        soil = n->text(0);
    }

    // The hand-over passes the county, the soil and its stem (when the state table has the name).
    QTest::mouseClick(w->control(QStringLiteral("cmdContinue")), Qt::LeftButton);
    EXPECT_TRUE(platform->messages.empty()) << messages();
    auto* run = Forms::existing<frmDMODRun>();
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(run->text(QStringLiteral("txtCounty")), QString::fromStdString(counties[5].name));
    EXPECT_EQ(run->text(QStringLiteral("txtSoil")), soil);
    for (const auto& s : sim::readStateSoilTable(sim::dataPath("\\" + word + "\\" + word + "soils.csv"), row.soils))
        if (!s.name.empty() && QString::fromStdString(s.name) == soil) {
            EXPECT_EQ(run->text(QStringLiteral("txtDMInput(2)")), QString::fromStdString(s.stem));
            break;
        }
#endif
}

// The state map of the sample data after loading and after each choice: the chosen state alone
// takes the selected colour, besides the "Other Location" box, which keeps it so that a click
// beside every state finds "Other Location"; the area around the states stays white.
TEST_F(WindowTest, SampleStateMapShowsTheChosenStateOnWhite)
{
#ifndef MAKE_DATA_ROOT
    GTEST_SKIP() << "no sample data generator in this build";
#else
    ASSERT_FALSE(sampleRoot().empty()) << "the generator failed: " << sampleRootError();
    platform->folders.push_back(QString::fromStdString(sampleRoot().string()));
    auto* w = Forms::get<frmStatemap>();
    w->showWindow();
    QApplication::processEvents();
    auto* map = w->control<PictureBox>(QStringLiteral("picStates"));
    std::vector<QPoint> seeds;
    for (const auto& seed : sim::readStateSeeds(sim::dataPath("\\midwest.csv"))) seeds.emplace_back(seed.x, seed.y);
    const QRgb selected = frmStatemap::SelectedRegionColor.rgb();
    const QImage loaded = map->image();
    const auto outside = mapRegion(loaded, edgePixels(loaded));
    const auto box = mapRegion(loaded, {seeds[sim::kOtherLocation]});
    // Every white pixel after loading lies around the states: a fill at a seed reached the rest.
    int white = 0, strayWhite = 0;
    for (int y = 0; y < loaded.height(); ++y)
        for (int x = 0; x < loaded.width(); ++x)
            if (loaded.pixel(x, y) == qRgb(255, 255, 255))
                ++white, strayWhite += !outside[static_cast<size_t>(y * loaded.width() + x)];
    EXPECT_GT(white, loaded.width() * loaded.height() / 4) << "the area around the states is white";
    EXPECT_EQ(strayWhite, 0) << "white pixels that no fill reached, apart from the map's edge";

    // Pixels in the selected colour that lie outside the given regions.
    auto strays = [&](const std::vector<bool>& allowed) {
        const QImage img = map->image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == selected && !allowed[static_cast<size_t>(y * img.width() + x)];
        return n;
    };
    for (int i = 0; i < sim::kMapStates; ++i) {
        SCOPED_TRACE(sim::stateRow(i).word);
        click(w, indexed(QStringLiteral("OptState"), i));
        auto allowed = mapRegion(map->image(), {seeds[static_cast<size_t>(i)]});
        EXPECT_EQ(map->image().pixel(seeds[static_cast<size_t>(i)]), selected);
        for (size_t k = 0; k < allowed.size(); ++k) allowed[k] = allowed[k] || box[k];
        EXPECT_EQ(strays(allowed), 0) << "pixels outside the state and the box in the selected colour";
    }
    // A click beside every state finds "Other Location" and leaves the last state unpainted.
    QTest::mousePress(map, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(w->control<QRadioButton>(QStringLiteral("OptState(10)"))->isChecked());
    EXPECT_EQ(w->text(QStringLiteral("lblState")), QStringLiteral("Other"));
    EXPECT_EQ(strays(box), 0);
#endif
}

// Pictures of both tabs on the sample data, for a look by eye: run with
// --gtest_also_run_disabled_tests. South Dakota and Lake of the Woods have the longest captions;
// the soil tab is taken as it first shows and after a soil on the state tree.
TEST_F(WindowTest, DISABLED_StatemapSampleScreenshots)
{
#ifdef MAKE_DATA_ROOT
    platform->folders.push_back(QString::fromStdString(sampleRoot().string()));
    auto* w = Forms::get<frmStatemap>();
    w->showWindow();
    click(w, QStringLiteral("OptState(9)"));
    QApplication::processEvents();
    w->grab().save(screenshotPath(QStringLiteral("statemap_sample_states.png")));
    click(w, QStringLiteral("Command1"));
    auto* list = w->control<QListWidget>(QStringLiteral("lstStates"));
    QApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
    w->grab().save(screenshotPath(QStringLiteral("statemap_sample_county.png")));
    w->setText(QStringLiteral("optCountySoils"), QStringLiteral("Lake of the Woods County Soils Normally Drained"));
    w->control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
    QApplication::processEvents();
    w->grab().save(screenshotPath(QStringLiteral("statemap_sample_soiltab.png")));
    auto* t = w->control<QTreeWidget>(QStringLiteral("tvwSoilSeries"));
    t->show();
    t->raise();
    QTreeWidgetItem* n = firstSoil(t);
    ASSERT_NE(n, nullptr);
    t->scrollToItem(n);
    QApplication::processEvents();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(n).center());
    w->grab().save(screenshotPath(QStringLiteral("statemap_sample_soil.png")));
#endif
}

INSTANTIATE_TEST_SUITE_P(States, StatemapSampleTest, ::testing::Values(0, 2),
                         [](const auto& info) { return std::string(sim::stateRow(info.param).word); });

} // namespace
} // namespace bio::test
