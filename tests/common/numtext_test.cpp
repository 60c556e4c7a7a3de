/*
 * Pins down how numbers are read, displayed, rounded and range-checked, mostly through tables of
 * inputs and expected results. Together the cases fix two conventions that are easily mixed up:
 * the display forms round halves on the decimal digits, away from zero, whereas whole-number
 * conversion sends halves to the even neighbour. Results that are infinite, undefined or out of
 * range must raise Failure.
 */
#include "failure.h"
#include "numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace bio;

// Blanks are skipped even inside a number, so "1 2 . 5" is 12.5. Reading stops at the first
// character that cannot continue it, and without any digits the result is 0. D works like E, and
// an exponent without digits is dropped: "1e+" is 1.
TEST(ReadNumber, LeadingNumberRule)
{
    struct Case { const char* text; double value; };
    const Case cases[] = {
        {"20", 20},        {"0.075", 0.075},  {" 45.3", 45.3},   {" .063", 0.063},
        {"-.5", -0.5},     {"+7", 7},          {"1 2 . 5", 12.5}, {"- 5", -5},
        {"1,000", 1},      {"12abc", 12},      {"abc", 0},        {"", 0},
        {"   ", 0},        {".", 0},           {"-", 0},          {"1.2.3", 1.2},
        {"1e3", 1000},     {"1E-2", 0.01},     {"2D2", 200},      {"1e", 1},
        {"1e+", 1},        {"\t3\n", 3},       {"4 e 1", 40},     {"0.15", 0.15},
        // No hexadecimal or octal prefix: "&" is no part of a number.
        {"&H10", 0},       {"&O17", 0},        {"1d2", 100},      {"  - 3", -3},
        {"+-5", 0},        {"1e5.5", 100000},  {".e5", 0},        {"5.", 5},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(readNumber(c.text), c.value) << '"' << c.text << '"';
}

// The two ends of the range differ: too large a number is an error, too small a one quietly
// becomes 0.
TEST(ReadNumber, BeyondDoubleRangeFails)
{
    EXPECT_THROW(readNumber("1e400"), Failure);
    EXPECT_DOUBLE_EQ(readNumber("1e-400"), 0.0);
}

// A blank stands where a minus would be, the zero before the point is dropped, and at most 15
// significant digits appear. 1E+15 needs a sixteenth digit and so switches to exponent form.
TEST(DisplayForms, Plain)
{
    struct Case { double v; const char* text; };
    const Case cases[] = {
        {0.063, " .063"}, {45.3, " 45.3"}, {0, " 0"},        {-0.0, " 0"},      {10, " 10"},
        {-0.5, "-.5"},    {-12.25, "-12.25"}, {6800, " 6800"}, {1.25, " 1.25"},
        {0.0001, " .0001"}, {0.00001, " 1E-05"}, {1.5e-7, " 1.5E-07"},
        {999999999999999.0, " 999999999999999"}, {1e15, " 1E+15"}, {-2.5e20, "-2.5E+20"},
        {1.0 / 3.0, " .333333333333333"}, {2.0 / 3.0, " .666666666666667"},
    };
    for (const auto& c : cases) EXPECT_EQ(plain(c.v), c.text) << c.v;
}

TEST(DisplayForms, AnOverflowedValueStopsInsteadOfShowing)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {inf, -inf, nan}) {
        EXPECT_THROW(plain(v), Failure);
        EXPECT_THROW(plainSingle(static_cast<float>(v)), Failure);
        EXPECT_THROW(rounded(v, 3), Failure);
        EXPECT_THROW(fixed(v, 1), Failure);
        EXPECT_THROW(bare(v), Failure);
    }
}

// 1234567 just fits in seven digits; 12345678 does not and is rounded to 1.234568E+07.
TEST(DisplayForms, PlainSingleShowsSevenDigits)
{
    struct Case { float v; const char* text; };
    const Case cases[] = {
        {0.1f, " .1"}, {1.0f / 3.0f, " .3333333"}, {1234567.0f, " 1234567"},
        {12345678.0f, " 1.234568E+07"}, {0.063f, " .063"}, {-4.6f, "-4.6"},
    };
    for (const auto& c : cases) EXPECT_EQ(plainSingle(c.v), c.text) << c.v;
}

