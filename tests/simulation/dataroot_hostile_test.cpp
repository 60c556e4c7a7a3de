// The readers of the data root under hostile input: a named pipe, a link to an endless device, a
// folder or a file far too large in place of any data file; maps larger than their picture
// boxes; a soil location list without end. Every case ends within seconds in one message that
// names the file and the reason, or in its sound result.
#include "Bounded.h"
#include "Guard.h"
#include "PictureBox.h"
#include "WindowTest.h"
#include "dailyflow.h"
#include "dataroot.h"
#include "dmodrun_fixture.h"
#include "failure.h"
#include "frmExceedanceProbability.h"
#include "frmStatemap.h"
#include "locationdata.h"
#include "plainfile.h"
#include "soilclimate.h"
#include "statemap_fixture.h"
#include "weir.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QTreeWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace bio::test {
namespace {

namespace fs = std::filesystem;

// What takes the place of a data file.
enum class Spoil { Pipe, EndlessDevice, Folder, PastTheBound };

// One row feeds both the making of a spoiled file and the check of its message; what is only a
// label for the trace and the time limit.
struct SpoilCase {
    const char* what;
    Spoil spoil;
    const char* reason; // the message holds it; "" for PastTheBound, whose reason names the kind
};
// The order matters: the window tests take kSpoils[0] and kSpoils[1] by index and mean the pipe
// and the device, so a new kind belongs at the end.
const SpoilCase kSpoils[] = {
    {"named pipe", Spoil::Pipe, "is not a plain file but a named pipe"},
    {"link to an endless device", Spoil::EndlessDevice, "is not a plain file but a device"},
    {"folder", Spoil::Folder, "is a folder, not a file"},
    {"a byte past its bound", Spoil::PastTheBound, ""},
};

// Puts the spoiled file at p (the file there goes); a file past the bound is sparse.
void spoil(const fs::path& p, Spoil how, size_t bound)
{
    // The name must be free first, since mkfifo and create_symlink both fail on one that exists.
    // Removing a link removes the link and not its target, and a missing file is no error here.
    fs::remove(p);
    fs::create_directories(p.parent_path());
    switch (how) {
    case Spoil::Pipe: ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); break;
    case Spoil::EndlessDevice: fs::create_symlink("/dev/zero", p); break;
    case Spoil::Folder: fs::create_directories(p); break;
    case Spoil::PastTheBound:
        std::ofstream(p).close();
        // One byte over is the smallest size that must be refused. Growing the file by a resize
        // writes no data, so even a large bound costs next to no time or disk space.
        fs::resize_file(p, bound + 1);
        break;
    }
}

// The shift divides by 1048576 and drops the remainder, so 4194304 gives "4 MB"; a bound below
// 1048576 would read "0 MB".
std::string sizeText(size_t bound) { return std::to_string(bound >> 20) + " MB"; }

// The reason a message must hold for a spoiled file of a kind.
std::string expectedReason(const SpoilCase& c, const char* noun, size_t bound)
{
    // The noun and the bound matter only for the oversized file; for the other kinds the fixed
    // reason is the whole answer.
    if (c.spoil != Spoil::PastTheBound) return c.reason;
    return std::string("is far larger than ") + noun + " (more than " + sizeText(bound) + ")";
}

