// The main window's ways into the other windows. Each function belongs to the window it shows.
#include "frmBioreactor.h"

#include "Guard.h"
#include "frmBioEfficacy.h"
#include "frmExceedanceProbability.h"
#include "frmResidenceTime.h"
#include "frmTileInfluence.h"

namespace bio {

void notYetAvailable(const QString& what)
{
    showMessage(what + QStringLiteral(" is not yet available in this version."), QString(), 64);
}


// Efficacy-curve calculator.
void frmBioreactor::showBioEfficacy()
{
    auto* w = Forms::get<frmBioEfficacy>();
    w->show();
    w->raise();
    w->activateWindow();
}


// Contributing-area calculator.
void frmBioreactor::showTileInfluence()
{
    auto* w = Forms::get<frmTileInfluence>();
    w->show();
    w->raise();
    w->activateWindow();
}


// Exceedance window.
void frmBioreactor::showExceedance(bool probabilityGiven)
{
    // "Design Flow Rate (in/day)" finds the flow for the window's probability; "Exceedance
    // Probability for Design Flow (%)" finds the probability of this window's design flow rate.
    auto* w = Forms::get<frmExceedanceProbability>();
    w->showWindow();
    w->selectValueGivenProbability(probabilityGiven);
    if (!probabilityGiven) w->setText(QStringLiteral("txtProb"), text(QStringLiteral("txtDC")));
}


// Performance window.
void frmBioreactor::showResidenceTime()
{
    // The first time, creating the window copies the main window's design values.
    auto* w = Forms::get<frmResidenceTime>();
    w->show();
    w->raise();
    w->activateWindow();
}


} // namespace bio
