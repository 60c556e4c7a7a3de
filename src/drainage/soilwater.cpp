/*
 * Turns measured water contents and suction heads into the infiltration, drained-volume and
 * upward-flux tables of the drainage model, and moves them to and from text. Data runs from
 * parseSoilCharacteristic through deriveModelSoil to formatModelSoil, with prepareSoilFiles
 * driving the chain; parseModelSoil goes the other way and builds the curves anew from their
 * points. The calculations rest on WaterCurve, which checks and tabulates its points once, in its
 * constructor. The parsers walk their text with Lines, whose position also gives the line number
 * of an error. formatModelSoil and parseModelSoil share one line order, so they have to change
 * together.
 */
#include "soilwater.h"

#include "inputerror.h"
#include "textio.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace drainage {
namespace fs = std::filesystem;

namespace {
constexpr int kGridPerDecade = 40;

std::string num(double v)
{
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}
} // namespace

// The checks and the grid read the members, since the parameters have been moved from by the time
// the body runs. theta() may be called in here because it needs only heads_ and thetas_;
// relativeK() and suctionIntegral() need the finished grids.
WaterCurve::WaterCurve(std::vector<double> heads, std::vector<double> thetas)
    : heads_(std::move(heads)), thetas_(std::move(thetas))
{
    if (heads_.size() != thetas_.size() || heads_.size() < 2)
        throw std::invalid_argument("a water characteristic needs at least two points");
    if (heads_[0] != 0) throw std::invalid_argument("the first suction head must be 0");
    for (size_t i = 0; i < heads_.size(); ++i) {
        if (thetas_[i] <= 0 || thetas_[i] > 1) throw std::invalid_argument("a water content outside 0 to 1");
        // Equal neighbouring contents pass, equal heads do not: theta() divides by the logarithm
        // of the ratio of two neighbouring heads, which is 0 for a repeated head.
        if (i > 0 && heads_[i] <= heads_[i - 1]) throw std::invalid_argument("suction heads do not increase");
        if (i > 0 && thetas_[i] > thetas_[i - 1]) throw std::invalid_argument("water content rises with suction");
    }
    // sat() below divides by this difference.
    if (thetaS() - thetaR() < 1e-4) throw std::invalid_argument("water content does not fall with suction");

    // Mualem: Kr(S) = S^0.5 (J(S) / J(1))^2 with J(S) the integral of dS / h from the dry end.
    const int K = static_cast<int>(std::ceil(std::log10(std::max(maxHead(), 1.0)) * kGridPerDecade));
    // K is rounded up so that the grid covers the driest head, where S is 0: a last head of 15000
    // cm gives 4.176 * 40 = 167.04, so K = 168 and the last of 169 points stands at 15849 cm. A
    // last head of 1 cm or less leaves a single point, at 1 cm.
    std::vector<double> h(static_cast<size_t>(K) + 1), S(h.size()), J(h.size(), 0.0);
    auto sat = [this](double hh) { return (theta(hh) - thetaR()) / (thetaS() - thetaR()); };
    for (int k = 0; k <= K; ++k) {
        h[size_t(k)] = std::pow(10.0, double(k) / kGridPerDecade);
        S[size_t(k)] = sat(h[size_t(k)]);
    }
    // Runs from the dry end because J is 0 there and each value builds on its drier neighbour. The
    // fall of S over a step is divided by the geometric mean of the step's two heads.
    for (int k = K - 1; k >= 0; --k)
        J[size_t(k)] = J[size_t(k) + 1] + (S[size_t(k)] - S[size_t(k) + 1]) / std::sqrt(h[size_t(k)] * h[size_t(k) + 1]);
    // The content is linear in h next to 0, so the integral of dS / h would have no bound there.
    // With the cut-off, the saturation lost up to 1 cm counts divided by 1: S[0] = 0.98 adds 0.02.
    const double total = J[0] + (1.0 - S[0]); // heads below 1 cm taken as 1 cm
    kr_.resize(h.size());
    krIntegral_.resize(h.size());
    for (size_t k = 0; k < h.size(); ++k) kr_[k] = total > 0 ? std::sqrt(S[k]) * std::pow(J[k] / total, 2) : 0;
    // Trapezoid from head 0, where Kr is 1, to the grid's start at 1 cm: kr_[0] = 0.8 gives 0.9
    // cm.
    krIntegral_[0] = (1.0 + kr_[0]) / 2;
    for (size_t k = 1; k < h.size(); ++k) krIntegral_[k] = krIntegral_[k - 1] + (kr_[k - 1] + kr_[k]) / 2 * (h[k] - h[k - 1]);
}

