#include "foundation/TimeZone.h"

#include "IcuSupport.h"
#include "SharedZoneRules.h"
#include "ZoneFile.h"
#include "ZoneRules.h"

#include "foundation/Logger.h"

#include <fmt/format.h>
#include <unicode/basictz.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>
#include <unicode/tztrans.h>
#include <unicode/ucal.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace foundation {

namespace detail {

// A zone under the name it was asked for, with its rules for every year: those of the system's
// zone file (past its last listed change too), or ICU's own where the system has no file. Made
// once and never freed, so that a TimeZone holds it by a plain pointer and stays a cheap value.
struct Zone {
    std::string identifier;
    std::shared_ptr<const icu::BasicTimeZone> rules;
};

namespace {

constexpr double millisecondsPerSecond = 1000;

double milliseconds(std::chrono::seconds sinceEpoch) {
    return double(sinceEpoch.count()) * millisecondsPerSecond;
}

std::string zoneFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder && *folder ? folder : "/usr/share/zoneinfo";
}

// A name that stays inside the zone folder.
bool isZoneFileName(std::string_view name) {
    if (name.empty() || name.starts_with('/') || name.find('\0') != std::string_view::npos) return false;
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// The rules of the zone file at `path`; null, and a line in the log, for a file that is not one.
std::unique_ptr<const icu::BasicTimeZone> fileZone(const std::filesystem::path& path, std::string_view name) {
    try {
        constexpr std::uintmax_t largestFile = 1 << 20;
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        if (error || size > largestFile) throw ZoneFileError("zone file: cannot be read or too large");
        std::string bytes(size, '\0');
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                                   &std::fclose);
        if (!file || std::fread(bytes.data(), 1, size, file.get()) != size)
            throw ZoneFileError("zone file: cannot be read");
        return zoneFileRules(parseZoneFile(bytes), name);
    } catch (const ZoneFileError& failure) {
        Logger("foundation", "TimeZone").error("{}: {}", path.string(), failure.what());
        return nullptr;
    }
}

std::unique_ptr<const icu::BasicTimeZone> icuZoneNamed(std::string_view name) {
    const icu::UnicodeString id = icu::UnicodeString::fromUTF8(stringPiece(name));
    // A custom identifier ("GMT+1") is a format of ICU's, not a zone of the database.
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString canonical;
    UBool isSystemID = false;
    icu::TimeZone::getCanonicalID(id, canonical, isSystemID, status);
    if (U_FAILURE(status) || !isSystemID || id == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return nullptr;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    auto* rules = dynamic_cast<icu::BasicTimeZone*>(zone.get());
    if (!rules) return nullptr;
    zone.release();
    return std::unique_ptr<const icu::BasicTimeZone>(rules);
}

// The system's zone: the name /etc/localtime links to in a zone folder, or /etc/timezone's.
std::string systemZoneName() {
    std::error_code error;
    const std::string target = std::filesystem::read_symlink("/etc/localtime", error).string();
    constexpr std::string_view zoneinfo = "zoneinfo/";
    if (auto pos = target.rfind(zoneinfo); !error && pos != std::string::npos)
        return target.substr(pos + zoneinfo.size());
    std::ifstream file("/etc/timezone");
    std::string line;
    std::getline(file, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

} // namespace

const Zone* databaseZoneNamed(std::string_view name) {
    static std::mutex mutex;
    // Never destroyed: zones outlive every TimeZone, also those of other static objects. Kept by
    // folder and name; a bad file's name is kept as no zone, so it is logged once.
    static auto* zones = new std::map<std::pair<std::string, std::string>, std::unique_ptr<const Zone>>();
    if (name.empty()) return nullptr;
    std::pair<std::string, std::string> key{zoneFolder(), std::string(name)};
    std::lock_guard lock(mutex);
    if (auto found = zones->find(key); found != zones->end()) return found->second.get();
    const std::filesystem::path path = std::filesystem::path(key.first) / key.second;
    std::error_code error;
    if (isZoneFileName(name) && std::filesystem::is_regular_file(path, error)) {
        auto rules = fileZone(path, name);
        auto zone = rules ? std::make_unique<const Zone>(Zone{key.second, std::move(rules)}) : nullptr;
        return zones->emplace(std::move(key), std::move(zone)).first->second.get();
    }
    // Names the database does not know are not kept: any number of them may be asked for.
    auto rules = icuZoneNamed(name);
    if (!rules) return nullptr;
    auto zone = std::make_unique<const Zone>(Zone{key.second, std::move(rules)});
    return zones->emplace(std::move(key), std::move(zone)).first->second.get();
}

const Zone* userDatabaseZone() {
    if (const char* tz = std::getenv("TZ")) {
        std::string_view name(tz);
        if (name.starts_with(':')) name.remove_prefix(1);
        if (name.empty()) name = "UTC";
        constexpr std::string_view zoneinfo = "zoneinfo/";
        if (auto pos = name.rfind(zoneinfo); name.starts_with('/') && pos != std::string_view::npos)
            name.remove_prefix(pos + zoneinfo.size());
        if (const Zone* zone = databaseZoneNamed(name)) return zone;
    }
    if (const Zone* zone = databaseZoneNamed(systemZoneName())) return zone;
    return databaseZoneNamed("UTC");
}

int ZoneRules::offset(const TimeZone& zone, SysSeconds t) {
    if (!zone.zone_) return zone.offset_;
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t raw = 0;
    std::int32_t saving = 0;
    zone.zone_->rules->getOffset(milliseconds(t.time_since_epoch()), false, raw, saving, status);
    return U_SUCCESS(status) ? (raw + saving) / 1000 : 0;
}

int ZoneRules::localOffset(const TimeZone& zone, LocalSeconds t) {
    if (!zone.zone_) return zone.offset_;
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t raw = 0;
    std::int32_t saving = 0;
    zone.zone_->rules->getOffsetFromLocal(milliseconds(t.time_since_epoch()), UCAL_TZ_LOCAL_FORMER,
                                          UCAL_TZ_LOCAL_FORMER, raw, saving, status);
    return U_SUCCESS(status) ? (raw + saving) / 1000 : 0;
}

LocalSeconds ZoneRules::toLocal(const TimeZone& zone, SysSeconds t) {
    return LocalSeconds(t.time_since_epoch() + std::chrono::seconds(offset(zone, t)));
}

SysSeconds ZoneRules::resolve(const TimeZone& zone, LocalSeconds t) {
    return SysSeconds(t.time_since_epoch() - std::chrono::seconds(localOffset(zone, t)));
}

icu::TimeZone* ZoneRules::icuZone(const TimeZone& zone) {
    if (zone.zone_) return new SharedZoneRules(zone.zone_->rules);
    return new icu::SimpleTimeZone(zone.offset_ * 1000, icu::UnicodeString::fromUTF8(zone.identifier()));
}

std::optional<SysSeconds> ZoneRules::gapEnd(const TimeZone& zone, LocalSeconds t) {
    if (!zone.zone_) return std::nullopt;
    const int before = localOffset(zone, t);
    const SysSeconds read(t.time_since_epoch() - std::chrono::seconds(before));
    if (offset(zone, read) == before) return std::nullopt;
    // Read with the offset before the gap, the time lies past the change, and closer to it than
    // the gap is long.
    icu::TimeZoneTransition change;
    if (!zone.zone_->rules->getPreviousTransition(milliseconds(read.time_since_epoch()), true, change))
        return std::nullopt;
    return SysSeconds(std::chrono::seconds(static_cast<std::int64_t>(std::floor(change.getTime() / 1000))));
}

} // namespace detail

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    if (const auto* zone = detail::databaseZoneNamed(identifier)) return TimeZone(zone, 0);
    return std::nullopt;
}

std::optional<TimeZone> TimeZone::withSecondsFromGMT(int seconds) {
    constexpr int limit = 18 * 3600;
    if (seconds < -limit || seconds > limit) return std::nullopt;
    return TimeZone(nullptr, seconds);
}

TimeZone TimeZone::gmt() {
    return TimeZone(nullptr, 0);
}

TimeZone TimeZone::current() {
    // Without a database there is only GMT.
    return TimeZone(detail::userDatabaseZone(), 0);
}

std::string TimeZone::identifier() const {
    if (zone_) return zone_->identifier;
    if (offset_ == 0) return "GMT";
    const int magnitude = std::abs(offset_);
    std::string text =
        fmt::format("GMT{}{:02}{:02}", offset_ < 0 ? '-' : '+', magnitude / 3600, magnitude / 60 % 60);
    if (magnitude % 60 != 0) text += fmt::format("{:02}", magnitude % 60);
    return text;
}

int TimeZone::secondsFromGMT(Date date) const {
    const double s = date.timeIntervalSince1970();
    if (!std::isfinite(s) || std::abs(s) > 9e11)
        return detail::ZoneRules::offset(*this, detail::SysSeconds{});
    return detail::ZoneRules::offset(
        *this, detail::SysSeconds{std::chrono::seconds(static_cast<std::int64_t>(std::floor(s)))});
}

} // namespace foundation
