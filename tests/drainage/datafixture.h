#pragma once
// A data root for the drainage programs, with the input files laid out line for line as the
// model-run window writes them: the project file, the 92-line general input file (with the
// drainage design line computed as the window computes it), crop files, weather records and a
// soil made by dmsoilp. Each fixture lives in its own temporary folder.
#include "cropfiles.h"
#include "dataroot.h"
#include "generalinput.h"
#include "projectfile.h"
#include "soilclimate.h"
#include "recordfiles.h"
#include "soilwater.h"
#include "synthetic.h"
#include "textio.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fixture {
namespace fs = std::filesystem;

inline fs::path makeTempDir(const std::string& tag)
{
    std::string templ = (fs::temp_directory_path() / ("drainage_" + tag + "_XXXXXX")).string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    return templ;
}

inline void writeFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string readFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// `text` with its line `no` (from 1) replaced; CR LF after every line.
inline std::string withLine(const std::string& text, size_t no, const std::string& line)
{
    const auto lines = drainage::splitLines(text);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i + 1 == no ? line : std::string(lines[i])) + "\r\n";
    return out;
}

// A table's column `col` (from 0) multiplied by `factor` on every line from `firstLine` (from 1).
inline std::string scaledColumn(const std::string& text, size_t firstLine, size_t col, double factor)
{
    const auto lines = drainage::splitLines(text);
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        auto items = drainage::splitItems(lines[i]);
        double v = 0;
        if (i + 1 < firstLine || col >= items.size() || !drainage::parseNumber(items[col], v)) {
            out += std::string(lines[i]) + "\r\n";
            continue;
        }
        for (size_t k = 0; k < items.size(); ++k)
            out += (k ? " " : "") + (k == col ? drainage::shortestText(v * factor) : std::string(items[k]));
        out += "\r\n";
    }
    return out;
}

// A program built beside this test binary (or at an absolute path), run with one argument; its
// standard error is kept. With `asUser` it runs under that user id (only root may do that).
inline int runProgram(const std::string& name, const std::string& arg, std::string* stderrText = nullptr, uid_t asUser = 0)
{
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / name;
    const fs::path errFile = makeTempDir("stderr") / "err.txt";
    std::string a0 = exe.string(), a1 = arg;
    char* argv[] = {a0.data(), a1.data(), nullptr};
    pid_t pid = -1;
    int status = -1;
    if (asUser == 0) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, a0.c_str(), &fa, nullptr, argv, environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&fa);
    } else {
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid = ::fork();
        if (pid == 0) {
            // Only calls that are safe between fork and exec in a program with threads.
            if (::dup2(err, 2) < 0 || ::setgroups(0, nullptr) != 0 || ::setgid(asUser) != 0 || ::setuid(asUser) != 0) ::_exit(126);
            ::execve(a0.c_str(), argv, environ);
            ::_exit(127);
        }
        ::close(err);
    }
    if (pid > 0) waitpid(pid, &status, 0);
    if (stderrText) *stderrText = readFile(errFile);
    fs::remove_all(errFile.parent_path());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The soil window's ".soi" of one layer from van Genuchten parameters (numbers in the plain form
// joined by commas).
inline std::string vanGenuchtenSoi(double thetaR, double thetaS, double alpha, double n, double ks, int bottomCm)
{
    using drainage::plainText;
    const double heads[18] = {0, 4, 10, 20, 30, 40, 50, 60, 80, 100, 120, 160, 200, 240, 320, 440, 1000, 15000};
    auto p = [](double v) { return plainText(v) + " "; };
    std::string s = "Test soil\r\n" + p(1) + "," + p(0) + "\r\n" + p(18) + "," + p(ks) + "," + p(bottomCm) + "\r\n";
    for (double h : heads) {
        double t = thetaR + (thetaS - thetaR) / std::pow(1 + std::pow(alpha * h, n), 1 - 1 / n);
        t = std::floor(t * 100000 + 0.5) / 100000;
        s += p(float(t)) + "," + p(h) + "\r\n";
    }
    return s + p(45.72) + "," + p(30.48) + "," + p(1) + "\r\n";
}

// The Clay default of the soil window: one 60 in layer, its 18 water contents as the window
// writes them.
inline std::string claySoi()
{
    return "Clay, one layer of 60 in\r\n 1 , 0 \r\n 18 , .615 , 152 \r\n"
           " .459 , 0 \r\n .45689 , 4 \r\n .45259 , 10 \r\n .44472 , 20 \r\n .43688 , 30 \r\n .42942 , 40 \r\n"
           " .42242 , 50 \r\n .41592 , 60 \r\n .40429 , 80 \r\n .39424 , 100 \r\n .38549 , 120 \r\n"
           " .37093 , 160 \r\n .35925 , 200 \r\n .3496 , 240 \r\n .3344 , 320 \r\n .31793 , 440 \r\n"
           " .27874 , 1000 \r\n .18969 , 15000 \r\n 45.72 , 30.48 , 1 \r\n";
}

