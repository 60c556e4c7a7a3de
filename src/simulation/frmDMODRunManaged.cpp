// The managed-drainage run of the model-run window.
#include "frmDMODRun.h"

namespace bio {

void frmDMODRun::RunManagedDrainage() {}
void frmDMODRun::WriteWeirCropFiles() {}

} // namespace bio
