#pragma once
// Soil files of a new soil made from up to five layers of standard texture classes: the soil
// characteristic file (".soi", each layer's water content at 18 suction heads, read by the soil
// preparation program) and the soil layer file (".dsi", the layer summary the model-run window
// reads). The soil window and the sample data generator both make their soils here, so the files
// of the data set and those a user makes are written by the same code.
//
// Values the files carry are held in single precision where the soil window holds them so (the
// texture parameters, suction heads, layer depths, water contents); each is rounded to a float
// every time it is stored, so the files match byte for byte whoever writes them.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace bio::sim {

// Van Genuchten parameters of a texture class: residual and saturated water content, alpha
// (1/cm), n, and the saturated hydraulic conductivity Ks (cm/h).
struct VanGenuchten {
    float thetaR = 0, thetaS = 0, alpha = 0, n = 0, ks = 0;
};

constexpr int kTextureClasses = 12;
// Index 1 to 12 are the texture classes; index 0 is "none chosen", all its values 0.
using TextureTable = std::array<VanGenuchten, kTextureClasses + 1>;

// The class averages of the texture classes, Clay (1) to Silt Loam (12).
const TextureTable& defaultTextures();
// The class names, index 1 to 12 ("Clay" ... "Silt Loam"); index 0 is "".
std::string_view textureName(int textureClass);

constexpr int kSuctionHeads = 18;
// The suction heads in cm at which the water contents are written, 0 to 15000.
const std::array<float, kSuctionHeads>& suctionHeads();

// Water content at suction head h (cm): the van Genuchten retention curve with m = 1 - 1/n,
// computed in double, stored in single precision and rounded half up to 5 decimals (stored
// again). Throws Failure when n is 0 or a power is undefined.
float waterContent(const VanGenuchten& p, float h);

constexpr int kSoilLayers = 5;

// One row of the layer frame: the thickness text in inches (read by the leading-number rule;
// the layer counts when it reads greater than 0) and its texture class 0 to 12.
struct SoilLayerRow {
    std::string thickness;
    int textureClass = 0;
};

// A soil as the soil window describes it. Texts are UTF-8; root depths are inch texts read by
// the leading-number rule, the root layer the same.
struct SoilDescription {
    std::string title;
    std::array<SoilLayerRow, kSoilLayers> layers;
    std::string maxRootDepth = "18", meanRootDepth = "12", rootLayer = "1";
};

// The two files' bytes as written: Windows-1252, CR LF line ends.
struct SoilFileTexts {
    std::string soi, dsi;
};

// Makes both files' texts. Counted layers are taken in row order, empty rows skipped. Throws
// Failure (worded to follow "... stopped: ") when a counted layer has class 0 or no class, when
// a water content cannot be computed, or a depth leaves the single-precision range.
SoilFileTexts makeSoilFiles(const SoilDescription& soil, const TextureTable& textures = defaultTextures());

// Writes `texts` as the two files. Both are written beside their targets under temporary names
// and renamed over them only once both are complete, so a failure leaves no half-written soil
// file (an earlier file of a name stays as it was, unless the first rename was done when the
// second fails). Throws Failure with the reason when a file cannot be created or written.
void writeSoilFiles(const std::filesystem::path& soiPath, const std::filesystem::path& dsiPath,
                    const SoilFileTexts& texts);

// makeSoilFiles then writeSoilFiles: nothing is written when the texts cannot be made.
void writeSoilFiles(const std::filesystem::path& soiPath, const std::filesystem::path& dsiPath,
                    const SoilDescription& soil, const TextureTable& textures = defaultTextures());

} // namespace bio::sim