// The drainage design line as the model-run window computes it (Hooghoudt's equivalent depth by
// Moody's approximation, Kirkham's G).
inline std::string designLine(double h, double drainDepth, double spacing, double r = 0.51)
{
    return bio::sim::ComputeDrainageDesign(drainDepth, spacing, h, r).line();
}

struct Options {
    int firstYear = 1990, lastYear = 1992;
    double spacingFt = 100, depthFt = 4;
    int cropFlag = 3; // 1 corn, 2 soybeans, 3 rotation
    bool managed = false;
    std::string weirLine = " 1 15 1 151520015200152001520015200152001520015200 1 15 1 15";
    std::string soi = claySoi();
    double annualRainCm = 85;
    std::uint32_t seed = 7;
};

struct DataRoot {
    fs::path root;
    Options o;
    explicit DataRoot(Options opts = {}, const std::string& tag = "root") : root(makeTempDir(tag)), o(std::move(opts)) { write(); }
    ~DataRoot() { fs::remove_all(root); }
    DataRoot(const DataRoot&) = delete;
    DataRoot& operator=(const DataRoot&) = delete;

    fs::path prj() const { return root / "inputs" / "Run1.prj"; }
    fs::path gen() const { return root / "inputs" / "Run1.gen"; }
    fs::path plt() const { return root / "outputs" / "run1.plt"; }
    fs::path soilDir() const { return root / "Brevalon" / "soils"; }
    fs::path weatherDir() const { return root / "Brevalon" / "weather"; }
    std::string S() const { return root.string() + "/Brevalon"; }

    void write()
    {
        fs::create_directories(root / "outputs");
        writeFile(soilDir() / "Test.soi", o.soi);
        drainage::prepareSoilFiles(soilDir() / "Test.soi");
        const auto w = drainage::syntheticWeather(o.firstYear, o.lastYear, o.seed, o.annualRainCm);
        writeFile(weatherDir() / "vemira.rai", drainage::formatRainfallRecord("130200", w.rain));
        writeFile(weatherDir() / "vemira.tem", drainage::formatTemperatureRecord("130200", w.temperature));
        for (auto [crop, name] : {std::pair{drainage::Crop::Corn, "corn"}, std::pair{drainage::Crop::Soybeans, "soybeans"}}) {
            std::string text = drainage::cropFileText(crop);
            writeFile(root / "crops" / (std::string(name) + ".cin"), text);
            auto lines = drainage::splitLines(text);
            std::string wt;
            for (size_t i = 0; i < 28; ++i) wt += (i == 4 ? o.weirLine : std::string(lines[i])) + "\r\n";
            writeFile(root / "crops" / (std::string(name) + "WT.cin"), wt);
        }
        writeFile(prj(), projectText());
        writeFile(gen(), generalText());
    }

    std::string projectText() const
    {
        const std::string wt = o.managed ? "WT" : "";
        std::vector<std::string> l = {"[Options]", "Project=0", "Yield=1", "PET=1", "CREAMS=0", "Runoff=0", "SoilTemp=1", "[General]",
                                      "Hydrology=" + gen().string(), "Runoff=", "FieldRatio=0", "Nitrogen=" + S() + "\\inputs\\Run.dmn",
                                      "Salinity=", "[Soils]", "SoilFile=" + S() + "\\Soils\\Test.sin", "SoilWater=" + S() + "\\Soils\\Test.mis",
                                      "VolDrained=" + S() + "\\Soils\\Test.wdv", "[Weather]", "Rainfall=" + S() + "\\Weather\\vemira.rai",
                                      "Temperature=" + S() + "\\Weather\\vemira.tem", "PET=", "[Crops]"};
        if (o.cropFlag == 3) {
            l.push_back("NumCrop=2");
            l.push_back("Crop1=" + root.string() + "\\crops\\corn" + wt + ".cin");
            l.push_back("Crop2=" + root.string() + "\\crops\\soybeans" + wt + ".cin");
        } else {
            l.push_back("NumCrop=1");
            l.push_back("Crop1=" + root.string() + (o.cropFlag == 1 ? "\\crops\\corn" : "\\crops\\soybeans") + wt + ".cin");
        }
        std::string s;
        for (const auto& x : l) s += x + "\r\n";
        return s;
    }

