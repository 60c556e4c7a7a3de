// The managed-drainage run of the model-run window: the weir settings are checked, the weir crop
// files written, and the engine runs again with water-table management on, under the free run's
// file names, so its output replaces the free run's.
#include "frmDMODRun.h"

#include "Guard.h"
#include "dataroot.h"
#include "failure.h"
#include "weir.h"

#include <QCheckBox>
#include <QTabWidget>

#include <filesystem>

namespace bio {

namespace {

const QString kWeirTitle = QStringLiteral("Water Table Management");

void weirMessage(const QString& text) { showMessage(text, kWeirTitle, 16); }

// Sets a value for the length of a scope and puts it back to its resting value on every way out,
// a failure included.
template <class T> class ScopedValue {
public:
    // The resting value comes from the caller and is not read from the variable, so the scope ends
    // at that value whatever was there before. counter, for one, goes to 0 even when it held no
    // number at the start.
    ScopedValue(T& value, T during, T after) : value_(value), after_(after) { value_ = during; }
    ~ScopedValue() { value_ = after_; }
    // A copy would write the resting value a second time when it ends, perhaps while the first
    // scope is still running.
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    T& value_;
    T after_;
};

} // namespace

void frmDMODRun::Check2_Click()
{
    const bool managed = control<QCheckBox>(QStringLiteral("Check2"))->isChecked();
    // The weir controls stand right under the buttons, so they are hidden outright rather than
    // left below the window's lower edge.
    control(QStringLiteral("weirControls"))->setVisible(managed);
    if (managed) {
        auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
        tabs->resize(tabs->width(), px(7400));
        setHeightTwips(9000);
    } else {
        setHeightTwips(5900); // the tab control keeps its height
    }
}

void frmDMODRun::chkFallow_Click()
{
    // The fallow frame keeps its place under the check box; the growing-season frame beside it.
    control(QStringLiteral("frmGrow"))->setVisible(!control<QCheckBox>(QStringLiteral("chkFallow"))->isChecked());
}

void frmDMODRun::RunManagedDrainage()
{
    ProgressBar();
    // Water-table management is on only while this run writes its files: a later run with
    // Check2 unchecked must write free-drainage inputs whatever way this one ends.
    ScopedValue<short> managed(intWTMflag, 1, 0);

    const QString raiseMonth = text(QStringLiteral("cboRaiseWTmonth"));
    const QString lowerMonth = text(QStringLiteral("cboLowerWTmonth"));
    // "month" and "day" are the texts of boxes with no choice made, and one of them is enough to
    // stop the run. Boxes that are empty are tested for in WriteWeirCropFiles.
    if (raiseMonth == QLatin1String("month") || lowerMonth == QLatin1String("month") ||
        text(QStringLiteral("cboRaiseWTday")) == QLatin1String("day") ||
        text(QStringLiteral("cboLowerWTday")) == QLatin1String("day")) {
        weirMessage(QStringLiteral("If you checked the water table management box, you must\r\n"
                                   "enter water table management information on the Water Table Management tab."));
        return;
    }
    if (raiseMonth == lowerMonth) {
        weirMessage(QStringLiteral("Weir raising and lowering must occur in different months."));
        return;
    }

    RaiseWTmonth = raiseMonth.toStdString();
    RaiseWTday = number(QStringLiteral("cboRaiseWTday"));
    LowerWTmonth = lowerMonth.toStdString();
    LowerWTday = number(QStringLiteral("cboLowerWTday"));
    WTdepth = number(QStringLiteral("txtWTdepth"));
    // With the fallow season only, the growing-season members keep what an earlier run left in
    // them; WriteWeirCropFiles marks the settings fallowOnly in that case.
    if (!control<QCheckBox>(QStringLiteral("chkFallow"))->isChecked()) {
        RaiseMonG = text(QStringLiteral("cboRaiseMonG")).toStdString();
        RaiseDayG = number(QStringLiteral("cboRaiseDayG"));
        LowerMonG = text(QStringLiteral("cboLowerMonG")).toStdString();
        LowerDayG = checkedInt16(number(QStringLiteral("cboLowerDayG")),
                                 "the growing-season day to lower the weir is too large");
        WTDG = number(QStringLiteral("txtWTDG"));
    }

    // Both steps report a failed check through ErrorFlag, and each sets it afresh, so it has to be
    // tested after each call. When the drain check fails, the weir crop files have already been
    // written.
    WriteWeirCropFiles();
    if (ErrorFlag == 1) return;
    SetDrainParameters();
    if (ErrorFlag == 1) return;

    ShowProgress(QStringLiteral("Simulating Managed Drainage"));
    progressCount = 1;
    // The copies are taken only after the check has passed, because a failed one leaves feet in
    // DrainDepth1 and DrainSpace1.
    DrainDepth = DrainDepth1;
    DrainSpace = DrainSpace1;
    INFILE = "Run";
    {
        // The run number is back at 0 however the engine run ends, as after the free run.
        ScopedValue<std::optional<int>> runNumber(counter, 1, 0);
        // The files come first: writing the project file sets strProjFile, which the engine is
        // started on. intWTMflag is still 1 here, so they are written for the managed run.
        WriteInputFiles();
        RunEngine();
    }
    AdvanceProgress();
}

// Checks the weir settings, makes one schedule from them and writes it to the weir file of each
// crop in the practice. A failed check shows its message, sets ErrorFlag to 1 and returns before
// any file is written.
void frmDMODRun::WriteWeirCropFiles()
{
    ErrorFlag = 0;
    const bool growing = !control<QCheckBox>(QStringLiteral("chkFallow"))->isChecked();
    const int fr = sim::monthNumber(RaiseWTmonth), fl = sim::monthNumber(LowerWTmonth);
    const int gr = sim::monthNumber(RaiseMonG), gl = sim::monthNumber(LowerMonG);
    // The depths are converted in place, so the members must hold freshly read entries at each
    // call; a second call without reading them again would convert them twice.
    WTdepth = sim::weirDepthCm(WTdepth);
    if (growing) WTDG = sim::weirDepthCm(WTDG); // stored afresh for each run that uses it

    // It returns nothing, so a check can report and leave the method in one statement with "return
    // fails(...)".
    auto fails = [this](const QString& message, const QString& title = kWeirTitle, int icon = 16) {
        showMessage(message, title, icon);
        ErrorFlag = 1;
    };
    auto is = [this](const char* name, const char* value) { return text(QString::fromLatin1(name)) == QLatin1String(value); };
    auto empty = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (text(QString::fromLatin1(n)).isEmpty()) return true;
        return false;
    };

