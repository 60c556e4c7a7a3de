// "Generate Daily Flows" of the model-run window on a 30-year free-drainage run (the input files,
// the engine run, the EDF plot and the monthly design flows) against the engine run alone on the
// same project file. Both start the real dmhydro in the same process; the ratio is printed at the
// end. The data root is DMODRUN_DATA_ROOT when set (with DMODRUN_STATE, DMODRUN_COUNTY and
// DMODRUN_SOIL), else the sample data root made afresh by make_data_root beside this program
// (Brevalon, Ashberridge, Selma), else a synthetic one of 1960 to 1989.
#include "Form.h"
#include "Platform.h"
#include "StateMapRoot.h"
#include "dataroot.h"
#include "engine_root.h"
#include "frmDMODRun.h"
#include "frmStatemap.h"

#include "ratio.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <iostream>
#include <map>

namespace {

using namespace bio;

// The Qt platform for programs; dialogs answer at once and messages are kept, so a failed run
// shows instead of waiting for a click.
class BenchPlatform : public Platform {
public:
    std::unique_ptr<Platform> qt = makeQtPlatform();
    QStringList messages;
    int message(QWidget*, const QString& text, const QString&, MsgIcon, MsgButtons) override
    {
        messages << text;
        return AnswerOk;
    }
    std::optional<QString> openFile(QWidget*, const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(QWidget*, const QString&, const QString&) override { return folder; }
    int showMsg(const QString&, int, const QString&, QWidget*, int, int, int) override { return AnswerOk; }
    bool openUrl(const QString&) override { return false; }
    qint64 startProgram(const QString& p, const QStringList& a, bool h) override { return qt->startProgram(p, a, h); }
    void waitForProcess(qint64 pid) override { qt->waitForProcess(pid); }
    ProgramExit programExit(qint64 pid) override { return qt->programExit(pid); }
    QString folder;
};

struct Setup {
    QTemporaryDir dir;
    QString root, state = QStringLiteral("Brevalon"), county = QStringLiteral("Ostlevane"), soil = QStringLiteral("Drummer");
    BenchPlatform* platform = nullptr;
};

Setup& setup()
{
    static Setup s = [] {
        Setup s;
        const QString engine = QCoreApplication::applicationDirPath() + QStringLiteral("/dmhydro");
        if (qEnvironmentVariableIsSet("DMODRUN_DATA_ROOT")) {
            s.root = qEnvironmentVariable("DMODRUN_DATA_ROOT");
            s.state = qEnvironmentVariable("DMODRUN_STATE", s.state);
            s.county = qEnvironmentVariable("DMODRUN_COUNTY", s.county);
            s.soil = qEnvironmentVariable("DMODRUN_SOIL", s.soil);
        } else if (const QString maker = QCoreApplication::applicationDirPath() + QStringLiteral("/make_data_root");
                   QFileInfo::exists(maker) &&
                   QProcess::execute(maker, {s.dir.filePath(QStringLiteral("sample"))}) == 0) {
            s.root = s.dir.filePath(QStringLiteral("sample"));
            s.county = QStringLiteral("Ashberridge");
            s.soil = QStringLiteral("Selma");
        } else {
            s.root = s.dir.filePath(QStringLiteral("synthetic"));
            bio::test::writeEngineRoot(s.root.toStdString(), 1960, 1989, engine.toStdString());
        }
        auto p = std::make_unique<BenchPlatform>();
        s.platform = p.get();
        // The location window reads its state map from the folder it is given.
        s.platform->folder = bio::test::writeStateMapRoot(s.dir.filePath(QStringLiteral("map")));
        setPlatform(std::move(p));
        return s;
    }();
    return s;
}

// A model-run window after the hand-over of the location window.
frmDMODRun* handedOver()
{
    Setup& s = setup();
    Forms::reset();
    Forms::get<frmStatemap>()->setText(QStringLiteral("lblState"), s.state);
    sim::DataRoot() = s.root.toStdString();
    auto* w = Forms::get<frmDMODRun>();
    w->setText(QStringLiteral("txtCounty"), s.county);
    w->setText(QStringLiteral("txtSoil"), s.soil);
    w->setText(indexed(QStringLiteral("txtDMInput"), 2), s.soil);
    w->InitializeSoilWeather();
    static bool told = false;
    if (!told) {
        std::cout << "data root " << s.root.toStdString() << ", " << s.state.toStdString() << ", "
                  << s.county.toStdString() << ", " << s.soil.toStdString() << ", years "
                  << w->text(QStringLiteral("txtYear(0)")).toStdString() << " to "
                  << w->text(QStringLiteral("txtYear(1)")).toStdString() << "\n";
        told = true;
    }
    return w;
}

void fail(benchmark::State& state, const QString& why)
{
    state.SkipWithError(why.toStdString().c_str());
}

void GenerateDailyFlows(benchmark::State& state)
{
    frmDMODRun* w = handedOver();
    auto* button = w->findChild<QAbstractButton*>(QStringLiteral("cmdContinue1"));
    for (auto _ : state) {
        setup().platform->messages.clear();
        button->click();
        if (!setup().platform->messages.isEmpty()) return fail(state, setup().platform->messages.join(QLatin1Char('|')));
    }
}

// The baseline: the engine started and waited for on the project file the window writes.
void EngineAlone(benchmark::State& state)
{
    frmDMODRun* w = handedOver();
    w->findChild<QAbstractButton*>(QStringLiteral("cmdContinue1"))->click();
    const QString program = QString::fromStdString(sim::dataPathText("\\program\\dmhydro"));
    const QString project = QString::fromStdString(w->strProjFile);
    for (auto _ : state) {
        QProcess p;
        p.start(program, {project});
        p.waitForFinished(-1);
        if (p.exitCode() != 0) return fail(state, QString::fromLocal8Bit(p.readAllStandardError()));
    }
}

BENCHMARK(EngineAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(GenerateDailyFlows)->Unit(benchmark::kMillisecond);


} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("GenerateDailyFlows", "EngineAlone", "aim: at most 1.5");
    Forms::reset();
    setPlatform(nullptr);
    benchmark::Shutdown();
    return 0;
}