// Calls each reader directly, without a window, with each of the four kinds of spoiled file: 11
// readers make 44 cases. A reader passes when it throws a Failure whose text starts with its own
// name for the file and the full path, and also holds the reason.
TEST(DataRootReaders, RefuseWhatIsNoPlainFileOrTooLargeNamingTheFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const fs::path dir = tmp.path().toStdString();
    // The bound is used twice per row: it sets the size of the oversized file and the megabytes
    // expected in the message. A reader whose limit changes needs its row changed too, or the last
    // kind fails.
    const struct {
        const char* what; // how the message names the file
        const char* file;
        const char* noun;
        size_t bound;
        std::function<void(const fs::path&)> read;
    } readers[] = {
        {"the state seed table", "midwest.csv", "a state seed table", kTableFileBytes,
         [](const fs::path& p) { sim::readStateSeeds(p); }},
        {"the county table", "Brevaloncounties.csv", "a county table", kTableFileBytes,
         [](const fs::path& p) { sim::readCountyTable(p, 102); }},
        {"the state soil table", "Brevalonsoils.csv", "a state soil table", kTableFileBytes,
         [](const fs::path& p) { sim::readStateSoilTable(p, 232); }},
        {"the county soil list", "Ashby.csv", "a county soil list", kTableFileBytes,
         [](const fs::path& p) { sim::readCountySoilList(p); }},
        {"the soil location list", "Drummer.sls", "a soil location list", kTableFileBytes,
         [](const fs::path& p) { sim::readSoilLocationList(p, 102); }},
        {"the soil layer file", "drummer1.dsi", "a soil layer file", kTableFileBytes,
         [](const fs::path& p) { sim::readSoilLayers(p); }},
        {"the climate index file", "Ostlevane.clm", "a climate index file", kTableFileBytes,
         [](const fs::path& p) { sim::readClimateIndex(p); }},
        {"the rainfall file", "vemira.rai", "a rainfall record", kRecordFileBytes,
         [](const fs::path& p) { sim::rainfallYears(p); }},
        {"the temperature file", "vemira.tem", "a temperature record", kRecordFileBytes,
         [](const fs::path& p) { sim::temperatureYears(p); }},
        {"the crop file", "corn.cin", "a crop file", kTableFileBytes,
         [dir](const fs::path& p) { sim::WriteWeirCropFile(p, dir / "cornWT.cin", std::nullopt); }},
        {"the file", "run1.plt", "a daily flow file", kRecordFileBytes,
         [](const fs::path& p) { DailyFlowFile::read(p.string()); }},
    };
    int folder = 0;
    for (const auto& r : readers) {
        for (const SpoilCase& c : kSpoils) {
            SCOPED_TRACE(std::string(r.what) + ", " + c.what);
            // Each case has a numbered folder of its own, so nothing is left over from the case
            // before: the first reader uses 0 to 3, the second 4 to 7. The folder does not exist
            // yet; spoil makes it.
            const fs::path p = dir / std::to_string(folder++) / r.file;
            spoil(p, c.spoil, r.bound);
            // Stays empty when the reader returns without a Failure, and then both checks below
            // fail, so a spoiled file that is quietly accepted is noticed.
            std::string message;
            withinSeconds(std::string(r.what) + ", " + c.what, [&] {
                try {
                    r.read(p);
                } catch (const Failure& f) {
                    message = f.what();
                }
            });
            // With start position 0, rfind can match only at the very beginning, which makes this
            // a "starts with" test; the result is 0 on a match and npos otherwise.
            EXPECT_EQ(message.rfind(std::string(r.what) + " \"" + p.string() + "\" ", 0), 0u) << message;
            EXPECT_NE(message.find(expectedReason(c, r.noun, r.bound)), std::string::npos) << message;
        }
    }
    // The output path lies in the top folder, not in a numbered one, so this single check after
    // the loops covers all four crop file cases.
    EXPECT_FALSE(fs::exists(dir / "cornWT.cin")) << "no weir crop file from a refused crop file";
}

// The location window on the tiny data root, driven step by step.
class LocationHostile : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        data.writeState(0);
    }
    fs::path file(const char* rest) const { return fs::path(data.root().toStdString()) / rest; }

public:
    // The steps, each after those before it; false when a step before stopped.
    // Creating the window, as the exceedance window's button does; false when it stopped.
    bool create()
    {
        // The scripted folder has to be in place before the click, because the click is what
        // creates the location window.
        platform->folders.push_back(data.root());
        click(Forms::get<frmExceedanceProbability>(), QStringLiteral("cmdGetPlotFile"));
        // Success is judged here by the window being there, while the later steps judge by the
        // absence of messages.
        return Forms::existing<frmStatemap>() != nullptr;
    }
    bool continueBrevalon()
    {
        if (!create()) return false;
        click(Forms::existing<frmStatemap>(), QStringLiteral("Command1"));
        // A message left from earlier would count as a stop, so the list must be empty before the
        // chain starts; messageOf sees to that.
        return platform->messages.empty();
    }
    bool chooseAshby()
    {
        if (!continueBrevalon()) return false;
        auto* list = qobject_cast<QListWidget*>(widget(Forms::existing<frmStatemap>(), QStringLiteral("lstStates")));
        list->setCurrentRow(0);
        // Setting the current row does not emit itemClicked, so the signal a real click would give
        // is sent by hand.
        emit list->itemClicked(list->item(0));
        return platform->messages.empty();
    }
    // Drummer on the county tree (its location list names counties 0 and 2).
    bool chooseDrummer()
    {
        if (!chooseAshby()) return false;
        auto* tree = qobject_cast<QTreeWidget*>(widget(Forms::existing<frmStatemap>(), QStringLiteral("tvwCountySoils")));
        QTreeWidgetItem* drummer = nullptr;
        // The soil is found by the key in its user data, not by its text or position, and the
        // iterator also visits nested items. A null result means that the tree holds no such item.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QStringLiteral("all17")) drummer = *it;
        if (!drummer) return false;
        tree->setCurrentItem(drummer);
        emit tree->itemClicked(drummer, 0);
        return platform->messages.empty();
    }

