/*
 * Composes the names and lines of a run's project file as texts and writes finished lines to disk.
 * projectFileNames comes first, as its results fill the ProjectInputs that projectFileLines turns
 * into lines; writeModelFile is the one step here that touches the disk.
 */
#include "projectfile.h"

#include "dataroot.h"
#include "replacefile.h"

namespace bio::sim {

ProjectFileNames projectFileNames(const std::string& infile, const std::string& counterText, const std::string& soil)
{
    // With infile "run" and counter "3" the pair is run3.prj and run3.gen. The .mis and .wdv names
    // carry no folder, because projectFileLines puts the state's soils folder before them.
    const std::string stem = "\\inputs\\" + infile + counterText;
    return {dataPathText(stem + ".prj"), dataPathText(stem + ".gen"), soil + ".mis", soil + ".wdv"};
}

std::vector<std::string> projectFileLines(const ProjectInputs& in)
{
    const std::string state = "\\" + in.stateFolder;
    // The order of the lines matters: "Runoff=" and "PET=" occur in two sections, so the section
    // heading above tells them apart. genFile goes in unchanged, being a full path already.
    std::vector<std::string> l = {
        "[Options]",
        "Project=0",
        "Yield=1",
        "PET=1",
        "CREAMS=0",
        "Runoff=0",
        "SoilTemp=1",
        "[General]",
        "Hydrology=" + in.genFile,
        "Runoff=",
        "FieldRatio=0",
        "Nitrogen=" + dataPathText(state + "\\inputs\\" + in.infile + ".dmn"),
        "Salinity=",
        "[Soils]",
        "SoilFile=" + dataPathText(state + "\\Soils\\" + in.soil + ".sin"),
        "SoilWater=" + dataPathText(state + "\\Soils\\" + in.misFile),
        "VolDrained=" + dataPathText(state + "\\Soils\\" + in.wdvFile),
        "[Weather]",
        "Rainfall=" + dataPathText(state + "\\Weather\\" + in.rainfallName),
        "Temperature=" + dataPathText(state + "\\Weather\\" + in.temperatureName),
        "PET=",
        "[Crops]",
    };
    const std::string corn = dataPathText(in.weirCrops ? "\\crops\\cornWT.cin" : "\\crops\\corn.cin");
    const std::string soybeans = dataPathText(in.weirCrops ? "\\crops\\soybeansWT.cin" : "\\crops\\soybeans.cin");
    switch (in.cropFlag) {
    case 1:
        l.insert(l.end(), {"NumCrop=1", "Crop1=" + corn});
        break;
    case 2:
        l.insert(l.end(), {"NumCrop=1", "Crop1=" + soybeans});
        break;
    case 3:
        l.insert(l.end(), {"NumCrop=2", "Crop1=" + corn, "Crop2=" + soybeans});
        break;
    // Any other flag leaves the "[Crops]" section empty, for 22 lines in all.
    default:
        break;
    }
    return l;
}

void writeModelFile(const std::filesystem::path& path, const std::vector<std::string>& lines, const std::string& what)
{
    std::string bytes;
    for (const std::string& l : lines) bytes += l + "\r\n";
    // If write or commit throws, the destructor of file removes the unfinished copy.
    PendingFile file(path, what);
    file.write(bytes);
    file.commit();
}

} // namespace bio::sim
