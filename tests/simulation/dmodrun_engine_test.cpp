// The model-run window with the real engine: the input files it writes are ones the engine can
// run, and its daily output reaches the monthly design flows and the saved daily file.
#include "WindowTest.h"
#include "StateMapRoot.h"
#include "dataroot.h"
#include "engine_root.h"
#include "frmDMODRun.h"
#include "frmStatemap.h"
#include "real_program.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace bio::test {
namespace {

class DMODRunEngine : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        const QString engine = QCoreApplication::applicationDirPath() + QStringLiteral("/dmhydro");
        if (!QFileInfo::exists(engine)) GTEST_SKIP() << "dmhydro is not built";
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        writeEngineRoot(root, 1960, 1962, engine.toStdString());
        // The engine runs as a real process; the scripted platform only records the start.
        platform->onStart = runRealProgram;
        saved = sim::DataRoot();
        platform->folders.push_back(writeStateMapRoot(dir.path()));
        Forms::get<frmStatemap>()->setText(QStringLiteral("lblState"), QStringLiteral("Brevalon"));
        sim::DataRoot() = root;
    }
    void TearDown() override
    {
        if (!saved.empty()) sim::DataRoot() = saved;
        WindowTest::TearDown();
    }
    QTemporaryDir dir;
    std::string root, saved;
};

TEST_F(DMODRunEngine, FreeDrainageRunGivesMonthlyDesignFlows)
{
    auto* w = Forms::get<frmDMODRun>();
    w->InitializeSoilWeather();
    EXPECT_EQ(text(w, QStringLiteral("txtYear(0)")), QStringLiteral(" 1960"));
    EXPECT_EQ(text(w, QStringLiteral("txtYear(1)")), QStringLiteral("1962"));
    click(w, QStringLiteral("cmdContinue1"));
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(root) / "outputs" / "run1.plt"));
    double total = 0;
    for (int m = 0; m < 12; ++m) {
        const QString flow = text(w, indexed(QStringLiteral("txtMonthlyDesignFlow"), m));
        EXPECT_FALSE(flow.isEmpty()) << m;
        total += w->number(indexed(QStringLiteral("txtMonthlyDesignFlow"), m));
    }
    EXPECT_GT(total, 0); // a wet climate drains in some months
}

TEST_F(DMODRunEngine, ManagedRunAfterTheFreeOneAlsoRuns)
{
    auto* w = Forms::get<frmDMODRun>();
    w->InitializeSoilWeather();
    click(w, QStringLiteral("Check2"));
    click(w, QStringLiteral("cmdContinue1"));
    ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(platform->started.size(), 2u);
    EXPECT_EQ(text(w, QStringLiteral("lblProgress")), QStringLiteral("Simulating Managed Drainage"));
    EXPECT_FALSE(text(w, QStringLiteral("txtMonthlyDesignFlow(0)")).isEmpty());
}

TEST_F(DMODRunEngine, EngineErrorLineReachesTheMessage)
{
    std::filesystem::remove(std::filesystem::path(root) / "Brevalon" / "soils" / "Drummer.sin");
    auto* w = Forms::get<frmDMODRun>();
    w->InitializeSoilWeather();
    click(w, QStringLiteral("cmdContinue1"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("Drummer.sin"))) << platform->messages[0].text.toStdString();
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("ended with status 1")));
}

// Pictures of the window as a user sees it (run by hand with --gtest_also_run_disabled_tests):
// the climate panel, each tab before and after a run, and the managed-drainage controls.
TEST_F(DMODRunEngine, DISABLED_Screenshots)
{
    auto* w = Forms::get<frmDMODRun>();
    w->InitializeSoilWeather();
    w->show();
    w->grab().save(screenshotPath(QStringLiteral("dmodrun_climate_panel.png")));
    click(w, QStringLiteral("cmdClose"));
    w->grab().save(screenshotPath(QStringLiteral("dmodrun_calculations.png")));
    click(w, QStringLiteral("Check2"));
    w->grab().save(screenshotPath(QStringLiteral("dmodrun_managed.png")));
    click(w, QStringLiteral("chkFallow"));
    w->grab().save(screenshotPath(QStringLiteral("dmodrun_growing.png")));
    click(w, QStringLiteral("chkFallow"));
    click(w, QStringLiteral("Check2"));
    click(w, QStringLiteral("cmdContinue1"));
    // The whole screen too: the grown window inside it (a screen size is set with
    // QT_QPA_PLATFORM=offscreen:configfile=... naming a file with its "screens").
    QCoreApplication::processEvents();
    w->screen()->grabWindow(0).save(screenshotPath(QStringLiteral("dmodrun_screen.png")));
    std::printf("screen area %d,%d %dx%d; window frame %d,%d %dx%d\n", w->screen()->availableGeometry().x(),
                w->screen()->availableGeometry().y(), w->screen()->availableGeometry().width(),
                w->screen()->availableGeometry().height(), w->frameGeometry().x(), w->frameGeometry().y(),
                w->frameGeometry().width(), w->frameGeometry().height());
    auto* tabs = qobject_cast<QTabWidget*>(widget(w, QStringLiteral("SSTab1")));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        w->grab().save(screenshotPath(QStringLiteral("dmodrun_tab%1.png").arg(i)));
    }
}

} // namespace
} // namespace bio::test
