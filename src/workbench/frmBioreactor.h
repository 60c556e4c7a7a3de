#pragma once
// The main window: every design input and result of the workbench as a named text field.
#include "Form.h"

namespace bio {

class frmBioreactor : public Form {
    Q_OBJECT
public:
    frmBioreactor();

    // What the buttons and clickable labels that lead to other windows do
    // (frmBioreactorLinks.cpp: one function per window, so each window's code wires its own).
    void showBioEfficacy();                       // cmdBioreactorArea
    void showTileInfluence();                     // cmdDrainageArea
    void showExceedance(bool probabilityGiven);   // lblDrainageCoefficient (true), lblExceedanceProbability (false)
    void showResidenceTime();                     // last step of cmdReTime
    void showReportScreen();                      // cmdReport

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The short message of a button whose window this build does not have yet.
void notYetAvailable(const QString& what);

} // namespace bio
