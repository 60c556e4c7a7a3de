// The soil window driven as a user drives it: layers and their textures, the parameter grid,
// Create Soil File with the soil program, the web pages and Exit.
#include "Settings.h"
#include "StateMapRoot.h"
#include "WindowTest.h"
#include "frmDMODRun.h"
#include "frmDMSoilInput.h"
#include "soilfiles.h"
#include "real_program.h"
#include "test_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QRadioButton>
#include <QTemporaryDir>


namespace bio::test {
namespace {

// The qualified call is needed: inside this unnamed namespace a plain readFile would find this
// overload first and never reach the one that takes a std::string.
std::string readFile(const QString& path) { return test::readFile(path.toStdString()); }

// A data root whose state folder spells its soils folder in capitals, as some data sets do.
class SoilWindowTest : public WindowTest {
protected:
    // The order matters: the folders exist and the folder answer is queued before the model-run
    // window is created, and that window holds the state word before the soil window is used.
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = dir.filePath(QStringLiteral("data root"));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/Brevalon/SOILS")));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/program")));
        // The model-run window takes its state word from the location window, which asks for a
        // data root when created.
        platform->folders.push_back(writeStateMapRoot(root));
        // The soil window takes the state from this field of the model-run window, so tests that
        // need another state change it here and not in the soil window.
        Forms::get<frmDMODRun>()->setText(QStringLiteral("txtState"), QStringLiteral("Brevalon"));
        w = Forms::get<frmDMSoilInput>();
        w->setText(QStringLiteral("txtCurPath"), root);
    }

    QString soilFile(const QString& name) const { return root + QStringLiteral("/Brevalon/SOILS/") + name; }
    // Asks isHidden and not isVisible, because most tests never show the window and isVisible
    // would then be false for all its controls.
    bool visible(const QString& name) const { return !widget(w, name)->isHidden(); }
    void create() { click(w, QStringLiteral("cmdK_Effect")); }
    // Goes through the panel as a user would: the first click picks the layer the panel works on,
    // the second the class, and Apply closes the panel.
    void chooseTexture(int layer, int textureClass)
    {
        click(w, indexed(QStringLiteral("cmdSetTexture"), layer));
        click(w, indexed(QStringLiteral("optTexture"), textureClass));
        click(w, QStringLiteral("cmdApply"));
    }

    QTemporaryDir dir;
    QString root;
    frmDMSoilInput* w = nullptr;
};

// Pins the starting values that later tests build on: layer 1 is 60 thick and of clay, layer 2 is
// empty. The leading blank in grid texts such as " .098" is part of the value shown.
TEST_F(SoilWindowTest, StartsWithOneLayerOfClayAndTheDefaultGrid)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Drainmod Soil File from Soil Texture"));
    EXPECT_EQ(w->width(), px(8050));
    EXPECT_EQ(text(w, QStringLiteral("txtX(1)")), QStringLiteral("60"));
    EXPECT_EQ(text(w, QStringLiteral("txtY(1)")), QStringLiteral("Clay"));
    EXPECT_EQ(text(w, QStringLiteral("txtX(2)")), QString());
    EXPECT_EQ(text(w, QStringLiteral("txtPoint(5)")), QStringLiteral("5"));
    EXPECT_EQ(text(w, QStringLiteral("txtName")), QStringLiteral("SoilName"));
    EXPECT_EQ(text(w, QStringLiteral("txtTexture(11)")), QStringLiteral("Silty Clay Loam"));
    EXPECT_EQ(text(w, QStringLiteral("optTexture(8)")), QStringLiteral("Sandy Loam"));
    EXPECT_EQ(text(w, QStringLiteral("txtTResid(1)")), QStringLiteral(" .098"));
    EXPECT_EQ(text(w, QStringLiteral("txtKS(5)")), QStringLiteral(" 26.779"));
    EXPECT_EQ(text(w, QStringLiteral("txtAlpha(12)")), QStringLiteral(" .0051"));
    EXPECT_FALSE(visible(QStringLiteral("fraVGP")));
    EXPECT_FALSE(visible(QStringLiteral("txtCurPath")));
}

