// The soil window and the managed run with the real programs: a soil made from texture goes
// through the soil program and into an engine run, and managed drainage holds water back.
#include "StateMapRoot.h"
#include "WindowTest.h"
#include "dailyflow.h"
#include "dataroot.h"
#include "engine_root.h"
#include "frmDMODRun.h"
#include "frmDMSoilInput.h"
#include "frmStatemap.h"
#include "real_program.h"
#include "test_files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

namespace bio::test {
namespace {

// Runs the soil and engine programs as real processes and judges them by the total drain flow.
// SetUp builds an engine data root for 1960 to 1962, links the soil program into it and opens the
// model-run window on Brevalon. The tests then click through the windows and read the daily output
// back with totalFlow(). A run replaces the output of the one before, so a flow that is to be
// compared must be kept in a variable first. If the programs are not built, the tests are skipped.
class SoilAndWeirEngine : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        const QString built = QCoreApplication::applicationDirPath();
        if (!QFileInfo::exists(built + QStringLiteral("/dmhydro")) || !QFileInfo::exists(built + QStringLiteral("/dmsoilp")))
            GTEST_SKIP() << "the drainage-model programs are not built";
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        writeEngineRoot(root, 1960, 1962, (built + QStringLiteral("/dmhydro")).toStdString());
        // Making a link does not make its folder, so this has to follow writeEngineRoot, which
        // sets up the program folder.
        std::filesystem::create_symlink((built + QStringLiteral("/dmsoilp")).toStdString(),
                                        std::filesystem::path(root) / "program" / "dmsoilp");
        platform->onStart = runRealProgram;
        saved = sim::DataRoot();
        platform->folders.push_back(writeStateMapRoot(dir.path()));
        Forms::get<frmStatemap>()->setText(QStringLiteral("lblState"), QStringLiteral("Brevalon"));
        // Set after the location window exists, since creating that window asks for a root of its
        // own, and before InitializeSoilWeather, which reads the soil and weather files.
        sim::DataRoot() = root;
        w = Forms::get<frmDMODRun>();
        w->InitializeSoilWeather();
    }
    void TearDown() override
    {
        // saved is still empty when SetUp skipped before reaching it; the shared root is then left
        // alone.
        if (!saved.empty()) sim::DataRoot() = saved;
        WindowTest::TearDown();
    }
    void noMessages() const
    {
        EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('|')).toStdString();
    }
    // The drain flow of the engine's last run over the whole record (inches).
    double totalFlow() const
    {
        const DailyFlowFile f = DailyFlowFile::read(root + "/outputs/run1.plt");
        double sum = 0;
        // Records are numbered from 1 up to and including records().
        for (std::int64_t i = 1; i <= f.records(); ++i) sum += f.flow(i);
        return sum;
    }

    QTemporaryDir dir;
    std::string root, saved;
    frmDMODRun* w = nullptr;
};

TEST_F(SoilAndWeirEngine, ANewSoilFromTextureRunsInTheEngine)
{
    click(w, QStringLiteral("cmdNewSoil"));
    auto* soil = Forms::get<frmDMSoilInput>();
    setText(soil, QStringLiteral("txtName"), QStringLiteral("New Loam"));
    click(soil, QStringLiteral("cmdSetTexture(1)"));
    click(soil, QStringLiteral("optTexture(3)"));
    click(soil, QStringLiteral("cmdApply"));
    // The soil window writes the .soi and .dsi files; the .sin file checked below comes from the
    // soil program it starts, so its presence shows that the program really ran.
    click(soil, QStringLiteral("cmdK_Effect"));
    noMessages();
    const std::string soils = root + "/Brevalon/soils/";
    ASSERT_TRUE(std::filesystem::exists(soils + "New Loam.sin"));

    // The answer of the file chooser must be waiting before the click that opens it. The field
    // then shows the bare soil name, without folder or extension.
    platform->files.push_back(QString::fromStdString(soils + "New Loam.sin"));
    click(w, QStringLiteral("picGetFile(2)"));
    EXPECT_EQ(text(w, QStringLiteral("txtDMInput(2)")), QStringLiteral("New Loam"));
    click(w, QStringLiteral("cmdContinue1"));
    noMessages();
    EXPECT_NE(readFile(root + "/inputs/Run1.prj").find("New Loam.sin"), std::string::npos);
    EXPECT_GT(totalFlow(), 0);
}

TEST_F(SoilAndWeirEngine, ManagedDrainageDrainsLessThanFreeDrainage)
{
    click(w, QStringLiteral("cmdContinue1"));
    noMessages();
    const double free = totalFlow();
    // Without some free drainage the comparison below would have nothing to be less than, so the
    // test stops here.
    ASSERT_GT(free, 0);

    // Turns water-table management on with its default settings, which cover the fallow season
    // only. The crop line checked below confirms that the managed run was taken.
    click(w, QStringLiteral("Check2"));
    click(w, QStringLiteral("cmdContinue1"));
    noMessages();
    const double fallowOnly = totalFlow();
    EXPECT_LT(fallowOnly, free);
    EXPECT_EQ(crlfLines(readFile(root + "/crops/cornWT.cin"))[4],
              " 1 15 1 151520015200152001520015200152001520015200 1 15 1 15");

    // Holding the weir up in the growing season as well holds back more still.
    click(w, QStringLiteral("chkFallow"));
    click(w, QStringLiteral("cmdContinue1"));
    noMessages();
    EXPECT_LT(totalFlow(), fallowOnly);
}

} // namespace
} // namespace bio::test
