#pragma once

#include <unicode/basictz.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The system's zone files (TZif, versions 1 to 4) and the rule for later years their footers give
// in the form of the TZ variable ("CET-1CEST,M3.5.0,M10.5.0/3").
namespace foundation::detail {

// A zone file or footer that cannot be read; its message says what is wrong.
class ZoneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The day of a yearly change: "Jn" (1–365, February 29 never counted), "n" (0–365, counted) or
// "Mm.w.d" (the w-th weekday d of month m, 0 Sunday; week 5 the last), at `time` seconds past
// local midnight, from −167 to 167 hours.
struct ZoneChangeDay {
    enum class Kind { julian, dayOfYear, monthWeekDay };
    Kind kind = Kind::monthWeekDay;
    int day = 0;
    int month = 0;
    int week = 0;
    int time = 2 * 3600;
    bool operator==(const ZoneChangeDay&) const = default;
};

// A footer's rule. Offsets are seconds east of UTC (the text writes them west).
struct PosixZoneRule {
    struct Daylight {
        std::string name;
        int offset = 0;
        ZoneChangeDay start;
        ZoneChangeDay end;
    };
    std::string standardName;
    int standardOffset = 0;
    std::optional<Daylight> daylight;
};

// Throws ZoneFileError for text that is not such a rule.
PosixZoneRule parsePosixZoneRule(std::string_view text);

struct ZoneFile {
    struct Type {
        int offset = 0; // seconds east of UTC
        bool isDaylight = false;
        std::string name;
    };
    std::vector<Type> types;
    std::size_t initialType = 0;             // in force before the first transition
    std::vector<std::int64_t> transitions;   // Unix seconds, ascending
    std::vector<std::uint8_t> typeAfter;     // per transition
    std::optional<PosixZoneRule> laterYears; // none: the last type holds on
};

// Throws ZoneFileError for bytes that are not a zone file this reader takes (leap-second files
// included).
ZoneFile parseZoneFile(std::string_view bytes);

// The file as ICU's rules, the footer's rule applied to every year after the last transition.
// Throws ZoneFileError when the footer disagrees with the transitions or ICU refuses the rules.
std::unique_ptr<icu::BasicTimeZone> zoneFileRules(const ZoneFile& file, std::string_view identifier);

} // namespace foundation::detail
