#pragma once

#include <unicode/rbtz.h>

#include <memory>

namespace foundation::detail {

// ICU copies a format's zone for every date it formats, and a copy of rule-based rules works
// out all their transitions again: this zone shares one set of rules among its copies instead.
// It is a RuleBasedTimeZone of no rules of its own, so that ICU's calendar treats it as a zone
// with transitions (wall clocks in gaps and repeats); every question goes to the shared rules.
class SharedZoneRules final : public icu::RuleBasedTimeZone {
public:
    explicit SharedZoneRules(std::shared_ptr<const icu::BasicTimeZone> rules);

    SharedZoneRules* clone() const override { return new SharedZoneRules(*this); }
    bool operator==(const icu::TimeZone& that) const override;
    bool operator!=(const icu::TimeZone& that) const override { return !(*this == that); }
    UBool hasSameRules(const icu::TimeZone& other) const override;

    int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                      int32_t millis, UErrorCode& status) const override;
    int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                      int32_t millis, int32_t monthLength, UErrorCode& status) const override;
    void getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                   UErrorCode& status) const override;
    void getOffsetFromLocal(UDate date, UTimeZoneLocalOption nonExisting, UTimeZoneLocalOption duplicated,
                            int32_t& rawOffset, int32_t& dstOffset, UErrorCode& status) const override;
    void setRawOffset(int32_t) override {} // shared rules stay as they are
    int32_t getRawOffset() const override { return rules_->getRawOffset(); }
    int32_t getDSTSavings() const override { return rules_->getDSTSavings(); }
    UBool useDaylightTime() const override { return rules_->useDaylightTime(); }
    UBool inDaylightTime(UDate date, UErrorCode& status) const override;

    UBool getNextTransition(UDate base, UBool inclusive, icu::TimeZoneTransition& result) const override {
        return rules_->getNextTransition(base, inclusive, result);
    }
    UBool getPreviousTransition(UDate base, UBool inclusive, icu::TimeZoneTransition& result) const override {
        return rules_->getPreviousTransition(base, inclusive, result);
    }
    int32_t countTransitionRules(UErrorCode& status) const override {
        return rules_->countTransitionRules(status);
    }
    void getTimeZoneRules(const icu::InitialTimeZoneRule*& initial, const icu::TimeZoneRule* rules[],
                          int32_t& count, UErrorCode& status) const override {
        rules_->getTimeZoneRules(initial, rules, count, status);
    }

private:
    std::shared_ptr<const icu::BasicTimeZone> rules_;
};

} // namespace foundation::detail
