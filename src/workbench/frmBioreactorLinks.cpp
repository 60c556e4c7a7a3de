// The main window's ways into the other windows. Each function belongs to the window it shows.
#include "frmBioreactor.h"

#include "Guard.h"
#include "frmBioEfficacy.h"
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
    (void)probabilityGiven;
    notYetAvailable(QStringLiteral("The exceedance probability window"));
}


// Performance window.
void frmBioreactor::showResidenceTime()
{
    notYetAvailable(QStringLiteral("The performance analysis window"));
}


// Report screen.
void frmBioreactor::showReportScreen()
{
    notYetAvailable(QStringLiteral("The design report"));
}

} // namespace bio