TEST_F(SoilWindowTest, OpensCentredWithItsTitleWholeAndTheGridWithinTheMargin)
{
    click(Forms::get<frmDMODRun>(), QStringLiteral("cmdNewSoil"));
    // Pending events are handled first so that the window has its final place before its frame is
    // measured.
    QApplication::processEvents();
    const QRect area = w->screen()->availableGeometry();
    const QPoint offCentre = w->frameGeometry().center() - area.center();
    // A centre in whole pixels can be off by one when a width or height is even, so one pixel is
    // allowed either way.
    EXPECT_LE(std::abs(offCentre.x()), 1);
    EXPECT_LE(std::abs(offCentre.y()), 1);

    // The default title shows whole in its field.
    auto* title = qobject_cast<QLineEdit*>(widget(w, QStringLiteral("txtTitle")));
    ASSERT_NE(title, nullptr);
    QStyleOptionFrame frame;
    frame.initFrom(title);
    const int inner = title->style()->subElementRect(QStyle::SE_LineEditContents, &frame, title).width();
    EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()) + 4, inner) << inner;
    EXPECT_TRUE(w->rect().contains(title->geometry()));

    // The grid covers every other control and keeps the margin of the frames it covers.
    click(w, QStringLiteral("cmdSetTexture(1)"));
    // The texture panel is still open at this point, so the grid has to cover it too.
    click(w, QStringLiteral("Command1"));
    QWidget* grid = widget(w, QStringLiteral("fraVGP"));
    ASSERT_TRUE(grid->isVisible());
    const QRect layers = widget(w, QStringLiteral("fraLayers"))->geometry();
    EXPECT_EQ(grid->geometry().topLeft(), layers.topLeft());
    // QRect::right() is the last column inside the rectangle, hence the extra 1: a grid at x 10
    // and 480 wide in a window of 500 has right() 489, and 500 - 489 - 1 gives a margin of 10.
    EXPECT_EQ(w->width() - grid->geometry().right() - 1, layers.left());
    // Direct children are enough, since controls inside a frame lie within it. Hidden ones are
    // left out because their place does not show.
    for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c != grid && !c->isHidden()) EXPECT_TRUE(grid->geometry().contains(c->geometry())) << c->objectName().toStdString();
}

// The expected texts come from sim::makeSoilFiles, so this checks what the window passes on,
// namely title, thickness "60" and class 1 for clay, and not the file format itself.
TEST_F(SoilWindowTest, DefaultsWriteBothFilesAndRunTheSoilProgramOnTheCharacteristicFile)
{
    create();
    EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('\n').toStdString();
    sim::SoilDescription defaults;
    defaults.title = "Based on Layers in TAVR Official Series Description";
    defaults.layers[0] = {"60", 1};
    const sim::SoilFileTexts expected = sim::makeSoilFiles(defaults);
    EXPECT_EQ(readFile(soilFile(QStringLiteral("SoilName.soi"))), expected.soi);
    EXPECT_EQ(readFile(soilFile(QStringLiteral("SoilName.dsi"))), expected.dsi);

    ASSERT_EQ(platform->started.size(), 1u);
    EXPECT_EQ(platform->started[0].program, root + QStringLiteral("/program/dmsoilp"));
    // The program gets the full path of the .soi file as its only argument; the .dsi file is
    // written but not passed.
    EXPECT_EQ(platform->started[0].arguments, QStringList{soilFile(QStringLiteral("SoilName.soi"))});
    EXPECT_FALSE(platform->started[0].hidden);
    EXPECT_EQ(platform->waited, std::vector<qint64>{4242});
}

TEST_F(SoilWindowTest, ASoilNameWithBlanksIsOneArgument)
{
    setText(w, QStringLiteral("txtName"), QStringLiteral("Prairie Loam Two"));
    create();
    ASSERT_EQ(platform->started.size(), 1u);
    // The path stays whole as one list entry; split at its blanks, the name alone would give
    // three.
    EXPECT_EQ(platform->started[0].arguments, QStringList{soilFile(QStringLiteral("Prairie Loam Two.soi"))});
    EXPECT_TRUE(QFileInfo::exists(soilFile(QStringLiteral("Prairie Loam Two.dsi"))));
}

