#include "drains.h"

#include <cmath>

namespace drainage {

double kirkhamCoefficient(double b, double L, double h, double r)
{
    constexpr double kPi = 3.14159265358979323846;
    const double near = kPi * r / (4 * h), image = kPi * (2 * b - r) / (4 * h);
    double g = 2 * std::log(std::tan(image) / std::tan(near));
    // The rows of images beside each drain: terms fall off as exp(-pi m L / 2h). Written with
    // u = 1 / cosh so that a spacing many times the layer's depth does not overflow.
    const double ca = std::cos(2 * near), cb = std::cos(2 * image);
    for (int m = 1; m <= 1000000; ++m) {
        const double u = 1 / std::cosh(kPi * m * L / (2 * h));
        const double t = std::log1p(ca * u) + std::log1p(-cb * u) - std::log1p(-ca * u) - std::log1p(cb * u);
        g += 2 * t;
        if (std::abs(t) < 1e-15 * g) break;
    }
    return g;
}

} // namespace drainage
