#pragma once
// The performance window: the current design under a seasonal stop-log schedule, its bypass,
// load reduction and cost, with manual and automatic adjustment of area and width.
#include "Form.h"
#include "Platform.h"
#include "performance.h"

#include <array>
#include <optional>
#include <vector>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace bio {

class DailyFlowFile;
class PictureBox;

class frmResidenceTime : public Form {
    Q_OBJECT
public:
    frmResidenceTime();
    void load() override;

    // Day of the year of a month and day (month-start table entry plus the day).
    float DayOfYear(double IMontH, double Iday) const;
    // Row k's flow rate and residence time; writes the width and length into the main window.
    void StopLogFlow(int k);
    // The load reduction after the bypass, into the main window and this one.
    void RemovalUpdate();
    // The cost analysis with the load reduction after the bypass, into the main window's boxes.
    void CostUpdate();
    // Day-of-year shares, average annual drain flow and design flow rate from a daily flow file.
    void AnnualFlows(const QString& path, int lines);
    // The twelve monthly design flows in cfs at this window's exceedance probability.
    void MonthlyFlows(const QString& path, int lines);

    // The operations behind the buttons (each runs guarded from its click).
    void Update();                 // cmdCalculate
    void closeWindow();            // cmdExit
    void showTemperaturePanel();   // cmdTemp
    void showMonthlyPanel();       // cmdMonthly
    void chooseFlowFile();         // picSF
    void useConstantFlow();        // Command1
    void recalculate();            // cmdReCalc
    void stepArea(bool up);        // cmdAreaDown / cmdAreaUp
    void stepWidth(bool up);       // cmdWidthDown / cmdWidthUp
    void optimize(int i);          // cmdOptimize(i)
    void showManualFrame();        // cmdStopOptimize
    void explain(int i);           // lblExplain(i)

    // Values the window holds besides its fields.
    float startArea() const { return startArea_; }
    float bypassFraction() const { return bypassFraction_; }
    const std::vector<perf::SchedulePoint>& points() const { return points_; }
    const perf::DayTable& dailyDesignFlow() const { return dailyDesignFlow_; }
    int flowFileLines() const { return flowFileLines_; }
    // Steps of the last optimiser run.
    long optimiserSteps() const { return optimiserSteps_; }
    PictureBox* plot(int i) const { return i == 0 ? picPlot_ : picPlot2_; }

    // Text of the constant design flow marker in txtFileName.
    static const QString kConstantMarker;

private:
    void buildSchedule();
    void buildOptimiseFrames();
    void buildBottomRow();
    void buildPanels();
    void buildHiddenShares();
    void wire();

    float value(const QString& name) const; // this window's field, single precision
    float mainValue(const QString& name) const;
    void showPlots();
    void drawPlot(PictureBox* pic, float maximum, const std::array<float, 12>& monthly,
                  bool residence, float dotted);
    std::array<float, 12> monthlyValues(const QString& name) const;
    void refreshFlowSource();
    // The file choice; the file taken, or none when it fell back to the constant.
    std::optional<DailyFlowFile> takeFlowFile();
    void monthlyFlows(const DailyFlowFile& file, int lines);
    void annualFlows(const DailyFlowFile& file, int lines);
    void fillConstantFlow();

    float startArea_ = 0;
    float bypassFraction_ = 0;
    perf::DayTable dailyDesignFlow_{};
    std::vector<perf::SchedulePoint> points_;
    int flowFileLines_ = 0;
    long optimiserSteps_ = 0;
    CommonDialog cdlOpen_; // remembers the last file chosen

    QGroupBox* fraFile1_ = nullptr;
    std::array<QGroupBox*, 2> fraOptimize_{};
    QWidget* picHolder_ = nullptr;
    QGroupBox* fraTemperature_ = nullptr;
    QGroupBox* fraMonthly_ = nullptr;
    PictureBox* picPlot_ = nullptr;
    PictureBox* picPlot2_ = nullptr;
    std::array<QLineEdit*, 400> dayPer_{};
};

} // namespace bio
