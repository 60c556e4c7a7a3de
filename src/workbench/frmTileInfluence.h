#pragma once
// The contributing-area calculator: estimates the drainage area of a tile system from its layout
// (strips along the lines, half-discs at the ends, less the overlaps where lines meet) and writes
// it into the main window. A chooser in front offers it or a separate web tool.
#include "Form.h"

namespace bio {

class frmTileInfluence : public Form {
    Q_OBJECT
public:
    frmTileInfluence();

    // Brings the chooser to the front, then calculates.
    void load() override;

private:
    void calculate();
    void reset();
    void closeWindow();
    void openWebTool();
    void enableAngle(bool enabled);
};

} // namespace bio
