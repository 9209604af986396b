// The zones read from the system's files, against a fixed offset in the same run: a date
// formatted in a zone with a long history (ICU copies the zone for each date it formats), and
// the offset and wall clock before and after the zone file's last listed change (2037).
#include "RatioReporter.h"

#include "foundation/Calendar.h"
#include "foundation/DateFormatter.h"
#include "foundation/Locale.h"
#include "foundation/TimeZone.h"

#include <optional>

namespace {

using namespace foundation;

DateFormatter styled(std::optional<TimeZone> zone) {
    DateFormatter formatter(Locale("en_US"), Calendar(Calendar::Identifier::iso8601), zone);
    formatter.setDateStyle(DateFormatter::Style::medium);
    formatter.setTimeStyle(DateFormatter::Style::long_);
    return formatter;
}

void format(benchmark::State& state, std::optional<TimeZone> zone) {
    const DateFormatter formatter = styled(zone);
    double t = 1.7e9;
    for (auto _ : state)
        benchmark::DoNotOptimize(formatter.string(Date::fromTimeIntervalSince1970(t += 3607)));
}

void BM_FormatInFileZone(benchmark::State& state) {
    format(state, TimeZone::named("America/New_York"));
}
void BM_FormatAtFixedOffset(benchmark::State& state) {
    format(state, TimeZone::withSecondsFromGMT(-5 * 3600));
}

void wallClocks(benchmark::State& state, double from) {
    const Calendar calendar = *Calendar::withTimeZone("America/New_York");
    const TimeZone zone = *TimeZone::named("America/New_York");
    double t = from;
    for (auto _ : state) {
        const Date date = Date::fromTimeIntervalSince1970(t += 3607);
        benchmark::DoNotOptimize(zone.secondsFromGMT(date) + calendar.dateComponents(date).hour);
    }
}

void BM_WallClockAfterLastChange(benchmark::State& state) {
    wallClocks(state, 2.5e9); // 2049
}
void BM_WallClockBeforeLastChange(benchmark::State& state) {
    wallClocks(state, 1.7e9); // 2023
}

} // namespace

BENCHMARK(BM_FormatInFileZone);
BENCHMARK(BM_FormatAtFixedOffset);
BENCHMARK(BM_WallClockAfterLastChange);
BENCHMARK(BM_WallClockBeforeLastChange);

int main(int argc, char** argv) {
    return runWithRatios(argc, argv,
                         {{"BM_FormatInFileZone", "BM_FormatAtFixedOffset"},
                          {"BM_WallClockAfterLastChange", "BM_WallClockBeforeLastChange"}});
}
