// dmhydro PROJECTFILE.prj: runs the drainage model on the inputs the project file names and
// writes the daily flow file run1.plt. A bad input gives one line on standard error and exit
// status 1, and no run1.plt.
#include "hydro.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dmhydro PROJECTFILE.prj\n");
        return 2;
    }
    try {
        drainage::runProject(argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dmhydro: %s\n", e.what());
        return 1;
    }
}
