/*
 * Draws a small grid as the state map and writes a seed table with one point per named cell. Both
 * use the same cell size, so a seed lies in the middle of its square, clear of the black borders.
 */
#include "StateMapRoot.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace bio::test {

// Cells run row by row, four to a row: cell 6 is column 2, row 1, so its centre is (250, 150).
int stateCellX(int cell) { return cell % 4 * kStateCell + kStateCell / 2; }
int stateCellY(int cell) { return cell / 4 * kStateCell + kStateCell / 2; }

QString writeStateMapRoot(const QString& folder)
{
    QDir().mkpath(folder);
    QImage map(4 * kStateCell, 3 * kStateCell, QImage::Format_RGB32);
    map.fill(Qt::white);
    QPainter g(&map);
    g.setPen(Qt::black);
    for (int x = 0; x <= 4; ++x) {
        // The last border would fall at 400, one past the image, and is pulled in to 399.
        const int at = std::min(x * kStateCell, map.width() - 1);
        g.drawLine(at, 0, at, map.height() - 1);
    }
    for (int y = 0; y <= 3; ++y) {
        const int at = std::min(y * kStateCell, map.height() - 1);
        g.drawLine(0, at, map.width() - 1, at);
    }
    g.end();
    map.save(QDir(folder).filePath(QStringLiteral("midwest0.bmp")), "BMP");
    QFile seeds(QDir(folder).filePath(QStringLiteral("midwest.csv")));
    if (seeds.open(QIODevice::WriteOnly)) {
        for (int i = 0; i <= 10; ++i)
            seeds.write("State " + QByteArray::number(i) + "," + QByteArray::number(stateCellX(i)) + "," +
                        QByteArray::number(stateCellY(i)) + "\r\n");
    }
    return folder;
}

} // namespace bio::test
