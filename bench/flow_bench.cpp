// Reading and analysing an 80-year daily flow file as "Read Existing Daily Flow File" does (line
// count, statistics, the sorted design-flow list, twelve monthly design flows), against one plain
// pass that only reads the file's bytes and parses its numbers once. Both run in the same process;
// the ratio is printed at the end.
#include "dailyflow.h"

#include "ratio.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>

namespace {

const std::string& flowFile()
{
    static const std::string path = [] {
        auto dir = std::filesystem::temp_directory_path() / ("flow_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        auto p = (dir / "eighty_years.plt").string();
        std::ofstream out(p, std::ios::binary);
        std::mt19937 rng(80);
        std::uniform_real_distribution<double> u(0, 1);
        int lines = 0;
        double wet = 0;
        for (int y = 1921; y <= 2000; ++y) {
            int days = y % 4 == 0 ? 366 : 365;
            for (int d = 1; d <= days && lines < 29220; ++d, ++lines) {
                double frac = d == days ? 0.9999 : static_cast<double>(d) / days;
                wet = 0.8 * wet + (u(rng) < 0.3 ? u(rng) * 2.5 : 0);
                double flow = wet > 0.05 ? wet * 0.4 : 0;
                char buf[160];
                std::snprintf(buf, sizeof buf, "%10.4f%10.3f%10.3f%10.3f%10.4f%10.3f%10.3f%10.3f\r\n",
                              y + frac, u(rng) * 3, u(rng) * 40, u(rng), flow, u(rng) * 5, 0.0, 1.0);
                out << buf;
            }
        }
        return p;
    }();
    return path;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string s(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(s.data(), static_cast<std::streamsize>(s.size()));
    return s;
}

// The baseline: the file's bytes read once and every number parsed once.
void PlainPass(benchmark::State& state)
{
    const auto& path = flowFile();
    for (auto _ : state) {
        std::string s = readBytes(path);
        double sum = 0;
        const char* p = s.data();
        const char* end = p + s.size();
        while (p < end) {
            while (p < end && (*p == ' ' || *p == '\r' || *p == '\n')) ++p;
            if (p >= end) break;
            double v = 0;
            auto r = std::from_chars(p, end, v);
            p = r.ptr == p ? p + 1 : r.ptr;
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// What reading a file in the exceedance window computes.
void ReadExistingDailyFlowFile(benchmark::State& state)
{
    using namespace bio;
    const auto& path = flowFile();
    for (auto _ : state) {
        auto file = DailyFlowFile::read(path);
        std::int32_t n = CountLines(file, CountWidth::Bits32);
        auto stats = flowDayStatistics(file, n, CountWidth::Bits16, SumPrecision::Double);
        float median = designValue(stats.sorted, stats.flowDays, 0.5f);
        auto V = designFlowList(file, n, &stats);
        float design = designValue(V, n, probabilityOf(10));
        std::string boxes[13];
        MonthlyFlowsCopy copy;
        copy.monthCount = CountWidth::Bits16;
        copy.probabilityPercent = [] { return 10.0; };
        copy.write = [&](int m, const std::string& t) { boxes[m] = t; };
        copy.extraArea = [] { return 20.0; };
        copy.writeExtra = [&](int m, const std::string& t) { boxes[m] += t; };
        MonthlyFlows(file, n, copy);
        benchmark::DoNotOptimize(median);
        benchmark::DoNotOptimize(design);
        benchmark::DoNotOptimize(boxes);
    }
}

BENCHMARK(PlainPass)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadExistingDailyFlowFile)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("ReadExistingDailyFlowFile", "PlainPass", "aim: at most 3");
    std::filesystem::remove_all(std::filesystem::path(flowFile()).parent_path());
    benchmark::Shutdown();
    return 0;
}