double WaterCurve::theta(double h) const
{
    if (h <= 0) return thetaS();
    if (h >= maxHead()) return thetaR();
    // upper_bound finds the first head above h, so i is the last one at or below it. The two
    // returns above guarantee that i + 1 exists.
    const size_t i = static_cast<size_t>(std::upper_bound(heads_.begin(), heads_.end(), h) - heads_.begin()) - 1;
    const double h0 = heads_[i], h1 = heads_[i + 1];
    // The first interval starts at head 0, which has no logarithm, so it is linear in h. Between
    // (10 cm, 0.40) and (100 cm, 0.30), h = 31.6 gives t = 0.5 and a content of 0.35.
    const double t = h0 == 0 ? h / h1 : std::log(h / h0) / std::log(h1 / h0);
    return thetas_[i] + t * (thetas_[i + 1] - thetas_[i]);
}

// Interpolates linearly in log10 h. h must be at least 1, as x turns negative below that and
// cannot index the table. h = 50 gives x = 67.96, so 4 % of point 67 and 96 % of point 68.
double WaterCurve::gridValue(const std::vector<double>& v, double h) const
{
    const double x = std::log10(h) * kGridPerDecade;
    const size_t k = static_cast<size_t>(x);
    if (k + 1 >= v.size()) return v.back();
    const double t = x - double(k);
    return v[k] + t * (v[k + 1] - v[k]);
}

double WaterCurve::relativeK(double h) const
{
    if (h <= 0) return 1.0;
    // Tested before the branch for h < 1, so that a curve ending below 1 cm still gives 0 from its
    // last head on.
    if (h >= maxHead()) return 0.0;
    if (h < 1) return 1.0 + h * (kr_[0] - 1.0);
    return gridValue(kr_, h);
}

double WaterCurve::suctionIntegral(double h) const
{
    if (h <= 0) return 0;
    // The same trapezoid that fills krIntegral_[0], so the two branches meet at 1 cm.
    if (h < 1) return h * (1.0 + relativeK(h)) / 2;
    return gridValue(krIntegral_, std::min(h, maxHead()));
}

namespace {

// Hands out the lines of a text in order. The lines are views and the name is a reference, so the
// text and the name must outlive this object.
struct Lines {
    std::vector<std::string_view> lines;
    const std::string& shown;
    size_t next = 0;
    std::string_view take(const char* what)
    {
        if (next >= lines.size())
            throw InputError(shown, static_cast<int>(next) + 1, std::string("the file ends where ") + what + " should stand");
        return lines[next++];
    }
    // take() has already moved next on, so this is the 1-based number of the line handed out last.
    int lineNo() const { return static_cast<int>(next); }
    // Demands exactly count items, so callers can index the result without checking its size.
    std::vector<double> numbers(const char* what, size_t count)
    {
        auto items = splitItems(take(what));
        if (items.size() != count)
            throw InputError(shown, lineNo(), std::string("expected ") + what + " (" + std::to_string(count) +
                                                  " numbers), found " + std::to_string(items.size()) + " items");
        std::vector<double> v(count);
        for (size_t i = 0; i < count; ++i)
            if (!parseNumber(items[i], v[i]))
                throw InputError(shown, lineNo(), std::string("not a number in ") + what + ": " + quotedItem(items[i]));
        return v;
    }
    void noMore()
    {
        while (next < lines.size())
            if (!trim(lines[next++]).empty()) throw InputError(shown, lineNo(), "unexpected line after the end of the data");
    }
};

// Takes the line number from in, so it must be called before another line is taken. The range is
// tested before the cast, which keeps the conversion within int.
int wholeNumber(double v, int lo, int hi, const Lines& in, const char* what)
{
    if (v != std::floor(v) || v < lo || v > hi)
        throw InputError(in.shown, in.lineNo(), std::string(what) + " must be a whole number from " + std::to_string(lo) +
                                                    " to " + std::to_string(hi));
    return static_cast<int>(v);
}

// Gives a rejected curve a file and a line. Callers pass the line of the layer's last point,
// because the constructor's exception does not tell which point failed.
WaterCurve curveAt(std::vector<double> h, std::vector<double> t, const std::string& shown, int line)
{
    try {
        return WaterCurve(std::move(h), std::move(t));
    } catch (const std::invalid_argument& e) {
        throw InputError(shown, line, e.what());
    }
}

} // namespace

