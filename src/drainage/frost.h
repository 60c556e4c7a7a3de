#pragma once
// Soil frost for the field water balance: the soil's temperature from the surface to 5 m by heat
// conduction with the latent heat of the water that freezes, day by day. The snowpack insulates
// the surface; the freezing characteristic says how much water stays liquid at a temperature
// below 0; a soil layer whose ice exceeds the critical ice content passes no water: rain and
// melt do not soak into sealed ground and the frozen part of the saturated zone does not drain.
// The method, its values and where each comes from: docs/drainage-files.md.
#include <array>
#include <cstddef>
#include <vector>

namespace drainage {

struct FreezingPoint {
    double tempC, unfrozenWater; // deg C (0 or below), cm3/cm3 left liquid at it
};

struct FrostSettings {
    double snowDensityKgM3 = 100; // above 0: of new snow; the snowpack settles from it
    double criticalIce = 0.2;     // ice content (cm3/cm3) from which frozen soil passes no water
    // The soil layer files' curve; temperatures falling from the first point.
    std::vector<FreezingPoint> freezingCurve = {{0, .419}, {-1, .1902}, {-2, .0453}, {-3, 0}};
    double deepTempC = 10; // the soil temperature that holds at 5 m
};

class SoilFrost {
public:
    static constexpr std::size_t kCells = 14;
    // The cells' mid-depths (cm), from the surface down.
    static const std::array<double, kCells>& cellDepths();

    // porosity: each cell's saturated water content. The soil starts unfrozen, its temperature
    // running from the first day's air temperature (0 if below) at the surface to the deep one.
    SoilFrost(const FrostSettings& s, const std::array<double, kCells>& porosity, double firstAirC);
    // One day with its mean air temperature (deg C) and the snow water on the ground (cm); water:
    // each cell's water content that day (liquid and ice; the ice of a cell stays whatever the
    // water table does).
    void advance(double meanAirC, double snowWaterCm, const std::array<double, kCells>& water);

    double temperature(std::size_t cell) const; // deg C
    double ice(std::size_t cell) const;         // cm3/cm3
    // Ground sealed at the surface: the top cell holds more ice than the critical content.
    bool sealed() const { return sealedDepthCm() > 0; }
    // The depth (cm) down to which the cells from the surface are all sealed; 0 when the top is not.
    double sealedDepthCm() const;

private:
    double unfrozen(double t) const;
    double snowDensity(double snowWaterCm);
    double tempOf(std::size_t cell) const;
    FrostSettings s_;
    std::array<double, kCells> porosity_{}, water_{}, heatCap_{}, enthalpy_{}, temp_{};
    // The conductivity with all water liquid, and the water content it was computed for.
    std::array<double, kCells> kBase_{}, kBaseWater_{};
    double snowWaterCm_ = 0, snowDensity_ = 0;
};

} // namespace drainage
