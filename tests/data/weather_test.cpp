// The sample data's weather generator against the normals it is fitted to: over two centuries of
// generated days each month's mean precipitation, wet-day fraction and mean daily maximum and
// minimum come back to the normals, wet days persist as the chain says, and every storm's hours
// add up to a day's depth of the record's precision.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "weather.h"

namespace {

struct Place {
    const char* what;
    double lon, lat;
};
// A dry, a middle and a wet place of the region.
const Place kPlaces[] = {
    {"central North Dakota", -100.0, 47.3},
    {"central Iowa", -93.6, 42.0},
    {"southern Indiana", -86.5, 38.5},
};

TEST(SampleWeather, MonthlyMeansComeBackToTheNormals)
{
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.what);
        const auto normals = dataroot::normalsAt(p.lon, p.lat);
        const auto w = dataroot::generateWeather(normals, 1801, 2000, 42);
        ASSERT_EQ(w.rain.size(), w.temperature.size());
        std::array<double, 12> rain{}, maxC{}, minC{}, days{}, wet{};
        double wetAfterWet = 0, wetDays = 0, wetAfterDry = 0, dryDays = 0;
        bool wasWet = false;
        for (size_t i = 0; i < w.rain.size(); ++i) {
            const auto& r = w.rain[i];
            const size_t m = static_cast<size_t>(r.month - 1);
            double depth = 0;
            for (double h : r.hourlyCm) {
                ASSERT_GE(h, 0);
                ASSERT_NEAR(h * 1000, std::round(h * 1000), 1e-6) << "hours in 0.001 cm";
                depth += h;
            }
            const bool isWet = depth > 0;
            if (i > 0) (wasWet ? wetDays : dryDays) += 1, (wasWet ? wetAfterWet : wetAfterDry) += isWet;
            wasWet = isWet;
            rain[m] += depth;
            wet[m] += isWet;
            days[m] += 1;
            maxC[m] += w.temperature[i].maxC;
            minC[m] += w.temperature[i].minC;
            ASSERT_LT(w.temperature[i].minC, w.temperature[i].maxC);
        }
        for (size_t m = 0; m < 12; ++m) {
            SCOPED_TRACE("month " + std::to_string(m + 1));
            EXPECT_NEAR(rain[m] / 200, normals.precipCm[m], 0.08 * normals.precipCm[m]);
            EXPECT_NEAR(wet[m] / days[m], dataroot::wetDayFraction(normals.precipCm[m]), 0.02);
            EXPECT_NEAR(maxC[m] / days[m], normals.maxC[m], 0.5);
            EXPECT_NEAR(minC[m] / days[m], normals.minC[m], 0.5);
        }
        // P(wet | wet) - P(wet | dry): the chain's persistence.
        EXPECT_NEAR(wetAfterWet / wetDays - wetAfterDry / dryDays, 0.25, 0.03);
    }
}

TEST(SampleWeather, TheSameSeedGivesTheSameDaysAndAnotherSeedOtherDays)
{
    const auto n = dataroot::normalsAt(-93.6, 42.0);
    const auto a = dataroot::generateWeather(n, 1971, 1972, 7), b = dataroot::generateWeather(n, 1971, 1972, 7);
    const auto c = dataroot::generateWeather(n, 1971, 1972, 8);
    ASSERT_EQ(a.rain.size(), 731u) << "every day of both years, 1972 a leap year";
    bool same = true, differs = false;
    for (size_t i = 0; i < a.rain.size(); ++i) {
        same = same && a.rain[i].hourlyCm == b.rain[i].hourlyCm && a.temperature[i].maxC == b.temperature[i].maxC;
        differs = differs || a.rain[i].hourlyCm != c.rain[i].hourlyCm;
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(differs);
}

} // namespace
