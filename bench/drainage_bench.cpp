// A 30-year run of the drainage model (100 ft spacing, 4 ft drains, corn/soybean rotation) as
// dmhydro does it, against one pass that only reads the run's input files (their bytes, every
// number parsed once) and writes an output file of the same size. Both run in the same process
// on the same data root; the ratio is printed at the end. The weather is synthetic, made once.
#include "../tests/drainage/datafixture.h"
#include "hydro.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <iostream>
#include <map>

namespace {

fixture::DataRoot& dataRoot()
{
    static fixture::DataRoot root({.firstYear = 1971, .lastYear = 2000, .spacingFt = 100, .depthFt = 4, .cropFlag = 3}, "bench");
    return root;
}

std::vector<fixture::fs::path> inputFiles()
{
    const auto& d = dataRoot();
    return {d.prj(), d.gen(), d.soilDir() / "Test.sin", d.soilDir() / "Test.mis", d.soilDir() / "Test.wdv",
            d.weatherDir() / "vemira.rai", d.weatherDir() / "vemira.tem", d.root / "crops" / "corn.cin",
            d.root / "crops" / "soybeans.cin"};
}

// The baseline: every input read once, its numbers parsed once, and an output of run1.plt's size
// written.
void ReadInputsAndWriteOutput(benchmark::State& state)
{
    const auto files = inputFiles();
    drainage::runProject(dataRoot().prj());
    const size_t outputSize = fixture::readFile(dataRoot().plt()).size();
    const fixture::fs::path out = dataRoot().root / "outputs" / "baseline.plt";
    for (auto _ : state) {
        double sum = 0;
        for (const auto& f : files) {
            const std::string s = drainage::readWholeFile(f, f.string());
            const char* p = s.data();
            const char* end = p + s.size();
            while (p < end) {
                while (p < end && (*p == ' ' || *p == ',' || *p == '\r' || *p == '\n')) ++p;
                if (p >= end) break;
                double v = 0;
                auto r = std::from_chars(p, end, v);
                p = r.ptr == p ? p + 1 : r.ptr;
                sum += v;
            }
        }
        drainage::writeFileAtomically(out, std::string(outputSize, '0'));
        benchmark::DoNotOptimize(sum);
    }
}

void Run30Years(benchmark::State& state)
{
    for (auto _ : state) drainage::runProject(dataRoot().prj());
}

BENCHMARK(ReadInputsAndWriteOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(Run30Years)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto base = reporter.times.find("ReadInputsAndWriteOutput");
    auto run = reporter.times.find("Run30Years");
    if (base != reporter.times.end() && run != reporter.times.end() && base->second > 0)
        std::cout << "ratio Run30Years / ReadInputsAndWriteOutput: " << run->second / base->second << " (aim: at most 5)\n";
    benchmark::Shutdown();
    return 0;
}
