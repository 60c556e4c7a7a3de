#include "frost.h"

#include <algorithm>
#include <cmath>

namespace drainage {

namespace {

// Cell thicknesses (cm) to 5 m: fine near the surface, where the frost is.
constexpr std::array<double, SoilFrost::kCells> kThickness = {10, 10, 10, 10, 10, 15, 15, 20, 25, 30, 45, 60, 90, 150};
constexpr double kDeepCm = 500;
// Heat capacities (J/m3 K) and conductivities (W/m K) of soil minerals, water, ice and air (de
// Vries, 1963), the latent heat of fusion of a cubic metre of water (J/m3).
constexpr double kMineralHeat = 2.0e6, kWaterHeat = 4.18e6;
constexpr double kMineralK = 2.9, kWaterK = 0.57, kIceK = 2.2, kAirK = 0.025;
constexpr double kLatent = 3.34e8;
// A snowpack settles towards 300 kg/m3, by e^(-0.01) an hour (Verseghy, 1991).
constexpr double kSettledSnow = 300, kSettlingPerDay = 0.24;

// Snow's thermal conductivity (W/m K) from its density (kg/m3), Sturm et al. (1997).
double snowConductivity(double densityKgM3)
{
    const double r = densityKgM3 / 1000;
    return r < 0.156 ? 0.023 + 0.234 * r : 0.138 - 1.01 * r + 3.233 * r * r;
}

} // namespace

const std::array<double, SoilFrost::kCells>& SoilFrost::cellDepths()
{
    static const std::array<double, kCells> mid = [] {
        std::array<double, kCells> m{};
        double top = 0;
        for (size_t i = 0; i < kCells; ++i) {
            m[i] = top + kThickness[i] / 2;
            top += kThickness[i];
        }
        return m;
    }();
    return mid;
}

SoilFrost::SoilFrost(const FrostSettings& s, const std::array<double, kCells>& porosity, double firstAirC)
    : s_(s), porosity_(porosity)
{
    const double surface = std::max(0.0, firstAirC);
    kBaseWater_.fill(-1); // none computed yet
    for (size_t i = 0; i < kCells; ++i) {
        temp_[i] = surface + (s_.deepTempC - surface) * cellDepths()[i] / kDeepCm;
        water_[i] = porosity_[i];
        heatCap_[i] = kMineralHeat * (1 - porosity_[i]) + kWaterHeat * water_[i];
        enthalpy_[i] = heatCap_[i] * temp_[i];
    }
}

double SoilFrost::unfrozen(double t) const
{
    const auto& c = s_.freezingCurve;
    if (t >= c.front().tempC) return c.front().unfrozenWater;
    for (size_t j = 1; j < c.size(); ++j)
        if (t >= c[j].tempC)
            return c[j - 1].unfrozenWater + (c[j].unfrozenWater - c[j - 1].unfrozenWater) * (t - c[j - 1].tempC) / (c[j].tempC - c[j - 1].tempC);
    return c.back().unfrozenWater;
}

double SoilFrost::ice(size_t i) const { return std::max(0.0, (heatCap_[i] * temp_[i] - enthalpy_[i]) / kLatent); }
double SoilFrost::temperature(size_t i) const { return temp_[i]; }

// The temperature of a cell's enthalpy H = C T - L ice(T) (0 for liquid water at 0 deg C). H is
// linear in T between the curve's points and the temperature where the curve crosses the cell's
// water content, so each piece is inverted on its own.
double SoilFrost::tempOf(size_t i) const
{
    const double H = enthalpy_[i], C = heatCap_[i], w = water_[i];
    if (H >= 0) return H / C;
    const auto& c = s_.freezingCurve;
    auto at = [&](double t) { return C * t - kLatent * std::max(0.0, w - unfrozen(t)); };
    double tPrev = std::min(0.0, c.front().tempC), hPrev = at(tPrev);
    if (tPrev < 0 && H >= hPrev) return H / C; // above the curve: no ice yet
    if (H >= hPrev) return tPrev;               // the latent plateau at the first point
    for (size_t j = 1; j < c.size(); ++j) {
        const double u0 = c[j - 1].unfrozenWater, u1 = c[j].unfrozenWater;
        double stops[2] = {c[j].tempC, c[j].tempC};
        if ((u0 - w) * (u1 - w) < 0) stops[0] = c[j - 1].tempC + (w - u0) / (u1 - u0) * (c[j].tempC - c[j - 1].tempC);
        for (double t : stops) {
            if (t >= tPrev) continue;
            const double h = at(t);
            if (H >= h) return tPrev + (H - hPrev) / (h - hPrev) * (t - tPrev);
            tPrev = t;
            hPrev = h;
        }
    }
    return tPrev + (H - hPrev) / C; // below the curve's last point all but its water is ice
}

void SoilFrost::advance(double meanAirC, double snowWaterCm, const std::array<double, kCells>& water)
{
    // Conductivity: the geometric mean of the constituents', all water liquid (kBase), times
    // (ice / water)^ice for the ice.
    static const double kLnIceOverWater = std::log(kIceK / kWaterK);
    const std::array<double, kCells>& kBase = kBase_;
    std::array<double, kCells> k{}, conductance{}; // conductance: between cell i and i + 1 (W/m2 K)
    bool freezing = false;
    for (size_t i = 0; i < kCells; ++i) {
        // Water the soil takes up on a day keeps the cell's enthalpy (it comes at 0 deg C); ice
        // stays where it formed.
        const double iceNow = ice(i);
        water_[i] = std::min(porosity_[i], std::max(water[i], iceNow));
        heatCap_[i] = kMineralHeat * (1 - porosity_[i]) + kWaterHeat * water_[i];
        temp_[i] = tempOf(i);
        if (water_[i] != kBaseWater_[i]) {
            static const double lnMineral = std::log(kMineralK), lnWater = std::log(kWaterK), lnAir = std::log(kAirK);
            kBase_[i] = std::exp((1 - porosity_[i]) * lnMineral + water_[i] * lnWater + std::max(0.0, porosity_[i] - water_[i]) * lnAir);
            kBaseWater_[i] = water_[i];
        }
        freezing = freezing || temp_[i] <= 0 || enthalpy_[i] < 0;
    }
    // A snowpack melting on a warm day holds the surface at 0 deg C.
    const double surfaceC = snowWaterCm > 0 ? std::min(meanAirC, 0.0) : meanAirC;
    const double density = snowDensity(snowWaterCm);
    const double snowResistance = snowWaterCm > 0 ? snowWaterCm / 100 * 1000 / density / snowConductivity(density) : 0;
    auto conductances = [&] {
        for (size_t i = 0; i < kCells; ++i) k[i] = ice(i) > 0 ? kBase[i] * std::exp(ice(i) * kLnIceOverWater) : kBase[i];
        for (size_t i = 0; i + 1 < kCells; ++i) conductance[i] = 1 / (kThickness[i] / 200 / k[i] + kThickness[i + 1] / 200 / k[i + 1]);
    };
    conductances();
    const double bottom = 1 / (kThickness[kCells - 1] / 200 / k[kCells - 1]);
    auto top = [&] { return 1 / (snowResistance + kThickness[0] / 200 / k[0]); };

    if (!freezing && s_.deepTempC > 0) {
        // No ice: one implicit step for the day (tridiagonal, Thomas), kept when it leaves every
        // cell above 0 deg C; else the day is stepped with the latent heat below.
        std::array<double, kCells> diag{}, rhs{}, upper{}, t{};
        for (size_t i = 0; i < kCells; ++i) {
            const double c = heatCap_[i] * kThickness[i] / 100 / 86400;
            const double above = i == 0 ? top() : conductance[i - 1], below = i + 1 < kCells ? conductance[i] : bottom;
            diag[i] = c + above + below;
            rhs[i] = c * temp_[i] + (i == 0 ? above * surfaceC : 0) + (i + 1 == kCells ? below * s_.deepTempC : 0);
            upper[i] = i + 1 < kCells ? -below : 0;
            if (i > 0) {
                const double f = -above / diag[i - 1];
                diag[i] -= f * upper[i - 1];
                rhs[i] -= f * rhs[i - 1];
            }
        }
        bool thawed = true;
        for (size_t i = kCells; i-- > 0;) {
            t[i] = (rhs[i] - (i + 1 < kCells ? upper[i] * t[i + 1] : 0)) / diag[i];
            thawed = thawed && t[i] > 0;
        }
        if (thawed) {
            for (size_t i = 0; i < kCells; ++i) temp_[i] = t[i], enthalpy_[i] = heatCap_[i] * t[i];
            return;
        }
    }
    // Explicit steps short enough for the cell that reacts fastest, the water of every cell ice.
    std::array<double, kCells> kMax{};
    for (size_t i = 0; i < kCells; ++i) kMax[i] = kBase[i] * std::exp(water_[i] * kLnIceOverWater);
    double fastest = 1e30, above = 1 / (kThickness[0] / 200 / kMax[0]);
    for (size_t i = 0; i < kCells; ++i) {
        const double below = 1 / (kThickness[i] / 200 / kMax[i] + (i + 1 < kCells ? kThickness[i + 1] / 200 / kMax[i + 1] : 0));
        fastest = std::min(fastest, heatCap_[i] * kThickness[i] / 100 / (above + below));
        above = below;
    }
    const int steps = std::max(1, int(std::ceil(86400 / (0.9 * fastest))));
    const double stepS = 86400.0 / steps;
    bool iced = freezing;
    for (int step = 0; step < steps; ++step) {
        double inflow = top() * (surfaceC - temp_[0]);
        for (size_t i = 0; i < kCells; ++i) {
            const double below = i + 1 < kCells ? conductance[i] * (temp_[i] - temp_[i + 1]) : bottom * (temp_[i] - s_.deepTempC);
            enthalpy_[i] += (inflow - below) * stepS / (kThickness[i] / 100);
            inflow = below;
        }
        bool iceNow = false;
        for (size_t i = 0; i < kCells; ++i) {
            temp_[i] = tempOf(i);
            iceNow = iceNow || enthalpy_[i] < 0;
        }
        if (iceNow || iced) conductances();
        iced = iceNow;
    }
}

// New snow comes at the fresh density and mixes with the pack by mass; the pack settles day by
// day, and melt leaves its density as it is.
double SoilFrost::snowDensity(double snowWaterCm)
{
    if (snowWaterCm <= 0) {
        snowWaterCm_ = snowDensity_ = 0;
        return s_.snowDensityKgM3;
    }
    if (snowDensity_ > 0) snowDensity_ = kSettledSnow + (snowDensity_ - kSettledSnow) * std::exp(-kSettlingPerDay);
    const double fresh = snowWaterCm - snowWaterCm_;
    if (fresh > 0) snowDensity_ = snowWaterCm / (fresh / s_.snowDensityKgM3 + (snowDensity_ > 0 ? snowWaterCm_ / snowDensity_ : 0));
    snowWaterCm_ = snowWaterCm;
    return snowDensity_;
}

double SoilFrost::sealedDepthCm() const
{
    double depth = 0;
    for (size_t i = 0; i < kCells && ice(i) > s_.criticalIce; ++i) depth += kThickness[i];
    return depth;
}

} // namespace drainage