// 1.005 is stored slightly below its decimal value, yet must give 1.01, so rounding works on the
// displayed digits and not on the binary value. A result of zero carries no decimals.
TEST(DisplayForms, Rounded)
{
    struct Case { double v; int decimals; const char* text; };
    const Case cases[] = {
        {0.0606, 3, " .061"}, {45.3, 2, " 45.3"}, {45.30000001, 2, " 45.3"}, {10, 2, " 10"},
        {1.005, 2, " 1.01"},  {0.0005, 3, " .001"}, {0.00049, 3, " 0"},     {-0.0605, 3, "-.061"},
        {2.25, 1, " 2.3"},    {9.96, 1, " 10"},     {96.25, 1, " 96.3"},    {51, 0, " 51"},
        {0.5, 0, " 1"},       {1.5, 0, " 2"},       {2.5, 0, " 3"},         {-2.5, 0, "-3"},
        {452.6999, 1, " 452.7"}, {0, 3, " 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(rounded(c.v, c.decimals), c.text) << c.v << " " << c.decimals;
}

TEST(DisplayForms, RoundedSingleRoundsItsOwnDigits)
{
    // 0.0605f is 0.060499999...; its seven-digit text 0.0605000 rounds up.
    EXPECT_EQ(rounded(static_cast<double>(0.0605f), 3, true), " .061");
    // Taken as a double, the same value keeps its digits below the half and rounds down.
    EXPECT_EQ(rounded(static_cast<double>(0.0605f), 3, false), " .06");
}

// fixed keeps trailing zeros and loses the minus when the result rounds to zero. bare keeps the
// leading zero; neither form starts with a blank.
TEST(DisplayForms, FixedAndBare)
{
    EXPECT_EQ(fixed(27.19, 1), "27.2");
    EXPECT_EQ(fixed(27.2, 1), "27.2");
    EXPECT_EQ(fixed(0.5, 2), "0.50");
    EXPECT_EQ(fixed(-3, 2), "-3.00");
    EXPECT_EQ(fixed(-0.01, 1), "0.0");
    EXPECT_EQ(fixed(29.36, 1), "29.4");
    EXPECT_EQ(bare(0.063), "0.063");
    EXPECT_EQ(bare(20), "20");
    EXPECT_EQ(bare(-0.5), "-0.5");
    EXPECT_EQ(bareSingle(0.1f), "0.1");
}

TEST(WholeNumbers, TiesGoToEven)
{
    struct Case { double v; double r; };
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
                          {2.4999, 2}, {2.5001, 3}, {51.014, 51}, {50.5, 50}, {51.5, 52}};
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.v), c.r) << c.v;
    EXPECT_EQ(intFloor(-0.5), -1);
    EXPECT_EQ(intFloor(2.9), 2);
    EXPECT_DOUBLE_EQ(roundUpHalf(0.0625, 3), 0.063);
    // Here halves go up and not away from zero: -62.5 thousandths become -62, while 62.5 become
    // 63.
    EXPECT_DOUBLE_EQ(roundUpHalf(-0.0625, 3), -0.062);
}

// Widening back to double must not restore the lost digits, or calculations would not repeat
// single-precision results.
TEST(SinglePrecision, RoundedAtEachStore)
{
    float a = toSingle(0.1);
    EXPECT_EQ(static_cast<double>(a), static_cast<double>(0.1f));
    EXPECT_NE(static_cast<double>(a), 0.1);
}

TEST(CheckedArithmetic, FailsWhereThePlainStepWould)
{
    EXPECT_THROW(checkedDiv(1, 0, "x"), Failure);
    EXPECT_THROW(checkedDiv(0, 0, "x"), Failure);
    // Neither operand is extreme enough to fail alone, but the quotient 1e318 exceeds the double
    // range.
    EXPECT_THROW(checkedDiv(1e308, 1e-10, "x"), Failure);
    EXPECT_DOUBLE_EQ(checkedDiv(1, 4, "x"), 0.25);
    // A negative base fails with a fractional exponent, as there is no real result, but works with
    // a whole one, as the -2 cubed below shows.
    EXPECT_THROW(checkedPow(-8, 0.435, "x"), Failure);
    EXPECT_THROW(checkedPow(0, -0.435, "x"), Failure);
    EXPECT_DOUBLE_EQ(checkedPow(-2, 3, "x"), -8);
    EXPECT_THROW(checkedSqrt(-1, "x"), Failure);
    EXPECT_THROW(checkedLog(0, "x"), Failure);
    EXPECT_EQ(checkedInt16(32767.4, "x"), 32767);
    // The range applies after rounding: -32768.5 goes to the even -32768 and fits, while 32767.5
    // goes to 32768 and fails.
    EXPECT_EQ(checkedInt16(-32768.5, "x"), -32768);
    EXPECT_THROW(checkedInt16(32767.5, "x"), Failure);
    EXPECT_THROW(checkedInt16(std::numeric_limits<double>::quiet_NaN(), "x"), Failure);
    EXPECT_THROW(checkedInt32(3e9, "x"), Failure);
    EXPECT_THROW(checkedSingle(1e39, "x"), Failure);
    // Checks that the caller's message arrives unchanged; FAIL is reached only if nothing was
    // thrown.
    try {
        checkedDiv(1, 0, "the length is 0, so the gradient cannot be computed");
        FAIL();
    } catch (const Failure& f) {
        EXPECT_STREQ(f.what(), "the length is 0, so the gradient cannot be computed");
    }
}