    // The general input file through the model-run window's own writer, so the engine is tested
    // on the fixed lines the windows write; only the output folder keeps "\\" separators, as a
    // file from elsewhere may hold it.
    std::string generalText() const
    {
        const double h = 152; // the Clay soil layer file's depth to the impermeable layer
        const double depth = std::nearbyint(o.depthFt * 30.48), spacing = std::nearbyint(o.spacingFt * 30.48);
        char num[64];
        std::snprintf(num, sizeof num, "%d  1 %d 12 42.03  48.7 0", o.firstYear, o.lastYear);
        bio::sim::GeneralInputs in;
        in.selectedCounty = S() + "\\weather\\Ostlevane.clm";
        in.selectedSoil = "Drummer";
        in.selectedCrop = "Corn/Soybean Rotation";
        in.genFile = gen().string();
        in.weather1 = "130200 " + S() + "\\WEATHER\\vemira.rai";
        in.weather2 = "130200 " + S() + "\\WEATHER\\vemira.tem";
        in.weather3 = num;
        in.pet = " 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00 1.00";
        in.soils1 = "    152       0.51";
        in.soils2 = " 152. .615    .         .         .         .     ";
        in.freezing = {"   0.0     .419", "  -1.0     .190", "  -2.0     .045"};
        for (int t = -3; t >= -10; --t) in.freezing[size_t(-t)] = (t == -10 ? " " : "  ") + std::to_string(t) + ".0     .000";
        in.cropFlag = o.cropFlag;
        in.waterTableManagement = o.managed;
        std::vector<std::string> l = bio::sim::generalInputLines(in, bio::sim::ComputeDrainageDesign(depth, spacing, h, 0.51));
        l[4] = " 1 101 " + root.string() + "\\outputs";
        std::string s;
        for (const auto& x : l) s += x + "\r\n";
        return s;
    }
};

// Run1.prj and Run1.gen written by the model-run window's own writers for a county's climate
// index file and a soil of a data root, as Generate Daily Flows writes them (the soil layer and
// climate lines read from the data root's files). `years` cuts the climate line's period to that
// many years from its first (0: all the overlap years). Returns the project file's path.
struct WindowRun {
    std::string state = "Brevalon", county = "Ostlevane", soilStem = "Test";
    int cropFlag = 3;
    bool managed = false;
    double spacingCm = 3048, depthCm = 122;
    int years = 0;
};
inline fs::path writeWindowRunFiles(const fs::path& root, const WindowRun& r)
{
    using namespace bio::sim;
    const std::string saved = bio::sim::DataRoot();
    bio::sim::DataRoot() = root.string();
    const std::string clm = dataPathText("\\" + r.state + "\\weather\\" + r.county + ".clm");
    const ClimateIndex c = readClimateIndex(clm);
    const std::string rai = dataPathText("\\" + r.state + "\\WEATHER\\" + c.rainfallFile);
    const std::string tem = dataPathText("\\" + r.state + "\\WEATHER\\" + c.temperatureFile);
    const RecordYears rain = rainfallYears(rai), temp = temperatureYears(tem);
    OverlapYears years = overlapYears(rain.first, rain.last.value_or(0), temp.first, temp.last.value_or(0));
    if (r.years > 0) years.last = short(std::min<int>(years.last, years.first + r.years - 1));
    const SoilLayers soil = readSoilLayers(dataPathText("\\" + r.state + "\\soils\\" + r.soilStem + ".dsi"));

    const ProjectFileNames names = projectFileNames("Run", "1", r.soilStem);
    GeneralInputs g;
    g.selectedCounty = clm;
    g.selectedSoil = r.soilStem;
    g.selectedCrop = "Corn/Soybean Rotation";
    g.genFile = names.genFile;
    g.weather1 = rain.station + " " + rai;
    g.weather2 = temp.station + " " + tem;
    g.weather3 = climateLine(years.first, years.last, c.value1, c.value2);
    g.pet = c.petLine;
    g.soils1 = soilsLine1(soil.impLayerDepth, 0.51);
    g.soils2 = soilsLine2(soil);
    g.freezing = freezingLines(soil);
    g.cropFlag = r.cropFlag;
    g.waterTableManagement = r.managed;
    writeModelFile(names.genFile, generalInputLines(g, ComputeDrainageDesign(r.depthCm, r.spacingCm, soil.impLayerDepth, 0.51)), "gen");

    ProjectInputs p;
    p.genFile = names.genFile;
    p.stateFolder = r.state;
    p.infile = "Run";
    p.soil = r.soilStem;
    p.misFile = names.misFile;
    p.wdvFile = names.wdvFile;
    p.rainfallName = c.rainfallFile;
    p.temperatureName = c.temperatureFile;
    p.cropFlag = r.cropFlag;
    p.weirCrops = r.managed;
    writeModelFile(names.projFile, projectFileLines(p), "prj");
    bio::sim::DataRoot() = saved;
    return names.projFile;
}

} // namespace fixture
