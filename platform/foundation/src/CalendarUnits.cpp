/*
 * Reads calendar fields, compares dates by unit, counts units between dates and builds dates from
 * components, all in the calendar's zone. Each public method first rejects dates outside the
 * usable range. It then turns the instant into a local day and time of day through ZoneRules, does
 * civil arithmetic on local days with std::chrono, and maps wall-clock results back through
 * ZoneRules::resolve. Week results depend on firstWeekday_ and minimumDaysInFirstWeek_. difference
 * estimates a count from local days or months and then corrects it by stepping from the start.
 */
#include "foundation/Calendar.h"

#include "CalendarTime.h"
#include "ZoneRules.h"

#include <chrono>
#include <cmath>

// Fields, units and differences of the calendar.
namespace foundation {

using detail::isUsable;
using detail::join;
using detail::LocalSeconds;
using detail::split;
using detail::ZoneRules;
using std::chrono::days;
using std::chrono::local_days;
using std::chrono::seconds;
using std::chrono::year_month_day;

namespace {

using Unit = Calendar::Component;

// A local wall-clock time with the fraction of its second.
struct LocalTime {
    local_days day;
    seconds timeOfDay;
    double fraction;
};

// The fraction stays outside the zone conversion and is carried alongside. Flooring to days puts
// times before a midnight into the previous day, so timeOfDay always falls in [0, 86400) seconds.
LocalTime localTime(const TimeZone& zone, Date d) {
    const auto [whole, fraction] = split(d);
    const LocalSeconds local = ZoneRules::toLocal(zone, whole);
    const auto day = std::chrono::floor<days>(local);
    return {day, local - day, fraction};
}

// Inverse of localTime: the whole wall-clock seconds go through the zone's resolve, and the
// fraction is added back afterwards.
Date instantOf(const TimeZone& zone, local_days day, seconds timeOfDay, double fraction) {
    return join(ZoneRules::resolve(zone, LocalSeconds(day) + timeOfDay), fraction);
}

// The first day of the week holding `day`.
local_days weekStart(local_days day, int firstWeekday) {
    // c_encoding counts Sunday as 0, so adding one gives the 1 = Sunday … 7 = Saturday numbering
    // that firstWeekday uses.
    const int weekday = int(std::chrono::weekday(day).c_encoding()) + 1; // 1 is Sunday
    // For a Wednesday (4) with weeks starting Monday (2), (4 − 2 + 7) % 7 = 2 steps back to
    // Monday; the +7 keeps the operand non-negative.
    return day - days((weekday - firstWeekday + 7) % 7);
}

// The first day of week 1 of `year`: the week of 1 January when it holds enough days of the
// year, else the week after.
local_days firstWeekStart(int year, int firstWeekday, int minimumDays) {
    const local_days january1{std::chrono::year(year) / 1 / 1};
    const auto start = weekStart(january1, firstWeekday);
    // For example, if 1 January is a Thursday and weeks start Monday, start is 29 December, so 3
    // days precede the year and 4 belong to it; with minimumDays 4, week 1 begins on 29 December.
    const int daysOfTheYear = 7 - int((january1 - start).count());
    return daysOfTheYear >= minimumDays ? start : start + days(7);
}

// Days before this year's week 1 are counted from the previous year's week 1. Days on or after
// next year's week 1 are week 1, so late December can be week 1.
int weekOfYear(local_days day, int firstWeekday, int minimumDays) {
    const int year = int(year_month_day(day).year());
    auto start = firstWeekStart(year, firstWeekday, minimumDays);
    if (day < start)
        start = firstWeekStart(year - 1, firstWeekday, minimumDays);
    else if (day >= firstWeekStart(year + 1, firstWeekday, minimumDays))
        return 1;
    return int((day - start).count() / 7) + 1;
}

// Consecutive months give consecutive integers across year ends. For example, March 2024 gives
// 2024 × 12 + 2 = 24290.
std::int64_t monthIndex(local_days day) {
    const year_month_day ymd(day);
    return std::int64_t(int(ymd.year())) * 12 + (unsigned(ymd.month()) - 1);
}

// The day `months` months after `day`, on the same day of the month or the last one there is.
local_days addingMonths(local_days day, std::int64_t months) {
    const year_month_day ymd(day);
    const std::int64_t index = monthIndex(day) + months;
    // Floor division keeps negative indexes right: index −1 gives year −1 and month −1 − (−12) + 1
    // = 12.
    const auto year = std::int64_t(std::floor(double(index) / 12));
    const std::chrono::year_month target{std::chrono::year(int(year)),
                                         std::chrono::month(unsigned(index - year * 12 + 1))};
    const auto last =
        std::chrono::year_month_day_last(target.year(), std::chrono::month_day_last(target.month())).day();
    // The day is clamped to the target month's length: 31 January 2023 plus one month gives 28
    // February 2023.
    return local_days(target / std::min(ymd.day(), last));
}

// The value matters only for hour, minute and second; the other units come out as 1.
constexpr double unitSeconds(Unit unit) {
    switch (unit) {
    case Unit::hour:
        return 3600;
    case Unit::minute:
        return 60;
    default:
        return 1;
    }
}

} // namespace

std::optional<int> Calendar::component(Component unit, Date d) const {
    if (!isUsable(d)) return std::nullopt;
    const auto [day, timeOfDay, fraction] = localTime(zone(), d);
    const year_month_day ymd(day);
    const std::chrono::hh_mm_ss time(timeOfDay);
    switch (unit) {
    case Component::year:
        return int(ymd.year());
    case Component::month:
        return int(unsigned(ymd.month()));
    case Component::weekOfYear:
        return weekOfYear(day, firstWeekday_, minimumDaysInFirstWeek_);
    case Component::day:
        return int(unsigned(ymd.day()));
    case Component::hour:
        return int(time.hours().count());
    case Component::minute:
        return int(time.minutes().count());
    case Component::second:
        return int(time.seconds().count());
    }
    // Reached only for a value outside the listed cases.
    return std::nullopt;
}

bool Calendar::isDate(Date d, Date other, Component granularity) const {
    if (!isUsable(d) || !isUsable(other)) return false;
    // Both dates are read in this one zone value, so a concurrent zone change cannot split the
    // comparison.
    const TimeZone z = zone();
    // Each date's enclosing unit, as a number that two dates share exactly when they share it.
    const auto unitOf = [&](Date date) -> std::int64_t {
        const auto [day, timeOfDay, fraction] = localTime(z, date);
        // Local seconds since the epoch, counted as if the wall time were UTC.
        const std::int64_t localSeconds = (day.time_since_epoch() + timeOfDay).count();
        switch (granularity) {
        case Component::year:
            return int(year_month_day(day).year());
        case Component::month:
            return monthIndex(day);
        case Component::weekOfYear:
            // A week is identified by the day it starts, not by its week number. Dates in the same
            // week across a year end therefore match.
            return weekStart(day, firstWeekday_).time_since_epoch().count();
        case Component::day:
            return day.time_since_epoch().count();
        case Component::hour:
        case Component::minute:
        case Component::second: {
            const auto size = std::int64_t(unitSeconds(granularity));
            // Floor division, so negative times fall into the right unit: with minutes, −1 s gives
            // −((1 + 59) / 60) = −1, not 0, which would merge it with the first minute after the
            // epoch.
            return localSeconds >= 0 ? localSeconds / size : -((-localSeconds + size - 1) / size);
        }
        }
        return 0;
    };
    return unitOf(d) == unitOf(other);
}

std::optional<std::int64_t> Calendar::difference(Component unit, Date start, Date end) const {
    if (!isUsable(start) || !isUsable(end)) return std::nullopt;
    const bool elapsed = unit == Component::hour || unit == Component::minute || unit == Component::second;
    const double size = unitSeconds(unit);
    const TimeZone z = zone();
    const LocalTime from = localTime(z, start);
    // The estimate needs only the end's local day; the exact check compares full instants.
    const auto to = localTime(z, end).day;
    // `start` plus `count` units: elapsed seconds for the small units, wall-clock days and
    // months for the large ones.
    const auto adding = [&](std::int64_t count) {
        // Hours, minutes and seconds step on the timeline. Larger units keep the start's
        // wall-clock time of day on the stepped local day.
        if (elapsed) return start.addingTimeInterval(double(count) * size);
        local_days day = from.day;
        switch (unit) {
        case Component::day:
            day += days(count);
            break;
        case Component::weekOfYear:
            day += days(7 * count);
            break;
        case Component::month:
            day = addingMonths(day, count);
            break;
        default:
            day = addingMonths(day, 12 * count);
            break;
        }
        return instantOf(z, day, from.timeOfDay, from.fraction);
    };
    // This counts local calendar days, not 86400-second spans.
    const std::int64_t days = (to - from.day).count();
    std::int64_t n = 0;
    switch (unit) {
    case Component::day:
        n = days;
        break;
    case Component::weekOfYear:
        // Integer division truncates toward zero, matching the sign of the days.
        n = days / 7;
        break;
    case Component::month:
        n = monthIndex(to) - monthIndex(from.day);
        break;
    case Component::year:
        n = (monthIndex(to) - monthIndex(from.day)) / 12;
        break;
    default:
        n = std::int64_t(std::trunc((end - start) / size));
        break;
    }
    // The estimate is off by at most one or two units; settle it by the definition.
    if (end >= start) {
        // The result is the largest n with start + n units ≤ end. For example, with start 31
        // January 10:00 and end 28 February 09:00 in months, the estimate 1 lands at 28 February
        // 10:00, which is past the end, so n drops to 0.
        while (n > 0 && adding(n) > end)
            --n;
        while (adding(n + 1) <= end)
            ++n;
    } else {
        // Mirror case: the result is the most negative n whose step still lies at or after end.
        while (n < 0 && adding(n) < end)
            ++n;
        while (adding(n - 1) >= end)
            --n;
    }
    return n;
}

// Components may exceed their ranges and carry over: month 13 of 2023 is January 2024, and day 0
// is the last day of the month before. The day, hour and minute are added as plain seconds.
std::optional<Date> Calendar::date(const DateComponents& c) const {
    // Beyond these the calendar's years would wrap; the result is checked again below.
    constexpr double limit = 9.7e11;
    if (!std::isfinite(c.second) || std::abs(c.second) > limit) return std::nullopt;
    const std::int64_t monthCount = std::int64_t(c.year) * 12 + (std::int64_t(c.month) - 1);
    const auto year = std::int64_t(std::floor(double(monthCount) / 12));
    // Years beyond ±30000 are refused before any chrono type is built from them.
    if (year < -30000 || year > 30000) return std::nullopt;
    const local_days first{std::chrono::year(int(year)) /
                           std::chrono::month(unsigned(monthCount - year * 12 + 1)) / 1};
    // Only whole seconds go through the zone; the fraction is reattached after resolve.
    const double whole = std::floor(c.second);
    const std::int64_t localSeconds = std::chrono::duration_cast<seconds>(first.time_since_epoch()).count() +
                                      (std::int64_t(c.day) - 1) * 86400 + std::int64_t(c.hour) * 3600 +
                                      std::int64_t(c.minute) * 60 + std::int64_t(whole);
    // Measured against the reference date in seconds since 1970, the same window isUsable applies
    // to Dates.
    if (std::abs(double(localSeconds) - double(detail::referenceDate.time_since_epoch().count())) > limit)
        return std::nullopt;
    const Date result =
        join(ZoneRules::resolve(zone(), LocalSeconds(seconds(localSeconds))), c.second - whole);
    if (!isUsable(result)) return std::nullopt;
    return result;
}

} // namespace foundation
