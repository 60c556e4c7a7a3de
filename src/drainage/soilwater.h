#pragma once
// The soil water of the model: a layer's water characteristic (water content against suction
// head, from tabulated points) with its relative conductivity by Mualem's integral, and the
// soil files around it: the soil characteristic file (".soi") that the soil window writes, and
// the three model soil files (".sin", ".mis", ".wdv") that dmsoilp derives from it and dmhydro
// reads. Formats: docs/drainage-files.md.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace drainage {

// Water content against suction head from points (heads from 0, increasing; water contents not
// rising). Between points the content is linear in ln h (linear in h from 0 to the first head);
// beyond the last head it stays at the last content, taken as the residual content.
class WaterCurve {
public:
    WaterCurve() = default;
    // Throws std::invalid_argument when the points cannot form a curve.
    WaterCurve(std::vector<double> heads, std::vector<double> thetas);
    double theta(double h) const;
    // Relative conductivity K/Ks at suction h: 1 at 0, falling to 0 at the last head.
    double relativeK(double h) const;
    // Integral of relativeK from 0 to h (cm): the wetting-front suction of Green-Ampt.
    double suctionIntegral(double h) const;
    double thetaS() const { return thetas_.front(); }
    double thetaR() const { return thetas_.back(); }
    double maxHead() const { return heads_.back(); }
    const std::vector<double>& heads() const { return heads_; }
    const std::vector<double>& thetas() const { return thetas_; }

private:
    std::vector<double> heads_, thetas_;
    // relativeK and its integral on a grid in log10 h (kGridPerDecade points a decade from 1 cm).
    std::vector<double> kr_, krIntegral_;
    double gridValue(const std::vector<double>& v, double h) const;
};

struct SoilLayerCurve {
    double bottomCm = 0;
    double ks = 0; // cm/h
    WaterCurve curve;
};

// The soil characteristic file.
struct SoilCharacteristic {
    std::string title;
    std::vector<SoilLayerCurve> layers;
    double maxRootCm = 0, meanRootCm = 0;
    int rootLayer = 1;
};
// Throws InputError (shown, line, what) for any line that does not hold what the layout asks.
SoilCharacteristic parseSoilCharacteristic(std::string_view text, const std::string& shown);

// The model soil: what dmsoilp writes and dmhydro reads.
struct GreenAmptRow {
    double wtDepth, a, b; // cm, cm2/h, cm/h
};
struct DrainedRow {
    double wtDepth, volumeDrained, upwardFlux; // cm, cm, cm/h
};
struct ModelSoil {
    std::string title;
    std::vector<SoilLayerCurve> layers; // bottom, Ks and the water characteristic
    double maxRootCm = 0, meanRootCm = 0;
    std::vector<GreenAmptRow> greenAmpt; // by water-table depth, from 0 in equal steps
    std::vector<DrainedRow> drained;     // by water-table depth, from 0 in equal steps
    double fluxRootCm = 0;               // the root depth the upward flux is computed for
};

// Upward flux written for a water table within the root zone: no limit on ET.
constexpr double kUnlimitedFlux = 10.0;

// The model soil of a soil characteristic: the tables in 1 cm steps of water-table depth.
ModelSoil deriveModelSoil(const SoilCharacteristic& soil);

struct ModelSoilTexts {
    std::string sin, mis, wdv;
};
ModelSoilTexts formatModelSoil(const ModelSoil& soil);
// Reads the three files' texts back; each throws InputError naming its file and line.
ModelSoil parseModelSoil(std::string_view sin, const std::string& sinName, std::string_view mis,
                         const std::string& misName, std::string_view wdv, const std::string& wdvName);

// dmsoilp: reads `soi` and writes the three files beside it with the same stem, as one set: all
// or none replace the earlier ones. Nothing is written when the soil file cannot be read.
// Throws InputError.
void prepareSoilFiles(const std::filesystem::path& soi);

} // namespace drainage
