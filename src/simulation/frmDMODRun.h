#pragma once
// The model-run window: drain spacing and depth, crop practice and managed drainage; writes the
// drainage-model inputs, runs the engine and charts its daily output.
#include "Form.h"

namespace bio {

class frmDMODRun : public Form {
    Q_OBJECT
public:
    frmDMODRun();
    void load() override;

    // Reads the soil layer file and the county's climate index file (after the hand-over).
    void InitializeSoilWeather();
    // Reads, checks and converts the drain values.
    void SetDrainParameters();
    void ProgressBar();
    // The managed-drainage run after the free-drainage one, and the weir crop files it writes
    // (their own source file, frmDMODRunManaged.cpp).
    void RunManagedDrainage();
    void WriteWeirCropFiles();
};

} // namespace bio
