#pragma once
// The sample data root of the tests in this folder: made once per test binary by the generator
// into a temporary folder that goes when the binary ends.
#include <QImage>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The pixels a flood fill bounded by black reaches from any of the starting points: a
// four-connected area of pixels that are not black. Row by row, width() to a row.
inline std::vector<bool> mapRegion(const QImage& img, std::vector<QPoint> stack)
{
    std::vector<bool> in(static_cast<size_t>(img.width() * img.height()));
    while (!stack.empty()) {
        const QPoint q = stack.back();
        stack.pop_back();
        if (!img.rect().contains(q)) continue;
        const size_t k = static_cast<size_t>(q.y() * img.width() + q.x());
        if (in[k] || (img.pixel(q) & 0xFFFFFFu) == 0) continue;
        in[k] = true;
        stack.insert(stack.end(), {{q.x() + 1, q.y()}, {q.x() - 1, q.y()}, {q.x(), q.y() + 1}, {q.x(), q.y() - 1}});
    }
    return in;
}

// The pixels of the map's edge, the starting points of what lies outside every closed region.
inline std::vector<QPoint> edgePixels(const QImage& img)
{
    std::vector<QPoint> edge;
    for (int x = 0; x < img.width(); ++x) edge.insert(edge.end(), {{x, 0}, {x, img.height() - 1}});
    for (int y = 0; y < img.height(); ++y) edge.insert(edge.end(), {{0, y}, {img.width() - 1, y}});
    return edge;
}

} // namespace bio::test
