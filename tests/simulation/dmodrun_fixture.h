#pragma once
// A small data root for the model-run window: a two-layer soil, a county climate index file with
// its rainfall (1960-1995) and temperature (1950-1989) records, the crop files and empty inputs and
// outputs folders; and a scripted engine that writes a daily output or fails.
#include "StateMapRoot.h"
#include "WindowTest.h"
#include "dataroot.h"
#include "frmDMODRun.h"
#include "frmStatemap.h"
#include "model_inputs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace bio::test {

inline std::string flowRecord(double date, double flowCm)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, "%10.4f %7.3f %7.3f %7.3f %8.4f %7.3f %7.3f %7.3f\r\n", date, 0.5, 0.1, -60.0,
                  flowCm, 0.0, 0.0, 0.0);
    return buf;
}

// Two years of daily output: day d of the year flows (d % 40) / 100 inches, scaled by `scale`.
inline std::string dailyOutput(double scale = 1)
{
    std::string text;
    for (int year = 1960; year <= 1961; ++year) {
        const int days = year % 4 == 0 ? 366 : 365;
        for (int d = 1; d <= days; ++d) text += flowRecord(year + double(d) / days, 2.54 * scale * (d % 40) / 100.0);
    }
    return text;
}

class DMODRunTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        savedRoot = sim::DataRoot();
        for (const char* f : {"Brevalon/soils", "Brevalon/weather", "inputs", "outputs", "crops", "program"})
            QDir(root).mkpath(QString::fromLatin1(f));
        writeModelInputs(root, QStringLiteral("Brevalon"), QStringLiteral("Ostlevane"), QStringLiteral("Drummer"));
        std::string crop;
        for (int i = 1; i <= 30; ++i) crop += "crop line " + std::to_string(i) + "\r\n";
        write("crops/corn.cin", crop);
        write("crops/soybeans.cin", crop);
        freshWindows();
    }
    // A fresh registry whose location window has this data root and the state Brevalon. The
    // location window, which gives the state word, reads its state map when created.
    void freshWindows(const QString& state = QStringLiteral("Brevalon"))
    {
        Forms::reset();
        platform->folders.push_back(writeStateMapRoot(root));
        Forms::get<frmStatemap>()->setText(QStringLiteral("lblState"), state);
        sim::DataRoot() = root.toStdString();
    }
    void TearDown() override
    {
        sim::DataRoot() = savedRoot;
        WindowTest::TearDown();
    }

    QString path(const QString& rest) const { return root + QLatin1Char('/') + rest; }
    void write(const char* rest, const std::string& text) { write(QString::fromLatin1(rest), text); }
    void write(const QString& rest, const std::string& text)
    {
        QFile f(path(rest));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }
    std::string read(const QString& rest) const
    {
        QFile f(path(rest));
        if (!f.open(QIODevice::ReadOnly)) return "(missing)";
        return f.readAll().toStdString();
    }
    bool exists(const char* rest) const { return QFile::exists(path(QString::fromLatin1(rest))); }

    // The model-run window after the hand-over of the location window.
    frmDMODRun* handOver()
    {
        auto* w = Forms::get<frmDMODRun>();
        w->InitializeSoilWeather();
        return w;
    }
    // The engine plays by writing this daily output.
    void engineWrites(const std::string& output)
    {
        platform->onStart = [this, output](const QString&, const QStringList&) {
            write("outputs/run1.plt", output);
            ProgramExit e;
            e.known = true;
            return e;
        };
    }

    QTemporaryDir dir;
    QString root;
    std::string savedRoot;
};

} // namespace bio::test
