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
#include <limits>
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
};

// The instants (in milliseconds) each offset starts at, under the first name it comes with: ICU
// works out transitions over every rule for each transition, so fewer rules are quicker.
struct Start {
    std::string name;
    std::vector<UDate> times;
};
using Starts = std::map<std::pair<int, int>, Start>;

void addStart(Starts& starts, const Offset& offset, double seconds) {
    Start& start = starts[{offset.standard, offset.saving}];
    if (start.times.empty()) start.name = offset.name;
    start.times.push_back(seconds * millisecondsPerSecond);
}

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

// The year of an instant in UTC; a rule's year, as its local time reads it, is the one before or
// after at most.
int yearOf(std::int64_t instant) {
    using namespace std::chrono;
    const sys_days day = floor<days>(sys_seconds(seconds(instant)));
    return int(year_month_day(day).year());
}

// The footer's summer time as two yearly rules.
class YearlyChanges {
public:
    YearlyChanges(Offset standard, Offset daylight, const ZoneChangeDay& toDaylight,
                  const ZoneChangeDay& toStandard)
        : standard_(std::move(standard))
        , daylight_(std::move(daylight))
        , intoStandard_(rule(false, changeRule(toStandard), std::numeric_limits<std::int32_t>::min()))
        , intoDaylight_(rule(true, changeRule(toDaylight), std::numeric_limits<std::int32_t>::min())) {}

    const Offset& into(bool daylight) const { return daylight ? daylight_ : standard_; }
    // The rule for the changes into daylight or standard time from `year` on.
    icu::AnnualTimeZoneRule* rule(bool intoDaylight, int fromYear) const {
        return rule(intoDaylight, *(intoDaylight ? intoDaylight_ : intoStandard_)->getRule(), fromYear);
    }
    // The instant of the change into daylight or standard time in `year`, in seconds.
    double change(bool intoDaylight, int year) const {
        const Offset& from = into(!intoDaylight);
        UDate when = 0;
        (intoDaylight ? intoDaylight_ : intoStandard_)
            ->getStartInYear(year, from.standard * millisecondsPerSecond, from.saving * millisecondsPerSecond,
                             when);
        return when / millisecondsPerSecond;
    }
    // The latest change at or before `t` (seconds), and the offset it brings.
    std::optional<std::pair<double, int>> latestAtOrBefore(double t) const {
        std::optional<std::pair<double, int>> latest;
        const int year = yearOf(std::int64_t(t));
        for (int y = year - 2; y <= year + 1; ++y)
            for (bool intoDaylight : {true, false}) {
                const double when = change(intoDaylight, y);
                const Offset& to = into(intoDaylight);
                if (when <= t && (!latest || when > latest->first)) latest = {when, to.standard + to.saving};
            }
        return latest;
    }

private:
    icu::AnnualTimeZoneRule* rule(bool intoDaylight, const icu::DateTimeRule& day, int fromYear) const {
        const Offset& to = into(intoDaylight);
        return new icu::AnnualTimeZoneRule(unicode(to.name), to.standard * millisecondsPerSecond,
                                           to.saving * millisecondsPerSecond, day, fromYear,
                                           icu::AnnualTimeZoneRule::MAX_YEAR);
    }

    Offset standard_;
    Offset daylight_;
    std::shared_ptr<const icu::AnnualTimeZoneRule> intoStandard_;
    std::shared_ptr<const icu::AnnualTimeZoneRule> intoDaylight_;
};

// The footer's changes when it has any, its one offset otherwise.
std::variant<YearlyChanges, Offset> footerChanges(const PosixZoneRule& rule) {
    if (!rule.daylight) return Offset{rule.standardName, rule.standardOffset, 0};
    const auto& daylight = *rule.daylight;
    if (daylight.offset == rule.standardOffset) return Offset{rule.standardName, rule.standardOffset, 0};
    // Summer time behind standard time: the same clocks, read the other way round.
    if (daylight.offset < rule.standardOffset)
        return YearlyChanges({daylight.name, daylight.offset, 0},
                             {rule.standardName, daylight.offset, rule.standardOffset - daylight.offset},
                             daylight.end, daylight.start);
    YearlyChanges changes({rule.standardName, rule.standardOffset, 0},
                          {daylight.name, rule.standardOffset, daylight.offset - rule.standardOffset},
                          daylight.start, daylight.end);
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
int takeOverAfterLastTransition(const YearlyChanges& yearly, const ZoneFile& file, Starts& starts) {
    const double lastChange = double(file.transitions.back());
    if (const auto inForce = yearly.latestAtOrBefore(lastChange)) checkAgreement(inForce->second, file);
    const int year = yearOf(file.transitions.back());
    for (int y = year - 2; y <= year + 1; ++y)
        for (bool intoDaylight : {true, false})
            if (const double when = yearly.change(intoDaylight, y); when > lastChange)
                addStart(starts, yearly.into(intoDaylight), when);
    return year + 2;
}

std::unique_ptr<icu::BasicTimeZone> icuRules(const ZoneFile& file, const std::optional<YearlyChanges>& yearly,
                                             std::string_view identifier) {
    std::optional<int> standardBefore;
    const auto isStandard = [&](std::size_t type) { return !file.types[type].isDaylight; };
    if (isStandard(file.initialType)) standardBefore = file.types[file.initialType].offset;
    for (std::size_t i = 0; i < file.typeAfter.size() && !standardBefore; ++i)
        if (isStandard(file.typeAfter[i])) standardBefore = file.types[file.typeAfter[i]].offset;
    const Offset initial = split(file.types[file.initialType], standardBefore);

    Starts starts;
    for (std::size_t i = 0; i < file.transitions.size(); ++i) {
        const ZoneFile::Type& type = file.types[file.typeAfter[i]];
        addStart(starts, split(type, standardBefore), double(file.transitions[i]));
        if (!type.isDaylight) standardBefore = type.offset;
    }
    int firstYear = 1; // without transitions the footer holds for all time
    if (yearly && !file.transitions.empty()) firstYear = takeOverAfterLastTransition(*yearly, file, starts);

    auto zone = std::make_unique<icu::RuleBasedTimeZone>(
        unicode(identifier),
        new icu::InitialTimeZoneRule(unicode(initial.name), initial.standard * millisecondsPerSecond,
                                     initial.saving * millisecondsPerSecond));
    UErrorCode status = U_ZERO_ERROR;
    for (const auto& [offset, start] : starts)
        zone->addTransitionRule(
            new icu::TimeArrayTimeZoneRule(unicode(start.name), offset.first * millisecondsPerSecond,
                                           offset.second * millisecondsPerSecond, start.times.data(),
                                           std::int32_t(start.times.size()), icu::DateTimeRule::UTC_TIME),
            status);
    if (yearly) {
        zone->addTransitionRule(yearly->rule(true, firstYear), status);
        zone->addTransitionRule(yearly->rule(false, firstYear), status);
    }
    zone->complete(status);
    if (U_FAILURE(status))
        throw ZoneFileError(fmt::format("zone file: ICU refuses its rules ({})", u_errorName(status)));
    return zone;
}

} // namespace

std::unique_ptr<icu::BasicTimeZone> zoneFileRules(const ZoneFile& file, std::string_view identifier) {
    std::optional<YearlyChanges> yearly;
    if (file.laterYears) {
        const auto changes = footerChanges(*file.laterYears);
        if (const auto* fixed = std::get_if<Offset>(&changes))
            checkAgreement(fixed->standard + fixed->saving, file);
        else
            yearly = std::get<YearlyChanges>(changes);
    }
    return icuRules(file, yearly, identifier);
}

} // namespace foundation::detail
