/*
 * Turns the bytes of a TZif zone file into a ZoneFile, and the TZ-variable rule in its footer into
 * a PosixZoneRule. ByteReader walks the bytes with a bound on every read, header checks the magic,
 * version and six counts, and data reads the transitions, types and names that those counts size.
 * parseZoneFile skips the 32-bit block of a version 2 to 4 file, reads its 64-bit block, then
 * hands the footer's text to RuleReader. Any bad input ends in a ZoneFileError, so a caller never
 * sees a partly filled result.
 */
#include "ZoneFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace foundation::detail {

namespace {

// Reads the footer's rule left to right; every step throws on text it does not expect.
class RuleReader {
public:
    explicit RuleReader(std::string_view text)
        : text_(text) {}

    // The grammar is "std offset [dst [offset] ,start,end]". For "CET-1CEST,M3.5.0,M10.5.0/3" this
    // gives a standardOffset of 3600 and a daylight offset of 7200, one hour more by default.
    // Summer time starts on M3.5.0 at the struct's default of 2:00 and ends on M10.5.0 at 3:00.
    PosixZoneRule rule() {
        PosixZoneRule rule;
        rule.standardName = name();
        rule.standardOffset = -clock(24);
        if (atEnd()) return rule;
        PosixZoneRule::Daylight daylight;
        daylight.name = name();
        daylight.offset = rule.standardOffset + 3600;
        // A daylight offset is written only when a comma does not follow the name at once.
        if (!atEnd() && peek() != ',') daylight.offset = -clock(24);
        // Without its days the TZ variable falls back on a default of its own; a file must say.
        if (atEnd()) fail("summer time without the days it starts and ends");
        expect(',');
        daylight.start = changeDay();
        expect(',');
        daylight.end = changeDay();
        if (!atEnd()) fail("text after the rule");
        rule.daylight = std::move(daylight);
        return rule;
    }

private:
    bool atEnd() const { return pos_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    void expect(char c) {
        if (!take(c)) fail(fmt::format("'{}' expected", c));
    }
    [[noreturn]] void fail(std::string_view what) const {
        throw ZoneFileError(fmt::format("zone rule \"{}\": {} at {}", text_, what, pos_));
    }

    // An abbreviation: three letters or more, or three or more letters, digits and signs in <>.
    std::string name() {
        // Only quoted names take digits and signs, so "<+03>" gives "+03". An unquoted "EST5"
        // stops at "EST" and leaves "5" for clock.
        const bool quoted = take('<');
        const std::size_t start = pos_;
        const auto belongs = [quoted](char c) {
            const bool letter = std::isalpha(static_cast<unsigned char>(c));
            return letter ||
                   (quoted && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-'));
        };
        while (!atEnd() && belongs(peek()))
            ++pos_;
        std::string name(text_.substr(start, pos_ - start));
        if (name.size() < 3) fail("a name of three characters or more expected");
        if (quoted) expect('>');
        return name;
    }

    int number(int maxDigits, int max) {
        int value = 0;
        int digits = 0;
        // At most maxDigits digits are taken. A longer run leaves digits behind, which the next
        // expect or atEnd check rejects.
        while (digits < maxDigits && std::isdigit(static_cast<unsigned char>(peek()))) {
            value = value * 10 + (text_[pos_++] - '0');
            ++digits;
        }
        if (digits == 0) fail("a number expected");
        if (value > max) fail(fmt::format("{} is out of range", value));
        return value;
    }

    // [+-]h[h[h]][:mm[:ss]] as seconds, at most `maxHours` hours either way.
    int clock(int maxHours) {
        int sign = 1;
        if (take('-'))
            sign = -1;
        else
            take('+');
        // The limit is 24 hours for offsets and 167 for change times. For example, "-1:30" gives
        // -5400.
        int seconds = number(3, maxHours) * 3600;
        if (take(':')) seconds += number(2, 59) * 60;
        if (take(':')) seconds += number(2, 59);
        return sign * seconds;
    }

    ZoneChangeDay changeDay() {
        ZoneChangeDay day;
        if (take('J')) {
            day.kind = ZoneChangeDay::Kind::julian;
            day.day = number(3, 365);
            // number only bounds from above, so the zeros that the grammar forbids are caught one
            // by one here.
            if (day.day == 0) fail("J0 is no day");
        } else if (take('M')) {
            day.kind = ZoneChangeDay::Kind::monthWeekDay;
            day.month = number(2, 12);
            if (day.month == 0) fail("M0 is no month");
            expect('.');
            day.week = number(1, 5);
            if (day.week == 0) fail("week 0 is no week");
            expect('.');
            day.day = number(1, 6);
        } else {
            day.kind = ZoneChangeDay::Kind::dayOfYear;
            day.day = number(3, 365);
        }
        // Without a "/time" part, the day keeps the default time of 2:00 from ZoneChangeDay.
        if (take('/')) day.time = clock(167);
        return day;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// The bytes of a file, read front to back; reading past the end throws.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes)
        : bytes_(bytes) {}

    std::string_view take(std::uint64_t count) {
        // The test compares count with the bytes left instead of adding it to pos_, so a huge
        // count read from the file cannot wrap around.
        if (count > bytes_.size() - pos_) throw ZoneFileError("zone file: cut short");
        const std::string_view out = bytes_.substr(pos_, count);
        pos_ += count;
        return out;
    }
    // Values are big-endian. A 4-byte value is sign-extended through int32, so FF FF FF FF reads
    // as -1, while an 8-byte value is taken as two's complement.
    std::int64_t integer(int size) {
        std::uint64_t value = 0;
        for (char c : take(size))
            value = value << 8 | static_cast<unsigned char>(c);
        if (size == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return static_cast<std::int64_t>(value);
    }
    std::uint8_t byte() { return static_cast<std::uint8_t>(take(1)[0]); }
    std::string_view rest() { return take(bytes_.size() - pos_); }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

struct Counts {
    char version = 0;
    std::uint32_t utIndicators = 0, standardIndicators = 0, leaps = 0, transitions = 0, types = 0,
                  characters = 0;
};

Counts header(ByteReader& in) {
    // The magic is followed by a version byte: 0 for version 1, or the ASCII digits '2' to '4'.
    // After it come 15 unused bytes and six 4-byte counts, in the order the loop below assigns
    // them.
    if (in.take(4) != "TZif") throw ZoneFileError("zone file: not a zone file");
    Counts c;
    c.version = static_cast<char>(in.byte());
    if (c.version != 0 && (c.version < '2' || c.version > '4'))
        throw ZoneFileError(fmt::format("zone file: unknown version {}", int(c.version)));
    in.take(15);
    for (std::uint32_t* count :
         {&c.utIndicators, &c.standardIndicators, &c.leaps, &c.transitions, &c.types, &c.characters})
        *count = static_cast<std::uint32_t>(in.integer(4));
    if (c.types == 0) throw ZoneFileError("zone file: no local time types");
    // The reference limits; real files stay far below (some 300 transitions, 20 types).
    if (c.transitions > 2000 || c.types > 256 || c.characters > 256)
        throw ZoneFileError("zone file: too many transitions, types or names");
    // Each indicator array is either absent or has one entry per type.
    if ((c.utIndicators != 0 && c.utIndicators != c.types) ||
        (c.standardIndicators != 0 && c.standardIndicators != c.types))
        throw ZoneFileError("zone file: indicator counts differ from the type count");
    return c;
}

void skipData(ByteReader& in, const Counts& c, int timeSize) {
    // The block holds each transition's time plus its one-byte type index, then 6 bytes per type
    // (offset, flag, name index), the name bytes, each leap record's time plus a 4-byte
    // correction, and one byte per indicator.
    in.take(std::uint64_t(c.transitions) * (timeSize + 1) + std::uint64_t(c.types) * 6 + c.characters +
            std::uint64_t(c.leaps) * (timeSize + 4) + c.standardIndicators + c.utIndicators);
}

// Transitions later than this (some 2,000 years on) are not of this world; earlier ones only say
// which type came first.
constexpr std::int64_t farTime = std::int64_t(1) << 36;

ZoneFile data(ByteReader& in, const Counts& c, int timeSize) {
    // Leap seconds make the file count a clock of its own, which no caller keeps.
    if (c.leaps != 0) throw ZoneFileError("zone file: leap seconds are not supported");
    ZoneFile file;
    for (std::uint32_t i = 0; i < c.transitions; ++i) {
        const std::int64_t time = in.integer(timeSize);
        // Times must rise strictly, so a repeated time throws as well.
        if (!file.transitions.empty() && time <= file.transitions.back())
            throw ZoneFileError("zone file: transitions out of order");
        if (time >= farTime) throw ZoneFileError("zone file: a transition too far in time");
        file.transitions.push_back(time);
    }
    for (std::uint32_t i = 0; i < c.transitions; ++i) {
        file.typeAfter.push_back(in.byte());
        if (file.typeAfter.back() >= c.types) throw ZoneFileError("zone file: a transition to no type");
    }
    std::vector<std::uint8_t> nameAt;
    for (std::uint32_t i = 0; i < c.types; ++i) {
        ZoneFile::Type type;
        type.offset = static_cast<int>(in.integer(4));
        // The accepted range is just under 25 hours west to just under 26 hours east.
        if (type.offset < -89999 || type.offset > 93599)
            throw ZoneFileError("zone file: offset out of range");
        const std::uint8_t daylight = in.byte();
        if (daylight > 1) throw ZoneFileError("zone file: bad daylight flag");
        type.isDaylight = daylight == 1;
        nameAt.push_back(in.byte());
        file.types.push_back(std::move(type));
    }
    const std::string_view names = in.take(c.characters);
    for (std::size_t i = 0; i < file.types.size(); ++i) {
        // Each name runs from its index to the next NUL. An index past the end, or a name with no
        // terminator, throws. Types may share the same bytes, and each one copies its own string.
        const std::size_t end =
            nameAt[i] < names.size() ? names.find('\0', nameAt[i]) : std::string_view::npos;
        if (end == std::string_view::npos) throw ZoneFileError("zone file: a type without its name");
        file.types[i].name = std::string(names.substr(nameAt[i], end - nameAt[i]));
    }
    // The indicators are read only to step past them; their values are dropped.
    in.take(std::uint64_t(c.standardIndicators) + c.utIndicators);
    // Earlier transitions only pick the type in force at the start of time.
    std::size_t early = 0;
    // For transitions [-2^59, 100] with types [a, b], initialType becomes a and only 100 is left.
    // When no transition is this early, initialType stays 0.
    while (early < file.transitions.size() && file.transitions[early] <= -farTime)
        file.initialType = file.typeAfter[early++];
    file.transitions.erase(file.transitions.begin(), file.transitions.begin() + std::ptrdiff_t(early));
    file.typeAfter.erase(file.typeAfter.begin(), file.typeAfter.begin() + std::ptrdiff_t(early));
    return file;
}

} // namespace

PosixZoneRule parsePosixZoneRule(std::string_view text) {
    return RuleReader(text).rule();
}

ZoneFile parseZoneFile(std::string_view bytes) {
    ByteReader in(bytes);
    const Counts first = header(in);
    // A version 1 file has only the 32-bit block and no footer, so any bytes left over are an
    // error.
    if (first.version == 0) {
        ZoneFile file = data(in, first, 4);
        if (!in.rest().empty()) throw ZoneFileError("zone file: bytes after the data");
        return file;
    }
    // The 32-bit block is for older readers: the 64-bit one follows with the footer.
    skipData(in, first, 4);
    // The 64-bit block comes with its own header, and its counts may differ from the first one.
    const Counts second = header(in);
    ZoneFile file = data(in, second, 8);
    const std::string_view footer = in.rest();
    // The footer must be exactly one line framed by newlines. A bare "\n\n" leaves laterYears
    // empty, so the last type holds on.
    if (footer.size() < 2 || footer.front() != '\n' || footer.back() != '\n' ||
        footer.find('\n', 1) != footer.size() - 1)
        throw ZoneFileError("zone file: no footer line");
    if (footer.size() > 2) file.laterYears = parsePosixZoneRule(footer.substr(1, footer.size() - 2));
    return file;
}

} // namespace foundation::detail
