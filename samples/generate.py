#!/usr/bin/env python3
"""Writes the sample daily flow files of this folder.

The long record is synthetic: a daily rainfall chain whose wet-day chance and storm depth follow
the seasons, a soil store that evapotranspiration empties in summer, and tile drains that carry
water away while the store stands above the drains. It has the shape of a Midwest drainage
record (wet spring, dry late summer, many days without drain flow), not the values of any real
site. The seed is fixed, so the files are the same on every run.

Each line holds eight numbers separated by blanks: the date as a decimal year (year plus day of
year over the days in that year, the last day written just below the next year), rainfall,
evapotranspiration, depth of the water table, drain flow, surface runoff, deep seepage and the
drain flow summed since the start, all in centimetres. The tool reads the first and the fifth.

    python3 generate.py          # writes the files beside this script
"""
import math
import os
import random

SEED = 20240601
HERE = os.path.dirname(os.path.abspath(__file__))


def days_in(year):
    return 366 if year % 4 == 0 else 365


def date_of(year, day):
    d = days_in(year)
    return year + (0.9999 if day == d else day / d)


def line(date, rain, et, table, drain, runoff, seepage, total):
    return "%10.4f %8.3f %8.3f %8.2f %9.4f %8.3f %8.4f %10.3f\r\n" % (
        date, rain, et, table, drain, runoff, seepage, total)


def synthetic_record(first_year, years, rng):
    """Yields (date, rain, et, table, drain, runoff, seepage, total) for every day."""
    store = 8.0    # cm of water above the drains' level (negative: below)
    total = 0.0
    for year in range(first_year, first_year + years):
        for day in range(1, days_in(year) + 1):
            season = math.cos(2 * math.pi * (day - 120) / days_in(year))  # 1 about May
            wet_chance = 0.30 + 0.06 * season
            rain = 0.0
            if rng.random() < wet_chance:
                rain = rng.expovariate(1 / (0.8 + 0.3 * season))
            et = max(0.0, 0.15 - 0.15 * math.cos(2 * math.pi * (day - 15) / days_in(year)))
            store += rain - et
            runoff = 0.0
            if store > 14.0:
                runoff = store - 14.0
                store = 14.0
            drain = 0.0
            if store > 0:
                drain = 0.09 * store
                store -= drain
            seepage = 0.004 * max(store, 0.0)
            store -= seepage
            store = max(store, -12.0)
            total += drain
            table = -(60.0 - 4.0 * store)  # cm below the surface, drains at 60 cm
            yield (date_of(year, day), rain, et, table, drain, runoff, seepage, total)


def write(name, rows):
    with open(os.path.join(HERE, name), "w", newline="") as f:
        for r in rows:
            f.write(line(*r))


def main():
    rng = random.Random(SEED)
    write("synthetic_30_years.plt", synthetic_record(1971, 30, rng))

    # A leap year: 1992 day by day, 29 February included, and 1 January 1993 as the last line,
    # which the statistics leave out.
    rng = random.Random(SEED + 1)
    rows = list(synthetic_record(1992, 2, rng))[:367]
    write("leap_year_1992.plt", rows)

    # Records dated on the whole year (1995.0000, 1996.0000) fall on day 0: their flow counts in
    # the total and the average annual flow, in January's design flow, and in no day's share.
    rng = random.Random(SEED + 2)
    rows = list(synthetic_record(1995, 2, rng))
    rows[0] = (1995.0,) + rows[0][1:]
    rows[365] = (1996.0,) + rows[365][1:]
    write("whole_year_dates.plt", rows[:400])

    # A dry year: no day with drain flow, so no design flow can be found.
    rows = [(date_of(1988, d), 0.0, 0.3, -120.0, 0.0, 0.0, 0.0, 0.0) for d in range(1, 367)]
    write("no_flow_days.plt", rows)


if __name__ == "__main__":
    main()
