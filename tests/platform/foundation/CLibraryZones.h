#pragma once

// Checks a zone of ours against the C library's reading of a TZ value (a zone name or a rule),
// from 1970 to 2100: offsets, wall clocks and the instants wall clocks make, on both sides of
// every change.
#include "foundation/Calendar.h"
#include "foundation/TimeZone.h"

#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

namespace testing_support {

class CLibraryZone {
public:
    explicit CLibraryZone(const std::string& tz)
        : tz_("TZ", tz.c_str()) {
        tzset();
    }
    ~CLibraryZone() {
        tz_.set(nullptr);
        tzset();
    }
    CLibraryZone(const CLibraryZone&) = delete;
    CLibraryZone& operator=(const CLibraryZone&) = delete;

    static std::tm local(std::int64_t t) {
        const std::time_t time = t;
        std::tm fields{};
        localtime_r(&time, &fields);
        return fields;
    }
    static int offset(std::int64_t t) { return int(local(t).tm_gmtoff); }
    static foundation::DateComponents components(std::int64_t t) {
        const std::tm f = local(t);
        return {f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, double(f.tm_sec)};
    }
    // The instant the wall clock shown at `t` makes: the earlier one of a repeated wall clock.
    static std::int64_t earliestShowing(std::int64_t t) {
        std::int64_t earliest = t;
        for (std::int64_t other : {t - 86400, t + 86400}) {
            const std::int64_t candidate = t + offset(t) - offset(other);
            if (candidate < earliest && components(candidate) == components(t)) earliest = candidate;
        }
        return earliest;
    }

private:
    ScopedEnvironment tz_;
};

// The number of instants checked; the first few disagreements fail the test.
inline int checkAgainstCLibrary(const std::string& tz, const std::string& zoneName) {
    using foundation::Date;
    const CLibraryZone cZone(tz);
    const auto zone = foundation::TimeZone::named(zoneName);
    const auto calendar = foundation::Calendar::withTimeZone(zoneName);
    if (!zone || !calendar) {
        ADD_FAILURE() << zoneName << " is unknown";
        return 0;
    }
    constexpr std::int64_t from = 0;
    constexpr std::int64_t to = 4102444800; // 2100
    constexpr std::int64_t step = 9 * 86400 + 3607;
    int checked = 0;
    int wrong = 0;
    const auto check = [&](std::int64_t t) {
        ++checked;
        const Date date = Date::fromTimeIntervalSince1970(double(t));
        const Date made = Date::fromTimeIntervalSince1970(double(CLibraryZone::earliestShowing(t)));
        const bool right = zone->secondsFromGMT(date) == CLibraryZone::offset(t) &&
                           calendar->dateComponents(date) == CLibraryZone::components(t) &&
                           calendar->date(CLibraryZone::components(t)) == made;
        if (!right && ++wrong <= 5)
            ADD_FAILURE() << zoneName << " (" << tz << ") at " << t << ": offset "
                          << zone->secondsFromGMT(date) << ", the C library's " << CLibraryZone::offset(t);
    };
    for (std::int64_t t = from; t < to; t += step) {
        check(t);
        if (CLibraryZone::offset(t) == CLibraryZone::offset(t + step)) continue;
        // A change lies between: find its instant and check both sides of it.
        std::int64_t before = t;
        std::int64_t after = t + step;
        while (after - before > 1) {
            const std::int64_t middle = before + (after - before) / 2;
            (CLibraryZone::offset(middle) == CLibraryZone::offset(t) ? before : after) = middle;
        }
        check(before);
        check(after);
    }
    return checked;
}

} // namespace testing_support
