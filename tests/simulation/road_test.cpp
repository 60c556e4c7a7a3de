// The whole road on the sample data root: the folder chooser, a state, a county from the list, a
// soil on the county tree, the hand-over, Generate with the real engine, and the input files, the
// monthly design flows and both charts from its daily output. Once for Brevalon and once for a
// real state.
#include "WindowTest.h"
#include "real_program.h"
#include "dataroot.h"
#include "frmDMODRun.h"
#include "frmStatemap.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QXYSeries>

#include <memory>

namespace bio::test {
namespace {

// Drives the windows from choosing a data root to the finished charts, with the model's programs
// run as real processes. The suite makes one sample data root and shares it; each test passes it
// to the location window through the folder chooser, picks state, county and soil by clicks,
// continues to the model-run window and generates there. The results are judged by the line counts
// of the files and by the number of values in the charts, which the two helpers give. Without the
// program that makes the sample root, the tests are skipped.
int chartValues(QWidget* w, const char* name)
{
    int n = 0;
    // Line series are counted by points and bar series by the values of every set, so one number
    // serves both kinds of chart.
    for (QAbstractSeries* s : qobject_cast<QChartView*>(widget(w, QString::fromLatin1(name)))->chart()->series()) {
        if (auto* xy = qobject_cast<QXYSeries*>(s)) n += static_cast<int>(xy->count());
        if (auto* bars = qobject_cast<QAbstractBarSeries*>(s))
            for (QBarSet* set : bars->barSets()) n += static_cast<int>(set->count());
    }
    return n;
}

int lineCount(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives -1, which no expected count matches. Line feeds are
    // counted, so a last line without one is left out.
    return f.open(QIODevice::ReadOnly) ? static_cast<int>(f.readAll().count('\n')) : -1;
}

class Road : public WindowTest {
protected:
    // One sample data root for the suite: it takes a second or two to make.
    static void SetUpTestSuite()
    {
        const QString maker = QCoreApplication::applicationDirPath() + QStringLiteral("/make_data_root");
        // Leaving dir null is the signal to SetUp to skip; a maker that ends with anything but 0
        // leads to the same state through reset().
        if (!QFileInfo::exists(maker)) return;
        dir = std::make_unique<QTemporaryDir>();
        if (QProcess::execute(maker, {dir->filePath(QStringLiteral("root"))}) != 0) dir.reset();
    }
    // Removes the folder at the end of the suite rather than leaving it to the destruction of
    // static objects at program exit.
    static void TearDownTestSuite() { dir.reset(); }
    void SetUp() override
    {
        WindowTest::SetUp();
        // GoogleTest still calls TearDown after a skip, so the base is set up before this line,
        // and TearDown restores the root only if dir is set, because saved has not been filled
        // otherwise.
        if (!dir) GTEST_SKIP() << "the sample data root could not be made";
        root = dir->filePath(QStringLiteral("root"));
        saved = sim::DataRoot();
        platform->onStart = runRealProgram;
    }
    void TearDown() override
    {
        if (dir) sim::DataRoot() = saved;
        WindowTest::TearDown();
    }

    // Goes the whole way for the state option of the given index. An ASSERT in here leaves only
    // this function, which is enough because the tests do nothing after it.
    void drive(int option)
    {
        platform->folders.push_back(root);
        auto* map = Forms::get<frmStatemap>();
        map->showWindow();
        click(map, indexed(QStringLiteral("OptState"), option));
        click(map, QStringLiteral("Command1"));
        QApplication::processEvents();

        auto* counties = qobject_cast<QListWidget*>(widget(map, QStringLiteral("lstStates")));
        ASSERT_GT(counties->count(), 1);
        // The click is a real mouse event at a position in the viewport, so the item has to be
        // scrolled into view before its rectangle is taken.
        counties->scrollToItem(counties->item(0));
        QTest::mouseClick(counties->viewport(), Qt::LeftButton, {}, counties->visualItemRect(counties->item(0)).center());
        ASSERT_FALSE(text(map, QStringLiteral("txtLocation")).isEmpty());

        // The first soil on the county's tree: a node under a letter (a letter may stand empty).
        qobject_cast<QTabWidget*>(widget(map, QStringLiteral("SSTab1")))->setCurrentIndex(1);
        auto* tree = qobject_cast<QTreeWidget*>(widget(map, QStringLiteral("tvwCountySoils")));
        tree->show();
        QTreeWidgetItem* leaf = nullptr;
        // The tree has three levels: top node, letter, soil. Both loops stop as soon as a letter
        // with a soil under it is found.
        for (int t = 0; t < tree->topLevelItemCount() && !leaf; ++t)
            for (int l = 0; l < tree->topLevelItem(t)->childCount() && !leaf; ++l) {
                QTreeWidgetItem* letter = tree->topLevelItem(t)->child(l);
                if (letter->childCount()) leaf = letter->child(0);
            }
        ASSERT_NE(leaf, nullptr);
        // An item under a collapsed parent has no rectangle to click on, so the tree is opened and
        // scrolled, and pending events are handled, before the position is asked for.
        tree->expandAll();
        tree->scrollToItem(leaf);
        QApplication::processEvents();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(leaf).center());
        ASSERT_FALSE(text(map, QStringLiteral("txtSoil")).isEmpty());

        click(map, QStringLiteral("cmdContinue"));
        ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('|')).toStdString();
        // existing() does not create the window, so a hand-over that never happened shows as null
        // instead of being hidden by a new window.
        auto* run = Forms::existing<frmDMODRun>();
        ASSERT_NE(run, nullptr);
        EXPECT_TRUE(run->isVisible());
        EXPECT_FALSE(map->isVisible());

        click(run, QStringLiteral("cmdContinue1"));
        ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('|')).toStdString();
        // 25 lines is the project file with two crops, so the window's default practice here is
        // the rotation.
        EXPECT_EQ(lineCount(root + QStringLiteral("/inputs/Run1.prj")), 25);
        EXPECT_EQ(lineCount(root + QStringLiteral("/inputs/Run1.gen")), 92);
        // 3650 is ten years of 365 days: the daily output must hold more than that, and the daily
        // chart below must show as much.
        EXPECT_GT(lineCount(root + QStringLiteral("/outputs/run1.plt")), 3650);
        for (int m = 0; m < 12; ++m)
            EXPECT_FALSE(text(run, indexed(QStringLiteral("txtMonthlyDesignFlow"), m)).isEmpty()) << m;
        EXPECT_GT(chartValues(run, "Chart1"), 3650);
        EXPECT_GE(chartValues(run, "chtMonthlyFlow"), 12);
    }

    static std::unique_ptr<QTemporaryDir> dir;
    QString root;
    std::string saved;
};

std::unique_ptr<QTemporaryDir> Road::dir;

TEST_F(Road, Brevalon) { drive(0); }
TEST_F(Road, RealState) { drive(1); }

// A folder name may hold a backslash here: the whole road, the model programs included, runs on a
// data root inside one.
TEST_F(Road, DataRootInAFolderWhoseNameHoldsABackslash)
{
    const QString odd = dir->filePath(QStringLiteral("field\\2026"));
    ASSERT_TRUE(QDir().mkpath(odd));
    const QString moved = odd + QStringLiteral("/root");
    ASSERT_TRUE(QDir().rename(root, moved));
    struct MoveBack {
        QString from, to;
        ~MoveBack() { QDir().rename(from, to); }
    } back{moved, root};
    root = moved;
    drive(0);
}

} // namespace
} // namespace bio::test
