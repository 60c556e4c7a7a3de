/*
 * Builds a small data root in a temporary folder. The constructor writes the state map part;
 * writeState then adds one state's tables, soil map and soil lists, sized by the counts in its
 * stateRow. Seeds reach the county table through countySeed, which picks from the points that
 * regionPoints finds by flood-filling the county map resource.
 */
#include "statemap_fixture.h"

#include "locationdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>

namespace bio::test {

// writeState writes these five first and subtracts 5 from the state's soil count for its fillers,
// so a sixth entry means changing that number too.
const FixtureSoil kFixtureSoils[5] = {
    {"Barnes", 3, "BR", "barnes1"},        // no location list
    {"Clarion", 5, "BRV", "clarion1"},     // a three-character key prefix; a list naming a county too far
    {"Drummer", 17, "BR", "drummer1"},
    {"Helmar", 42, "BR", "helmar1"},       // "elma": Selma's list in Brevalon
    {"Houghton muck", 60, "BR", "hough1"}, // looked up as Houghton
};

// Cells run row by row: county 6 sits in column 2, row 1, at (125, 75), and county 22 shares its
// cell.
QPoint soilCellCentre(int county) { return {county % 16 % 4 * 50 + 25, county % 16 / 4 * 50 + 25}; }

std::vector<QPoint> regionPoints(const QImage& map)
{
    const QImage img = map.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    std::vector<int> label(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    std::vector<QPoint> points;
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t k0 = static_cast<size_t>(y) * w + x;
            if (label[k0] >= 0 || (img.pixel(x, y) | 0xFF000000u) == black) continue;
            std::vector<QPoint> region, stack{{x, y}};
            label[k0] = 1;
            bool edge = false;
            while (!stack.empty()) {
                QPoint p = stack.back();
                stack.pop_back();
                // Kept in visiting order; the entry halfway through becomes the region's point,
                // inside it though not necessarily at its centre.
                region.push_back(p);
                // A region that touches the edge is still filled to its end; otherwise its
                // remaining pixels would start new regions that no longer look like background.
                edge = edge || p.x() == 0 || p.y() == 0 || p.x() == w - 1 || p.y() == h - 1;
                // Four neighbours only: a diagonal step could slip through a border line one pixel
                // wide.
                for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    QPoint n = p + d;
                    if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) continue;
                    const size_t k = static_cast<size_t>(n.y()) * w + n.x();
                    if (label[k] >= 0 || (img.pixel(n) | 0xFF000000u) == black) continue;
                    // Marked when pushed, not when popped, so a pixel enters the stack once.
                    label[k] = 1;
                    stack.push_back(n);
                }
            }
            // Tiny specks are no counties.
            if (!edge && region.size() >= 30) points.push_back(region[region.size() / 2]);
        }
    }
    return points;
}

DataRootFixture::DataRootFixture() { writeStateMapRoot(dir.path()); }

void DataRootFixture::write(const QString& rest, const QByteArray& bytes) const
{
    const QString p = path(rest);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void DataRootFixture::remove(const QString& rest) const { QFile::remove(path(rest)); }

QString DataRootFixture::countyName(int county, int countyCount)
{
    if (county == 0) return QStringLiteral("Ashby");
    if (county == 1) return QStringLiteral("Birch Lake");
    if (county == countyCount) return QStringLiteral("Open Water");
    return QStringLiteral("Town%1").arg(county);
}

QPoint DataRootFixture::countySeed(int state, int county) const
{
    // Filled on first use and shared by all fixtures in the process; the array allows state
    // numbers 0 to 9. With more counties than regions the seeds repeat: with 12 regions, county 13
    // gets the point of county 1.
    static std::vector<QPoint> regions[10];
    if (regions[state].empty()) regions[state] = regionPoints(QImage(QStringLiteral(":/maps/county%1.bmp").arg(state)));
    if (regions[state].empty()) return {};
    return regions[state][static_cast<size_t>(county) % regions[state].size()];
}

void DataRootFixture::writeState(int index)
{
    const sim::StateRow& row = sim::stateRow(index);
    const QString word = QString::fromLatin1(row.word);
    const QString folder = word + QLatin1Char('/') + word;

    QByteArray counties;
    for (int i = 0; i <= row.counties; ++i) {
        // The last record stands for no county: its seed is a map border.
        const QPoint seed = i < row.counties ? countySeed(index, i) : QPoint(0, 0);
        const QPoint soil = soilCellCentre(i);
        counties += countyName(i, row.counties).toUtf8() + "," + QByteArray::number(seed.x()) + "," +
                    QByteArray::number(seed.y()) + "," + QByteArray::number(soil.x()) + "," +
                    QByteArray::number(soil.y()) + "\r\n";
    }
    write(folder + QStringLiteral("counties.csv"), counties);

    QByteArray soils;
    auto soilRecord = [&](const QByteArray& name, int number, const QByteArray& prefix, const QByteArray& stem) {
        soils += name + "," + QByteArray::number(number) + "," + prefix + ",1.5,2.5,3.5,1," + stem + "\r\n";
    };
    for (const FixtureSoil& s : kFixtureSoils) soilRecord(s.name, s.number, s.prefix, s.stem);
    // Brings the table up to row.soils records; numbers from 1000 stay clear of the five above.
    for (int i = 0; i < row.soils - 5; ++i)
        soilRecord("Zfill" + QByteArray::number(i), 1000 + i, "BR", "zfill" + QByteArray::number(i));
    write(folder + QStringLiteral("soils.csv"), soils);

    QImage soilMap(200, 200, QImage::Format_RGB32);
    soilMap.fill(Qt::white);
    QPainter g(&soilMap);
    g.setPen(Qt::black);
    for (int k = 0; k <= 4; ++k) {
        // The last line would fall at 200, outside the 200 pixel image, so it moves to 199.
        const int at = std::min(k * 50, 199);
        g.drawLine(at, 0, at, 199);
        g.drawLine(0, at, 199, at);
    }
    g.end();
    // QImage::save makes no folders; the write calls above have already created this one.
    soilMap.save(path(folder + QStringLiteral("seriesloc0.bmp")), "BMP");

    // The soil names differ in case from the soil table. The file names must match countyName for
    // county 0, county 1 and the last record; the Town counties get no list.
    write(word + QStringLiteral("/countysoils/Ashby.csv"), "CLARION,5\r\nDRUMMER,17\r\nHELMAR,42\r\nHOUGHTON MUCK,60\r\n");
    write(word + QStringLiteral("/countysoils/Birch Lake.csv"), "drummer,17\r\n");
    write(word + QStringLiteral("/countysoils/Open Water.csv"), "");
    write(word + QStringLiteral("/Soil Locations/Drummer.sls"), "0,2\r\n");
    write(word + QStringLiteral("/Soil Locations/Houghton.sls"), "1\r\n");
    write(word + QStringLiteral("/Soil Locations/Selma.sls"), "3\r\n");
    write(word + QStringLiteral("/Soil Locations/Helmar.sls"), "4\r\n");
    write(word + QStringLiteral("/Soil Locations/Clarion.sls"), "1,500,2\r\n");
}

} // namespace bio::test
