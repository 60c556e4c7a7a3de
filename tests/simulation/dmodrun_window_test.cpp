// The model-run window as the hand-over leaves it: the load-step defaults, the soil and climate
// inputs and their messages, the month and year buttons, the file choosers and the other buttons.
#include "dmodrun_fixture.h"
#include "frmDMSoilInput.h"
#include "test_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QTabWidget>

#include "Guard.h"

namespace bio::test {
namespace {

using DMODRunWindow = DMODRunTest;

// Getting the window creates it and runs its load step; no county, soil or climate file has been
// taken over yet, so everything checked here is a default.
TEST_F(DMODRunWindow, LoadStepSetsTheDefaultsAndTakesTheStateWord)
{
    freshWindows(QStringLiteral("Veloria"));
    auto* w = Forms::get<frmDMODRun>();
    EXPECT_EQ(w->StateFolder, "Veloria");
    EXPECT_EQ(text(w, QStringLiteral("txtState")), QStringLiteral("Veloria"));
    const std::pair<const char*, const char*> texts[] = {
        {"cboCrop", "Corn/Soybean Rotation"}, {"txtSpacing1", "100"},      {"txtDepth1", "4"},
        {"cboRaiseWTmonth", "November"},      {"cboRaiseWTday", "1"},      {"cboLowerWTmonth", "March"},
        {"cboLowerWTday", "15"},              {"txtWTdepth", "6"},         {"cboRaiseMonG", "June"},
        {"cboRaiseDayG", "1"},                {"cboLowerMonG", "September"}, {"cboLowerDayG", "15"},
        {"txtWTDG", "24"},                    {"txtPOE", "10"},            {"txtProb(0)", "10"},
        {"txtDMInput(0)", "vemira.rai"},      {"txtYear(0)", "1960"},      {"txtMonth(1)", "12"},
    };
    for (const auto& [name, expected] : texts)
        EXPECT_EQ(text(w, QString::fromLatin1(name)), QString::fromLatin1(expected)) << name;
    EXPECT_EQ(w->intWTMflag, 0);
    // An empty counter tells "no run yet" from the 0 that a run leaves.
    EXPECT_FALSE(w->counter.has_value());
    EXPECT_EQ(w->height(), px(6000));
    EXPECT_EQ(widget(w, QStringLiteral("SSTab1"))->height(), px(4500));
    EXPECT_TRUE(widget(w, QStringLiteral("Chart1"))->isHidden());
    EXPECT_TRUE(widget(w, QStringLiteral("frmGrow"))->isHidden());
    EXPECT_FALSE(widget(w, QStringLiteral("frmFallow"))->isHidden());
    EXPECT_TRUE(widget(w, QStringLiteral("lblProgress"))->isHidden());
    auto* months = qobject_cast<QComboBox*>(widget(w, QStringLiteral("cboRaiseMonG")));
    ASSERT_NE(months, nullptr);
    // Thirteen entries are the heading "month" and twelve months; the day list likewise has a
    // heading and 31 days.
    EXPECT_EQ(months->count(), 13);
    EXPECT_EQ(months->itemText(0), QStringLiteral("month"));
    EXPECT_EQ(qobject_cast<QComboBox*>(widget(w, QStringLiteral("cboLowerDayG")))->count(), 32);
}

// Checks the values that the input files are later built from, including their column spacing,
// since these texts go into the files as they stand.
TEST_F(DMODRunWindow, HandOverReadsTheSoilAndClimateFiles)
{
    auto* w = handOver();
    EXPECT_EQ(w->intCropflag, 3);
    EXPECT_EQ(w->strSelectedCrop, "Corn/Soybean Rotation");
    EXPECT_EQ(w->strSelectedCounty, path(QStringLiteral("Brevalon/weather/Ostlevane.clm")).toStdString());
    EXPECT_EQ(w->ImpLayerDepth, 150);
    EXPECT_EQ(w->R, 0.51);
    // The layer text repeats the 150 cm read above, so the number used for the depth check and the
    // text written for the engine agree.
    EXPECT_EQ(w->strSoils1, "    150       0.51");
    EXPECT_EQ(w->strT[0], "   0.0     .419");
    EXPECT_EQ(w->strWeather1, "VEM001 " + path(QStringLiteral("Brevalon/weather/vemira.rai")).toStdString());
    // The first four numbers are the first year and month and the last year and month of the years
    // that both climate records cover.
    EXPECT_EQ(w->strWeather3, "1960  1 1989 12 42.5  3 0");
    EXPECT_EQ(w->strPET, "  5.83 4.18 3.01");
    // The first year was "1960" after loading and now has a leading blank, which shows that the
    // hand-over wrote it from a number.
    EXPECT_EQ(text(w, QStringLiteral("txtYear(0)")), QStringLiteral(" 1960"));
    EXPECT_EQ(text(w, QStringLiteral("txtYear(1)")), QStringLiteral("1989"));
    EXPECT_EQ(text(w, QStringLiteral("lblProgress")), QStringLiteral("Weather Files Initialized"));
    EXPECT_FALSE(widget(w, QStringLiteral("lblProgress"))->isHidden());
    EXPECT_TRUE(platform->messages.empty());
}

// The field goes on showing "Other", while the folder used for reading is replaced by Brevalon.
// The layer depth proves that the soil file was found there.
TEST_F(DMODRunWindow, OtherLocationReadsFromBrevalon)
{
    freshWindows(QStringLiteral("Other"));
    auto* w = handOver();
    EXPECT_EQ(w->StateFolder, "Brevalon");
    EXPECT_EQ(text(w, QStringLiteral("txtState")), QStringLiteral("Other"));
    EXPECT_EQ(w->ImpLayerDepth, 150);
}

// The selections are checked in the order county, soil, crop, and the first one missing ends the
// hand-over with one message.
TEST_F(DMODRunWindow, MissingSelectionsAreNamedAndNothingIsRead)
{
    struct Case { const char* county; const char* soil; bool noCrop; const char* message; };
    // A blank and the list's own prompt both count as no selection. Where county and soil are both
    // missing, only the county is named.
    const Case cases[] = {
        {" ", "Drummer", false, "Please enter a county."},
        {"Select a County", "Drummer", false, "Please enter a county."},
        {"Ostlevane", " ", false, "Please enter a soil type."},
        {"Select a County", "Select a Soil Type", false, "Please enter a county."},
        {"Ostlevane", "Select a Soil Type", false, "Please enter a soil type."},
        {"Ostlevane", "Drummer", true, "Please enter a crop."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        freshWindows();
        platform->messages.clear();
        auto* w = Forms::get<frmDMODRun>();
        w->setText(QStringLiteral("txtCounty"), QString::fromLatin1(c.county));
        w->setText(QStringLiteral("txtSoil"), QString::fromLatin1(c.soil));
        // Index -1 clears the combo box, which otherwise starts with the rotation selected.
        if (c.noCrop) qobject_cast<QComboBox*>(widget(w, QStringLiteral("cboCrop")))->setCurrentIndex(-1);
        w->InitializeSoilWeather();
        ASSERT_EQ(platform->messages.size(), 1u);
        EXPECT_EQ(platform->messages[0].text, QString::fromLatin1(c.message));
        EXPECT_EQ(platform->messages[0].title, QStringLiteral("Error"));
        EXPECT_EQ(platform->messages[0].icon, MsgIcon::None);
        // Empty soil text and a hidden progress label show that the checks come before the first
        // file is read.
        EXPECT_TRUE(w->strSoils1.empty());
        EXPECT_TRUE(widget(w, QStringLiteral("lblProgress"))->isHidden());
    }
}

// This message is a warning, not a stop: the years are still filled in, with 0 as the last one.
TEST_F(DMODRunWindow, RecordsWithoutOverlapAreToldButStillWritten)
{
    // The temperature record carries its station only on its first line: no last year, so the
    // overlap ends at 0.
    write("Brevalon/weather/vemira.tem", "VEM002 1950 1\r\n       1951 1\r\n");
    auto* w = handOver();
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_EQ(platform->messages[0].text, QStringLiteral("Temperature and Rainfall files do not have overlapping years"));
    EXPECT_EQ(w->overlapLast(), 0);
    EXPECT_EQ(text(w, QStringLiteral("txtYear(1)")), QStringLiteral("0"));
    // The first year is the later of the two records' starts, 1960 against 1950, while the last
    // year has become 0.
    EXPECT_EQ(w->strWeather3.substr(0, 10), "1960  1 0 ");
}

// guarded turns the failure into a message and returns false, so the test calls it the way a
// button handler would be run.
TEST_F(DMODRunWindow, MissingClimateFileStopsWithItsName)
{
    QFile::remove(path(QStringLiteral("Brevalon/weather/Ostlevane.clm")));
    auto* w = Forms::get<frmDMODRun>();
    EXPECT_FALSE(guarded(QStringLiteral("Hand-over"), [w] { w->InitializeSoilWeather(); }));
    ASSERT_EQ(platform->messages.size(), 1u);
    EXPECT_TRUE(platform->messages[0].text.contains(QStringLiteral("Ostlevane.clm"))) << platform->messages[0].text.toStdString();
    // The soil files are read before the climate file, so the caption stops at the last step that
    // succeeded.
    EXPECT_EQ(text(w, QStringLiteral("lblProgress")), QStringLiteral("Soil Files Initialized"));
}

// December leads to January and back, so the field stays within 1 to 12.
TEST_F(DMODRunWindow, MonthButtonsWrapAround)
{
    auto* w = Forms::get<frmDMODRun>();
    struct Case { const char* start; const char* button; const char* result; };
    // A half rounds to the even number, so 2.5 becomes 2 before one is added and the result is 3,
    // not 4.
    const Case cases[] = {
        {"1", "cmdMonthDown(0)", " 12"}, {"12", "cmdMonthUP(0)", " 1"}, {"6", "cmdMonthUP(0)", " 7"},
        {"6", "cmdMonthDown(0)", " 5"},  {"2.5", "cmdMonthUP(0)", " 3"}, // 2.5 rounds to 2
    };
    for (const Case& c : cases) {
        w->setText(QStringLiteral("txtMonth(0)"), QString::fromLatin1(c.start));
        click(w, QString::fromLatin1(c.button));
        EXPECT_EQ(text(w, QStringLiteral("txtMonth(0)")), QString::fromLatin1(c.result)) << c.start << c.button;
    }
    // The second field still has its default of 12; stepping it down shows that each button index
    // works on its own field.
    click(w, QStringLiteral("cmdMonthDown(1)"));
    EXPECT_EQ(text(w, QStringLiteral("txtMonth(1)")), QStringLiteral(" 11"));
}

TEST_F(DMODRunWindow, YearButtonsStayWithinTheOverlap)
{
    auto* fresh = Forms::get<frmDMODRun>();
    // Before any climate file both overlap years are 0.
    click(fresh, QStringLiteral("cmdYearUp(1)"));
    // The step up is allowed only below the last overlap year. 1989 is not below 0, so nothing is
    // written and the text keeps its form without a leading blank.
    EXPECT_EQ(text(fresh, QStringLiteral("txtYear(1)")), QStringLiteral("1989"));
    click(fresh, QStringLiteral("cmdYearDown(0)"));
    // The step down asks whether the year is above the first overlap year. 1960 is above 0, so it
    // goes through.
    EXPECT_EQ(text(fresh, QStringLiteral("txtYear(0)")), QStringLiteral(" 1959"));

    freshWindows();
    auto* w = handOver();
    click(w, QStringLiteral("cmdYearUp(1)")); // already the last overlap year
    // Again there is no leading blank: at the limit the button leaves the field alone and does not
    // rewrite the same year.
    EXPECT_EQ(text(w, QStringLiteral("txtYear(1)")), QStringLiteral("1989"));
    click(w, QStringLiteral("cmdYearDown(1)"));
    EXPECT_EQ(text(w, QStringLiteral("txtYear(1)")), QStringLiteral(" 1988"));
    click(w, QStringLiteral("cmdYearDown(0)")); // already the first
    EXPECT_EQ(text(w, QStringLiteral("txtYear(0)")), QStringLiteral(" 1960"));
    click(w, QStringLiteral("cmdYearUp(0)"));
    EXPECT_EQ(text(w, QStringLiteral("txtYear(0)")), QStringLiteral(" 1961"));
}

// Besides filling the fields, a choice writes the input files at once, without starting the
// engine.
TEST_F(DMODRunWindow, ChoosingARainfallFileRewritesTheInputsUnderTheCurrentStem)
{
    write("Brevalon/weather/other.rai", weatherRecords("OTH001", 1965, 1980));
    auto* w = handOver();
    // The scripted dialog hands out queued names without looking for the file, so the record has
    // to be written beforehand.
    platform->files.push_back(path(QStringLiteral("Brevalon/weather/other.rai")));
    click(w, QStringLiteral("picGetFile(0)"));
    ASSERT_EQ(platform->fileDialogs.size(), 1u);
    EXPECT_EQ(platform->fileDialogs[0].request.filter, QStringLiteral("DRAINMOD Rainfall Files(*.rai) |*.rai"));
    EXPECT_EQ(platform->fileDialogs[0].request.fileName, QStringLiteral("*.rai"));
    EXPECT_EQ(text(w, QStringLiteral("txtDMInput(0)")), QStringLiteral("other.rai"));
    // Field 0 shows the bare file name, and field 3 holds the full path that belongs to it.
    EXPECT_EQ(text(w, QStringLiteral("txtDMInput(3)")), path(QStringLiteral("Brevalon/weather/other.rai")));
    // The new record covers 1965 to 1980 and the temperature record 1960 to 1989, so the overlap
    // is the whole of the new record.
    EXPECT_EQ(text(w, QStringLiteral("txtYear(0)")), QStringLiteral(" 1965"));
    EXPECT_EQ(text(w, QStringLiteral("txtYear(1)")), QStringLiteral(" 1980"));
    EXPECT_EQ(w->strWeather3, "1965  1 1980 12 42.5  3 0");
    // Before the first run the stem and the run number are empty.
    EXPECT_TRUE(exists("inputs/.prj"));
    EXPECT_TRUE(exists("inputs/.gen"));
    EXPECT_NE(read(QStringLiteral("inputs/.prj")).find("Rainfall=" + path(QStringLiteral("Brevalon/weather/other.rai")).toStdString()),
              std::string::npos);
    EXPECT_EQ(w->height(), px(5895));
}

// The dialog returns the .sin file, but the window keeps only "Sable" and puts the endings back on
// for the files it needs. The layers are read from Sable.dsi, which is why that file is written
// here.
TEST_F(DMODRunWindow, ChoosingASoilFileTakesItsStem)
{
    write("Brevalon/soils/Sable.dsi", kDrummerLayers);
    auto* w = handOver();
    platform->files.push_back(path(QStringLiteral("Brevalon/soils/Sable.sin")));
    click(w, QStringLiteral("picGetFile(2)"));
    EXPECT_EQ(text(w, QStringLiteral("txtDMInput(2)")), QStringLiteral("Sable"));
    EXPECT_EQ(w->strSoil, "Sable");
    EXPECT_NE(read(QStringLiteral("inputs/.prj")).find("Sable.sin"), std::string::npos);
}

// Each case makes two attempts in the same window: a choice that stops at the spacing check, then
// a run with a good spacing that must use the file chosen before.
TEST_F(DMODRunWindow, AFileChosenWithBadDrainValuesIsTakenAndTheNextRunWritesIt)
{
    // Spacing 5 ft stops the choice at the drain check: nothing is written then, but the chosen
    // file is read, so the next run's project file and general input file name the same records
    // and the general input file carries their years.
    struct Case {
        int index;
        const char* file;
        std::string bytes;
        const char* field;         // txtDMInput(index) afterwards
        const char* projectLine;   // in Run1.prj
        const char* weather1;      // start of Run1.gen line 7 (rainfall)
        const char* weather2;      // start of line 8 (temperature)
        const char* weather3;      // start of line 9 (the years)
    } cases[] = {
        {0, "Brevalon/weather/short.rai", weatherRecords("SHO001", 1960, 1985), "short.rai",
         "Rainfall=", "SHO001 ", "VEM002 ", "1960  1 1985 12 "},
        {1, "Brevalon/weather/late.tem", weatherRecords("LAT002", 1970, 1999), "late.tem",
         "Temperature=", "VEM001 ", "LAT002 ", "1970  1 1995 12 "},
        {2, "Brevalon/soils/Sable.sin", "", "Sable", "SoilFile=", "VEM001 ", "VEM002 ", "1960  1 1989 12 "},
    };
    // The other depth makes the chosen soil visible in ImpLayerDepth, since Drummer would give
    // 150.
    std::string deep = kDrummerLayers; // Sable: its impermeable layer at 400 cm
    deep.replace(0, 3, "400");
    write("Brevalon/soils/Sable.dsi", deep);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The previous case's run left Run1 files here, and reading those would hide a run that
        // wrote nothing.
        for (const char* f : {"inputs/.prj", "inputs/.gen", "inputs/Run1.prj", "inputs/Run1.gen"})
            QFile::remove(path(QString::fromLatin1(f)));
        // Empty bytes mean that the case writes no file of its own; the soil case relies on the
        // layer file written above.
        if (!c.bytes.empty()) write(c.file, c.bytes);
        freshWindows();
        platform->messages.clear();
        engineWrites(dailyOutput());
        auto* w = handOver();
        w->setText(QStringLiteral("txtSpacing1"), QStringLiteral("5"));
        platform->files.push_back(path(QString::fromLatin1(c.file)));
        click(w, indexed(QStringLiteral("picGetFile"), c.index));
        ASSERT_EQ(platform->messages.size(), 1u);
        EXPECT_EQ(platform->messages[0].title, QStringLiteral("Drain Spacing"));
        EXPECT_FALSE(exists("inputs/.prj"));
        EXPECT_FALSE(exists("inputs/.gen"));
        // The field already names the new file although the message stopped the choice, so field
        // and stored records have to change together.
        EXPECT_EQ(text(w, indexed(QStringLiteral("txtDMInput"), c.index)), QString::fromLatin1(c.field));

        platform->messages.clear();
        w->setText(QStringLiteral("txtSpacing1"), QStringLiteral("100"));
        click(w, QStringLiteral("cmdContinue1"));
        ASSERT_TRUE(platform->messages.empty()) << platform->messageTexts().join(QLatin1Char('|')).toStdString();
        const std::string chosen = path(QString::fromLatin1(c.file)).toStdString();
        const std::string project = read(QStringLiteral("inputs/Run1.prj"));
        EXPECT_NE(project.find(c.projectLine + chosen), std::string::npos) << project;
        const auto general = crlfLines(read(QStringLiteral("inputs/Run1.gen")));
        ASSERT_GT(general.size(), 8u);
        // rfind with start position 0 can match only at the beginning, so a result of 0 means that
        // the line starts with this text.
        EXPECT_EQ(general[6].rfind(c.weather1, 0), 0u) << general[6];
        EXPECT_EQ(general[7].rfind(c.weather2, 0), 0u) << general[7];
        EXPECT_EQ(general[8].rfind(c.weather3, 0), 0u) << general[8];
        // The rainfall choice, index 0, is line index 6 and the temperature choice, index 1, is
        // line index 7. The soil has no such line, so its depth is checked instead.
        if (c.index < 2) EXPECT_NE(general[c.index + 6].find(chosen), std::string::npos) << general[c.index + 6];
        else EXPECT_EQ(w->ImpLayerDepth, 400);
        // The year field may carry a leading blank, so it is trimmed before it is compared with
        // the first four characters of the years line.
        EXPECT_EQ(text(w, QStringLiteral("txtYear(0)")).trimmed(), QString::fromLatin1(c.weather3).left(4));
    }
}

// The drain values are the good defaults here, so the one message can only come from reading the
// chosen file.
TEST_F(DMODRunWindow, AChosenFileThatCannotBeReadLeavesTheWindowAsItWas)
{
    // The choice stops with its message before any field or value changes: the next run writes
    // the records and the soil that the fields still name.
    struct Case {
        int index;
        const char* file;
        const char* message;
    } cases[] = {
        {0, "Brevalon/weather/missing.rai", "missing.rai"},
        {1, "Brevalon/weather/missing.tem", "missing.tem"},
        {2, "Brevalon/soils/Nolayers.sin", "Nolayers.dsi"}, // a soil without its layer file
        {2, "Brevalon/soils/ab", "too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        freshWindows();
        platform->messages.clear();
        auto* w = handOver();
        // All six fields are kept, because one choice fills both a name field and a path field.
        QStringList before;
        for (int i = 0; i < 6; ++i) before << text(w, indexed(QStringLiteral("txtDMInput"), i));
        const std::string weather = w->strWeather1 + w->strWeather2 + w->strWeather3, soil = w->strSoil;
        platform->files.push_back(path(QString::fromLatin1(c.file)));
        click(w, indexed(QStringLiteral("picGetFile"), c.index));
        ASSERT_EQ(platform->messages.size(), 1u);
        EXPECT_TRUE(platform->messages[0].text.contains(QString::fromLatin1(c.message)))
            << platform->messages[0].text.toStdString();
        for (int i = 0; i < 6; ++i) EXPECT_EQ(text(w, indexed(QStringLiteral("txtDMInput"), i)), before[i]) << i;
        EXPECT_EQ(w->strWeather1 + w->strWeather2 + w->strWeather3, weather);
        EXPECT_EQ(w->strSoil, soil);
        // Had the choice gone on past the failed read, it would have written the input files under
        // the empty stem.
        EXPECT_FALSE(exists("inputs/.prj"));
    }
}

// With no name queued, the dialog counts as cancelled. That must also skip the rewriting of the
// input files that follows a completed choice.
TEST_F(DMODRunWindow, CancelledFileChoiceChangesNothing)
{
    auto* w = handOver();
    click(w, QStringLiteral("picGetFile(0)"));
    EXPECT_EQ(text(w, QStringLiteral("txtDMInput(0)")), QStringLiteral("vemira.rai"));
    EXPECT_FALSE(exists("inputs/.prj"));
    EXPECT_TRUE(platform->messages.empty());
}

TEST_F(DMODRunWindow, ClimatePanelCloseAndWindowButtons)
{
    auto* w = Forms::get<frmDMODRun>();
    click(w, QStringLiteral("cmdClose"));
    EXPECT_TRUE(widget(w, QStringLiteral("fraMonthlyPET"))->isHidden());
    EXPECT_EQ(w->height(), px(5232));

    click(w, QStringLiteral("cmdNewSoil"));
    // Forms::existing finds a window without making one, so a null here would mean that the button
    // had opened nothing.
    auto* soil = Forms::existing<frmDMSoilInput>();
    ASSERT_NE(soil, nullptr);
    EXPECT_EQ(text(soil, QStringLiteral("txtCurPath")), root);
    EXPECT_TRUE(soil->isVisible());

    w->show();
    // 50 differs from the design text of 100, so a window that was only hidden and shown again
    // would be found out below.
    w->setText(QStringLiteral("txtSpacing1"), QStringLiteral("50"));
    click(w, QStringLiteral("cmdRestart(1)"));
    // Handles the events that the closing left waiting. The old window pointer is not used again
    // after this point.
    QApplication::processEvents();
    EXPECT_EQ(Forms::existing<frmDMODRun>(), nullptr);
    EXPECT_TRUE(Forms::get<frmStatemap>()->isVisible());

    // Closed, the next touch makes a fresh window with its design texts.
    auto* again = Forms::get<frmDMODRun>();
    EXPECT_EQ(text(again, QStringLiteral("txtSpacing1")), QStringLiteral("100"));
    again->setText(QStringLiteral("txtSpacing1"), QStringLiteral("50"));
    // This button closes the window as well, and here no events need to be handled before the
    // window is gone from Forms.
    click(again, QStringLiteral("Command1"));
    EXPECT_EQ(Forms::existing<frmDMODRun>(), nullptr);
    EXPECT_EQ(text(Forms::get<frmDMODRun>(), QStringLiteral("txtSpacing1")), QStringLiteral("100"));
}

} // namespace
} // namespace bio::test