SoilCharacteristic parseSoilCharacteristic(std::string_view text, const std::string& shown)
{
    Lines in{splitLines(text), shown};
    if (in.lines.empty()) throw InputError(shown, 0, "the soil file is empty");
    SoilCharacteristic s;
    // Copied because the line is a view into text, and prepareSoilFiles passes a temporary that is
    // gone after the call.
    s.title = std::string(in.take("the title"));
    const int n = wholeNumber(in.numbers("the layer count and 0", 2)[0], 1, 5, in, "the layer count");
    double above = 0;
    for (int l = 0; l < n; ++l) {
        auto head = in.numbers("a layer line (point count, Ks, bottom depth)", 3);
        const int headLine = in.lineNo();
        const int points = wholeNumber(head[0], 2, 30, in, "the point count");
        SoilLayerCurve layer;
        layer.ks = head[1];
        layer.bottomCm = head[2];
        if (!(layer.ks > 0) || layer.ks > 1000) throw InputError(shown, headLine, "Ks must be above 0 and at most 1000 cm/h");
        // above starts at 0 and follows each bottom, so the bottoms strictly increase. layerAt
        // depends on that order.
        if (!(layer.bottomCm > above) || layer.bottomCm > 1000)
            throw InputError(shown, headLine, "the layer's bottom depth must lie below the layer above it, at most 1000 cm deep");
        above = layer.bottomCm;
        std::vector<double> h, t;
        for (int p = 0; p < points; ++p) {
            // Here the content stands before the head, the reverse of the WaterCurve constructor
            // and of the .mis file.
            auto pt = in.numbers("a point (water content, suction head)", 2);
            t.push_back(pt[0]);
            h.push_back(pt[1]);
        }
        layer.curve = curveAt(h, t, shown, in.lineNo());
        s.layers.push_back(std::move(layer));
    }
    auto root = in.numbers("the root line (maximum and average root depth, layer)", 3);
    s.maxRootCm = root[0];
    s.meanRootCm = root[1];
    if (s.maxRootCm < 0 || s.meanRootCm < 0 || s.maxRootCm > 1000 || s.meanRootCm > 1000)
        throw InputError(shown, in.lineNo(), "root depths must lie from 0 to 1000 cm");
    s.rootLayer = static_cast<int>(std::clamp(root[2], -1.0, 99.0)); // kept, not used by the model
    in.noMore();
    return s;
}

