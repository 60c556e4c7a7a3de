#pragma once
// The model inputs that the model-run window reads at the hand-over, under a data root: a two-layer
// soil layer file (impermeable layer at 150 cm), the county's climate index file and its rainfall
// (1960-1995) and temperature (1950-1989) records. Window tests that hand over to the model-run
// window write these so that its soil and climate files are there.
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <string>

namespace bio::test {

inline const char* const kDrummerLayers =
    "150           2\r\n30            4.5\r\n90            1.25\r\n"
    "0             .419\r\n-1            .1902\r\n-2            .0453\r\n"
    "-3            0\r\n-4            0\r\n-5            0\r\n-6            0\r\n"
    "-7            0\r\n-8            0\r\n-9            0\r\n-10           0\r\n.25           1.45\r\n";

// Monthly lines of a weather record: station id in columns 1-6, year in 8-11, month in 12-13.
inline std::string weatherRecords(const char* station, int from, int to)
{
    std::string text;
    for (int y = from; y <= to; ++y)
        for (int m = 1; m <= 12; ++m) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%-6s %4d%2d  0.0  0.0\r\n", station, y, m);
            text += buf;
        }
    return text;
}

inline void writeBytes(const QString& path, const std::string& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The soil stem's layer file and the county's climate files in the state's folders under root.
inline void writeModelInputs(const QString& root, const QString& state, const QString& county, const QString& stem)
{
    const QString folder = root + QLatin1Char('/') + state;
    writeBytes(folder + QStringLiteral("/soils/") + stem + QStringLiteral(".dsi"), kDrummerLayers);
    writeBytes(folder + QStringLiteral("/weather/") + county + QStringLiteral(".clm"),
               "17, " + county.toStdString() + "\r\nvemira.rai\r\nvemira.tem\r\n42.5, 3\r\n  5.83 4.18 3.01\r\n");
    writeBytes(folder + QStringLiteral("/weather/vemira.rai"), weatherRecords("VEM001", 1960, 1995));
    writeBytes(folder + QStringLiteral("/weather/vemira.tem"), weatherRecords("VEM002", 1950, 1989));
}

} // namespace bio::test
