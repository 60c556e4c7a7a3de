#pragma once
// The benchmarks report ratios, not times: the machines are shared and noisy, so a run is only
// compared with a baseline measured in the same process run.
#include <benchmark/benchmark.h>

#include <iostream>
#include <map>
#include <string>

namespace bench {

// Keeps each benchmark's time per iteration (or its median over repetitions).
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
    // Prints "ratio <run> / <base>: <value> (<note>)" when both ran.
    void printRatio(const std::string& run, const std::string& base, const std::string& note) const
    {
        auto b = times.find(base);
        auto r = times.find(run);
        if (b == times.end() || r == times.end() || b->second <= 0) return;
        std::cout << "ratio " << run << " / " << base << ": " << r->second / b->second << " (" << note << ")\n";
    }
};

} // namespace bench
