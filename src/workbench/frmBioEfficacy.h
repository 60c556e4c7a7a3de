#pragma once
// The efficacy-curve calculator: sizes the bioreactor's surface area for a desired annual
// nitrate-load removal by the performance curve Lr = alpha / Ld^beta, draws the curve with the
// design point, and writes the area, the contributing area and the removal into the main window.
#include "Form.h"

namespace bio {

class PictureBox;

class frmBioEfficacy : public Form {
    Q_OBJECT
public:
    frmBioEfficacy();

    // Copies the main window's contributing area, then calculates.
    void load() override;

    // Grid, curve of the coefficients in the fields and the dotted design point on picPlot.
    // Throws Failure where a value cannot be computed; what was drawn before stays.
    void PlotCurve();

    // Single-precision copies of the coefficients, refreshed by every calculation and plot.
    float CurveAlpha = 0;
    float CurveBeta = 0;

private:
    void calculate();
    void reset();
    void closeWindow();

    PictureBox* Picture1 = nullptr;
    PictureBox* picPlot = nullptr;
};

} // namespace bio
