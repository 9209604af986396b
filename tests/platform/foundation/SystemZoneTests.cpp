// The zone rules against the C library's own reading of the same zone files (which applies each
// file's rule for later years past its last transition), so the two agree whatever the machine's
// zone data version: offsets, wall clocks and the instants wall clocks make, from 1970 to 2100,
// on both sides of every change.
#include "foundation/Calendar.h"
#include "foundation/TimeZone.h"

#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

using namespace foundation;
using testing_support::ScopedEnvironment;

namespace {

struct CLibraryZone {
    explicit CLibraryZone(const std::string& name)
        : tz_("TZ", name.c_str()) {
        tzset();
    }
    ~CLibraryZone() {
        tz_.set(nullptr);
        tzset();
    }
    static std::tm local(std::int64_t t) {
        const std::time_t time = t;
        std::tm fields{};
        localtime_r(&time, &fields);
        return fields;
    }
    static int offset(std::int64_t t) { return int(local(t).tm_gmtoff); }

private:
    ScopedEnvironment tz_;
};

DateComponents components(const std::tm& t) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, double(t.tm_sec)};
}

// The instant a wall clock makes: the earlier one of a repeated wall clock.
std::int64_t earliestShowing(std::int64_t t) {
    const DateComponents shown = components(CLibraryZone::local(t));
    std::int64_t earliest = t;
    for (std::int64_t other : {t - 86400, t + 86400}) {
        const std::int64_t candidate = t + CLibraryZone::offset(t) - CLibraryZone::offset(other);
        if (candidate < earliest && components(CLibraryZone::local(candidate)) == shown) earliest = candidate;
    }
    return earliest;
}

std::string zoneFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder && *folder ? folder : "/usr/share/zoneinfo";
}

} // namespace

TEST(SystemZoneTest, OffsetsAndWallClocksAgreeWithTheCLibraryFrom1970To2100) {
    // Zones whose rules changed in recent years, and some that keep theirs: both hemispheres,
    // half-hour and 45-minute offsets, changes at 24:00 and later, summer time behind standard
    // time, two-hour summer time.
    const char* zones[] = {"Africa/Cairo",          "Asia/Almaty",      "America/Nuuk",       "America/Mexico_City",
                           "America/Ciudad_Juarez", "America/Asuncion", "Europe/Berlin",      "America/New_York",
                           "Australia/Lord_Howe",   "Asia/Kolkata",     "America/Santiago",   "Europe/Dublin",
                           "Pacific/Chatham",       "Asia/Gaza",        "Antarctica/Troll",   "UTC"};
    constexpr std::int64_t from = 0;             // 1970
    constexpr std::int64_t to = 4102444800;      // 2100
    constexpr std::int64_t step = 9 * 86400 + 3607;
    int checked = 0;
    for (const std::string name : zones) {
        if (!std::filesystem::exists(zoneFolder() + "/" + name)) continue; // not on this machine
        const CLibraryZone cZone(name);
        const auto zone = TimeZone::named(name);
        const auto calendar = Calendar::withTimeZone(name);
        ASSERT_TRUE(zone && calendar) << name;
        int wrong = 0;
        const auto check = [&](std::int64_t t) {
            ++checked;
            const Date date = Date::fromTimeIntervalSince1970(double(t));
            const std::tm shown = CLibraryZone::local(t);
            const bool right = zone->secondsFromGMT(date) == shown.tm_gmtoff &&
                               calendar->dateComponents(date) == components(shown) &&
                               calendar->date(components(shown)) ==
                                   Date::fromTimeIntervalSince1970(double(earliestShowing(t)));
            if (!right && ++wrong <= 5)
                ADD_FAILURE() << name << " at " << t << ": offset " << zone->secondsFromGMT(date) << " for "
                              << shown.tm_gmtoff;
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
    }
    EXPECT_GT(checked, 10000);
}
