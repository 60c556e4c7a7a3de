#pragma once
// The field water balance at the midpoint between two parallel drains, hour by hour: snow,
// Green-Ampt infiltration with surface storage and runoff, Thornthwaite ET limited by the root
// zone's water and the upward flux from the water table, the water table from the volume
// drained, drain flow by Hooghoudt's equation (Kirkham's when water stands on the surface)
// capped by the drainage coefficient, with a weir holding the outlet up in managed drainage, and
// frozen ground that water does not soak into.
// The methods and their settings: docs/drainage-files.md.
#include "cropfiles.h"
#include "frost.h"
#include "soilwater.h"

#include <array>
#include <string>
#include <vector>

namespace drainage {

struct ConductiveLayer {
    double bottomCm, ks; // lateral saturated conductivity, cm/h
};

struct DrainageDesign {
    double drainDepthCm = 122, equivalentDepthCm = 26.38, spacingCm = 3048;
    double surfaceStorageCm = 1.0;        // water above it runs off
    double drainageCoefficientCmDay = 5.3; // the most the drains carry
    double kirkhamG = 9.43; // as line 13 gives it; the ponded flow takes G from the geometry (drains.h)
    double impermeableDepthCm = 150, drainRadiusCm = 0.51;
    std::vector<ConductiveLayer> layers;
    bool managed = false; // the crop files' weir schedules apply
};

struct RootPoint {
    int dayOfYear;
    double depthCm;
};
struct CropSeason {
    int plantingDay = 100, harvestDay = 303; // days of the year
    std::vector<RootPoint> roots;             // by day of the year, increasing
};

struct SnowSettings {
    double snowBelowC = -1.1, meltAboveC = 2.0, meltMmPerDegreeDay = 6.0;
    double initialSnowCm = 0; // water equivalent
};

struct WeatherDay {
    std::array<double, 24> rainCm{};
    double maxC = 0, minC = 0;
};
struct Climate {
    int firstYear = 0, lastYear = 0;
    double latitude = 42, heatIndex = 50;
    std::array<double, 12> petFactors{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<WeatherDay> days; // 1 January of firstYear to 31 December of lastYear
};

struct ModelInputs {
    Climate climate;
    ModelSoil soil;
    DrainageDesign design;
    CropSeason season;
    SnowSettings snow;
    FrostSettings frost;
    std::vector<CropFile> crops; // one, or two alternating year by year
    // Starting water-table depth (cm); below 0 means at the drains.
    double initialWaterTableCm = -1;
};

// One day's results, all in cm.
struct DayResult {
    int year, dayOfYear;
    double precipitation, runoff, et, drainFlow;
    double waterTableDepth; // at the day's end
    double airVolume;       // of the profile at the day's end
    double aboveSoil;       // surface water plus snow water at the day's end
};

// Throws InputError naming "model inputs" for inputs the model cannot use (no days, a spacing
// not above 0, ...). Callers that read files check their values before.
std::vector<DayResult> simulate(const ModelInputs& in);
// Water held in the state that the results do not show: the air volume and water above the soil
// at the start (before day 1), for the balance over a run.
struct StartState {
    double airVolume, aboveSoil;
};
StartState startState(const ModelInputs& in);

// The daily flow file: one line per day, eight numbers separated by blanks, CR LF. Throws
// InputError naming "model inputs" for a result too large for its column or not a number.
std::string formatDailyOutput(const std::vector<DayResult>& days);
// The date of column 1: year + (day - 0.25) / D, D = 366 when the year is divisible by 4.
double decimalYear(int year, int dayOfYear);

} // namespace drainage
