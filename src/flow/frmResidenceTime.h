#pragma once
// The performance window, for now only the fields that the exceedance window fills: the
// day-of-year flow shares, the monthly design flows, the file name and the probability.
#include "Form.h"

namespace bio {

class frmResidenceTime : public Form {
    Q_OBJECT
public:
    frmResidenceTime();
    void load() override {}
};

} // namespace bio