namespace {

// Needs at least one layer. A depth on a boundary belongs to the layer below it, and the last
// layer goes on without end: with bottoms at 30 and 100 cm, depths 30 and 150 both give the
// second.
const SoilLayerCurve& layerAt(const std::vector<SoilLayerCurve>& layers, double depth)
{
    for (const SoilLayerCurve& l : layers)
        if (depth < l.bottomCm) return l;
    return layers.back();
}

// Sums the water lost from saturation with the profile at rest, where suction equals the height
// above the water table, y - mid. For y = 2.5 the slices are 1, 1 and 0.5 cm thick, with suctions
// of 2, 1 and 0.25 cm.
double volumeDrained(const std::vector<SoilLayerCurve>& layers, double y)
{
    // Midpoints of 1 cm slices; the last slice may be shorter.
    double v = 0;
    for (double z = 0; z < y; z += 1.0) {
        const double dz = std::min(1.0, y - z), mid = z + dz / 2;
        const SoilLayerCurve& l = layerAt(layers, mid);
        v += (l.curve.thetaS() - l.curve.theta(y - mid)) * dz;
    }
    return v;
}

// Height above the water table at which the suction reaches the driest head under a steady
// upward flux q; stops once it passes `limit`.
double heightReached(const std::vector<SoilLayerCurve>& layers, double y, double q, double limit)
{
    // Walks up from the water table in steps of suction, not of height. Darcy's law, q = K (dh/dz
    // - 1), makes each step dh / (1 + q / K) high: nearly dh for a tiny q, half of it when q
    // equals K. A larger q reaches less high, which the bisection in upwardFlux relies on.
    double z = 0, h = 0;
    const double hmax = layers.front().curve.maxHead();
    for (int k = 0;; ++k) {
        // The first step is fixed because a logarithmic one cannot start from 0; then 20 steps
        // make a decade (0.5, 0.561, 0.629). The cap at hmax lets the loop end.
        const double h2 = k == 0 ? 0.5 : std::min(0.5 * std::pow(10.0, k / 20.0), hmax);
        const SoilLayerCurve& l = layerAt(layers, std::max(0.0, y - z));
        const double K = l.ks * l.curve.relativeK((h + h2) / 2);
        // relativeK is 0 from a layer's last head on. Such a step adds no height and skips the
        // division, while the suction still moves on.
        if (K > 1e-30) z += (h2 - h) / (1 + q / K);
        h = h2;
        if (z >= limit || h >= hmax) return z;
    }
}

double upwardFlux(const std::vector<SoilLayerCurve>& layers, double y, double rootCm)
{
    const double d = y - rootCm;
    if (d <= 0) return kUnlimitedFlux;
    // The bisection needs one end that reaches the roots and one that does not, so both are tried
    // first. A soil that manages even the upper limit gets that limit, and one that fails at 1e-9
    // cm/h gets 0.
    if (heightReached(layers, y, kUnlimitedFlux, d) >= d) return kUnlimitedFlux;
    double lo = std::log(1e-9), hi = std::log(kUnlimitedFlux);
    if (heightReached(layers, y, std::exp(lo), d) < d) return 0;
    // 22 halvings of 23 units of ln q: within 0.001 % of the flux.
    for (int i = 0; i < 22; ++i) {
        // lo stays a flux that reaches the roots and hi one that falls short, so the result errs
        // on the low side.
        const double mid = (lo + hi) / 2;
        (heightReached(layers, y, std::exp(mid), d) >= d ? lo : hi) = mid;
    }
    return std::exp(lo);
}

} // namespace

ModelSoil deriveModelSoil(const SoilCharacteristic& soil)
{
    ModelSoil m;
    m.title = soil.title;
    m.layers = soil.layers;
    m.maxRootCm = soil.maxRootCm;
    m.meanRootCm = soil.meanRootCm;
    m.fluxRootCm = soil.meanRootCm;
    // The tables reach the deepest layer bottom, but at least 300 cm: a bottom at 120 cm gives 301
    // rows, one at 350.5 cm gives 352.
    const int ymax = static_cast<int>(std::ceil(std::max(soil.layers.back().bottomCm, 300.0)));
    const SoilLayerCurve& top = soil.layers.front();
    for (int y = 0; y <= ymax; ++y) {
        const double M = top.curve.thetaS() - top.curve.theta(y);
        // The suction at the surface is taken as the water-table depth y, so M is the room left
        // for water there. With Ks = 2, M = 0.1 and an integral of 15 cm, A is 3 and B is 2; at y
        // = 0 A is 0.
        m.greenAmpt.push_back({double(y), top.ks * M * top.curve.suctionIntegral(y), top.ks});
        // The bisection's steps can leave the flux a hair above the one a step shallower; the
        // flux does not rise with depth, and the reader of the file holds it to that.
        const double flux = std::min(upwardFlux(soil.layers, y, m.fluxRootCm),
                                     m.drained.empty() ? kUnlimitedFlux : m.drained.back().upwardFlux);
        m.drained.push_back({double(y), volumeDrained(soil.layers, y), flux});
    }
    return m;
}

