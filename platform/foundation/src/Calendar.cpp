/*
 * Implements Calendar's zone choice and its day arithmetic. Each operation takes its zone from
 * zone(): the stored zone if one was set, otherwise TimeZone::current() read at that call. A Date
 * is split into whole seconds and a fraction, moved to local time through ZoneRules, worked on as
 * local time, and turned back with resolve and join. Dates that fail isUsable are returned
 * unchanged or give empty results.
 */
#include "foundation/Calendar.h"

#include "foundation/Locale.h"

#include "CalendarTime.h"
#include "ZoneRules.h"

#include <chrono>

namespace foundation {

using detail::isUsable;
using detail::join;
using detail::localDay;
using detail::LocalSeconds;
using detail::split;
using detail::ZoneRules;

namespace {

struct WeekRules {
    int firstWeekday;
    int minimumDays;
};

WeekRules weekRulesOf(Calendar::Identifier identifier) {
    // ISO 8601 weeks start on weekday 2 and need 4 days in the first week; every other identifier
    // gets weekday 1 and 1 day.
    return identifier == Calendar::Identifier::iso8601 ? WeekRules{2, 4} : WeekRules{1, 1};
}

} // namespace

Calendar::Calendar(Identifier identifier)
    : Calendar(identifier, TimeZone::current(), weekRulesOf(identifier).firstWeekday,
               weekRulesOf(identifier).minimumDays) {}

Calendar Calendar::autoupdatingCurrent() {
    const Locale locale = Locale::current();
    // No zone is stored here, so zone() follows TimeZone::current() at each call; current() below
    // fixes the zone once instead.
    return Calendar(Identifier::gregorian, std::nullopt, locale.firstWeekday(),
                    locale.minimumDaysInFirstWeek());
}

Calendar Calendar::current() {
    Calendar calendar = autoupdatingCurrent();
    calendar.zone_ = TimeZone::current();
    return calendar;
}

std::optional<Calendar> Calendar::withTimeZone(std::string_view identifier) {
    auto zone = TimeZone::named(identifier);
    if (!zone) return std::nullopt;
    Calendar calendar(Identifier::gregorian);
    calendar.zone_ = *zone;
    return calendar;
}

TimeZone Calendar::zone() const {
    return zone_ ? *zone_ : TimeZone::current();
}

TimeZone Calendar::timeZone() const {
    return zone();
}

void Calendar::setFirstWeekday(int weekday) {
    // Values outside 1...7 are ignored and keep the previous setting, so setFirstWeekday(0)
    // changes nothing.
    if (weekday >= 1 && weekday <= 7) firstWeekday_ = weekday;
}

void Calendar::setMinimumDaysInFirstWeek(int days) {
    if (days >= 1 && days <= 7) minimumDaysInFirstWeek_ = days;
}

Date Calendar::startOfDay(Date d) const {
    if (!isUsable(d)) return d;
    const TimeZone z = zone();
    const LocalSeconds midnight{localDay(z, d)};
    // Midnight skipped by a clock change: the day begins where the gap ends.
    if (const auto gapEnd = ZoneRules::gapEnd(z, midnight)) return join(*gapEnd);
    return join(ZoneRules::resolve(z, midnight));
}

bool Calendar::isDateInSameDayAs(Date d, Date other) const {
    if (!isUsable(d) || !isUsable(other)) return false;
    const TimeZone z = zone();
    return localDay(z, d) == localDay(z, other);
}

bool Calendar::isDateInToday(Date d) const {
    return isDateInSameDayAs(d, Date::now());
}

Date Calendar::dateByAddingDays(int days, Date d) const {
    if (!isUsable(d)) return d;
    const TimeZone z = zone();
    const auto [whole, fraction] = split(d);
    // Days are added to local time, so the wall-clock time stays the same across a daylight-saving
    // change, and the day is not stretched or shrunk to 24 hours.
    const auto later = ZoneRules::toLocal(z, whole) + std::chrono::days(days);
    return join(ZoneRules::resolve(z, later), fraction);
}

DateComponents Calendar::dateComponents(Date d) const {
    if (!isUsable(d)) return {};
    const auto [whole, fraction] = split(d);
    const auto local = ZoneRules::toLocal(zone(), whole);
    // floor, not truncation, so a time before the epoch falls on the earlier day and keeps a
    // non-negative time of day.
    const auto day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::year_month_day ymd(day);
    const std::chrono::hh_mm_ss time(local - day);
    return {
        int(ymd.year()),           int(unsigned(ymd.month())),  int(unsigned(ymd.day())),
        int(time.hours().count()), int(time.minutes().count()), double(time.seconds().count()) + fraction};
}

} // namespace foundation
