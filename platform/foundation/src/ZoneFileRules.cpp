// A zone file as ICU's rules: a rule per local time type with the instants it starts, and two
// yearly rules for the footer's summer time after the last transition.
#include "ZoneFile.h"

#include "IcuSupport.h"

#include <fmt/format.h>
#include <unicode/dtrule.h>
#include <unicode/rbtz.h>
#include <unicode/tzrule.h>
#include <unicode/ucal.h>

#include <chrono>
#include <map>
#include <optional>
#include <variant>

namespace foundation::detail {

namespace {

constexpr int millisecondsPerSecond = 1000;

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(stringPiece(text));
}

// ICU splits an offset into standard time and summer time's saving, which its formats name. A
// daylight type saves what it adds to the standard offset before it; one that adds nothing (or
// takes away, as winter "summer time" does) counts as standard time.
struct Offset {
    std::string name;
    int standard = 0;
    int saving = 0;
    auto operator<=>(const Offset&) const = default;
};

Offset split(const ZoneFile::Type& type, std::optional<int> standardBefore) {
    if (!type.isDaylight || !standardBefore || type.offset <= *standardBefore)
        return {type.name, type.offset, 0};
    return {type.name, *standardBefore, type.offset - *standardBefore};
}

icu::DateTimeRule changeRule(const ZoneChangeDay& day) {
    const int milliseconds = day.time * millisecondsPerSecond;
    constexpr auto wallTime = icu::DateTimeRule::WALL_TIME;
    switch (day.kind) {
    case ZoneChangeDay::Kind::julian: {
        // February 29 is never counted: the same month and day in every year.
        static constexpr int monthStarts[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
        int month = 11;
        while (monthStarts[month] >= day.day)
            --month;
        return icu::DateTimeRule(month, day.day - monthStarts[month], milliseconds, wallTime);
    }
    case ZoneChangeDay::Kind::dayOfYear:
        // ICU counts days past January's end on into the year, February 29 included.
        return icu::DateTimeRule(UCAL_JANUARY, day.day + 1, milliseconds, wallTime);
    case ZoneChangeDay::Kind::monthWeekDay:
        break;
    }
    return icu::DateTimeRule(day.month - 1, day.week == 5 ? -1 : day.week, UCAL_SUNDAY + day.day,
                             milliseconds, wallTime);
}

int ruleYear(std::int64_t instant, int offset) {
    using namespace std::chrono;
    const sys_days day = floor<days>(sys_seconds(seconds(instant + offset)));
    return int(year_month_day(day).year());
}

// The footer's summer time as two yearly rules.
struct YearlyChanges {
    Offset standard;
    Offset daylight;
    icu::DateTimeRule toDaylight;
    icu::DateTimeRule toStandard;

    std::unique_ptr<icu::AnnualTimeZoneRule> rule(bool intoDaylight, int fromYear) const {
        const Offset& to = intoDaylight ? daylight : standard;
        return std::make_unique<icu::AnnualTimeZoneRule>(
            unicode(to.name), to.standard * millisecondsPerSecond, to.saving * millisecondsPerSecond,
            intoDaylight ? toDaylight : toStandard, fromYear, icu::AnnualTimeZoneRule::MAX_YEAR);
    }
    // The instant of the change into daylight or standard time in `year`, in seconds.
    double change(bool intoDaylight, int year) const {
        const Offset& from = intoDaylight ? standard : daylight;
        UDate when = 0;
        rule(intoDaylight, year)
            ->getStartInYear(year, from.standard * millisecondsPerSecond, from.saving * millisecondsPerSecond,
                             when);
        return when / millisecondsPerSecond;
    }
};

// The footer's changes when it has any, its one offset otherwise.
std::variant<YearlyChanges, Offset> footerChanges(const PosixZoneRule& rule) {
    if (!rule.daylight) return Offset{rule.standardName, rule.standardOffset, 0};
    const auto& daylight = *rule.daylight;
    if (daylight.offset == rule.standardOffset) return Offset{rule.standardName, rule.standardOffset, 0};
    // Summer time behind standard time: the same clocks, read the other way round.
    if (daylight.offset < rule.standardOffset)
        return YearlyChanges{{daylight.name, daylight.offset, 0},
                             {rule.standardName, daylight.offset, rule.standardOffset - daylight.offset},
                             changeRule(daylight.end),
                             changeRule(daylight.start)};
    YearlyChanges changes{{rule.standardName, rule.standardOffset, 0},
                          {daylight.name, rule.standardOffset, daylight.offset - rule.standardOffset},
                          changeRule(daylight.start),
                          changeRule(daylight.end)};
    // Summer time that ends when the next one starts never ends ("0/0,J365/25").
    constexpr int someYear = 2001;
    if (changes.change(true, someYear) < changes.change(false, someYear) &&
        changes.change(false, someYear) >= changes.change(true, someYear + 1))
        return Offset{daylight.name, daylight.offset, 0};
    return changes;
}

const ZoneFile::Type& lastType(const ZoneFile& file) {
    return file.types[file.transitions.empty() ? file.initialType : file.typeAfter.back()];
}

void checkAgreement(int footerOffset, const ZoneFile& file) {
    if (footerOffset != lastType(file).offset)
        throw ZoneFileError(
            fmt::format("zone file: the rule for later years says {} s, the last transition {} s",
                        footerOffset, lastType(file).offset));
}

// The footer's changes after the last transition and before its yearly rules start (in the
// second year after it, as changes may stray into a neighbouring year) become transitions of
// their own. The footer must agree with the last transition. Gives the rules' first year.
int takeOverAfterLastTransition(const YearlyChanges& yearly, const ZoneFile& file,
                                std::map<Offset, std::vector<UDate>>& starts) {
    const double lastChange = double(file.transitions.back());
    const int year = ruleYear(file.transitions.back(), lastType(file).offset);
    std::optional<std::pair<double, int>> inForce; // the footer's latest change by then, and its offset
    for (int y = year - 2; y <= year + 1; ++y)
        for (bool intoDaylight : {true, false}) {
            const double when = yearly.change(intoDaylight, y);
            const Offset& to = intoDaylight ? yearly.daylight : yearly.standard;
            if (when <= lastChange && (!inForce || when > inForce->first))
                inForce = {when, to.standard + to.saving};
            if (when > lastChange) starts[to].push_back(when * millisecondsPerSecond);
        }
    if (inForce) checkAgreement(inForce->second, file);
    return year + 2;
}

} // namespace

std::unique_ptr<icu::BasicTimeZone> zoneFileRules(const ZoneFile& file, std::string_view identifier) {
    std::optional<int> standardBefore;
    const auto isStandard = [&](std::size_t type) { return !file.types[type].isDaylight; };
    if (isStandard(file.initialType)) standardBefore = file.types[file.initialType].offset;
    for (std::size_t i = 0; i < file.typeAfter.size() && !standardBefore; ++i)
        if (isStandard(file.typeAfter[i])) standardBefore = file.types[file.typeAfter[i]].offset;
    const Offset initial = split(file.types[file.initialType], standardBefore);

    // The instants each offset starts at, in milliseconds.
    std::map<Offset, std::vector<UDate>> starts;
    for (std::size_t i = 0; i < file.transitions.size(); ++i) {
        const ZoneFile::Type& type = file.types[file.typeAfter[i]];
        starts[split(type, standardBefore)].push_back(double(file.transitions[i]) * millisecondsPerSecond);
        if (!type.isDaylight) standardBefore = type.offset;
    }

    std::optional<YearlyChanges> yearly;
    int firstYear = 1; // without transitions the footer holds for all time
    if (file.laterYears) {
        const auto changes = footerChanges(*file.laterYears);
        if (const auto* fixed = std::get_if<Offset>(&changes)) {
            checkAgreement(fixed->standard + fixed->saving, file);
        } else {
            yearly = std::get<YearlyChanges>(changes);
            if (!file.transitions.empty()) firstYear = takeOverAfterLastTransition(*yearly, file, starts);
        }
    }

    auto zone = std::make_unique<icu::RuleBasedTimeZone>(
        unicode(identifier),
        new icu::InitialTimeZoneRule(unicode(initial.name), initial.standard * millisecondsPerSecond,
                                     initial.saving * millisecondsPerSecond));
    UErrorCode status = U_ZERO_ERROR;
    for (auto& [offset, times] : starts)
        zone->addTransitionRule(
            new icu::TimeArrayTimeZoneRule(unicode(offset.name), offset.standard * millisecondsPerSecond,
                                           offset.saving * millisecondsPerSecond, times.data(),
                                           std::int32_t(times.size()), icu::DateTimeRule::UTC_TIME),
            status);
    if (yearly) {
        zone->addTransitionRule(yearly->rule(true, firstYear).release(), status);
        zone->addTransitionRule(yearly->rule(false, firstYear).release(), status);
    }
    zone->complete(status);
    if (U_FAILURE(status))
        throw ZoneFileError(fmt::format("zone file: ICU refuses its rules ({})", u_errorName(status)));
    return zone;
}

} // namespace foundation::detail
