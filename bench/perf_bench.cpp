// Performance analysis benchmarks on the default design with the 30-year sample daily flow
// record: one stop-log setting's flow (the baseline), the optimiser's area search, and the
// window's Update and Optimize. At the end the optimiser's time per step and the Update are
// reported as ratios to one StopLogFlow evaluation measured in the same run.
#include "Form.h"
#include "Platform.h"
#include "dailyflow.h"
#include "frmBioreactor.h"
#include "frmResidenceTime.h"
#include "numtext.h"
#include "performance.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

using namespace bio;

namespace {

// The 30-year sample record that a new user can open.
QString recordPath() { return QStringLiteral(SAMPLES_DIR "/synthetic_30_years.plt"); }

// The default design's monthly design flows (cfs) of the record at the main window's 10 %.
std::array<float, 12> monthlyDesignFlows()
{
    const DailyFlowFile file = DailyFlowFile::read(recordPath().toStdString());
    std::array<float, 12> cfs{};
    MonthlyFlowsCopy copy;
    copy.probabilityPercent = [] { return 10.0; };
    copy.contributingArea = [] { return 20.0; };
    copy.write = [&](int month, const std::string& t) { cfs[static_cast<size_t>(month - 1)] = toSingle(readNumber(t)); };
    MonthlyFlows(file, CountLines(file, CountWidth::Bits32), copy);
    return cfs;
}

// The optimiser's input on the default design: row 1 (24/7) has the least residence time and
// row 3 (24/12) the least flow; critical residence time 3.6 h in every month.
perf::OptimiserInput defaultOptimiser()
{
    perf::OptimiserInput in;
    in.startArea = 453;
    in.thickness = 48;
    in.conductivity = 0.15f;
    in.porosity = 0.7f;
    for (float q : monthlyDesignFlows()) in.maxMonthlyFlow = std::max(in.maxMonthlyFlow, q);
    in.maxMonthlyResidence = 3.6f;
    in.upHrt = 24;
    in.downHrt = 7;
    in.upFlow = 24;
    in.downFlow = 12;
    return in;
}

// A platform that answers every message with OK and counts them, so a failing step shows up
// as an error of the benchmark instead of a dialog.
class QuietPlatform : public Platform {
public:
    int messages = 0;
    QString last;
    int message(QWidget*, const QString& text, const QString&, MsgIcon, MsgButtons) override
    {
        ++messages;
        last = text;
        return AnswerOk;
    }
    std::optional<QString> openFile(QWidget*, const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(QWidget*, const QString&, const QString&) override { return std::nullopt; }
    int showMsg(const QString&, int, const QString&, QWidget*, int, int, int) override { return AnswerOk; }
    bool openUrl(const QString&) override { return true; }
    qint64 startProgram(const QString&, const QStringList&, bool) override { return 0; }
    void waitForProcess(qint64) override {}
    ProgramExit programExit(qint64) override { return {}; }
};
QuietPlatform* quiet = nullptr;

// A fresh performance window on the default design, reading the record.
frmResidenceTime* freshWindow()
{
    Forms::reset();
    auto* w = Forms::get<frmResidenceTime>();
    w->setText(QStringLiteral("txtFileName"), recordPath());
    return w;
}

bool failed(benchmark::State& state)
{
    if (quiet->messages == 0) return false;
    state.SkipWithError(quiet->last.toStdString().c_str());
    return true;
}

} // namespace

static void BM_StopLogFlow(benchmark::State& state)
{
    // Row 1 of the default schedule: 24 / 7 inches.
    float area = 453, width = 10, up = 24, down = 7;
    for (auto _ : state) {
        benchmark::DoNotOptimize(area);
        benchmark::DoNotOptimize(width);
        const float length = perf::lengthFromArea(area, width);
        perf::RowFlow r = perf::stopLogFlow(48, 0.15f, 0.7f, width, length, up, down);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_StopLogFlow);

static void BM_Optimiser(benchmark::State& state)
{
    const perf::OptimiserInput in = defaultOptimiser();
    long steps = 0;
    for (auto _ : state) {
        perf::OptimiserResult r = perf::optimiseArea(in);
        benchmark::DoNotOptimize(r);
        steps = r.steps;
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["area"] = perf::optimiseArea(in).area;
}
BENCHMARK(BM_Optimiser);

// The same search when it cannot converge: it runs to its bound.
static void BM_OptimiserToTheBound(benchmark::State& state)
{
    perf::OptimiserInput in = defaultOptimiser();
    in.convergence = 1e-6f;
    long steps = 0;
    for (auto _ : state) {
        perf::OptimiserResult r = perf::optimiseArea(in);
        benchmark::DoNotOptimize(r);
        steps = r.steps;
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_OptimiserToTheBound)->Unit(benchmark::kMicrosecond);

// The window's Update: counts and reads the record, the monthly flows, the shares, annual flow
// and design flow rate, the six rows, the bypass, both plots, the removal and the costs.
static void BM_WindowUpdate(benchmark::State& state)
{
    frmResidenceTime* w = freshWindow();
    quiet->messages = 0;
    for (auto _ : state) {
        w->Update();
        if (failed(state)) break;
    }
    state.counters["bypass_%"] = readNumber(w->text(QStringLiteral("txtBypass")).toStdString());
}
BENCHMARK(BM_WindowUpdate)->Unit(benchmark::kMillisecond);

// Optimize from the window ("Optimize" in the automatic frame), which ends with an Update.
static void BM_WindowOptimize(benchmark::State& state)
{
    frmResidenceTime* w = freshWindow();
    quiet->messages = 0;
    w->Update();
    for (auto _ : state) {
        w->optimize(1);
        if (failed(state)) break;
    }
    state.counters["steps"] = static_cast<double>(w->optimiserSteps());
    state.counters["area"] = readNumber(w->text(QStringLiteral("txtOptArea")).toStdString());
}
BENCHMARK(BM_WindowOptimize)->Unit(benchmark::kMillisecond);

namespace {

// Keeps each benchmark's time per iteration (ns) and its counters for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, benchmark::BenchmarkReporter::Run> runs;
    void ReportRuns(const std::vector<Run>& report) override
    {
        for (const Run& r : report)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) runs[r.benchmark_name()] = r;
        ConsoleReporter::ReportRuns(report);
    }
    double nanos(const std::string& name) const
    {
        auto it = runs.find(name);
        if (it == runs.end() || it->second.iterations == 0) return 0;
        return it->second.real_accumulated_time * 1e9 / static_cast<double>(it->second.iterations);
    }
    double counter(const std::string& name, const std::string& c) const
    {
        auto it = runs.find(name);
        if (it == runs.end()) return 0;
        auto k = it->second.counters.find(c);
        return k == it->second.counters.end() ? 0 : k->second.value;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto p = std::make_unique<QuietPlatform>();
    quiet = p.get();
    setPlatform(std::move(p));

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double stopLog = reporter.nanos("BM_StopLogFlow");
    if (stopLog > 0) {
        std::printf("\nBaseline: one StopLogFlow evaluation %.2f ns\n", stopLog);
        auto perStep = [&](const std::string& name) {
            const double steps = reporter.counter(name, "steps");
            const double t = reporter.nanos(name);
            if (steps > 0 && t > 0)
                std::printf("%-24s %8.0f steps, %9.2f ns per step = %6.2f StopLogFlow evaluations\n", name.c_str(),
                            steps, t / steps, t / steps / stopLog);
        };
        perStep("BM_Optimiser");
        perStep("BM_OptimiserToTheBound");
        for (const char* name : {"BM_WindowUpdate", "BM_WindowOptimize"}) {
            const double t = reporter.nanos(name);
            if (t > 0)
                std::printf("%-24s %9.3f ms = %10.0f StopLogFlow evaluations\n", name, t / 1e6, t / stopLog);
        }
    }
    Forms::reset();
    setPlatform(nullptr);
    benchmark::Shutdown();
    return 0;
}
