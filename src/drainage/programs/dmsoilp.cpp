// dmsoilp SOILFILE.soi: writes the model soil files (".sin", ".mis", ".wdv") beside the soil
// characteristic file. A bad input gives one line on standard error and exit status 1.
#include "inputerror.h"
#include "soilwater.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: dmsoilp SOILFILE.soi\n");
        return 2;
    }
    try {
        drainage::prepareSoilFiles(argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "dmsoilp: %s\n", e.what());
        return 1;
    }
}