ModelSoilTexts formatModelSoil(const ModelSoil& s)
{
    ModelSoilTexts t;
    auto add = [](std::string& to, const std::string& line) { to += line + "\r\n"; };
    const std::string n = std::to_string(s.layers.size());
    add(t.sin, s.title);
    add(t.sin, n + " " + num(s.maxRootCm) + " " + num(s.meanRootCm));
    // parseModelSoil steps over the heading lines without looking at their words: the wording may
    // change, but each line must stay in its place.
    add(t.sin, "*** Layers: bottom depth (cm), Ks (cm/h), saturated water content, residual water content ***");
    for (const SoilLayerCurve& l : s.layers)
        add(t.sin, num(l.bottomCm) + " " + num(l.ks) + " " + num(l.curve.thetaS()) + " " + num(l.curve.thetaR()));
    add(t.sin, "*** Green-Ampt f = A / F + B by water-table depth: depth (cm), A (cm2/h), B (cm/h) ***");
    add(t.sin, std::to_string(s.greenAmpt.size()));
    for (const GreenAmptRow& r : s.greenAmpt) add(t.sin, num(r.wtDepth) + " " + num(r.a) + " " + num(r.b));

    add(t.mis, s.title);
    add(t.mis, n);
    for (size_t k = 0; k < s.layers.size(); ++k) {
        const WaterCurve& c = s.layers[k].curve;
        add(t.mis, "*** Layer " + std::to_string(k + 1) + ": suction head (cm), water content, relative conductivity ***");
        add(t.mis, std::to_string(c.heads().size()));
        for (size_t i = 0; i < c.heads().size(); ++i)
            add(t.mis, num(c.heads()[i]) + " " + num(c.thetas()[i]) + " " + num(c.relativeK(c.heads()[i])));
    }

    add(t.wdv, s.title);
    add(t.wdv, std::to_string(s.drained.size()) + " " + num(s.fluxRootCm));
    add(t.wdv, "*** water-table depth (cm), volume drained (cm), upward flux to the root zone (cm/h) ***");
    for (const DrainedRow& r : s.drained) add(t.wdv, num(r.wtDepth) + " " + num(r.volumeDrained) + " " + num(r.upwardFlux));
    return t;
}

namespace {

// Depth tables reach at most as deep as the impermeable layer may lie.
constexpr double kDeepestTableCm = 10000;

// Rows in equal steps of water-table depth from 0, the steps between 0.01 cm and 1 m (the model
// looks a depth up by its step count), the last row at most kDeepestTableCm deep.
void checkSteps(const std::vector<double>& depths, const std::string& shown, int firstLine)
{
    if (depths.size() < 2 || depths[0] != 0) throw InputError(shown, firstLine, "the table must start at a water-table depth of 0");
    const double step = depths[1];
    if (!(step >= 0.01 && step <= 100))
        throw InputError(shown, firstLine + 1, "the water-table depth steps must lie from 0.01 to 100 cm");
    // Tests the depth that the step and the row count imply, 300 cm for 301 rows of 1 cm; the loop
    // below ties the rows themselves to it.
    if (step * double(depths.size() - 1) > kDeepestTableCm * (1 + 1e-9))
        throw InputError(shown, firstLine + static_cast<int>(depths.size()) - 1, "the table must end at most 10000 cm deep");
    // Each depth is compared with step * i, not with the row before, so rounding does not add up.
    // The allowance grows with depth, 0.0003 cm at 300 cm, which leaves room for numbers written
    // with 7 digits.
    for (size_t i = 1; i < depths.size(); ++i)
        if (!(step > 0) || std::abs(depths[i] - step * double(i)) > 1e-6 * step * double(i))
            throw InputError(shown, firstLine + static_cast<int>(i), "water-table depths must run in equal steps from 0");
}

} // namespace

