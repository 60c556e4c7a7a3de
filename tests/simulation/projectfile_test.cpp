// The project file: its 25 lines byte for byte for the rotation, the crop lines of each practice
// with and without water-table management, and the names before the first run.
#include "dataroot.h"
#include "failure.h"
#include "projectfile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace bio::sim {
namespace {

// Checks the text of the project file that the model is given, and how it is put on disk.
// projectFileNames makes the paths from run name, number and soil; the fixture's inputs() puts
// them into a ProjectInputs, projectFileLines turns that into lines, and writeModelFile writes
// them out. The paths are built from the shared DataRoot(), so it must be set before inputs() is
// called, and TearDown puts the old one back. Most tests use a root that does not exist, which
// keeps the expected paths fixed.
class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = DataRoot();
        DataRoot() = "/data/KAVRO"; // not on disk: the paths stay as written
    }
    void TearDown() override { DataRoot() = saved; }
    std::string saved;

    static ProjectInputs inputs(int crop, bool weir)
    {
        // The names come from the data root as it stands at this moment; a test that changes the
        // root has to do so before calling inputs().
        const ProjectFileNames n = projectFileNames("Run", "1", "Drummer");
        ProjectInputs in;
        in.genFile = n.genFile;
        in.stateFolder = "Brevalon";
        in.infile = "Run";
        in.soil = "Drummer";
        in.misFile = n.misFile;
        in.wdvFile = n.wdvFile;
        in.rainfallName = "vemira.rai";
        in.temperatureName = "vemira.tem";
        in.cropFlag = crop;
        in.weirCrops = weir;
        return in;
    }
};

TEST_F(ProjectFile, RotationFileByteForByte)
{
    // Just the written file lives here; the paths inside it still begin with /data/KAVRO.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path path = dir.filePath(QStringLiteral("Run1.prj")).toStdString();
    writeModelFile(path, projectFileLines(inputs(3, false)), "the project file");
    // Binary mode keeps the CR LF line ends as they are on disk, so a file with bare LF would fail
    // on any platform.
    std::ifstream f(path, std::ios::binary);
    std::ostringstream got;
    got << f.rdbuf();
    EXPECT_EQ(got.str(),
              "[Options]\r\nProject=0\r\nYield=1\r\nPET=1\r\nCREAMS=0\r\nRunoff=0\r\nSoilTemp=1\r\n"
              "[General]\r\nHydrology=/data/KAVRO/inputs/Run1.gen\r\nRunoff=\r\nFieldRatio=0\r\n"
              "Nitrogen=/data/KAVRO/Brevalon/inputs/Run.dmn\r\nSalinity=\r\n"
              "[Soils]\r\nSoilFile=/data/KAVRO/Brevalon/Soils/Drummer.sin\r\n"
              "SoilWater=/data/KAVRO/Brevalon/Soils/Drummer.mis\r\n"
              "VolDrained=/data/KAVRO/Brevalon/Soils/Drummer.wdv\r\n"
              "[Weather]\r\nRainfall=/data/KAVRO/Brevalon/Weather/vemira.rai\r\n"
              "Temperature=/data/KAVRO/Brevalon/Weather/vemira.tem\r\nPET=\r\n"
              "[Crops]\r\nNumCrop=2\r\nCrop1=/data/KAVRO/crops/corn.cin\r\nCrop2=/data/KAVRO/crops/soybeans.cin\r\n");
}

TEST_F(ProjectFile, CropLinesByPracticeAndWaterTableManagement)
{
    struct Case { int crop; bool weir; std::vector<std::string> tail; };
    // The tail is what follows the [Crops] heading. Practice 3 lists corn before soybeans, and the
    // weir flag turns corn.cin into cornWT.cin. Practice 0 names no crop and gets no NumCrop line
    // either, so its file ends at the heading.
    const Case cases[] = {
        {1, false, {"NumCrop=1", "Crop1=/data/KAVRO/crops/corn.cin"}},
        {2, false, {"NumCrop=1", "Crop1=/data/KAVRO/crops/soybeans.cin"}},
        {2, true, {"NumCrop=1", "Crop1=/data/KAVRO/crops/soybeansWT.cin"}},
        {3, true, {"NumCrop=2", "Crop1=/data/KAVRO/crops/cornWT.cin", "Crop2=/data/KAVRO/crops/soybeansWT.cin"}},
        {0, false, {}},
    };
    for (const Case& c : cases) {
        const auto lines = projectFileLines(inputs(c.crop, c.weir));
        // 22 lines come before the crop lines, whatever the practice: the rotation adds 3 and
        // makes 25. The assertion also protects the begin() + 22 below.
        ASSERT_EQ(lines.size(), 22 + c.tail.size()) << c.crop;
        EXPECT_EQ(lines[21], "[Crops]");
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 22, lines.end()), c.tail) << c.crop;
    }
}

TEST_F(ProjectFile, NamesBeforeTheFirstRunAndAfterOne)
{
    const ProjectFileNames before = projectFileNames("", "", "Drummer");
    EXPECT_EQ(before.projFile, "/data/KAVRO/inputs/.prj");
    EXPECT_EQ(before.genFile, "/data/KAVRO/inputs/.gen");
    ProjectInputs in = inputs(3, false);
    // Only the run name is blanked, as before a first run; the path must still be formed, with
    // nothing in front of the extension. Index 11 is the Nitrogen line, fifth in the [General]
    // part counting its heading.
    in.infile = "";
    EXPECT_EQ(projectFileLines(in)[11], "Nitrogen=/data/KAVRO/Brevalon/inputs/.dmn");
    EXPECT_EQ(projectFileNames("Run", "0", "Drummer").projFile, "/data/KAVRO/inputs/Run0.prj");
}

TEST_F(ProjectFile, FoldersAreMatchedWithoutRegardToCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // On disk the folders are in lower case, while the inputs say Brevalon and the project file
    // elsewhere writes Soils. The line must take the spelling found on disk; Drummer.sin does not
    // exist here and keeps the spelling it was given.
    std::filesystem::create_directories(std::filesystem::path(dir.path().toStdString()) / "brevalon" / "soils");
    DataRoot() = dir.path().toStdString();
    const auto lines = projectFileLines(inputs(3, false));
    EXPECT_EQ(lines[14], "SoilFile=" + dir.path().toStdString() + "/brevalon/soils/Drummer.sin");
}

TEST_F(ProjectFile, AFileThatCannotBeWrittenStopsAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path root = dir.path().toStdString();
    // The folder "no" does not exist, so the file cannot be created, and writeModelFile must not
    // make the folder itself.
    EXPECT_THROW(writeModelFile(root / "no" / "Run1.prj", {"x"}, "the project file"), Failure);
    std::filesystem::create_directory(root / "Run1.prj"); // a folder in the file's place
    EXPECT_THROW(writeModelFile(root / "Run1.prj", {"x"}, "the project file"), Failure);
    // The one entry is the folder made above: neither failed write may leave a partial or
    // temporary file, or the folder "no".
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root), std::filesystem::directory_iterator()), 1);
}

} // namespace
} // namespace bio::sim
