#!/usr/bin/env python3
"""Writes zone-table.tsv: offsets and wall-clock times of a few zones, read from the system's
zone files with python's zoneinfo, so that the calendar's zone rules are checked against an
implementation of their own.

Lines, tab-separated: "zone <name>" starts a zone's rows, then
  at    instant  offset  local  [made]  the offset in force at the instant (Unix seconds), the
                                        wall-clock time it shows, and, when it is not the instant
                                        itself, the instant that wall-clock time makes (the
                                        earlier of a repeated one);
  make  local    made                   a wall-clock time a quarter of an hour into a change, and
                                        the instant it makes (one skipped is read with the offset
                                        before the change).
Run: python3 zone_table.py > zone-table.tsv
"""
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

ZONES = [
    "Europe/Berlin",        # north, summer time
    "America/New_York",     # north, summer time
    "America/Santiago",     # south, changes at midnight
    "Australia/Sydney",     # south, summer time
    "Australia/Lord_Howe",  # south, a half-hour shift
    "Asia/Kolkata",         # no summer time, a half-hour offset
]
LATER_YEARS = range(2040, 2101)
EARLIER_YEARS = range(1902, 2038, 9)
UTC = timezone.utc


def offset(zone, instant):
    return int(datetime.fromtimestamp(instant, zone).utcoffset().total_seconds())


def local_text(zone, instant):
    return datetime.fromtimestamp(instant, zone).strftime("%Y-%m-%d %H:%M:%S")


def made(zone, text):
    wall = datetime.strptime(text, "%Y-%m-%d %H:%M:%S").replace(tzinfo=zone, fold=0)
    return int(wall.timestamp())


def transitions(zone, year):
    """The instants within the year at which the offset changes, found by halving."""
    start = int(datetime(year, 1, 1, tzinfo=UTC).timestamp())
    end = int(datetime(year + 1, 1, 1, tzinfo=UTC).timestamp())
    found = []
    step = 86400
    t = start
    while t < end:
        u = min(t + step, end)
        if offset(zone, t) != offset(zone, u):
            lo, hi = t, u
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if offset(zone, mid) == offset(zone, lo):
                    lo = mid
                else:
                    hi = mid
            found.append(hi)
        t = u
    return found


def rows_for(name, years):
    zone = ZoneInfo(name)
    rows = []
    for year in years:
        instants = [int(datetime(year, 7, 15, 12, tzinfo=UTC).timestamp())]
        changes = transitions(zone, year)
        for t in changes:
            instants += [t - 1, t]
        for t in sorted(instants):
            text = local_text(zone, t)
            other = made(zone, text)
            rows.append(f"at\t{t}\t{offset(zone, t)}\t{text}" + (f"\t{other}" if other != t else ""))
        for t in changes:
            # A wall-clock time a quarter of an hour into the change: skipped or repeated.
            first = min(offset(zone, t - 1), offset(zone, t))
            wall = datetime.fromtimestamp(t + first, UTC).replace(tzinfo=None) + timedelta(minutes=15)
            text = wall.strftime("%Y-%m-%d %H:%M:%S")
            rows.append(f"make\t{text}\t{made(zone, text)}")
    return rows


def main():
    print("# Written by zone_table.py from the system's zone files (python zoneinfo); see there.")
    for name in ZONES:
        print(f"zone\t{name}")
        for line in rows_for(name, EARLIER_YEARS) + rows_for(name, LATER_YEARS):
            print(line)


if __name__ == "__main__":
    main()
