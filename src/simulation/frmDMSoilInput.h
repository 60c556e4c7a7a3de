#pragma once
// The soil window: a new soil from up to five layers of standard texture classes, written as the
// soil characteristic and soil layer files and prepared by the soil-preparation program.
#include "Form.h"

namespace bio {

class frmDMSoilInput : public Form {
    Q_OBJECT
public:
    frmDMSoilInput();
    void load() override;
};

} // namespace bio