// A click on an option fills the layer's field at once; Apply only closes the panel. The second
// half checks how layers with a gap between them are written.
TEST_F(SoilWindowTest, TextureChoiceFollowsTheLastOptionClicked)
{
    click(w, QStringLiteral("cmdSetTexture(3)"));
    EXPECT_TRUE(visible(QStringLiteral("fraTexture")));
    EXPECT_EQ(text(w, QStringLiteral("txtY(3)")), QStringLiteral("Clay")); // the option checked at once
    click(w, QStringLiteral("optTexture(4)"));
    EXPECT_EQ(text(w, QStringLiteral("txtY(3)")), QStringLiteral("Loamy Sand"));
    click(w, QStringLiteral("optTexture(5)"));
    EXPECT_EQ(text(w, QStringLiteral("txtY(3)")), QStringLiteral("Sand"));
    click(w, QStringLiteral("cmdApply"));
    EXPECT_FALSE(visible(QStringLiteral("fraTexture")));
    EXPECT_EQ(text(w, QStringLiteral("txtY(3)")), QStringLiteral("Sand"));
    EXPECT_EQ(text(w, QStringLiteral("txtY(1)")), QStringLiteral("Clay"));

    // Layers 1 and 3 with layer 2 empty; the thickness carries a unit word.
    setText(w, QStringLiteral("txtX(1)"), QStringLiteral("10"));
    setText(w, QStringLiteral("txtX(3)"), QStringLiteral("12 in"));
    create();
    const auto soi = crlfLines(readFile(soilFile(QStringLiteral("SoilName.soi"))));
    // Two lines at the head, 19 for each of the two layers and one at the end make 41. The empty
    // layer 2 takes up no block.
    ASSERT_EQ(soi.size(), 2u + 2 * 19 + 1);
    EXPECT_EQ(soi[1], " 2 , 0 ");
    // Entry 21 opens the second block, as 2 + 19 = 21. It holds 26.779, the grid value of class 5,
    // sand, and the depth of the layer's lower edge: 10 + 12 = 22 inches, or 55.88 cm, written as
    // 56. The word "in" after the 12 does no harm.
    EXPECT_EQ(soi[21], " 18 , 26.779 , 56 ");
}

// A thickness makes a layer count, so one without a class ends the run. The check comes before any
// writing, and the complete layer 1 leaves no file behind either.
TEST_F(SoilWindowTest, ALayerWithoutATextureStopsWithoutWritingOrRunning)
{
    setText(w, QStringLiteral("txtX(2)"), QStringLiteral("20"));
    create();
    EXPECT_EQ(platform->messageTexts(),
              QStringList{QStringLiteral("Create Soil File stopped: layer 2 has no texture class, so its water "
                                         "contents cannot be computed.")});
    EXPECT_FALSE(QFileInfo::exists(soilFile(QStringLiteral("SoilName.soi"))));
    EXPECT_FALSE(QFileInfo::exists(soilFile(QStringLiteral("SoilName.dsi"))));
    EXPECT_TRUE(platform->started.empty());
}

// Typed grid values stay in their fields until cmdUpdate takes them over, and create() uses only
// values taken over. In the line compared, 152 is the 60 inch layer in centimetres, 152.4 without
// its fraction.
TEST_F(SoilWindowTest, GridValuesCountOnlyOnceSaved)
{
    click(w, QStringLiteral("Command1"));
    EXPECT_TRUE(visible(QStringLiteral("fraVGP")));
    setText(w, QStringLiteral("txtKS(1)"), QStringLiteral("2.5"));
    create(); // not saved yet
    EXPECT_EQ(crlfLines(readFile(soilFile(QStringLiteral("SoilName.soi"))))[2], " 18 , .615 , 152 ");

    click(w, QStringLiteral("cmdUpdate"));
    EXPECT_FALSE(visible(QStringLiteral("fraVGP")));
    create();
    EXPECT_EQ(crlfLines(readFile(soilFile(QStringLiteral("SoilName.soi"))))[2], " 18 , 2.5 , 152 ");

    click(w, QStringLiteral("Command1"));
    click(w, QStringLiteral("cmdResetVG"));
    EXPECT_TRUE(visible(QStringLiteral("fraVGP")));
    EXPECT_EQ(text(w, QStringLiteral("txtKS(1)")), QStringLiteral(" .615"));
    // No cmdUpdate in between: the reset restores the values in use as well as the texts, though
    // it leaves the grid open.
    create();
    EXPECT_EQ(crlfLines(readFile(soilFile(QStringLiteral("SoilName.soi"))))[2], " 18 , .615 , 152 ");
}