protected:
    // Runs the step within seconds; the one message it showed ("" for none).
    QString messageOf(const std::string& what, const std::function<void()>& step)
    {
        // Cleared before the step, so that what is counted and returned afterwards comes from this
        // step alone.
        platform->messages.clear();
        withinSecondsHere(what, step);
        // More than one message marks the test as failed but does not end it; all the texts are
        // printed and the last one is returned.
        if (platform->messages.size() > 1) ADD_FAILURE() << platform->messageTexts().join('|').toStdString();
        return platform->messages.empty() ? QString() : platform->messages.back().text;
    }
    DataRootFixture data;
};

// Spoils one file at a time and drives the window just as far as the step that reads it. The steps
// before it must pass on sound files, or the message would carry another step's name.
TEST_F(LocationHostile, ADataFileThatIsNoPlainFileStopsItsStepWithOneMessage)
{
    const struct {
        const char* rest;
        const char* what;
        const char* step; // the step's name in the message
        // The steps are public because of this column: a test body belongs to a class derived from
        // LocationHostile, and such a class may form a pointer like &LocationHostile::create only
        // to a public member.
        bool (LocationHostile::*drive)();
    } files[] = {
        {"midwest0.bmp", "the state map", "Create New Daily Flow File", &LocationHostile::create},
        {"midwest.csv", "the state seed table", "Create New Daily Flow File", &LocationHostile::create},
        {"Brevalon/Brevalonseriesloc0.bmp", "the soil-distribution map", "Continue", &LocationHostile::continueBrevalon},
        {"Brevalon/Brevaloncounties.csv", "the county table", "Continue", &LocationHostile::continueBrevalon},
        {"Brevalon/Brevalonsoils.csv", "the state soil table", "Continue", &LocationHostile::continueBrevalon},
        {"Brevalon/countysoils/Ashby.csv", "the county soil list", "Choosing a county", &LocationHostile::chooseAshby},
        {"Brevalon/Soil Locations/Drummer.sls", "the soil location list", "Choosing a soil", &LocationHostile::chooseDrummer},
    };
    for (const auto& f : files) {
        for (const SpoilCase& c : {kSpoils[0], kSpoils[1]}) {
            SCOPED_TRACE(std::string(f.rest) + ", " + c.what);
            // Each case starts with new windows and a sound data root. The spoiling comes last, so
            // that the fixture's own writing cannot undo it.
            Forms::reset();
            data.writeState(0);
            writeStateMapRoot(data.root());
            // The bound is read only for an oversized file, which is not among the two kinds used
            // here, so 0 has no effect.
            spoil(file(f.rest), c.spoil, 0);
            const QString message = messageOf(std::string(f.rest) + ", " + c.what, [&] { (this->*f.drive)(); });
            // For the county table and a pipe this gives: Continue stopped: the county table
            // "<root>/Brevalon/Brevaloncounties.csv" is not a plain file but a named pipe. Text
            // after that is allowed.
            const QString expected = QString::fromLatin1(f.step) + QStringLiteral(" stopped: ") +
                                     QString::fromLatin1(f.what) + QStringLiteral(" \"") +
                                     QString::fromStdString(file(f.rest).string()) + QStringLiteral("\" ") +
                                     QString::fromLatin1(c.reason);
            EXPECT_TRUE(message.startsWith(expected)) << message.toStdString() << "\nexpected: " << expected.toStdString();
            // The pipe or link must go before the next round writes the data root again: opening a
            // pipe for writing waits for a reader, and writing through the link would go to the
            // device.
            fs::remove(file(f.rest));
        }
    }
}

