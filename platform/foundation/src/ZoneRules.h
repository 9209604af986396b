#pragma once

#include "foundation/TimeZone.h"

#include <unicode/timezone.h>

#include <chrono>
#include <optional>
#include <string_view>

// The arithmetic of a TimeZone's rules, for the calendar and the date formatter.
namespace foundation::detail {

using SysSeconds = std::chrono::sys_seconds;
using LocalSeconds = std::chrono::local_time<std::chrono::seconds>;

struct ZoneRules {
    // The offset in force at `t`.
    static int offset(const TimeZone& zone, SysSeconds t);
    // The offset a wall-clock time is read with: the earlier of two, the one before a gap.
    static int localOffset(const TimeZone& zone, LocalSeconds t);
    static LocalSeconds toLocal(const TimeZone& zone, SysSeconds t);
    // A wall-clock time as an instant: the earlier one when it occurs twice; one in a gap moves
    // forward by the gap's length (read with the offset in force before the gap).
    static SysSeconds resolve(const TimeZone& zone, LocalSeconds t);
    // Where the gap that skips `t` ends (the instant the clocks change); nothing when `t` occurs.
    static std::optional<SysSeconds> gapEnd(const TimeZone& zone, LocalSeconds t);
    // The zone for ICU's formats, the same rules; the caller owns it.
    static icu::TimeZone* icuZone(const TimeZone& zone);
};

// A zone by its name: the system's zone file (in TZDIR, /usr/share/zoneinfo without it), ICU's
// own zone of that name where there is no file. Made once and kept for the process; null for a
// name neither knows and for a file that is no zone file.
const Zone* databaseZoneNamed(std::string_view name);
// The user's zone: TZ when it names a zone of the database, the system's otherwise, UTC when
// neither can be told.
const Zone* userDatabaseZone();

} // namespace foundation::detail
