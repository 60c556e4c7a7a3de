/*
 * Builds each day from one seeded generator: whether it is wet, given the day before, then the
 * storm's depth and hours, then the temperatures. Rain and temperature get one record a day, so
 * equal indexes mean the same date. All draws share one sequence, so adding or reordering a draw
 * changes the weather after it.
 */
#include "synthetic.h"

#include "calendar.h"

#include <cmath>

namespace drainage {

namespace {
struct Random {
    std::uint64_t state;
    double next() // uniform in [0, 1)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / 9007199254740992.0;
    }
};
constexpr double kPi = 3.14159265358979323846;
} // namespace

SyntheticWeather syntheticWeather(int firstYear, int lastYear, std::uint32_t seed, double annualRainCm)
{
    SyntheticWeather w;
    Random r{0x9E3779B97F4A7C15ULL ^ seed};
    const long first = dayNumber(firstYear, 1, 1), last = dayNumber(lastYear, 12, 31);
    bool wet = false;
    // Mean storm depth so that the expected annual total is annualRainCm (about 110 wet days).
    const double meanStorm = annualRainCm / 110.0;
    for (long n = first; n <= last; ++n) {
        const Date d = dateOf(n);
        const double phase = 2 * kPi * (dayOfYear(d.year, d.month, d.day) - 15) / 365.25;
        const double season = -std::cos(phase); // -1 mid-January, +1 mid-July
        const double pWet = (wet ? 0.45 : 0.22) + 0.06 * std::sin(phase - 0.6);
        wet = r.next() < pWet;
        RainDay rain{d.year, d.month, d.day, {}};
        if (wet) {
            // An exponential depth: 1 - next() lies in (0, 1], so the logarithm stays finite. At
            // 85 cm a year meanStorm is 0.77 cm, taken 1.3 times in mid-July and 0.7 times in
            // mid-January.
            const double depth = -meanStorm * (1.0 + 0.3 * season) * std::log(1.0 - r.next());
            const int start = int(r.next() * 24), hours = 1 + int(r.next() * 6);
            // Hours past midnight wrap within the same day: start 22 with 4 hours fills 22, 23, 0
            // and 1.
            for (int h = 0; h < hours; ++h) rain.hourlyCm[size_t((start + h) % 24)] += depth / hours;
        }
        const double mean = 9.0 + 14.0 * season + 4.0 * (r.next() + r.next() - 1.0) - (wet ? 1.5 : 0.0);
        const double range = wet ? 6.0 : 11.0;
        w.rain.push_back(rain);
        w.temperature.push_back({d.year, d.month, d.day, mean + range / 2, mean - range / 2});
    }
    return w;
}

} // namespace drainage