// The .sin text goes first: its layer count steers the .mis loop, and its bottoms and Ks wait in
// layerRows for the curve that .mis gives for the same layer.
ModelSoil parseModelSoil(std::string_view sinText, const std::string& sinName, std::string_view misText,
                         const std::string& misName, std::string_view wdvText, const std::string& wdvName)
{
    ModelSoil s;
    Lines sin{splitLines(sinText), sinName};
    if (sin.lines.empty()) throw InputError(sinName, 0, "the soil file is empty");
    s.title = std::string(sin.take("the title"));
    auto head = sin.numbers("the layer count and the root depths", 3);
    const int n = wholeNumber(head[0], 1, 5, sin, "the layer count");
    s.maxRootCm = head[1];
    s.meanRootCm = head[2];
    sin.take("the layers' heading");
    std::vector<std::array<double, 4>> layerRows;
    double above = 0;
    for (int l = 0; l < n; ++l) {
        auto v = sin.numbers("a layer (bottom, Ks, saturated and residual water content)", 4);
        if (!(v[0] > above) || !(v[1] > 0)) throw InputError(sinName, sin.lineNo(), "layer bottoms must increase and Ks be above 0");
        above = v[0];
        layerRows.push_back({v[0], v[1], v[2], v[3]});
    }
    sin.take("the Green-Ampt heading");
    const int rows = wholeNumber(sin.numbers("the row count", 1)[0], 2, 100000, sin, "the row count");
    const int firstRow = sin.lineNo() + 1;
    std::vector<double> depths;
    for (int i = 0; i < rows; ++i) {
        auto v = sin.numbers("a Green-Ampt row (depth, A, B)", 3);
        if (v[1] < 0 || !(v[2] > 0)) throw InputError(sinName, sin.lineNo(), "Green-Ampt A must not be negative, B must be above 0");
        s.greenAmpt.push_back({v[0], v[1], v[2]});
        depths.push_back(v[0]);
    }
    checkSteps(depths, sinName, firstRow);
    sin.noMore();

    Lines mis{splitLines(misText), misName};
    if (mis.lines.empty()) throw InputError(misName, 0, "the soil water file is empty");
    mis.take("the title");
    const int nm = wholeNumber(mis.numbers("the layer count", 1)[0], 1, 5, mis, "the layer count");
    if (nm != n) throw InputError(misName, mis.lineNo(), "the layer count differs from the soil file's (" + std::to_string(n) + ")");
    for (int l = 0; l < n; ++l) {
        mis.take("a layer heading");
        const int points = wholeNumber(mis.numbers("the point count", 1)[0], 2, 30, mis, "the point count");
        std::vector<double> h, t;
        for (int p = 0; p < points; ++p) {
            // The third number must be there but is not kept, as the WaterCurve constructor works
            // out the conductivity from heads and contents.
            auto v = mis.numbers("a point (head, water content, relative conductivity)", 3);
            h.push_back(v[0]);
            t.push_back(v[1]);
        }
        SoilLayerCurve layer;
        layer.bottomCm = layerRows[size_t(l)][0];
        layer.ks = layerRows[size_t(l)][1];
        layer.curve = curveAt(h, t, misName, mis.lineNo());
        s.layers.push_back(std::move(layer));
    }
    mis.noMore();

    Lines wdv{splitLines(wdvText), wdvName};
    if (wdv.lines.empty()) throw InputError(wdvName, 0, "the volume-drained file is empty");
    wdv.take("the title");
    auto wh = wdv.numbers("the row count and the root depth", 2);
    const int wrows = wholeNumber(wh[0], 2, 100000, wdv, "the row count");
    s.fluxRootCm = wh[1];
    wdv.take("the heading");
    const int wfirst = wdv.lineNo() + 1;
    // Still holds the Green-Ampt depths, and checkSteps must see this table alone.
    depths.clear();
    // Start values for the first row: a volume of 0 passes against -1, and the flux may be at most
    // kUnlimitedFlux.
    double lastV = -1, lastU = kUnlimitedFlux;
    for (int i = 0; i < wrows; ++i) {
        auto v = wdv.numbers("a row (depth, volume drained, upward flux)", 3);
        // Water drained from above the water table: at most the depth itself.
        if (v[1] < 0 || v[1] > std::max(v[0], 0.0) * (1 + 1e-6))
            throw InputError(wdvName, wdv.lineNo(), "the volume drained must lie from 0 to the water-table depth");
        if (v[1] < lastV - 1e-9) throw InputError(wdvName, wdv.lineNo(), "the volume drained falls with depth");
        if (v[2] < 0 || v[2] > lastU + 1e-9) throw InputError(wdvName, wdv.lineNo(), "the upward flux must be 0 or more and not rise with depth");
        lastV = v[1];
        lastU = v[2];
        s.drained.push_back({v[0], v[1], v[2]});
        depths.push_back(v[0]);
    }
    checkSteps(depths, wdvName, wfirst);
    if (!(s.drained.back().volumeDrained > 0)) throw InputError(wdvName, wfirst, "the profile drains no water");
    wdv.noMore();
    return s;
}

void prepareSoilFiles(const fs::path& soi)
{
    // The soil is read, checked and worked out in full before writing starts, so an input error
    // leaves the files on disk as they were.
    const SoilCharacteristic soil = parseSoilCharacteristic(readWholeFile(soi, soi.string()), soi.string());
    const ModelSoilTexts t = formatModelSoil(deriveModelSoil(soil));
    fs::path p = soi;
    writeFilesAtomically({{fs::path(p).replace_extension(".sin"), t.sin},
                          {fs::path(p).replace_extension(".mis"), t.mis},
                          {fs::path(p).replace_extension(".wdv"), t.wdv}});
}

} // namespace drainage
