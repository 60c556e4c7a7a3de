#include "frmStatemap.h"

#include "Controls.h"

namespace bio {

frmStatemap::frmStatemap() : Form(QStringLiteral("frmStatemap"))
{
    caption(this, QStringLiteral("lblState"), QStringLiteral("Brevalon"), {8, 8, 120, 20});
}

void frmStatemap::load() {}
QString frmStatemap::SetCurPath() { return {}; }
void frmStatemap::StatesLoad() {}
void frmStatemap::SelectState(int) {}
void frmStatemap::MapLoad() {}
void frmStatemap::LoadSoilData() {}
void frmStatemap::seriesTree() {}
void frmStatemap::countyTree() {}
void frmStatemap::CountiesFound() {}

} // namespace bio
