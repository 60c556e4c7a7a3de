/*
 * Turns a day's mean temperature into potential evapotranspiration by Thornthwaite's method, and
 * writes and reads the index file that carries the station's values for it. The daily figure
 * combines an exponent taken from the heat index with a day length taken from the latitude. Writer
 * and parser share one five-line layout, so a change to either needs the same change in the other.
 */
#include "climate.h"

#include "inputerror.h"
#include "textio.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace drainage {

double thornthwaiteHeatIndex(const std::array<double, 12>& monthlyMeanC)
{
    double sum = 0;
    // Months at or below 0 deg C are left out because a negative base with a fractional power
    // gives NaN. A month at 10 deg C adds 2^1.514, about 2.86.
    for (double t : monthlyMeanC)
        if (t > 0) sum += std::pow(t / 5.0, 1.514);
    return sum;
}

double thornthwaiteExponent(double I)
{
    return 6.75e-7 * I * I * I - 7.71e-5 * I * I + 1.792e-2 * I + 0.49239;
}

double dayLengthHours(double latitudeDeg, int dayOfYear)
{
    constexpr double pi = 3.14159265358979323846;
    const double lat = latitudeDeg * pi / 180.0;
    const double decl = 0.409 * std::sin(2 * pi * dayOfYear / 365.0 - 1.39);
    // The clamp keeps acos within its domain where the sun stays up or down all day: at 70 degrees
    // north on day 172 the product is about -1.19, held at -1, which gives 24 hours.
    const double x = std::clamp(-std::tan(lat) * std::tan(decl), -1.0, 1.0);
    return 24.0 / pi * std::acos(x);
}

double thornthwaitePetCm(double meanC, double heatIndex, double latitudeDeg, int dayOfYear)
{
    if (meanC <= 0 || heatIndex <= 0) return 0;
    // PET of a 30-day month of 12-hour days, in mm.
    double monthMm;
    // The high-temperature branch is a parabola that falls below 0 above about 58.4 deg C; ET
    // there would make water.
    if (meanC > 26.5)
        monthMm = std::max(0.0, -415.85 + 32.24 * meanC - 0.43 * meanC * meanC);
    else
        monthMm = 16.0 * std::pow(10.0 * meanC / heatIndex, thornthwaiteExponent(heatIndex));
    // From month to day, then scaled by daylight against 12 hours, then mm to cm: 30 deg C with 12
    // hours gives 164.35 mm a month, about 0.55 cm a day.
    return monthMm / 30.0 * dayLengthHours(latitudeDeg, dayOfYear) / 12.0 / 10.0;
}

namespace {
void checkItem(const std::string& s, const char* what, bool blanksAllowed)
{
    for (char c : s)
        if (c == '\r' || c == '\n' || (!blanksAllowed && (c == ',' || c == ' ' || c == '\t')))
            throw std::invalid_argument(std::string(what) + " cannot hold \"" + c + "\": " + s);
}
} // namespace

std::string formatPetLine(const std::array<double, 12>& factors)
{
    std::string s;
    for (double f : factors) s += " " + fixedText(f, 2);
    return s;
}

std::string formatClimateIndexFile(const ClimateIndex& c)
{
    checkItem(c.stationCode, "a station code", false);
    checkItem(c.name, "a name", false);
    checkItem(c.rainfallFile, "a file name", true);
    checkItem(c.temperatureFile, "a file name", true);
    return c.stationCode + "," + c.name + "\r\n" + c.rainfallFile + "\r\n" + c.temperatureFile + "\r\n" +
           shortestText(c.latitude) + "," + shortestText(c.heatIndex) + "\r\n" + formatPetLine(c.petFactors) + "\r\n";
}

std::array<double, 12> parsePetLine(std::string_view line, const std::string& shown, int lineNo)
{
    const auto items = splitItems(line);
    if (items.size() != 12)
        throw InputError(shown, lineNo, "expected twelve monthly PET factors, found " + std::to_string(items.size()));
    std::array<double, 12> f{};
    for (size_t i = 0; i < 12; ++i) {
        if (!parseNumber(items[i], f[i]))
            throw InputError(shown, lineNo, "a PET factor is not a number: " + quotedItem(items[i]));
        if (f[i] < 0 || f[i] > 10) throw InputError(shown, lineNo, "a PET factor outside 0 to 10");
    }
    return f;
}

ClimateIndex parseClimateIndexFile(std::string_view text, const std::string& shown)
{
    const auto lines = splitLines(text);
    // Checked before any line is indexed. Line number 0 stands for the file as a whole, and lines
    // past the fifth are ignored.
    if (lines.size() < 5) throw InputError(shown, 0, "expected 5 lines, found " + std::to_string(lines.size()));
    ClimateIndex c;
    auto head = splitItems(lines[0]);
    if (head.size() != 2) throw InputError(shown, 1, "expected a station code and a name");
    c.stationCode = std::string(head[0]);
    c.name = std::string(head[1]);
    c.rainfallFile = std::string(lines[1]);
    c.temperatureFile = std::string(lines[2]);
    auto values = splitItems(lines[3]);
    if (values.size() != 2 || !parseNumber(values[0], c.latitude) || !parseNumber(values[1], c.heatIndex))
        throw InputError(shown, 4, "expected the latitude and the heat index");
    c.petFactors = parsePetLine(lines[4], shown, 5);
    return c;
}

} // namespace drainage
