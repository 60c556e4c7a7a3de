// A 30-year run of the drainage model (100 ft spacing, 4 ft drains, corn/soybean rotation) as
// dmhydro does it, against one pass that only reads the run's input files (their bytes, every
// number parsed once) and writes an output file of the same size. Both run in the same process
// on the same inputs; the ratio is printed at the end. The inputs are the sample data root's
// default county and soil (Ostlevane, Drummer) with the model-run window's input files, or a
// synthetic weather of the tests' fixture when the sample data generator is not built.
#include "../tests/drainage/datafixture.h"
#include "hydro.h"
#include "inputerror.h"
#include "paths.h"

#include "ratio.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <iostream>
#include <map>
#include <memory>

namespace {

struct BenchRoot {
    fixture::fs::path root, prj, folder; // folder: removed at the end
    std::unique_ptr<fixture::DataRoot> synthetic;
    std::string source;
    ~BenchRoot()
    {
        if (!folder.empty()) fixture::fs::remove_all(folder);
    }
};

const BenchRoot& benchRoot()
{
    static const std::unique_ptr<BenchRoot> b = [] {
        auto p = std::make_unique<BenchRoot>();
        BenchRoot& r = *p;
#ifdef MAKE_DATA_ROOT
        {
            r.folder = fixture::makeTempDir("bench_sample");
            if (fixture::runProgram(MAKE_DATA_ROOT, (r.folder / "root").string()) == 0) {
                r.root = r.folder / "root";
                r.prj = fixture::writeWindowRunFiles(r.root, {.soilStem = "Drummer", .years = 30});
                r.source = "sample data root, Ostlevane, Drummer";
                return p;
            }
        }
#endif
        r.synthetic = std::make_unique<fixture::DataRoot>(
            fixture::Options{.firstYear = 1971, .lastYear = 2000, .spacingFt = 100, .depthFt = 4, .cropFlag = 3}, "bench");
        r.root = r.synthetic->root;
        r.prj = r.synthetic->prj();
        r.source = "synthetic weather, Clay";
        return p;
    }();
    return *b;
}

std::vector<fixture::fs::path> inputFiles()
{
    const auto& b = benchRoot();
    const drainage::ProjectFiles p = drainage::parseProjectFile(fixture::readFile(b.prj), b.prj.string());
    std::vector<fixture::fs::path> files = {b.prj, p.general, p.soil, p.soilWater, p.volumeDrained, p.rainfall, p.temperature};
    files.insert(files.end(), p.crops.begin(), p.crops.end());
    return files;
}

fixture::fs::path outputFile() { return drainage::findPath(benchRoot().root.string() + "/outputs/run1.plt"); }

// The baseline: every input read once, its numbers parsed once, and an output of run1.plt's size
// written.
void ReadInputsAndWriteOutput(benchmark::State& state)
{
    const auto files = inputFiles();
    drainage::runProject(benchRoot().prj);
    const size_t outputSize = fixture::readFile(outputFile()).size();
    const fixture::fs::path out = outputFile().parent_path() / "baseline.plt";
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
    for (auto _ : state) drainage::runProject(benchRoot().prj);
}

BENCHMARK(ReadInputsAndWriteOutput)->Unit(benchmark::kMillisecond);
BENCHMARK(Run30Years)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("Run30Years", "ReadInputsAndWriteOutput", "aim: at most 5; " + benchRoot().source);
    benchmark::Shutdown();
    return 0;
}