// A map picture of the given size: the fixture's map in its top-left corner, white around it.
QImage mapOfSize(const QImage& fixture, QSize size, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so the drawing is complete before
    // the conversion below. A null fixture draws nothing and leaves a plain white picture, which
    // is how the borderless maps are made.
    QPainter(&img).drawImage(0, 0, fixture);
    return img.convertToFormat(format);
}

// Two limits are tested, file size and pixel size. At 5600 x 5600 a 1-bit BMP needs 700 bytes a
// row, about 3.9 million bytes in all, which passes the 4 MB limit and is refused for its pixels;
// at 24 bits it needs about 94 million bytes and is refused for its size. Maps one pixel over in a
// direction are refused, and maps of exactly the box's size are taken.
TEST_F(LocationHostile, MapsLargerThanTheirPictureBoxesAreRefusedBeforeTheyAreFilled)
{
    const fs::path stateMap = file("midwest0.bmp"), soilMap = file("Brevalon/Brevalonseriesloc0.bmp");
    // Both fixture maps are loaded before the loop, because the cases overwrite these very files.
    const QImage stateFixture(QString::fromStdString(stateMap.string()));
    const QImage soilFixture(QString::fromStdString(soilMap.string()));
    const struct {
        const char* what;
        fs::path at;
        QImage picture;
        const char* format;
        bool (LocationHostile::*drive)();
        const char* message; // "" when the map is taken
    } cases[] = {
        // A borderless map a thousand times the picture box's area: small as a compressed file,
        // it would take minutes to fill at every seed.
        {"borderless state map of 5600 x 5600", stateMap, mapOfSize({}, {5600, 5600}), "PNG", &LocationHostile::create,
         "is 5600 x 5600 pixels, larger than the 640 x 470 pixels the window has for it"},
        {"1-bit state map of 5600 x 5600", stateMap, mapOfSize(stateFixture, {5600, 5600}, QImage::Format_Mono), "BMP",
         &LocationHostile::create, "is 5600 x 5600 pixels, larger than the 640 x 470 pixels"},
        {"state map a pixel too wide", stateMap, mapOfSize(stateFixture, {641, 470}), "BMP", &LocationHostile::create,
         "is 641 x 470 pixels, larger than the 640 x 470 pixels"},
        {"state map a pixel too tall", stateMap, mapOfSize(stateFixture, {640, 471}), "BMP", &LocationHostile::create,
         "is 640 x 471 pixels, larger than the 640 x 470 pixels"},
        {"state map of 94 MB", stateMap, mapOfSize(stateFixture, {5600, 5600}, QImage::Format_RGB888), "BMP",
         &LocationHostile::create, "is far larger than a state map (more than 4 MB)"},
        {"state map filling its picture box", stateMap, mapOfSize(stateFixture, {640, 470}), "BMP",
         &LocationHostile::create, ""},
        {"borderless soil map of 5600 x 5600", soilMap, mapOfSize({}, {5600, 5600}), "PNG",
         &LocationHostile::continueBrevalon, "is 5600 x 5600 pixels, larger than the 452 x 452 pixels"},
        {"soil map a pixel too wide", soilMap, mapOfSize(soilFixture, {453, 452}), "BMP",
         &LocationHostile::continueBrevalon, "is 453 x 452 pixels, larger than the 452 x 452 pixels"},
        {"soil map filling its picture box", soilMap, mapOfSize(soilFixture, {452, 452}), "BMP",
         &LocationHostile::chooseDrummer, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Forms::reset();
        data.writeState(0);
        writeStateMapRoot(data.root());
        // The format is passed explicitly because the name always ends in .bmp, even for the cases
        // that store PNG data.
        ASSERT_TRUE(c.picture.save(QString::fromStdString(c.at.string()), c.format));
        const QString message = messageOf(c.what, [&] { (this->*c.drive)(); });
        // Looks at the first character, since comparing the pointer with "" would compare
        // addresses and not text.
        if (*c.message == '\0') {
            EXPECT_EQ(message, QString());
            continue;
        }
        // The cases carry no step name, so the text is searched for the path, the closing quote
        // and the reason instead of being compared from its start.
        EXPECT_TRUE(message.contains(QString::fromStdString(c.at.string()) + QStringLiteral("\" ") +
                                     QString::fromLatin1(c.message)))
            << message.toStdString();
    }
}

TEST_F(LocationHostile, ASoilLocationListIsReadUpToTheCountyCount)
{
    // Brevalon has 102 counties: a list may name each once, and one more entry is refused at once.
    auto entries = [](int n, int county) {
        // A negative county gives the numbers 0 to n - 1, any other value is repeated n times. So
        // entries(103, -1) ends with 102, the 103rd entry, while entries(1000000, 0) names county
        // 0 a million times: repeats count towards the limit as well.
        std::string text;
        for (int i = 0; i < n; ++i) text += std::to_string(county < 0 ? i : county) + "\r\n";
        return QByteArray::fromStdString(text);
    };
    const struct {
        const char* what;
        QByteArray list;
        const char* message; // "" when the list is painted
    } cases[] = {
        {"a million entries", entries(1000000, 0), "names more than 102 counties, the state's county count"},
        {"one entry past the county count", entries(103, -1), "names more than 102 counties"},
        {"every county once", entries(102, -1), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Forms::reset();
        data.writeState(0);
        // Written after the state, so that this list is the one the window reads.
        data.write(QStringLiteral("Brevalon/Soil Locations/Drummer.sls"), c.list);
        const QString message = messageOf(c.what, [&] { chooseDrummer(); });
        if (*c.message == '\0') {
            EXPECT_EQ(message, QString());
            continue;
        }
        // The start and the reason are checked apart, so the wording between the path and the
        // reason is left open.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Choosing a soil stopped: the soil location list \"") +
                                       QString::fromStdString(file("Brevalon/Soil Locations/Drummer.sls").string())))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.message))) << message.toStdString();
    }
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class ModelRunHostile : public DMODRunTest {};

