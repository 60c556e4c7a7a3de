#pragma once
// The sample data root of the tests in this folder: made once per test binary by the generator
// into a temporary folder that goes when the binary ends.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace bio::test {

// Runs the generator on `where`; its exit status, and its error text when it failed.
inline std::pair<int, std::string> runGenerator(const std::filesystem::path& where)
{
    QProcess p;
    p.start(QStringLiteral(MAKE_DATA_ROOT), {QString::fromStdString(where.string())});
    if (!p.waitForFinished(120000)) return {-1, "the generator did not finish within two minutes"};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError().toStdString()};
}

// The data root; empty when the generator failed (sampleRootError() says why).
inline const std::filesystem::path& sampleRoot();
inline std::string& sampleRootError()
{
    static std::string error;
    return error;
}
inline const std::filesystem::path& sampleRoot()
{
    static QTemporaryDir dir;
    static const std::filesystem::path root = [] {
        const std::filesystem::path r = std::filesystem::path(dir.path().toStdString()) / "root";
        const auto [status, error] = runGenerator(r);
        if (status != 0) {
            sampleRootError() = error;
            return std::filesystem::path();
        }
        return r;
    }();
    return root;
}

inline std::string readFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace bio::test
