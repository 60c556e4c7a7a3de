// The main window's explanation labels, and the wiring of its cost, session and explanation
// controls.
#include "frmBioreactor.h"

#include "frmMsgBox.h"
#include "mainexplanations.h"

#include <QAbstractButton>

namespace bio {

void frmBioreactor::explain(int index)
{
    const Explanation& e = mainExplanation(index);
    showExplanation(QString::fromStdString(e.title), QString::fromStdString(e.text));
}

void frmBioreactor::wireCostSessionExplain()
{
    // Opening the cost screen and Performance Analysis have more steps than navigation: these
    // handlers take the two buttons over.
    for (const char* name : {"cmdCost", "cmdReTime"})
        disconnect(control<QAbstractButton>(QString::fromLatin1(name)), &QAbstractButton::clicked, this, nullptr);
    onClick(control(QStringLiteral("cmdCost")), QStringLiteral("Cost Analysis"), [this] { openCostAnalysis(); });
    onClick(control(QStringLiteral("cmdReTime")), QStringLiteral("Performance Analysis"),
            [this] { performanceAnalysis(); });

    onClick(control(QStringLiteral("cmdCostUpdate")), QStringLiteral("Update Cost"), [this] { updateCost(); });
    onClick(control(QStringLiteral("cmdExitCostScreen")), QStringLiteral("Close Cost Form"),
            [this] { closeCostScreen(); });
    onClick(control(QStringLiteral("cmdOptimizeArea")), QStringLiteral("Optimize Transport"),
            [this] { optimizeTransport(); });
    onClick(control(QStringLiteral("cmdSaveSession")), QStringLiteral("Save Session"), [this] { saveSession(); });
    onClick(control(QStringLiteral("cmdRestoreSession")), QStringLiteral("Restore Session"),
            [this] { restoreSession(); });

    for (int i = 0; i < kMainExplanationCount; ++i)
        onClick(control(indexed(QStringLiteral("lblExplain"), i)), QStringLiteral("Explanation"),
                [this, i] { explain(i); });
}

} // namespace bio
