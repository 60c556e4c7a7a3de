// Pictures of the location window on the sample data root, for looking at by eye (disabled by
// default): the state map, a county map with a county chosen, and a soil's distribution.
#include "WindowTest.h"
#include "frmStatemap.h"
#include "sampleroot.h"

#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace bio::test {
namespace {

using SampleScreens = WindowTest;

TEST_F(SampleScreens, DISABLED_Screenshots)
{
    ASSERT_FALSE(sampleRoot().empty()) << sampleRootError();
    platform->folders.push_back(QString::fromStdString(sampleRoot().string()));
    auto* w = Forms::get<frmStatemap>();
    w->showWindow();
    QApplication::processEvents();
    w->grab().save(QStringLiteral("/tmp/sample_states.png"));
    click(w, QStringLiteral("OptState(2)"));
    click(w, QStringLiteral("Command1"));
    auto* list = qobject_cast<QListWidget*>(widget(w, QStringLiteral("lstStates")));
    list->scrollToItem(list->item(49));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(49)).center());
    w->grab().save(QStringLiteral("/tmp/sample_county.png"));
    auto* tabs = qobject_cast<QTabWidget*>(widget(w, QStringLiteral("SSTab1")));
    tabs->setCurrentIndex(1);
    auto* tree = qobject_cast<QTreeWidget*>(widget(w, QStringLiteral("tvwSoilSeries")));
    tree->show();
    tree->raise();
    QTreeWidgetItem* soil = tree->topLevelItem(0)->child(1)->child(0);
    tree->scrollToItem(soil);
    QApplication::processEvents();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(soil).center());
    w->grab().save(QStringLiteral("/tmp/sample_soil.png"));
}

} // namespace
} // namespace bio::test
