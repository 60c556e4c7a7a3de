#pragma once
// The model-run window: drain spacing and depth, crop practice and managed drainage; writes the
// drainage-model inputs, runs the engine and charts its daily output.
//
// The window's values keep the names the drainage simulation uses for them, so the managed run
// (frmDMODRunManaged.cpp) reads and writes the same members as the free-drainage run.
#include "Form.h"
#include "Platform.h"
#include "clsExeCmd.h"
#include "clsStdProgress.h"
#include "dailyflow.h"
#include "soilclimate.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

class QChartView;

namespace bio {

class frmDMODRun : public Form {
    Q_OBJECT
public:
    frmDMODRun();
    void load() override;

    // The location window's current state word (its lblState) as the window's state word and
    // txtState: taken when the window is created and again at every hand-over.
    void TakeStateWord();
    // Reads the soil layer file and the county's climate index file (after the hand-over).
    void InitializeSoilWeather();
    // strSelectedCrop and intCropflag from cboCrop (a text that is no crop practice keeps the flag).
    void TakeCropPractice();
    // Reads, checks and converts the drain values: ErrorFlag 1 and the values in feet after a
    // failed check, else ErrorFlag 0 and DrainSpace1, DrainDepth1 in whole centimetres.
    void SetDrainParameters();
    // Shows lblBack and lblFace and sets the progress count to 1.
    void ProgressBar();
    // The managed-drainage run after the free-drainage one, and the weir crop files it writes
    // (their own source file, frmDMODRunManaged.cpp).
    void RunManagedDrainage();
    void WriteWeirCropFiles();

    // The soil layer file and the climate files (stopping with a Failure when one cannot be read).
    void ReadSoilLayerFile();
    void ReadClimateFile();
    void SetRainfile(const std::string& rnfile);
    void SetTemperature(const std::string& tnfile);

    // The two input files under the names INFILE and counter give, with the current intWTMflag:
    // the project file (sets strProjFile, strGenFile, strMisFile, strWdvFile), then the general
    // input file.
    void WriteProjectFile();
    void WriteGeneralInputFile();
    void WriteInputFiles();
    // Starts the engine on strProjFile (strShell is its command line) and waits for it; a start
    // that fails, a crash or a non-zero exit stops the operation with the engine's last error line.
    void RunEngine();
    // SetProgress with this window and the progress count, then the count grows by 1.
    void AdvanceProgress();
    // lblProgress shown with a caption.
    void ShowProgress(const QString& caption);

    // The handlers, as the buttons run them.
    void GenerateDailyFlows();              // cmdContinue1
    void ReCalc(int index);                 // cmdReCalc(index)
    void SavePlot(int index);               // cmdSavePlot(index)
    void GetFile(int index);                // picGetFile(index)
    void MonthButton(int index, bool up);   // cmdMonthDown / cmdMonthUP
    void YearButton(int index, bool up);    // cmdYearDown / cmdYearUp
    void CloseClimatePanel();               // cmdClose
    void NewSoil();                         // cmdNewSoil
    void Restart();                         // cmdRestart(0..2)
    void CloseWindow();                     // cmdQuit(0..2), Command1
    // The Clicks of Check2 and chkFallow (frmDMODRunManaged.cpp).
    void Check2_Click();
    void chkFallow_Click();

    // The window height in twips, as the steps set it.
    void setHeightTwips(int twips);
    int overlapFirst() const { return overlapFirst_; }
    int overlapLast() const { return overlapLast_; }

    // Hand-over and selection.
    std::string strSelectedCounty, strSelectedSoil, strSelectedCrop;
    int intCropflag = 0; // 0: not set
    short intWTMflag = 0;
    int ErrorFlag = 0;

    // Drain values: feet as read, then whole centimetres; the copies the input-file writers use.
    double DrainSpace1 = 0, DrainDepth1 = 0;
    double DrainSpace = 0, DrainDepth = 0;

    // Input file names: the stem ("" until the first run, then "Run") and the run number (none
    // until the first run, 1 while a run writes its files, 0 after it).
    std::string INFILE;
    std::optional<int> counter;
    std::string strProjFile, strGenFile, strMisFile, strWdvFile, strShell;

    // Soil and climate inputs.
    std::string StateFolder;
    std::string strSoil, strSoilRep;
    double ImpLayerDepth = 0, R = 0;
    double wiltpoint = 0, bulkdensity = 0;
    std::string strSoils1, strSoils2;
    std::array<std::string, 11> strT; // strT1 to strT11
    std::string strWeather1, strWeather2, strWeather3, strPET;
    double climateValue1 = 0, climateValue2 = 0;
    double RYear1 = 0, RYear2 = 0, TYear1 = 0, TYear2 = 0;

    // Weir settings of the managed run.
    std::string RaiseWTmonth, LowerWTmonth;
    double RaiseWTday = 0, LowerWTday = 0, WTdepth = 0;
    std::string RaiseMonG, LowerMonG;
    double RaiseDayG = 0;
    short LowerDayG = 0;
    double WTDG = 0;
    std::string CROP, wtCROP;

    // The progress count, and the probability read by a recalculation.
    int progressCount = 0;
    float txtPrbb = 0;

private:
    void build();
    void buildCalculations(QWidget* page);
    void buildWeirControls(QWidget* page);
    void buildClimatePanel();
    void buildResultTabs();
    // The soil layer file of a stem (the state "Other" reads Brevalon's), and taking what was
    // read from it or from a record file into the window's values.
    std::string soilLayerPath(const std::string& stem);
    void takeSoilLayers(const std::string& stem, const std::string& path, const sim::SoilLayers& soil);
    void takeRainfall(const std::string& rnfile, const sim::RecordYears& years);
    void takeTemperature(const std::string& tnfile, const sim::RecordYears& years);
    // Overlap years from the record years; the climate line from them.
    void setOverlapYears();
    void buildClimateLine();
    // The monthly design flows and their chart from the engine's daily output "\outputs\run1.plt"
    // (read once per operation); a missing output stops the operation with a message that says so.
    void MonthlyFlows();
    void monthlyFlows(const DailyFlowFile& output);
    void PlotMonthlyFlows();
    std::string outputFile() const;
    DailyFlowFile readOutput() const;
    bool managedDrainage() const;
    QChartView* chart(const QString& name) const;
    clsExeCmd& exeCmd();
    clsStdProgress& stdProgress();

    short overlapFirst_ = 0, overlapLast_ = 0;
    MonthStartTable monthStarts_{};
    std::unique_ptr<clsExeCmd> exeCmd_;
    std::unique_ptr<clsStdProgress> stdProgress_;
    CommonDialog dlgCommon;
};

} // namespace bio
