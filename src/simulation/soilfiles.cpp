/*
 * Turns a soil described in layer rows into the texts of a .soi and a .dsi file, then writes both
 * to disk. Thickness texts are read first, because the opening lines of both texts need the layer
 * count or total depth before any layer is written. Each counted layer then adds one line to the
 * .dsi text and, to the .soi text, a heading line and one water content line per suction head.
 * Texts are finished in memory before a file is touched, so a failed calculation leaves the disk
 * alone.
 */
#include "soilfiles.h"

#include "failure.h"
#include "numtext.h"
#include "replacefile.h"
#include "session.h"

namespace bio::sim {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr size_t kPrintZone = 14;

// A number as the files carry it: the plain form followed by one blank.
std::string item(double v) { return plain(v) + " "; }
// Single-precision values go through their own formatter; widening them to double first could
// bring out digits such as those behind .615f.
std::string itemSingle(float v) { return plainSingle(v) + " "; }

// Items joined by a comma with nothing added (" 18 , .615 , 152 ").
std::string commaLine(std::initializer_list<std::string> items)
{
    // An empty line marks the first item, which works because items end in a blank and so are
    // never empty.
    std::string line;
    for (const auto& it : items) {
        if (!line.empty()) line += ',';
        line += it;
    }
    return line + kLineEnd;
}

// Two items, the second at the start of the next print zone of 14 columns.
std::string zoneLine(const std::string& first, const std::string& second)
{
    // The outer remainder keeps a text that ends exactly on a zone border from gaining a whole
    // zone: 4 characters get 10 blanks, 14 get none, 16 get 12.
    std::string line = first;
    line.append((kPrintZone - line.size() % kPrintZone) % kPrintZone, ' ');
    return line + second + kLineEnd;
}

std::string layerReason(int layer, const std::string& why)
{
    return "layer " + std::to_string(layer) + " " + why;
}

} // namespace

const TextureTable& defaultTextures()
{
    // Columns follow the member order of VanGenuchten: thetaR, thetaS, alpha, n, ks. The zero row
    // keeps class numbers usable as indexes without subtracting 1.
    static const TextureTable table{{
        {0, 0, 0, 0, 0},
        {.098f, .459f, .015f, 1.253f, .615f},
        {.079f, .442f, .0158f, 1.416f, .341f},
        {.061f, .399f, .0111f, 1.472f, .502f},
        {.049f, .39f, .0348f, 1.746f, 4.383f},
        {.053f, .375f, .0352f, 3.177f, 26.779f},
        {.117f, .385f, .0334f, 1.208f, .473f},
        {.063f, .384f, .0211f, 1.33f, .549f},
        {.039f, .387f, .0267f, 1.449f, 1.595f},
        {.05f, .489f, .0066f, 1.679f, 1.823f},
        {.111f, .481f, .0162f, 1.321f, .401f},
        {.09f, .482f, .0084f, 1.521f, .463f},
        {.065f, .439f, .0051f, 1.663f, .76f},
    }};
    return table;
}

std::string_view textureName(int textureClass)
{
    static constexpr std::array<std::string_view, kTextureClasses + 1> names{
        "",           "Clay",      "Clay Loam",       "Loam",       "Loamy Sand",
        "Sand",       "Sandy Clay", "Sandy Clay Loam", "Sandy Loam", "Silt",
        "Silty Clay", "Silty Clay Loam", "Silt Loam"};
    if (textureClass < 0 || textureClass > kTextureClasses) return {};
    return names[static_cast<size_t>(textureClass)];
}

const std::array<float, kSuctionHeads>& suctionHeads()
{
    static const std::array<float, kSuctionHeads> heads{0,   4,   10,  20,  30,  40,  50,   60,    80,
                                                        100, 120, 160, 200, 240, 320, 440, 1000, 15000};
    return heads;
}

float waterContent(const VanGenuchten& p, float h)
{
    // No blank stands before the numbers here, since the plain form brings its own leading one.
    const std::string reason = "the water content at a suction head of" + plainSingle(h) +
                               " cm cannot be computed (n is" + plainSingle(p.n) + ", alpha" +
                               plainSingle(p.alpha) + ")";
    // At h = 0 the scaled term is 0 and the denominator 1, so the result is thetaS: .459 for Clay.
    const double n = p.n;
    const double scaled = checkedPow(static_cast<double>(p.alpha) * h, n, reason);
    const double m = 1 - checkedDiv(1, n, reason);
    const double denominator = checkedPow(1 + scaled, m, reason);
    const double theta = p.thetaR + checkedDiv(static_cast<double>(p.thetaS) - p.thetaR, denominator, reason);
    // Storing to float before rounding is part of the result: it can move a value across a
    // rounding border, so merging the two steps could change the file's bytes.
    const float stored = checkedSingle(theta, reason);
    return checkedSingle(intFloor(stored * 100000.0 + 0.5) / 100000.0, reason);
}

