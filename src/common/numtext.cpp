/*
 * Turns field texts into doubles and doubles back into field texts, and holds the rounding helpers
 * for calculations. The text forms share one path: a check for overflow or NaN, an optional
 * rounding on the decimal digits, then printf-style output with 15 significant digits, or 7 for
 * single precision values. The functions keep no state, so they may be called in any order; input
 * that leads to no finite number ends in a Failure.
 */
#include "numtext.h"

#include "failure.h"
#include "textio.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bio {

namespace {

bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// No field ever shows an overflowed number: a later step would read such a text as 0.
void requireFinite(double v)
{
    if (std::isnan(v)) throw Failure("a result is not a number");
    if (!std::isfinite(v)) throw Failure("a result is beyond the number range");
}

// %G drops trailing zeros and turns to an exponent below 0.0001 or from 10^digits up.
std::string printG(double v, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, v);
    return buf;
}

// "0.5" -> ".5", "-0.5" -> "-.5"; the plain and bare forms differ only in this and the blank.
std::string dropLeadingZero(std::string s)
{
    if (s.rfind("0.", 0) == 0) return s.substr(1);
    if (s.rfind("-0.", 0) == 0) return "-" + s.substr(2);
    return s;
}

std::string plainDigits(double v, int digits)
{
    if (v == 0) return " 0"; // also -0
    requireFinite(v);
    std::string s = dropLeadingZero(printG(v, digits));
    return v > 0 ? " " + s : s;
}

// Rounds half away from zero at `decimals` places, working on the decimal text of v with
// `digits` significant digits, and returns the rounded value.
double roundDecimalText(double v, int decimals, int digits)
{
    requireFinite(v);
    if (v == 0) return v;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(v));
    // buf: d.ddddde[+-]xx
    std::string mant;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (isDigit(*p)) mant += *p;
    int exp10 = std::atoi(p + 1); // value = 0.mant * 10^(exp10 + 1)
    // For 0.0625 at 3 decimals mant starts "625" and exp10 is -2, so keep is 2: the third digit,
    // 5, rounds "62" up to "63", and "0.63e-1" reads back as 0.063.
    int keep = exp10 + 1 + decimals; // digits of mant that stay
    // The value is below a tenth of the last place kept, so it cannot round up. At keep 0 the
    // first digit still decides: 0.006 at 2 decimals becomes 0.01.
    if (keep < 0) return 0.0;
    if (keep < static_cast<int>(mant.size())) {
        bool up = mant[static_cast<size_t>(keep)] >= '5';
        mant.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (mant[static_cast<size_t>(i)] == '9') mant[static_cast<size_t>(i)] = '0';
                else { ++mant[static_cast<size_t>(i)]; break; }
            }
            // The carry ran through nines only: 9.996 at 2 decimals goes from "999" to "1000", and
            // the raised exponent makes it 10.
            if (i < 0) { mant.insert(mant.begin(), '1'); ++exp10; }
        }
        if (mant.empty()) return 0.0;
    }
    std::string text = "0." + mant + "e" + std::to_string(exp10 + 1);
    double r = std::strtod(text.c_str(), nullptr);
    return v < 0 ? -r : r;
}

} // namespace

double readNumber(std::string_view text)
{
    std::string s;
    size_t i = 0;
    // Skipping before every character joins split digits: "1 234" reads as 1234.
    auto next = [&]() -> char {
        while (i < text.size() && isSkipped(text[i])) ++i;
        return i < text.size() ? text[i] : '\0';
    };
    char c = next();
    if (c == '+' || c == '-') { s += c; ++i; }
    bool point = false, anyDigit = false;
    for (;;) {
        c = next();
        if (isDigit(c)) { s += c; anyDigit = true; ++i; }
        else if (c == '.' && !point) { s += c; point = true; ++i; }
        else break;
    }
    if (!anyDigit) return 0.0;
    c = next();
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        ++i;
        // strtod knows no D exponent, so either letter becomes "e"; one without digits after it is
        // dropped, and "5E" reads as 5.
        std::string e = "e";
        c = next();
        if (c == '+' || c == '-') { e += c; ++i; }
        bool expDigit = false;
        while (isDigit(c = next())) { e += c; expDigit = true; ++i; }
        if (expDigit) s += e;
    }
    double v = std::strtod(s.c_str(), nullptr);
    if (!std::isfinite(v)) throw Failure("the number \"" + shownText(text) + "\" is too large");
    return v;
}

std::string shownText(std::string_view text) { return drainage::shownText(text); }

std::string plain(double v) { return plainDigits(v, 15); }
std::string plainSingle(float v) { return plainDigits(static_cast<double>(v), 7); }

std::string rounded(double v, int decimals, bool singlePrecision)
{
    return plain(roundDecimalText(v, decimals, singlePrecision ? 7 : 15));
}

std::string fixed(double v, int decimals, bool singlePrecision)
{
    double r = roundDecimalText(v, decimals, singlePrecision ? 7 : 15);
    if (r == 0) r = 0; // no "-0.0"
    // The largest double has 309 digits before the point.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, r);
    return buf;
}

std::string bare(double v)
{
    requireFinite(v);
    if (v == 0) return "0";
    return printG(v, 15);
}

std::string bareSingle(float v)
{
    requireFinite(static_cast<double>(v));
    if (v == 0) return "0";
    return printG(static_cast<double>(v), 7);
}

double roundHalfEven(double x)
{
    double r = std::round(x); // half away from zero
    // On a tie x / 2 ends in .25 or .75, so rounding it is never a tie itself: 2.5 gives 2 *
    // round(1.25) = 2, and 3.5 gives 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    return r;
}

double intFloor(double x) { return std::floor(x); }

// Negative ties go up, unlike in rounded(): -2.5 at 0 decimals gives -2.
double roundUpHalf(double x, int decimals)
{
    double f = std::pow(10.0, decimals);
    return std::floor(x * f + 0.5) / f;
}

} // namespace bio
