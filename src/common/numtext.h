#pragma once
// Number texts: how a number is read from a field and how it is written into one.
// Every window formats through here, so that all fields follow the same rules.
#include <string>
#include <string_view>

namespace bio {

// The leading number of a text: blanks, tabs and line feeds are skipped wherever they stand;
// a sign, digits with at most one period and an exponent (E or D) are read; reading stops at the
// first other character (a comma ends the number). A text without a leading number reads 0.
// Throws Failure when the number is beyond the double range.
double readNumber(std::string_view text);

// A text as a message quotes it: at most 40 characters and "..." after a longer one, control
// characters shown as '?', a UTF-8 character never cut in two, so that a long or binary text
// still gives a short, readable message. The drainage programs quote their items the same way
// (drainage::shownText, which this is).
std::string shownText(std::string_view text);

// Plain form: a blank before zero and positive values, "-" before negative ones, no zero before
// the decimal point, no trailing zeros, no point for whole numbers. At most 15 significant digits
// for a double, 7 for a single (plainSingle). Values of 10^digits or more, and below 0.0001, are
// written with an exponent: " 1E+15", " 1.5E-05".
std::string plain(double v);
std::string plainSingle(float v);

// Every form throws Failure for an infinite or NaN value, so an overflow stops its operation.

// Rounded form: rounded half away from zero to `decimals` places (patterns "0.000", "0.00",
// "0.0" give 3, 2, 1), then written in the plain form. The rounding works on the value's decimal
// text (15 significant digits, 7 when singlePrecision), as a reader of that text would round it.
std::string rounded(double v, int decimals, bool singlePrecision = false);

// Fixed form: exactly `decimals` places, a zero before the point, no blank ("27.2", "0.5", "-3.00").
std::string fixed(double v, int decimals, bool singlePrecision = false);

// Bare form: the number's own text with a zero before the point and no blank ("0.063", "20").
std::string bare(double v);
std::string bareSingle(float v);

// Whole-number rounding other than for display: nearest, a tie to the even neighbour.
double roundHalfEven(double x);
// Int: the largest whole number not greater than x.
double intFloor(double x);
// Rounded to n decimals by Int(x * 10^n + 0.5) / 10^n, as several routines write their results.
double roundUpHalf(double x, int decimals);
// Single precision: the value stored into a float (rounded to the nearest float).
inline float toSingle(double x) { return static_cast<float>(x); }

} // namespace bio
