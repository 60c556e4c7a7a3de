#pragma once
// Waits until a program that the system started has ended, so that its output files are
// complete when they are read.
#include <QtGlobal>

namespace bio {

class clsExeCmd {
public:
    // Returns once the process has ended; at once when it has already ended or there is no such
    // process. Reports nothing.
    void WaitForTerm(qint64 pid);
};

} // namespace bio
