#include "frmDMSoilInput.h"

#include "Controls.h"

namespace bio {

frmDMSoilInput::frmDMSoilInput() : Form(QStringLiteral("frmDMSoilInput"))
{
    field(this, QStringLiteral("txtCurPath"), QString(), {8, 8, 200, 20});
}

void frmDMSoilInput::load() {}

} // namespace bio
