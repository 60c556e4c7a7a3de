#pragma once
// The calendar of the model: Gregorian days, numbered consecutively so that a record can be
// checked for gaps and a run can count its days.
namespace drainage {

bool isLeapYear(int year);
int daysInMonth(int year, int month);
int daysInYear(int year);
// Days since 1 January 1970 (negative before); month 1 to 12, day 1 to 31.
long dayNumber(int year, int month, int day);
// Day 1 to 366 of the year.
int dayOfYear(int year, int month, int day);
struct Date {
    int year, month, day;
};
Date dateOf(long dayNumber);
bool validDate(int year, int month, int day);

} // namespace drainage
