// The managed-drainage run of the model-run window.
#include "frmDMODRun.h"

namespace bio {

void frmDMODRun::RunManagedDrainage() {}
void frmDMODRun::WriteWeirCropFiles() {}
void frmDMODRun::Check2_Click() {}
void frmDMODRun::chkFallow_Click() {}

} // namespace bio
