/*
 * Hands the wait to the platform in use and keeps no state.
 */
#include "clsExeCmd.h"

#include "Platform.h"

namespace bio {

void clsExeCmd::WaitForTerm(qint64 pid) { platform().waitForProcess(pid); }

} // namespace bio