// Saving is all or nothing. The 7 is a good value, but 1e39 is beyond the largest single-precision
// number, about 3.4e38, so neither is taken over and the grid stays open for correction.
TEST_F(SoilWindowTest, AnOversizedGridValueKeepsTheTableAndTheGrid)
{
    click(w, QStringLiteral("Command1"));
    setText(w, QStringLiteral("txtKS(1)"), QStringLiteral("7"));
    setText(w, QStringLiteral("txtN(2)"), QStringLiteral("1e39"));
    click(w, QStringLiteral("cmdUpdate"));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.startsWith(QStringLiteral("Save Changes stopped: the value in txtN(2)")))
        << platform->messages[0].text.toStdString();
    EXPECT_TRUE(visible(QStringLiteral("fraVGP")));
    create();
    EXPECT_EQ(crlfLines(readFile(soilFile(QStringLiteral("SoilName.soi"))))[2], " 18 , .615 , 152 ");
}

// Covers a state without a soils folder, names with either kind of slash, and names that are empty
// or only blanks and tabs. Both slashes are refused, although a backslash is an ordinary character
// in file names on some systems.
TEST_F(SoilWindowTest, FailuresOfThePathStopBeforeAnythingIsWritten)
{
    struct Case { const char *state, *name, *message; };
    const Case cases[] = {
        {"Nowhere", "SoilName", "Create Soil File stopped: the soils folder"},
        {"Brevalon", "../Escape", "Create Soil File stopped: the soil name \"../Escape\" holds a folder separator"},
        {"Brevalon", "sub\\name", "Create Soil File stopped: the soil name \"sub\\name\" holds a folder separator"},
        {"Brevalon", "", "Create Soil File stopped: the soil has no name"},
        {"Brevalon", "  \t ", "Create Soil File stopped: the soil has no name"},
    };
    for (const Case& c : cases) {
        platform->messages.clear();
        Forms::get<frmDMODRun>()->setText(QStringLiteral("txtState"), QString::fromLatin1(c.state));
        setText(w, QStringLiteral("txtName"), QString::fromLatin1(c.name));
        create();
        ASSERT_EQ(platform->messages.size(), 1u) << c.name;
        EXPECT_TRUE(platform->messages[0].text.startsWith(QString::fromLatin1(c.message)))
            << platform->messages[0].text.toStdString();
    }
    EXPECT_TRUE(platform->started.empty());
    // Checked once after the loop, so a file left by any of the cases would be found.
    EXPECT_TRUE(QDir(root + QStringLiteral("/Brevalon/SOILS")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Escape.soi")));
}

// Here the order is the reverse of the path checks: the files are written first and stay in place
// when the program cannot start, ends with an error or crashes.
TEST_F(SoilWindowTest, ASoilProgramThatFailsIsReportedAfterTheFilesAreWritten)
{
    struct Case { bool startFails; ProgramExit exit; const char* message; };
    // The exit values are, in order, known, crashed, exit code and last error line. The third case
    // has exit code 0 and is still a failure, because it is marked as crashed.
    const Case cases[] = {
        {true, {}, "Create Soil File stopped: the soil program \""},
        {false, {true, false, 3, QStringLiteral("dmsoilp: layer 1 has no water contents")},
         "Create Soil File stopped: the soil program ended with exit status 3: \"dmsoilp: layer 1 has no water "
         "contents\"."},
        {false, {true, true, 0, QString()}, "Create Soil File stopped: the soil program stopped abnormally."},
    };
    for (const Case& c : cases) {
        platform->messages.clear();
        platform->startFails = c.startFails;
        platform->onStart = [&c](const QString&, const QStringList&) { return c.exit; };
        // Removed before each run, so that finding it afterwards proves this run wrote it.
        QFile::remove(soilFile(QStringLiteral("SoilName.soi")));
        create();
        ASSERT_EQ(platform->messages.size(), 1u);
        EXPECT_TRUE(platform->messages[0].text.startsWith(QString::fromLatin1(c.message)))
            << platform->messages[0].text.toStdString();
        EXPECT_TRUE(QFileInfo::exists(soilFile(QStringLiteral("SoilName.soi"))));
    }
}

TEST_F(SoilWindowTest, WebPagesAndExit)
{
    click(w, QStringLiteral("Command2"));
    click(w, QStringLiteral("Command3"));
    EXPECT_EQ(platform->urls, (QStringList{settings::kSoilSeriesUrl, settings::kRosettaUrl}));

    setText(w, QStringLiteral("txtName"), QStringLiteral("Changed"));
    chooseTexture(1, 9);
    w->show();
    click(w, QStringLiteral("cmdExit"));
    // Exit does away with the window and does not merely hide it, so w must not be used from here
    // on. The next Forms::get makes a new one, which is why the changed name and texture are gone.
    EXPECT_EQ(Forms::existing<frmDMSoilInput>(), nullptr);
    auto* again = Forms::get<frmDMSoilInput>();
    EXPECT_EQ(text(again, QStringLiteral("txtName")), QStringLiteral("SoilName"));
    EXPECT_EQ(text(again, QStringLiteral("txtY(1)")), QStringLiteral("Clay"));
}

// The real soil program on the window's files: it prepares the model's soil files beside them,
// also for a name as long as the folder takes with its extension (251 characters and ".soi").
TEST_F(SoilWindowTest, TheSoilProgramPreparesTheDefaultSoil)
{
    const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/dmsoilp");
    if (!QFileInfo::exists(built)) GTEST_SKIP() << "dmsoilp is not built";
    // The window starts the program from the data root's program folder, so the built one is
    // linked there.
    ASSERT_TRUE(QFile::link(built, root + QStringLiteral("/program/dmsoilp")));
    platform->onStart = runRealProgram;
    // With ".soi" the long name comes to 251 + 4 = 255 characters, the usual limit for one file
    // name, so any longer temporary name built from it would fail.
    for (const QString& name : {QStringLiteral("SoilName"), QString(251, QLatin1Char('s'))}) {
        SCOPED_TRACE(name.size());
        platform->messages.clear();
        setText(w, QStringLiteral("txtName"), name);
        create();
        EXPECT_TRUE(platform->messages.empty()) << platform->messageTexts().join('\n').toStdString();
        for (const char* ext : {"soi", "dsi", "sin", "mis", "wdv"})
            EXPECT_GT(QFileInfo(soilFile(name + QLatin1Char('.') + QString::fromLatin1(ext))).size(), 0) << ext;
    }
    // Two names with five files each make 10. Hidden files are counted too, so a leftover working
    // file would be noticed.
    EXPECT_EQ(QDir(root + QStringLiteral("/Brevalon/SOILS")).entryList(QDir::Files | QDir::Hidden).size(), 10);
}

// Pictures of the window, its texture panel and its grid for a look by eye.
TEST_F(SoilWindowTest, DISABLED_Screenshots)
{
    w->show();
    w->grab().save(screenshotPath(QStringLiteral("soil_window.png")));
    click(w, QStringLiteral("cmdSetTexture(1)"));
    w->grab().save(screenshotPath(QStringLiteral("soil_texture.png")));
    // The texture panel is left open on purpose of the picture: the grid is drawn over it.
    click(w, QStringLiteral("Command1"));
    w->grab().save(screenshotPath(QStringLiteral("soil_grid.png")));
}

} // namespace
} // namespace bio::test