    if (growing && (is("cboRaiseMonG", "month") || is("cboLowerMonG", "month") || is("cboRaiseDayG", "day") ||
                    is("cboLowerDayG", "day"))) {
        fails(QStringLiteral("You must enter water table management information for the growing \r\n"
                             "season unless you check the 'Control drainage in fallow season only' box."));
        return;
    }
    // Raising in month 4 and lowering in month 8 passes; raising in 10 and lowering in 3 stops.
    // Equal months get past this test and are caught further down. The fallow months have no such
    // order, so that season may run over the new year.
    if (growing && gr > gl) {
        fails(QStringLiteral("The water table must be raised before it is \r\nlowered during the growing season."));
        return;
    }
    const QString raiseDate = QStringLiteral("Please enter date to raise weir.");
    const QString lowerDate = QStringLiteral("Please enter date to Lower weir.");
    if (!growing) {
        if (empty({"cboRaiseWTday", "cboRaiseWTmonth"})) return fails(raiseDate);
        if (empty({"cboLowerWTday", "cboLowerWTmonth"})) return fails(lowerDate);
        if (empty({"txtWTdepth"})) return fails(lowerDate);
    } else {
        if (empty({"cboRaiseWTmonth", "cboRaiseMonG", "cboRaiseWTday", "cboRaiseDayG"})) return fails(raiseDate);
        if (empty({"cboLowerWTmonth", "cboLowerMonG", "cboLowerWTday", "cboLowerDayG"})) return fails(lowerDate);
        if (empty({"txtWTDG", "txtWTdepth"})) return fails(lowerDate);
    }
    // Only a raise and a lowering may not share a month. With fallow months 11 and 3, growing
    // months 4 and 8 pass, while a growing raise in month 3 meets the fallow lowering and stops.
    if (growing && (RaiseWTmonth == LowerWTmonth || gr == gl || gr == fl || gl == fr))
        return fails(QStringLiteral("You cannot Raise and Lower the weir in the same month."), QStringLiteral("Error"), 0);

    sim::WeirSettings s;
    s.fallowRaiseMonth = fr;
    s.fallowLowerMonth = fl;
    s.fallowRaiseDay = RaiseWTday;
    s.fallowLowerDay = LowerWTday;
    s.fallowDepthCm = WTdepth;
    s.fallowOnly = !growing;
    s.growRaiseMonth = gr;
    s.growLowerMonth = gl;
    s.growRaiseDay = RaiseDayG;
    s.growLowerDay = LowerDayG;
    s.growDepthCm = WTDG;
    const std::optional<std::string> schedule = sim::WeirScheduleLine(s);

    const std::string corn = sim::dataPathText("\\crops\\corn.cin");
    const std::string soybeans = sim::dataPathText("\\crops\\soybeans.cin");
    if (intCropflag == 1 || intCropflag == 3) CROP = corn;
    else if (intCropflag == 2) CROP = soybeans;
    else throw Failure("no crop practice was taken at the hand-over, so no weir crop file can be written");
    // Practice 3 takes two passes: the first writes corn and switches CROP to soybeans, the second
    // writes soybeans and returns because CROP is no longer corn. Practices 1 and 2 return after
    // the first pass. The same schedule goes to both files.
    for (;;) {
        const std::string name = std::filesystem::path(CROP).filename().string();
        wtCROP = sim::dataPathText("\\crops\\" + sim::weirCropFileName(name));
        sim::WriteWeirCropFile(CROP, wtCROP, schedule);
        if (intCropflag != 3 || CROP != corn) return;
        CROP = soybeans;
    }
}

} // namespace bio
