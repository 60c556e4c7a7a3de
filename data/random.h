#pragma once
// A fixed pseudo-random sequence for the sample data: the same seed gives the same numbers on
// every machine (the standard library's distributions may differ between implementations, so
// the few this generator needs are written out here).
#include <cmath>
#include <cstdint>
#include <numbers>

namespace dataroot {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    // SplitMix64.
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Uniform whole number in [0, n).
    int below(int n) { return static_cast<int>(uniform() * n); }
    // Standard normal (Box-Muller, one value of each pair).
    double normal()
    {
        const double u = 1.0 - uniform(), v = uniform();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
    }
    // Gamma with the given shape and mean (Marsaglia and Tsang; a shape below 1 through the
    // shape + 1 variate times U^(1/shape)).
    double gamma(const double shapeWanted, double mean)
    {
        double shape = shapeWanted, boost = 1.0;
        if (shape < 1.0) {
            boost = std::pow(1.0 - uniform(), 1.0 / shape);
            shape += 1.0;
        }
        const double d = shape - 1.0 / 3.0, c = 1.0 / std::sqrt(9.0 * d);
        for (;;) {
            double x, v;
            do {
                x = normal();
                v = 1.0 + c * x;
            } while (v <= 0);
            v = v * v * v;
            const double u = 1.0 - uniform();
            if (std::log(u) < 0.5 * x * x + d - d * v + d * std::log(v))
                return boost * d * v * mean / shapeWanted;
        }
    }

private:
    std::uint64_t state_;
};

} // namespace dataroot
