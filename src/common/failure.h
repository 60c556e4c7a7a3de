#pragma once
// A step of an operation that cannot go on. Thrown by the checked helpers; the guard around each
// event handler catches it, and the fields written before keep their new texts.
#include <stdexcept>
#include <string>

namespace bio {

class Failure : public std::runtime_error {
public:
    // reason: why the step failed, worded to follow "<operation> stopped: ", e.g.
    // "the length is 0, so the gradient cannot be computed".
    explicit Failure(const std::string& reason) : std::runtime_error(reason) {}
};

// Checked arithmetic: each throws Failure(reason) where the plain operation would fail.
double checkedDiv(double numerator, double denominator, const std::string& reason);
double checkedPow(double base, double exponent, const std::string& reason);
double checkedSqrt(double x, const std::string& reason);
double checkedLog(double x, const std::string& reason);
// A double result that overflowed (infinite or not a number) fails as an overflow would.
double checkedFinite(double x, const std::string& reason);
// Rounded to the nearest whole number, ties to even, that must fit 16 or 32 bits.
short checkedInt16(double x, const std::string& reason);
int checkedInt32(double x, const std::string& reason);
// Storing into single precision: fails when the value is beyond the float range.
float checkedSingle(double x, const std::string& reason);

} // namespace bio
