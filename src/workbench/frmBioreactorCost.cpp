// The main window's cost screen: Update Cost, Optimize Transport, closing the screen, and
// Performance Analysis, which takes the removal from the cost screen.
#include "frmBioreactor.h"

#include "costs.h"
#include "numtext.h"

#include <QAbstractButton>
#include <QCheckBox>

namespace bio {

namespace {
const QString kRemoval = QStringLiteral("txtRemoval");
const QString kRemoval2 = QStringLiteral("txtRemoval2");
} // namespace

bool frmBioreactor::usePerformanceCurve() const
{
    return control<QCheckBox>(QStringLiteral("chkPC"))->isChecked();
}

void frmBioreactor::openCostAnalysis()
{
    // The cost screen's own removal lies over the anticipated removal while the screen is open.
    setText(kRemoval2, text(kRemoval));
    control(kRemoval2)->show();
    openCostScreen();
}

void frmBioreactor::updateCost()
{
    if (usePerformanceCurve()) control(kRemoval2)->hide();
    CostUpdate();
}

void frmBioreactor::CostUpdate()
{
    const double thickness = number(QStringLiteral("txtThickness"));
    const double capacity = number(QStringLiteral("txtTruckCapacity"));
    const double area = number(QStringLiteral("txtBioArea"));
    TruckLoads = costs::truckLoads(area, thickness, capacity);
    WholeTruckLoads = costs::wholeTruckLoads(TruckLoads);

    RemovalFraction = costs::removalFraction(number(kRemoval2));
    if (usePerformanceCurve()) RemovalFraction = costs::removalFraction(number(kRemoval));

    setText(QStringLiteral("txtWoodChipsCosts"), plain(WholeTruckLoads * number(QStringLiteral("txtTruckCost"))));
    setText(QStringLiteral("txtOtherCosts"),
            plain(number(QStringLiteral("txtStructureCost")) + number(QStringLiteral("txtInstallationCost"))));
    // The total adds the costs as shown.
    setText(QStringLiteral("txtOverallCost"),
            plain(number(QStringLiteral("txtWoodChipsCosts")) + number(QStringLiteral("txtOtherCosts"))));

    const double acres = number(QStringLiteral("txtConArea"));
    const double drainFlow = number(QStringLiteral("txtAnnualTileFlow"));
    const double nitrate = number(QStringLiteral("txtNitrateConcentration"));
    const float pounds = costs::annualNitratePounds(acres, drainFlow, nitrate, RemovalFraction);
    setText(QStringLiteral("txtAnnualNitrateRemoval"), fixed(costs::nitratePerAcre(pounds, acres), 1));

    const short cents = costs::costPerPoundCents(number(QStringLiteral("txtOverallCost")), pounds,
                                                 number(QStringLiteral("txtBioreactorLife")));
    setText(QStringLiteral("txtNRemovalCost"), plain(cents / 100.0));

    control(QStringLiteral("cmdOptimizeArea"))->setEnabled(true);
}

void frmBioreactor::closeCostScreen()
{
    control(kRemoval2)->hide();
    control(QStringLiteral("fraCost"))->hide();
    showScreen(MainScreen);
}

void frmBioreactor::optimizeTransport()
{
    // The area whose woodchips fill the whole truckloads of the last cost update.
    const double capacity = number(QStringLiteral("txtTruckCapacity"));
    const double thickness = number(QStringLiteral("txtThickness"));
    setText(QStringLiteral("txtBioArea"), plain(costs::transportArea(WholeTruckLoads, capacity, thickness)));
    RemovalFromArea();
    hydraulicUpdate();
    CostUpdate();
}

void frmBioreactor::performanceAnalysis()
{
    setText(kRemoval, text(kRemoval2));
    AreaFromRemoval(); // shows its own message on a failure; the steps below still run
    volumetricDesignFlowDouble();
    showResidenceTime();
}

} // namespace bio
