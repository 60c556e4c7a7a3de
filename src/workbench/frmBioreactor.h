#pragma once
// The main window: every design input and result of the workbench as a named text field.
#include "Form.h"

namespace bio {

class frmBioreactor : public Form {
    Q_OBJECT
public:
    frmBioreactor();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace bio
