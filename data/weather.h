#pragma once
// The synthetic weather of the sample data root: a stochastic daily weather generator whose
// parameters vary smoothly across the region, fitted to the published climate normals of a few
// cities of these states.
//
//  - Wet and dry days follow a two-state Markov chain; the chance of a wet day in each month
//    comes from the month's normal precipitation, and a wet day makes the next one likelier.
//  - A wet day's depth is drawn from a gamma distribution whose mean makes the expected monthly
//    total equal the normal; the storm is spread over a run of hours, short and peaked in the
//    warm season, longer and flatter in the cold one.
//  - Daily maximum and minimum temperatures are an annual curve of three harmonics, fitted so that
//    its monthly means are the normals, plus noise that is correlated from day to day and
//    between the two; wet days are cooler by day and milder by night.
// At a place between the cities each month's normals are the inverse-distance-weighted mean of
// the nearest cities' normals.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "recordfiles.h"

namespace dataroot {

struct MonthlyNormals {
    std::array<double, 12> precipCm{}, maxC{}, minC{};
};

struct ReferenceCity {
    std::string name;
    double lon, lat;
    MonthlyNormals normals;
};
// The cities whose normals the generator is fitted to.
const std::vector<ReferenceCity>& referenceCities();

// The normals at a place: each value the mean over the five nearest cities, weighted by the
// inverse cube of the distance.
MonthlyNormals normalsAt(double lon, double lat);

// The chance that a day of a month with `precipCm` of normal precipitation is wet.
double wetDayFraction(double precipCm);

struct DailyWeather {
    std::vector<drainage::RainDay> rain;
    std::vector<drainage::TemperatureDay> temperature;
};

// Weather of every day from 1 January of firstYear to 31 December of lastYear; the same normals
// and seed give the same days.
DailyWeather generateWeather(const MonthlyNormals& normals, int firstYear, int lastYear, std::uint64_t seed);

// The months' mean temperatures (the mean of the maximum and minimum normals).
std::array<double, 12> monthlyMeanC(const MonthlyNormals& normals);

} // namespace dataroot
