#include "frmDMODRun.h"

#include "Controls.h"

namespace bio {

frmDMODRun::frmDMODRun() : Form(QStringLiteral("frmDMODRun"))
{
    field(this, QStringLiteral("txtState"), QString(), {8, 8, 80, 20});
    field(this, QStringLiteral("txtCounty"), QStringLiteral("Ostlevane"), {96, 8, 80, 20});
    field(this, QStringLiteral("txtSoil"), QStringLiteral("Drummer"), {184, 8, 80, 20});
    field(this, indexed(QStringLiteral("txtDMInput"), 2), QStringLiteral("Drummer"), {8, 36, 80, 20});
}

void frmDMODRun::load() {}
void frmDMODRun::InitializeSoilWeather() {}
void frmDMODRun::SetDrainParameters() {}
void frmDMODRun::ProgressBar() {}

} // namespace bio
