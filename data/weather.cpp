#include "weather.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "random.h"

namespace dataroot {

namespace {

constexpr double kPi = std::numbers::pi;

ReferenceCity city(const char* name, double lon, double lat, std::array<double, 12> precipIn,
                   std::array<double, 12> maxF, std::array<double, 12> minF)
{
    ReferenceCity c{name, lon, lat, {}};
    for (size_t m = 0; m < 12; ++m) {
        c.normals.precipCm[m] = precipIn[m] * 2.54;
        c.normals.maxC[m] = (maxF[m] - 32.0) / 1.8;
        c.normals.minC[m] = (minF[m] - 32.0) / 1.8;
    }
    return c;
}

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysIn(int y, int m)
{
    static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : d[m - 1];
}

// Days of each month in an average year (February 28.25).
constexpr std::array<double, 12> kMonthDays{31, 28.25, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// An annual curve a0 + sum over k = 1 to 3 of a_k cos(k w t) + b_k sin(k w t), t the day of
// the year (0 at the start of 1 January) and w = 2 pi / 365.25, fitted to twelve monthly means.
constexpr int kHarmonics = 3, kTerms = 1 + 2 * kHarmonics;
struct Harmonics {
    std::array<double, kTerms> c{};
    static double term(int j, double day)
    {
        if (j == 0) return 1;
        const int k = (j + 1) / 2;
        const double x = 2 * kPi * k * day / 365.25;
        return j % 2 ? std::cos(x) : std::sin(x);
    }
    double at(double day) const
    {
        double v = 0;
        for (int j = 0; j < kTerms; ++j) v += c[static_cast<size_t>(j)] * term(j, day);
        return v;
    }
};

// Least squares on the months' means of the curve (each term averaged over the month's days),
// not on its values at mid-month, so that the curve's monthly means come back to the normals.
Harmonics fitHarmonics(const std::array<double, 12>& monthly)
{
    std::array<std::array<double, kTerms>, 12> A{};
    double start = 0;
    for (size_t m = 0; m < 12; ++m) {
        const int steps = 100;
        for (int j = 0; j < kTerms; ++j) {
            double sum = 0;
            for (int i = 0; i < steps; ++i) sum += Harmonics::term(j, start + kMonthDays[m] * (i + 0.5) / steps);
            A[m][static_cast<size_t>(j)] = sum / steps;
        }
        start += kMonthDays[m];
    }
    // Normal equations, solved by Gaussian elimination with partial pivoting.
    std::array<std::array<double, kTerms + 1>, kTerms> N{};
    for (int r = 0; r < kTerms; ++r)
        for (size_t m = 0; m < 12; ++m) {
            for (int q = 0; q < kTerms; ++q) N[static_cast<size_t>(r)][static_cast<size_t>(q)] += A[m][static_cast<size_t>(r)] * A[m][static_cast<size_t>(q)];
            N[static_cast<size_t>(r)][kTerms] += A[m][static_cast<size_t>(r)] * monthly[m];
        }
    for (size_t col = 0; col < kTerms; ++col) {
        size_t pivot = col;
        for (size_t r = col + 1; r < kTerms; ++r)
            if (std::abs(N[r][col]) > std::abs(N[pivot][col])) pivot = r;
        std::swap(N[col], N[pivot]);
        for (size_t r = 0; r < kTerms; ++r) {
            if (r == col) continue;
            const double f = N[r][col] / N[col][col];
            for (size_t q = col; q <= kTerms; ++q) N[r][q] -= f * N[col][q];
        }
    }
    Harmonics h;
    for (size_t j = 0; j < kTerms; ++j) h.c[j] = N[j][kTerms] / N[j][j];
    return h;
}

// Persistence of wet days: P(wet | wet) - P(wet | dry).
constexpr double kPersistence = 0.25;
// Shape of the gamma distribution of wet-day depths (values near 0.75 are typical of the region).
constexpr double kGammaShape = 0.75;
// Day-to-day correlation of the temperature noise, and the correlation of its two parts.
constexpr double kTemperatureLag = 0.65, kMaxMinCorrelation = 0.6;
// Wet days: the maximum lower, the minimum higher by these (deg C), balanced over all days.
constexpr double kWetCooling = 1.5, kWetWarming = 0.7;

// Spreads a day's depth over a storm of whole hours; each hour's depth is rounded to the
// record's 0.001 cm by rounding the running sum, so the hours add up to the rounded total.
std::array<double, 24> spreadStorm(double depthCm, bool warmSeason, Random& rnd)
{
    const double typical = warmSeason ? 1.5 + 2.5 * std::sqrt(depthCm) : 4.0 + 5.0 * std::sqrt(depthCm);
    const int hours = std::clamp(static_cast<int>(std::lround(typical * std::exp(0.45 * rnd.normal()))), 1, 24);
    const int start = rnd.below(24 - hours + 1);
    const double peak = warmSeason ? 0.15 + 0.35 * rnd.uniform() : 0.3 + 0.4 * rnd.uniform();
    std::array<double, 24> weight{};
    double sum = 0;
    for (int i = 0; i < hours; ++i) {
        const double u = (i + 0.5) / hours;
        const double w = (u < peak ? u / peak : (1 - u) / (1 - peak)) + (warmSeason ? 0.05 : 0.3);
        weight[static_cast<size_t>(start + i)] = w;
        sum += w;
    }
    std::array<double, 24> out{};
    double running = 0;
    long before = 0;
    for (size_t h = 0; h < 24; ++h) {
        running += depthCm * weight[h] / sum;
        const long now = std::lround(running * 1000.0);
        out[h] = static_cast<double>(now - before) / 1000.0;
        before = now;
    }
    return out;
}

} // namespace

const std::vector<ReferenceCity>& referenceCities()
{
    // 1991-2020 normals: monthly precipitation (in), mean daily maximum and minimum (deg F).
    static const std::vector<ReferenceCity> cities{
        city("Minneapolis", -93.22, 44.88,
             {0.88, 0.80, 1.78, 2.90, 3.91, 4.58, 4.06, 4.34, 3.02, 2.58, 1.61, 1.17},
             {23.6, 28.5, 41.1, 56.0, 68.8, 78.5, 83.4, 80.5, 72.2, 57.9, 42.0, 28.2},
             {9.4, 13.5, 25.0, 36.9, 49.5, 60.3, 65.6, 63.0, 53.9, 40.8, 28.1, 15.5}),
        city("Duluth", -92.18, 46.84,
             {0.97, 0.78, 1.46, 2.54, 3.43, 4.28, 3.73, 3.66, 3.96, 2.86, 1.80, 1.19},
             {19.9, 24.0, 34.9, 47.3, 60.1, 69.8, 76.3, 74.9, 65.7, 50.9, 36.0, 24.1},
             {3.0, 5.9, 16.8, 28.9, 38.9, 48.2, 55.0, 54.3, 45.6, 34.2, 22.1, 9.1}),
        city("Des Moines", -93.65, 41.53,
             {1.02, 1.13, 2.13, 3.63, 4.97, 5.10, 4.19, 4.24, 3.40, 2.66, 1.83, 1.44},
             {30.8, 35.8, 49.0, 62.2, 72.6, 82.5, 86.2, 84.2, 77.2, 63.8, 48.6, 35.2},
             {14.5, 18.7, 29.4, 40.3, 52.3, 62.6, 66.8, 64.6, 55.8, 43.3, 30.9, 20.0}),
        city("Indianapolis", -86.29, 39.73,
             {3.03, 2.42, 3.63, 4.55, 5.14, 4.75, 4.48, 3.34, 3.08, 3.31, 3.46, 2.94},
             {36.1, 40.7, 51.9, 64.1, 73.6, 82.0, 84.9, 83.9, 78.0, 65.6, 51.9, 40.2},
             {20.9, 24.1, 32.4, 43.0, 53.3, 62.6, 66.1, 64.4, 56.6, 44.8, 34.4, 25.6}),
        city("Evansville", -87.53, 38.04,
             {3.33, 3.26, 4.36, 4.95, 5.40, 3.88, 3.99, 3.24, 3.29, 3.40, 4.03, 3.74},
             {42.1, 47.0, 57.4, 69.0, 77.9, 86.3, 89.4, 88.4, 82.1, 70.5, 56.8, 45.6},
             {25.6, 28.4, 36.3, 46.1, 56.4, 65.5, 68.9, 66.8, 58.8, 47.1, 37.0, 29.2}),
        city("Columbia", -92.22, 38.82,
             {2.10, 2.28, 3.22, 4.57, 5.32, 4.76, 4.29, 3.83, 3.99, 3.51, 2.93, 2.36},
             {39.1, 44.3, 55.6, 66.5, 75.3, 84.0, 88.5, 87.5, 79.6, 67.6, 54.5, 42.9},
             {20.9, 24.7, 33.8, 44.2, 54.4, 63.5, 67.6, 65.7, 57.2, 45.7, 34.6, 25.3}),
        city("Springfield", -93.39, 37.24,
             {2.46, 2.37, 3.63, 4.71, 5.44, 5.06, 3.85, 3.52, 4.38, 3.39, 3.65, 2.81},
             {43.3, 48.3, 58.1, 67.9, 75.6, 84.5, 89.5, 89.0, 80.7, 69.5, 56.3, 45.5},
             {23.7, 27.4, 35.6, 44.6, 53.7, 62.6, 67.4, 65.7, 57.1, 46.0, 35.4, 27.0}),
        city("Columbus", -82.88, 39.99,
             {2.88, 2.28, 3.29, 4.03, 4.40, 4.70, 4.64, 3.53, 3.06, 2.79, 2.97, 2.93},
             {37.0, 40.7, 51.3, 63.6, 73.3, 81.4, 85.1, 83.7, 77.6, 65.3, 52.5, 41.4},
             {22.0, 24.3, 31.8, 42.1, 52.2, 61.0, 65.1, 63.5, 56.3, 45.0, 35.2, 27.0}),
        city("Detroit", -83.35, 42.23,
             {2.23, 2.06, 2.39, 3.31, 3.68, 3.52, 3.48, 3.22, 3.27, 2.79, 2.76, 2.32},
             {32.5, 35.3, 46.4, 59.6, 71.0, 80.3, 84.5, 82.3, 75.2, 62.1, 48.8, 37.3},
             {19.6, 21.0, 28.9, 39.3, 50.3, 60.1, 64.8, 63.4, 55.4, 43.9, 34.4, 25.3}),
        city("Lansing", -84.59, 42.78,
             {1.92, 1.65, 2.18, 3.31, 3.81, 3.87, 3.13, 3.39, 3.37, 2.95, 2.58, 1.92},
             {29.8, 33.0, 43.8, 57.6, 69.6, 78.8, 82.6, 80.6, 73.2, 60.0, 46.5, 34.6},
             {15.9, 16.9, 24.4, 35.1, 46.0, 55.7, 59.6, 58.1, 50.3, 39.2, 30.2, 21.4}),
        city("Sault Ste. Marie", -84.36, 46.48,
             {2.37, 1.54, 1.82, 2.49, 2.81, 2.75, 2.87, 2.97, 3.71, 3.49, 3.12, 2.57},
             {22.8, 25.6, 35.1, 48.4, 62.6, 71.4, 76.1, 75.3, 66.6, 53.2, 39.9, 28.3},
             {7.4, 7.8, 16.3, 29.0, 39.1, 46.6, 52.4, 52.6, 45.3, 35.6, 25.8, 14.7}),
        city("Madison", -89.35, 43.14,
             {1.35, 1.34, 2.13, 3.63, 3.91, 5.02, 4.28, 4.17, 3.38, 2.69, 2.12, 1.74},
             {27.5, 31.8, 44.1, 57.7, 69.5, 79.0, 82.6, 80.4, 73.1, 59.9, 45.4, 32.3},
             {11.7, 14.8, 25.0, 35.4, 46.3, 56.4, 60.9, 58.8, 50.2, 38.6, 28.1, 17.6}),
        city("Fargo", -96.81, 46.93,
             {0.76, 0.65, 1.19, 1.43, 2.97, 4.02, 3.12, 2.84, 2.42, 2.15, 0.98, 0.84},
             {18.5, 22.9, 36.7, 54.0, 68.3, 77.1, 82.1, 81.0, 71.9, 55.7, 38.1, 23.4},
             {0.5, 5.1, 18.8, 31.2, 43.6, 54.5, 59.2, 56.8, 47.0, 34.2, 20.3, 6.6}),
        city("Bismarck", -100.75, 46.77,
             {0.52, 0.53, 0.84, 1.37, 2.53, 3.41, 2.87, 2.05, 1.63, 1.37, 0.63, 0.57},
             {23.9, 28.3, 41.0, 55.9, 67.6, 77.5, 84.8, 84.5, 73.9, 57.8, 41.3, 28.2},
             {3.5, 7.9, 19.0, 30.0, 41.1, 51.4, 56.7, 54.3, 44.1, 31.9, 18.7, 7.8}),
        city("Sioux Falls", -96.73, 43.58,
             {0.60, 0.68, 1.55, 2.77, 3.87, 4.16, 3.19, 3.42, 2.97, 2.25, 1.03, 0.81},
             {26.5, 31.2, 43.6, 58.3, 70.3, 80.6, 85.4, 82.9, 75.7, 61.3, 45.0, 31.0},
             {7.6, 12.4, 23.6, 34.7, 47.0, 57.9, 63.0, 60.6, 50.6, 37.2, 23.9, 12.8}),
        city("Rapid City", -103.06, 44.05,
             {0.35, 0.51, 1.01, 1.86, 3.11, 2.86, 2.31, 1.73, 1.43, 1.25, 0.52, 0.45},
             {36.2, 38.7, 47.4, 57.3, 67.2, 77.9, 86.5, 86.2, 76.3, 61.6, 47.1, 37.7},
             {13.8, 16.0, 23.7, 32.0, 42.4, 52.3, 58.6, 56.4, 46.0, 34.1, 22.5, 15.0}),
    };
    return cities;
}

MonthlyNormals normalsAt(double lon, double lat)
{
    // The five nearest cities, weighted by the inverse cube of their distance: far cities do
    // not pull a place towards the region's mean.
    std::vector<std::pair<double, const ReferenceCity*>> near;
    for (const auto& c : referenceCities()) {
        const double dx = (lon - c.lon) * std::cos((lat + c.lat) / 2 * kPi / 180) * 111.2, dy = (lat - c.lat) * 111.2;
        near.push_back({std::max(std::sqrt(dx * dx + dy * dy), 1.0), &c});
    }
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    near.resize(5);
    MonthlyNormals out;
    double total = 0;
    for (const auto& [d, c] : near) {
        const double w = 1.0 / (d * d * d);
        total += w;
        for (size_t m = 0; m < 12; ++m) {
            out.precipCm[m] += w * c->normals.precipCm[m];
            out.maxC[m] += w * c->normals.maxC[m];
            out.minC[m] += w * c->normals.minC[m];
        }
    }
    for (size_t m = 0; m < 12; ++m) {
        out.precipCm[m] /= total;
        out.maxC[m] /= total;
        out.minC[m] /= total;
    }
    return out;
}

double wetDayFraction(double precipCm)
{
    // Days with 0.01 in or more in the region's normals: about a quarter of the days in the
    // driest months, four in ten in the wettest.
    return std::clamp(0.25 + 0.03 * precipCm / 2.54, 0.15, 0.6);
}

std::array<double, 12> monthlyMeanC(const MonthlyNormals& n)
{
    std::array<double, 12> out{};
    for (size_t m = 0; m < 12; ++m) out[m] = (n.maxC[m] + n.minC[m]) / 2;
    return out;
}

DailyWeather generateWeather(const MonthlyNormals& normals, int firstYear, int lastYear, std::uint64_t seed)
{
    Random rnd(seed);
    const Harmonics maxCurve = fitHarmonics(normals.maxC), minCurve = fitHarmonics(normals.minC);
    std::array<double, 12> wetFraction{}, wetMean{};
    for (size_t m = 0; m < 12; ++m) {
        wetFraction[m] = wetDayFraction(normals.precipCm[m]);
        // Mean depth of a wet day, so that the expected month total is the normal.
        wetMean[m] = normals.precipCm[m] / (wetFraction[m] * kMonthDays[m]);
    }
    DailyWeather out;
    bool wet = false;
    double eMax = 0, eMin = 0;
    const double keep = std::sqrt(1 - kTemperatureLag * kTemperatureLag);
    const double own = std::sqrt(1 - kMaxMinCorrelation * kMaxMinCorrelation);
    for (int y = firstYear; y <= lastYear; ++y) {
        int doy = 0;
        for (int m = 1; m <= 12; ++m) {
            const size_t mi = static_cast<size_t>(m - 1);
            const double f = wetFraction[mi];
            const double pWetAfterDry = f * (1 - kPersistence), pWetAfterWet = pWetAfterDry + kPersistence;
            const bool warm = m >= 5 && m <= 9;
            for (int d = 1; d <= daysIn(y, m); ++d) {
                ++doy;
                wet = rnd.uniform() < (wet ? pWetAfterWet : pWetAfterDry);
                drainage::RainDay r{y, m, d, {}};
                if (wet) r.hourlyCm = spreadStorm(rnd.gamma(kGammaShape, wetMean[mi]), warm, rnd);
                out.rain.push_back(r);

                const double z1 = rnd.normal(), z2 = rnd.normal();
                eMax = kTemperatureLag * eMax + keep * z1;
                eMin = kTemperatureLag * eMin + keep * (kMaxMinCorrelation * z1 + own * z2);
                // Winter days vary more than summer days.
                const double season = std::cos(2 * kPi * (doy - 15) / 365.25);
                const double sdMax = 3.2 + 1.8 * season, sdMin = 3.6 + 2.0 * season;
                const double t = doy - 0.5;
                double tMax = maxCurve.at(t) + sdMax * eMax + (wet ? -kWetCooling * (1 - f) : kWetCooling * f);
                double tMin = minCurve.at(t) + sdMin * eMin + (wet ? kWetWarming * (1 - f) : -kWetWarming * f);
                tMin = std::min(tMin, tMax - 0.5);
                out.temperature.push_back({y, m, d, std::round(tMax * 10) / 10, std::round(tMin * 10) / 10});
            }
        }
    }
    return out;
}

} // namespace dataroot