TEST_F(ModelRunHostile, ASoilOrWeatherFileThatIsNoPlainFileStopsTheHandOverWithOneMessage)
{
    const struct {
        const char* rest;
        const char* what;
    } files[] = {
        {"Brevalon/soils/Drummer.dsi", "the soil layer file"},
        {"Brevalon/weather/Ostlevane.clm", "the climate index file"},
        {"Brevalon/weather/vemira.rai", "the rainfall file"},
        {"Brevalon/weather/vemira.tem", "the temperature file"},
    };
    for (const auto& f : files) {
        for (const SpoilCase& c : {kSpoils[0], kSpoils[1]}) {
            SCOPED_TRACE(std::string(f.rest) + ", " + c.what);
            // Restores all the input files, including the one removed at the end of the round
            // before, so that just one file is spoiled at a time.
            writeModelInputs(root, QStringLiteral("Brevalon"), QStringLiteral("Ostlevane"), QStringLiteral("Drummer"));
            freshWindows();
            // Cleared after the new windows are made, so that the count below covers the hand-over
            // alone.
            platform->messages.clear();
            const fs::path p = fs::path(root.toStdString()) / f.rest;
            spoil(p, c.spoil, 0);
            auto* w = Forms::get<frmDMODRun>();
            // The hand-over is called directly and not through a click, so guarded stands around
            // it here to turn a Failure into the message that is checked.
            withinSecondsHere(std::string(f.rest) + ", " + c.what,
                              [&] { guarded(QStringLiteral("Hand-over"), [w] { w->InitializeSoilWeather(); }); });
            // An ASSERT and not an EXPECT, because the check below reads messages[0], which must
            // exist.
            ASSERT_EQ(platform->messages.size(), 1u) << platform->messageTexts().join('|').toStdString();
            const QString expected = QString::fromLatin1(f.what) + QStringLiteral(" \"") +
                                     QString::fromStdString(p.string()) + QStringLiteral("\" ") +
                                     QString::fromLatin1(c.reason);
            EXPECT_TRUE(platform->messages[0].text.contains(expected)) << platform->messages[0].text.toStdString();
            fs::remove(p);
        }
    }
}

} // namespace
} // namespace bio::test
