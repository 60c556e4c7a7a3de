/*
 * Checks Gregorian dates and converts them to and from consecutive day numbers. dayNumber and
 * dateOf are inverses built on the same 400-year eras of 146097 days, so their constants must
 * change together.
 */
#include "calendar.h"

namespace drainage {

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

int daysInYear(int y) { return isLeapYear(y) ? 366 : 365; }

bool validDate(int y, int m, int d) { return m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m); }

// Days from the civil date, by the era arithmetic of the proleptic Gregorian calendar.
long dayNumber(int y, int m, int d)
{
    // January and February count as the last months of the previous year, which puts the leap day
    // at the year's end.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

Date dateOf(long z)
{
    z += 719468;
    // Division truncates toward zero, so the shift for negative z makes it round down and keeps
    // doe within 0 to 146096.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

int dayOfYear(int y, int m, int d)
{
    return static_cast<int>(dayNumber(y, m, d) - dayNumber(y, 1, 1)) + 1;
}

} // namespace drainage
