// The calendar's zone rules against a table worked out apart from them (data/zone_table.py:
// python's zoneinfo over the system's zone files): offsets, wall-clock times and the instants
// wall-clock times make, in zones north and south, with and without summer time, with
// half-hour offsets and shifts, from 1902 to 2037 and in every year from 2040 to 2100.
#include "foundation/Calendar.h"
#include "foundation/TimeZone.h"

#include "TestDates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace foundation;

namespace {

DateComponents wallClock(const std::string& text) {
    DateComponents c;
    int second = 0;
    std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &c.year, &c.month, &c.day, &c.hour, &c.minute, &second);
    c.second = second;
    return c;
}

std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        out.push_back(field);
    return out;
}

} // namespace

TEST(ZoneTableTest, OffsetsWallClocksAndInstantsAgreeWithTheTable) {
    std::ifstream table(ZONE_TABLE_PATH);
    ASSERT_TRUE(table) << ZONE_TABLE_PATH;
    std::optional<TimeZone> zone;
    std::optional<Calendar> calendar;
    int rows = 0;
    int wrong = 0;
    const auto check = [&](bool right, const std::string& line, const std::string& what) {
        if (right) return;
        if (++wrong <= 20) ADD_FAILURE() << zone->identifier() << ": " << what << " of \"" << line << "\"";
    };
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        const auto f = fields(line);
        if (f[0] == "zone") {
            zone = TimeZone::named(f[1]);
            calendar = Calendar::withTimeZone(f[1]);
            ASSERT_TRUE(zone && calendar) << f[1];
            continue;
        }
        ASSERT_TRUE(zone) << "a row before its zone";
        ++rows;
        if (f[0] == "at") {
            const Date instant = Date::fromTimeIntervalSince1970(std::stod(f[1]));
            const Date made = Date::fromTimeIntervalSince1970(std::stod(f.size() > 4 ? f[4] : f[1]));
            check(zone->secondsFromGMT(instant) == std::stoi(f[2]), line, "the offset");
            check(calendar->dateComponents(instant) == wallClock(f[3]), line, "the wall clock");
            check(calendar->date(wallClock(f[3])) == made, line, "the instant made");
        } else {
            ASSERT_EQ(f[0], "make");
            check(calendar->date(wallClock(f[1])) == Date::fromTimeIntervalSince1970(std::stod(f[2])), line,
                  "the instant made");
        }
    }
    EXPECT_GT(rows, 2000);
    EXPECT_EQ(wrong, 0) << "of " << rows << " rows";
}
