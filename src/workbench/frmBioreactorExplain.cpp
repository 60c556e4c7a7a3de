// The main window's explanation labels, and the wiring of its cost, session and explanation
// controls.
#include "frmBioreactor.h"

#include "Controls.h"
#include "frmMsgBox.h"
#include "mainexplanations.h"

namespace bio {

void frmBioreactor::explain(int index)
{
    const Explanation& e = mainExplanation(index);
    showExplanation(QString::fromStdString(e.title), QString::fromStdString(e.text));
}

// Looks the controls up by name, so they must already be built when this runs.
void frmBioreactor::wireCostSessionExplain()
{
    // Goes through updateCost, not CostUpdate directly, so that with chkPC checked txtRemoval2 is
    // hidden and the txtRemoval used for the costs shows.
    onClick(control(QStringLiteral("cmdCostUpdate")), QStringLiteral("Update Cost"), [this] { updateCost(); });
    onClick(control(QStringLiteral("cmdExitCostScreen")), QStringLiteral("Close Cost Form"),
            [this] { closeCostScreen(); });
    // Needs the WholeTruckLoads that CostUpdate stores, 0 until then; CostUpdate also enables this
    // button.
    onClick(control(QStringLiteral("cmdOptimizeArea")), QStringLiteral("Optimize Transport"),
            [this] { optimizeTransport(); });
    onClick(control(QStringLiteral("cmdSaveSession")), QStringLiteral("Save Session"), [this] { saveSession(); });
    onClick(control(QStringLiteral("cmdRestoreSession")), QStringLiteral("Restore Session"),
            [this] { restoreSession(); });

    // The index i selects the text in mainExplanation, so label indexes and explanations must keep
    // the same order.
    wireExplanations(this, kMainExplanationCount, [this](int i) { explain(i); });
}

} // namespace bio
