#pragma once
// The made-up soils of the sample data root: per state the series of the state soil table
// (plausible names, soil numbers, the state's two-character key prefix), the soil profiles
// whose files they share (a stem per profile, its layers of standard texture classes), and the
// counties each series occurs in.
#include <cstdint>
#include <string>
#include <vector>

#include "geography.h"
#include "soilfiles.h"

namespace dataroot {

struct SoilProfile {
    std::string stem;                 // file stem of its ".soi", ".dsi", ".sin", ".mis", ".wdv"
    bio::sim::SoilDescription layers; // as the soil window describes a soil
    double depthCm = 0;               // bottom of the last layer
    double surfaceKs = 0;             // cm/h of the top layer's class
};

struct SoilSeries {
    std::string name;                 // one capitalised word, " muck" or " peat" after some
    std::int32_t number = 0;          // unique within the state
    int profile = 0;                  // index into StateSoils::profiles
    std::vector<int> counties;        // county indexes where it occurs, ascending
};

struct StateSoils {
    std::vector<SoilSeries> series;   // sorted by name
    std::vector<SoilProfile> profiles;
};

// The soils of a state; the same state and counties give the same soils. Throws
// std::runtime_error when the state's fixed soils cannot be placed.
StateSoils makeSoils(const StateInfo& state, const std::vector<County>& counties);

} // namespace dataroot
