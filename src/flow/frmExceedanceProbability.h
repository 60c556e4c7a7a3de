#pragma once
// The exceedance window: a daily flow file turned into summary statistics, the design flow at an
// exceedance probability (or the probability of a design flow), the twelve monthly design flows,
// the average annual drain flow and the day-of-year flow shares, with the EDF and monthly plots.
#include "Form.h"
#include "Platform.h"
#include "dailyflow.h"

#include <string>
#include <vector>

class QChartView;

namespace bio {

class PictureBox;

class frmExceedanceProbability : public Form {
    Q_OBJECT
public:
    frmExceedanceProbability();
    void load() override;

    // Statistics pass over records 1 to Ik - 1 of the file at sName (read again here).
    void NonParametric(const std::string& sName, std::int32_t Ik);
    // The monthly design flows of the file at sName with Ik lines, into this window's boxes and,
    // in cubic feet per second, the performance window's.
    void MonthlyFlows(const std::string& sName, std::int32_t Ik);
    // The EDF plot of the kept file, and the monthly design flow plot from the monthly boxes.
    void PlotPOE();
    void PlotMonthlyFlows();

    // Selects OptValue (design flow from the probability) or optPOE (probability from the flow).
    void selectValueGivenProbability(bool valueGiven);

    // The handlers, as the buttons and options run them.
    void readFile();        // picSF "Read Existing Daily Flow File"
    void update();          // cmdCalculate "Update"
    void recalculate();     // cmdReCalc "<<--"
    void showView(int view); // optGraph 0, optMonthly 1, optMonthlyPlot 2
    void closeWindow();     // cmdExit "Close Window"

    // Kept between operations: the line count of the file read (0 before any).
    std::int32_t lineCount() const { return lines_; }

private:
    void build();
    void statistics(const DailyFlowFile& file, std::int32_t Ik);
    void monthlyFlows(const DailyFlowFile& file, const std::string& sName, std::int32_t Ik);
    void designValueOrProbability();
    void copyIntoMainWindow();
    QChartView* chart(const QString& name) const;

    std::string path_;
    std::int32_t lines_ = 0;
    bool held_ = false; // the file at path_ was read through, so the kept values are its own
    float years_ = 0;
    std::vector<float> designFlows_; // positions 0 to n + 1, flows of records 1 to n - 1 sorted
    MonthStartTable monthStarts_{};
    CommonDialog cdlOpen;
};

} // namespace bio
