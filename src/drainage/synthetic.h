#pragma once
// A simple synthetic weather of a humid continental climate, for tests and benchmarks that need
// years of records without a data set: a daily chain of wet and dry days with a seasonal chance
// of rain, storms of a few hours, and temperatures on a seasonal wave with day-to-day noise. The
// same seed gives the same weather.
#include "recordfiles.h"

#include <cstdint>
#include <vector>

namespace drainage {

struct SyntheticWeather {
    std::vector<RainDay> rain;
    std::vector<TemperatureDay> temperature;
};
// 1 January of firstYear to 31 December of lastYear. annualRainCm scales the storms.
SyntheticWeather syntheticWeather(int firstYear, int lastYear, std::uint32_t seed = 1, double annualRainCm = 85);

} // namespace drainage
