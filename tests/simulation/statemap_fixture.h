#pragma once
// A tiny data root for the location window: the state map with its seeds, and for a state its
// county table, soil table, soil-distribution map, county soil lists and soil location lists.
// The county seeds come from the window's own county map, so they fall in its regions whatever
// map the resource holds.
#include "StateMapRoot.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

namespace bio::test {

// The centre of a cell of the state map (StateMapRoot.h).
inline QPoint stateCellCentre(int cell) { return {stateCellX(cell), stateCellY(cell)}; }
// A point on the border line between cells 0 and 1.
inline QPoint stateBorder() { return {kStateCell, kStateCell / 2}; }

// The soil-distribution map: 4 x 4 cells of 50 pixels; county i paints cell i % 16.
QPoint soilCellCentre(int county);

// Points, one in each closed region of a map (regions touching the picture's edge are the
// background and left out), in reading order.
std::vector<QPoint> regionPoints(const QImage& map);

// The specific soils of every fixture state (the rest are fillers under "Z").
struct FixtureSoil {
    const char* name;
    int number;
    const char* prefix;
    const char* stem;
};
extern const FixtureSoil kFixtureSoils[5];

class DataRootFixture {
public:
    DataRootFixture();
    QString root() const { return dir.path(); }
    QString path(const QString& rest) const { return dir.filePath(rest); }
    // A state's files; the county names are "Ashby", "Birch Lake", then "Town2" and on, with
    // "Open Water" as the last record.
    void writeState(int index);
    // The county's seed on its county map, as the county table gives it.
    QPoint countySeed(int state, int county) const;
    static QString countyName(int county, int countyCount);
    void write(const QString& rest, const QByteArray& bytes) const;
    void remove(const QString& rest) const;

private:
    QTemporaryDir dir;
};

} // namespace bio::test
