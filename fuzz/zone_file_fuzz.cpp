// The zone file reader on any bytes: they fail with a ZoneFileError or give rules that show the
// file's own offset at and just before every listed transition, and one of the footer's offsets
// (the last type's without a footer) at any time after the last.
#include "ZoneFile.h"

#include <unicode/tztrans.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

using namespace foundation::detail;

namespace {

int offsetAt(const icu::BasicTimeZone& rules, double seconds) {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t raw = 0;
    std::int32_t saving = 0;
    rules.getOffset(seconds * 1000, false, raw, saving, status);
    if (U_FAILURE(status)) std::abort();
    return (raw + saving) / 1000;
}

bool isLaterOffset(const ZoneFile& file, int offset) {
    const int last = file.types[file.transitions.empty() ? file.initialType : file.typeAfter.back()].offset;
    if (!file.laterYears) return offset == last;
    const auto& rule = *file.laterYears;
    return offset == rule.standardOffset || (rule.daylight && offset == rule.daylight->offset);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ZoneFile file;
    std::unique_ptr<icu::BasicTimeZone> rules;
    try {
        file = parseZoneFile(bytes);
        rules = zoneFileRules(file, "Fuzz/Zone");
    } catch (const ZoneFileError&) {
        return 0;
    }
    int before = file.types[file.initialType].offset;
    for (std::size_t i = 0; i < file.transitions.size(); ++i) {
        const double t = double(file.transitions[i]);
        if ((i == 0 || file.transitions[i - 1] < t - 1) && offsetAt(*rules, t - 1) != before) std::abort();
        before = file.types[file.typeAfter[i]].offset;
        if (offsetAt(*rules, t) != before) std::abort();
    }
    const double last = file.transitions.empty() ? -2208988800.0 : double(file.transitions.back());
    for (double t = last + 1; t < last + 200 * 365.25 * 86400; t += 9.5 * 86400 + 17)
        if (!isLaterOffset(file, offsetAt(*rules, t))) std::abort();
    // Wall clocks and the walk back over transitions, as the calendar uses them.
    icu::TimeZoneTransition change;
    for (double t = last - 86400 * 400; t < last + 86400 * 800; t += 86400 * 13) {
        UErrorCode status = U_ZERO_ERROR;
        std::int32_t raw = 0;
        std::int32_t saving = 0;
        rules->getOffsetFromLocal(t * 1000, UCAL_TZ_LOCAL_FORMER, UCAL_TZ_LOCAL_FORMER, raw, saving, status);
        if (U_FAILURE(status)) std::abort();
        rules->getPreviousTransition(t * 1000, true, change);
    }
    return 0;
}
