// Decoding a JSON array of 10,000 ISO 8601 dates (milliseconds and whole seconds mixed) with the
// ISO date decoder, against reading the same texts with the standard library's stream parser
// (std::get_time, then the milliseconds and the offset) in the same run.
#include "RatioReporter.h"

#include "ViewKit/ISO8601DateCoding.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::vector<std::string>& dateTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        // The fixed seed and the same update step give identical texts on every run, so both
        // benchmarks read the same input.
        std::uint32_t state = 2024;
        for (int i = 0; i < 10'000; ++i) {
            state = state * 1664525u + 1013904223u;
            // Seconds from 1,500,000,000 up to 400,000,000 beyond it, turned into UTC fields
            // below.
            const std::time_t when = 1'500'000'000 + std::time_t(state % 400'000'000);
            std::tm fields{};
            gmtime_r(&when, &fields);
            char text[40];
            const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &fields);
            // Even-numbered texts get three millisecond digits, e.g. state 123456789 gives ".789";
            // odd ones keep whole seconds.
            if (i % 2 == 0) std::snprintf(text + length, sizeof text - length, ".%03u", state % 1000);
            out.push_back(std::string(text) + "+0000");
        }
        return out;
    }();
    return texts;
}

const std::string& jsonArray() {
    static const std::string json = [] {
        std::string out = "[";
        for (const auto& text : dateTexts()) {
            // A comma goes before every element but the first; the buffer holds only "[" until
            // then.
            if (out.size() > 1) out += ',';
            out += '"' + text + '"';
        }
        return out + "]";
    }();
    return json;
}

// Times the whole decode of the full array on each iteration, JSON parsing included.
void BM_ISODateDecoder(benchmark::State& state) {
    const std::string& json = jsonArray();
    for (auto _ : state)
        benchmark::DoNotOptimize(ViewKit::iso8601DateDecoder().decode<std::vector<foundation::Date>>(json));
}

void BM_BaselineDateParse(benchmark::State& state) {
    const auto& texts = dateTexts();
    for (auto _ : state) {
        std::vector<std::chrono::sys_time<std::chrono::milliseconds>> dates;
        dates.reserve(texts.size());
        for (const auto& text : texts) {
            std::istringstream in(text);
            std::tm fields{};
            in >> std::get_time(&fields, "%Y-%m-%dT%H:%M:%S");
            int milliseconds = 0;
            // The fraction is read only when a dot follows the seconds; whole-second texts keep 0
            // ms.
            if (in.peek() == '.') in.ignore() >> milliseconds;
            char sign = '+';
            int offset = 0;
            in >> sign >> offset;
            // An offset such as "-0130" reads as 130, giving 1*3600 + 30*60 = 5400 s, negated; the
            // texts here all read +0000.
            const int offsetSeconds = (offset / 100 * 3600 + offset % 100 * 60) * (sign == '-' ? -1 : 1);
            dates.push_back(std::chrono::sys_time<std::chrono::milliseconds>(
                std::chrono::seconds(timegm(&fields) - offsetSeconds) +
                std::chrono::milliseconds(milliseconds)));
        }
        benchmark::DoNotOptimize(dates);
    }
}

} // namespace

BENCHMARK(BM_ISODateDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BaselineDateParse)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // Reports the decoder's real time as a ratio to the baseline's.
    return runWithRatios(argc, argv, {{"BM_ISODateDecoder/real_time", "BM_BaselineDateParse/real_time"}});
}
