/*
 * Builds Dates from UTC calendar fields and lets gtest print a Date as a UTC time with
 * milliseconds.
 */
#pragma once

#include "foundation/Date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace testing_support {

// A Date from UTC calendar fields.
inline foundation::Date utc(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    using namespace std::chrono;
    // sys_days counts days since 1970-01-01, so utc(1970, 1, 2, 1) is 86400 + 3600 = 90000
    // seconds.
    const auto t = sys_days{year{y} / month{m} / day{d}} + hours(h) + minutes(min);
    return foundation::Date::fromTimeIntervalSince1970(duration<double>(t.time_since_epoch()).count());
}

} // namespace testing_support

namespace foundation {

// Lets failing expectations show dates as UTC times instead of raw bytes.
inline void PrintTo(const Date& d, std::ostream* os) {
    const double s = d.timeIntervalSince1970();
    // A non-finite value cannot become a time point, so it is printed raw.
    if (!std::isfinite(s)) {
        *os << "Date(" << d.timeIntervalSinceReferenceDate() << ")";
        return;
    }
    using namespace std::chrono;
    const sys_time<milliseconds> t(milliseconds(std::llround(s * 1000)));
    // floor rather than truncation keeps the time of day non-negative before 1970. For example, -1
    // s prints as 1969-12-31 23:59:59.000.
    const auto day = floor<days>(t);
    const year_month_day ymd(day);
    const hh_mm_ss time(t - day);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d.%03d UTC", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(time.hours().count()),
                  int(time.minutes().count()), int(time.seconds().count()), int(time.subseconds().count()));
    *os << text;
}

} // namespace foundation