SoilFileTexts makeSoilFiles(const SoilDescription& soil, const TextureTable& textures)
{
    const std::string depthReason = "the soil is too deep to be written";
    std::array<double, kSoilLayers> thickness{};
    float counted = 0;
    for (int i = 0; i < kSoilLayers; ++i) {
        thickness[static_cast<size_t>(i)] = readNumber(soil.layers[static_cast<size_t>(i)].thickness);
        if (thickness[static_cast<size_t>(i)] > 0) counted = counted + 1;
    }

    SoilFileTexts out;
    out.soi = session::toWindows1252(soil.title) + kLineEnd;
    out.soi += commaLine({itemSingle(counted), item(0)});

    // Adds the same terms in the same order and precision as the running bottom depth below, so
    // the depth on the first .dsi line equals that of the last counted layer.
    float total = 0;
    for (double t : thickness)
        if (t > 0) total = checkedSingle(total + t * 2.54, depthReason);
    out.dsi = zoneLine(item(intFloor(total + 0.5)), itemSingle(counted));

    float bottom = 0;
    for (int i = 0; i < kSoilLayers; ++i) {
        const double t = thickness[static_cast<size_t>(i)];
        // An empty row is skipped but keeps its number, so messages name the row the user sees
        // rather than its place among the counted layers.
        if (!(t > 0)) continue;
        const int layer = i + 1;
        const int c = soil.layers[static_cast<size_t>(i)].textureClass;
        // Guards the table index, and stops class 0, whose n of 0 has no water content.
        if (c < 1 || c > kTextureClasses)
            throw Failure(layerReason(layer, "has no texture class, so its water contents cannot be computed"));
        const VanGenuchten& p = textures[static_cast<size_t>(c)];
        bottom = checkedSingle(bottom + t * 2.54, depthReason);
        // Only the written depth is rounded; the sum stays unrounded so errors don't build up.
        // Layers of 24 and 36 inches give 60.96 and 152.4 cm, written as 61 and 152.
        const double depth = intFloor(bottom + 0.5);
        // The number of heads announced here must match the lines the loop below adds.
        out.soi += commaLine({item(kSuctionHeads), itemSingle(p.ks), item(depth)});
        out.dsi += zoneLine(item(depth), itemSingle(p.ks));
        for (float h : suctionHeads()) {
            float theta;
            try {
                theta = waterContent(p, h);
            } catch (const Failure& f) {
                throw Failure(layerReason(layer, "(" + std::string(textureName(c)) + "): " + f.what()));
            }
            out.soi += commaLine({itemSingle(theta), itemSingle(h)});
        }
    }

    // Inches to cm, rounded half up to 2 decimals.
    auto rootDepth = [](const std::string& inches) { return intFloor(readNumber(inches) * 254 + 0.5) / 100; };
    // A root depth of 18 inches gives 4572.5, floored to 4572 and written as 45.72. The root layer
    // is cut down to a whole number without conversion.
    out.soi += commaLine({item(rootDepth(soil.maxRootDepth)), item(rootDepth(soil.meanRootDepth)),
                          item(intFloor(readNumber(soil.rootLayer)))});

    // The freezing curve and the wilting point and bulk density are the same for every soil.
    out.dsi += zoneLine(item(0), item(.419));
    out.dsi += zoneLine(item(-1), item(.1902));
    out.dsi += zoneLine(item(-2), item(.0453));
    // With the three lines above, these eight make the 11 freezing points that SoilLayers holds;
    // the wilting point and bulk density follow them.
    for (int t = -3; t >= -10; --t) out.dsi += zoneLine(item(t), item(0));
    out.dsi += zoneLine(item(.25), item(1.45));
    return out;
}

void writeSoilFiles(const std::filesystem::path& soiPath, const std::filesystem::path& dsiPath,
                    const SoilFileTexts& texts)
{
    PendingFile soi(soiPath, "the soil file"), dsi(dsiPath, "the soil file");
    // Both writes come before the first commit, so a failed write can't leave a new .soi beside an
    // old .dsi.
    soi.write(texts.soi);
    dsi.write(texts.dsi);
    soi.commit();
    dsi.commit();
}

void writeSoilFiles(const std::filesystem::path& soiPath, const std::filesystem::path& dsiPath,
                    const SoilDescription& soil, const TextureTable& textures)
{
    writeSoilFiles(soiPath, dsiPath, makeSoilFiles(soil, textures));
}

} // namespace bio::sim
