/*
 * A time zone that sends every offset and transition question to one set of rules held by shared
 * pointer, so a clone copies only the pointer and does not rebuild the rules. The
 * RuleBasedTimeZone base gets nothing but a zero-offset initial rule, and each overridden query
 * forwards to rules_.
 */
#include "SharedZoneRules.h"

#include <unicode/tzrule.h>

namespace foundation::detail {

namespace {

// getID fills id and returns it by reference; the result is copied out by value.
icu::UnicodeString identifier(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    return zone.getID(id);
}

} // namespace

// The id and the initial rule's name both come from the shared rules. complete() readies the base,
// which has no transition rules of its own.
SharedZoneRules::SharedZoneRules(std::shared_ptr<const icu::BasicTimeZone> rules)
    : RuleBasedTimeZone(identifier(*rules), new icu::InitialTimeZoneRule(identifier(*rules), 0, 0))
    , rules_(std::move(rules)) {
    UErrorCode status = U_ZERO_ERROR;
    complete(status);
}

bool SharedZoneRules::operator==(const icu::TimeZone& that) const {
    const auto* other = dynamic_cast<const SharedZoneRules*>(&that);
    // Equal only to another SharedZoneRules whose pointer is the same or whose rules compare
    // equal; any other zone type is unequal.
    return other && (other->rules_ == rules_ || *other->rules_ == *rules_);
}

UBool SharedZoneRules::hasSameRules(const icu::TimeZone& other) const {
    // Another SharedZoneRules is unwrapped so its shared rules are compared, not its empty base.
    if (const auto* shared = dynamic_cast<const SharedZoneRules*>(&other))
        return rules_->hasSameRules(*shared->rules_);
    return rules_->hasSameRules(other);
}

int32_t SharedZoneRules::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                                   int32_t millis, UErrorCode& status) const {
    return rules_->getOffset(era, year, month, day, dayOfWeek, millis, status);
}

int32_t SharedZoneRules::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                                   int32_t millis, int32_t monthLength, UErrorCode& status) const {
    return rules_->getOffset(era, year, month, day, dayOfWeek, millis, monthLength, status);
}

void SharedZoneRules::getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                                UErrorCode& status) const {
    rules_->getOffset(date, local, rawOffset, dstOffset, status);
}

void SharedZoneRules::getOffsetFromLocal(UDate date, UTimeZoneLocalOption nonExisting,
                                         UTimeZoneLocalOption duplicated, int32_t& rawOffset,
                                         int32_t& dstOffset, UErrorCode& status) const {
    rules_->getOffsetFromLocal(date, nonExisting, duplicated, rawOffset, dstOffset, status);
}

UBool SharedZoneRules::inDaylightTime(UDate date, UErrorCode& status) const {
    int32_t raw = 0;
    int32_t saving = 0;
    // Asks with a UTC date (local false); a nonzero daylight offset means daylight time.
    rules_->getOffset(date, false, raw, saving, status);
    return saving != 0;
}

} // namespace foundation::detail
