#pragma once
// The main window: every design input and result of the workbench as a named text field, five
// screens overlaid in its centre, and the buttons that evaluate, size and lead to other windows.
#include "Form.h"
#include "Platform.h"

class QWidget;

namespace bio {

namespace report { struct SheetContent; }

class frmBioreactor : public Form {
    Q_OBJECT
public:
    frmBioreactor();

    // Start state: the main screen in front, the cost frame hidden.
    void load() override;

    // The screens fraDisplay(0) to fraDisplay(4): main, cost, woodchip properties, report,
    // acknowledgements. Bringing one to the front changes nothing else.
    enum Screen { MainScreen = 0, CostScreen = 1, WoodchipScreen = 2, ReportScreen = 3,
                  AcknowledgementsScreen = 4 };
    void showScreen(int index);
    int screenInFront() const;

    // Update: flow capacity, residence time and the ratio to the design flow from the fields.
    void hydraulicUpdate();
    // The volumetric design flow from txtConArea and txtDC into txtDesignFlow: in single
    // precision as leaving txtDC computes it, or in double precision.
    void volumetricDesignFlow();
    void volumetricDesignFlowDouble();
    // Keep the surface area when a dimension is edited: txtLength from the width, txtWidth from
    // the length.
    void lengthFromArea();
    void widthFromArea();
    // The anticipated removal for the surface area (writes txtLength, then txtRemoval).
    void RemovalFromArea();
    // The surface area for the anticipated removal, then length, design flow and Update. Traps
    // every failure with "Please check your input data"; nothing reaches the caller.
    void AreaFromRemoval();

    // Brings the cost screen to the front and shows its frame.
    void openCostScreen();

    // What the buttons and clickable labels that lead to other windows do
    // (frmBioreactorLinks.cpp: one function per window, so each window's code wires its own).
    void showBioEfficacy();                       // cmdBioreactorArea
    void showTileInfluence();                     // cmdDrainageArea
    void showExceedance(bool probabilityGiven);   // lblDrainageCoefficient (true), lblExceedanceProbability (false)
    void showResidenceTime();                     // last step of cmdReTime
    void showReportScreen();                      // cmdReport

    // The design report (frmBioreactorReport.cpp): cmdReportSheet(0) views it, (1) saves it.
    void BuildDesignReport(int index);

    // ---- Cost analysis, session files and explanations (frmBioreactorCost.cpp,
    //      frmBioreactorSession.cpp, frmBioreactorExplain.cpp) ----
public:
    // Costs of woodchips, structures and installation and of a pound of nitrate-N removed,
    // written into the cost screen's fields; also run by Optimize Transport.
    void CostUpdate();
    void openCostAnalysis();    // cmdCost: the cost screen's removal over txtRemoval, then the screen
    void updateCost();          // cmdCostUpdate
    void closeCostScreen();     // cmdExitCostScreen
    void optimizeTransport();   // cmdOptimizeArea: the area for whole truckloads, then re-evaluate
    void performanceAnalysis(); // cmdReTime: size for the cost screen's removal, then the performance window
    void saveSession();         // cmdSaveSession
    void restoreSession();      // cmdRestoreSession
    void explain(int index);    // lblExplain(index)

    // Characters the device description Text1 holds at most.
    static constexpr int kDescriptionLimit = 2000;

    // The window's file dialog, shared by the session files and the report's save dialog.
    CommonDialog cdlOpen;

private:
    void wireCostSessionExplain();
    bool usePerformanceCurve() const;

    float TruckLoads = 0;       // woodchip volume in truckloads
    short WholeTruckLoads = 0;  // truckloads of the last cost update, for Optimize Transport
    float RemovalFraction = 0;  // removal used by the cost update
    // ---- end of cost analysis, session files and explanations ----

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildInputs();
    void buildResults();
    void buildButtons();
    void buildScreens();
    void buildMainScreen(QWidget* screen);
    void buildCostScreen(QWidget* screen);
    void buildWoodchipScreen(QWidget* screen);
    void buildAcknowledgementsScreen(QWidget* screen);
    void buildReportScreen(QWidget* screen);
    void viewReport(const report::SheetContent& content);
    void wire();

    QWidget* screens_ = nullptr; // the container in which the screens are raised
};

// The short message of a button whose window this build does not have yet.
void notYetAvailable(const QString& what);

// Ends the program at once: nothing is asked and nothing is saved.
void endProgram();

} // namespace bio
