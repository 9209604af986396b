// Zone files made here, read through TZDIR: odd footers against the C library's reading of the
// same files, bad files as unknown zones, and names that must stay inside the zone folder.
#include "foundation/DateFormat.h"
#include "foundation/DateFormatter.h"

#include "CLibraryZones.h"
#include "TemporaryFolder.h"
#include "TestDates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace foundation;
using namespace testing_support;

namespace {

struct Type {
    int offset = 0;
    bool daylight = false;
    std::string name = "ZZZ";
};
struct Transition {
    std::int64_t time = 0;
    int type = 0;
};

void putInteger(std::string& out, std::int64_t value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xff);
}

std::string block(const std::vector<Type>& types, const std::vector<Transition>& transitions, int timeSize,
                  char version, int leapSeconds) {
    std::string names;
    std::vector<int> nameAt;
    for (const Type& type : types) {
        nameAt.push_back(int(names.size()));
        names += type.name + '\0';
    }
    std::string out = "TZif";
    out += version;
    out += std::string(15, '\0');
    for (std::size_t count : {std::size_t(0), std::size_t(0), std::size_t(leapSeconds), transitions.size(),
                              types.size(), names.size()})
        putInteger(out, std::int64_t(count), 4);
    for (const Transition& t : transitions)
        putInteger(out, t.time, timeSize);
    for (const Transition& t : transitions)
        out += char(t.type);
    for (std::size_t i = 0; i < types.size(); ++i) {
        putInteger(out, types[i].offset, 4);
        out += char(types[i].daylight);
        out += char(nameAt[i]);
    }
    out += names;
    for (int i = 1; i <= leapSeconds; ++i) {
        putInteger(out, 78796800 + i * 10'000'000, timeSize);
        putInteger(out, i, 4);
    }
    return out;
}

// A zone file of version 2 with the footer, of version 1 without one.
std::string zoneFile(const std::vector<Type>& types, const std::vector<Transition>& transitions = {},
                     std::optional<std::string> footer = std::nullopt, int leapSeconds = 0) {
    if (!footer) return block(types, transitions, 4, '\0', leapSeconds);
    return block(types, transitions, 4, '2', leapSeconds) + block(types, transitions, 8, '2', leapSeconds) +
           '\n' + *footer + '\n';
}

// A zone folder of the test's own, named to the library and to the C library by TZDIR.
class ZoneFolder {
public:
    ZoneFolder()
        : tzdir_("TZDIR", folder_.path().c_str()) {}
    void add(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories((folder_.path() / name).parent_path());
        std::ofstream(folder_.path() / name, std::ios::binary) << bytes;
    }

private:
    TemporaryFolder folder_;
    ScopedEnvironment tzdir_;
};

} // namespace

TEST(ZoneFileTest, OddFootersAndFileVersionsAgreeWithTheCLibrary) {
    ZoneFolder folder;
    // Each file starts its footer's rule in 1900, with the offset the rule gives then.
    struct Case {
        std::string footer;
        int offset;
    };
    const Case footers[] = {
        {"<+0330>-3:30", 12600},
        {"<-0930>9:30", -34200},
        {"AAA3BBB,J60/-1,J300/26", -10800},      // never counting February 29; before 0:00, past 24:00
        {"AAA3BBB,59/0,300", -10800},            // counting it: February 29 in leap years
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", 39600}, // south
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", -7200},
        {"EET-2EEST,M3.4.4/50,M10.4.4/50", 7200},
        {"IST-1GMT0,M10.5.0,M3.5.0/1", 0}, // summer time behind standard time
        {"<+00>0<+02>-2,M3.5.0/1,M10.5.0/3", 0},
        {"AAA+3BBB+1:30:15,M1.2.0/-20,M12.1.6/167", -10800},
    };
    constexpr std::int64_t year1900 = -2208988800;
    int checked = 0;
    for (std::size_t i = 0; i < std::size(footers); ++i) {
        const std::string name = "Odd/Footer" + std::to_string(i);
        folder.add(name, zoneFile({{footers[i].offset}}, {{year1900, 0}}, footers[i].footer));
        checked += checkAgainstCLibrary(name, name);
    }
    // Where the C library reads otherwise: without transitions the footer holds for all time
    // (it keeps the first type), and summer time all year lasts all year (it takes standard time
    // for the first hours of each UTC year).
    folder.add("Odd/Southern", zoneFile({{36000}}, {}, "AEST-10AEDT,M10.1.0,M4.1.0/3"));
    EXPECT_EQ(TimeZone::named("Odd/Southern")->secondsFromGMT(utc(1970, 1, 1)), 39600);
    EXPECT_EQ(TimeZone::named("Odd/Southern")->secondsFromGMT(utc(2050, 7, 1)), 36000);
    folder.add("Odd/Summer", zoneFile({{-14400}}, {{year1900, 0}}, "EST5EDT,0/0,J365/25"));
    for (const Date date : {utc(2008, 1, 1), utc(2008, 1, 1, 4, 59), utc(2050, 7, 1), utc(2099, 12, 31, 23)})
        EXPECT_EQ(TimeZone::named("Odd/Summer")->secondsFromGMT(date), -14400);
    // A slim file: its last transition in spring, the footer's autumn change the same year.
    const std::vector<Type> berlin = {{3208, false, "LMT"}, {3600, false, "CET"}, {7200, true, "CEST"}};
    folder.add("Slim/Berlin",
               zoneFile(berlin, {{-2422054408, 1}, {1206838800, 2}}, "CET-1CEST,M3.5.0,M10.5.0/3"));
    checked += checkAgainstCLibrary("Slim/Berlin", "Slim/Berlin");
    // Version 1 keeps the last type; versions 3 and 4 read as 2.
    folder.add("Old/Berlin", zoneFile(berlin, {{-1000000000, 1}, {1206838800, 2}, {1224982800, 1}}));
    checked += checkAgainstCLibrary("Old/Berlin", "Old/Berlin");
    for (char version : {'3', '4'}) {
        std::string bytes = zoneFile(berlin, {{0, 1}}, "CET-1CEST,M3.5.0,M10.5.0/3");
        bytes[4] = version;
        bytes[bytes.find("TZif", 4) + 4] = version;
        folder.add(std::string("V") + version, bytes);
        checked += checkAgainstCLibrary(std::string("V") + version, std::string("V") + version);
    }
    EXPECT_GT(checked, 10000);
}

TEST(ZoneFileTest, BadFilesAreUnknownZones) {
    ZoneFolder folder;
    const std::vector<Type> types = {{3600, false, "CET"}, {7200, true, "CEST"}};
    const std::string good = zoneFile(types, {{1000, 1}, {2000, 0}}, "CET-1CEST,M3.5.0,M10.5.0/3");
    folder.add("Good", good);
    ASSERT_TRUE(TimeZone::named("Good"));
    EXPECT_EQ(TimeZone::named("Good")->secondsFromGMT(utc(2040, 7, 1)), 7200);

    std::vector<std::pair<std::string, std::string>> bad;
    for (std::size_t length : {std::size_t(0), std::size_t(3), std::size_t(44), std::size_t(60),
                               good.size() / 2, good.find("TZif", 4) + 50, good.size() - 2, good.size() - 1})
        bad.emplace_back("cut short", good.substr(0, length));
    bad.emplace_back("bytes after", good + "x");
    bad.emplace_back("no magic", "TZxf" + good.substr(4));
    std::string version = good;
    version[4] = '9';
    bad.emplace_back("unknown version", version);
    bad.emplace_back("to no type", zoneFile(types, {{1000, 2}}, ""));
    bad.emplace_back("out of order", zoneFile(types, {{2000, 1}, {1000, 0}}, ""));
    bad.emplace_back("offset too large", zoneFile({{100000}}, {}, ""));
    bad.emplace_back("too far", zoneFile(types, {{std::int64_t(1) << 50, 1}}, ""));
    std::string flag = zoneFile({{0}}, {}, "");
    flag[flag.size() - 2 - 4 - 2] = 2; // the second block's daylight flag
    bad.emplace_back("daylight flag 2", flag);
    std::string nameless = zoneFile({{0}}, {}, "");
    nameless[nameless.size() - 2 - 4 - 1] = 9; // the name index, past the names
    bad.emplace_back("name past the names", nameless);
    bad.emplace_back("no footer", good.substr(0, good.rfind('\n', good.size() - 2)));
    // Footers: the C library would guess the days of summer time; a file that disagrees with its
    // own last transition would give a wrong offset.
    for (const char* footer :
         {"CET", "CET-1CEST", "AB-1", "<+03-3", "CET-25", "CET-1CEST,J0,J100", "CET-1CEST,M13.1.0,M10.5.0",
          "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,M3.5.7,M10.5.0", "CET-1CEST,M3.5.0/168,M10.5.0",
          "CET-1CEST,366,10", "CET-1CEST,M3.5.0,M10.5.0 x", "CET-1\nCEST", "EET-2",
          "CET-1CEST,M12.1.0,M3.1.0"})
        bad.emplace_back(footer, zoneFile(types, {{1000, 1}, {2000, 0}}, footer));
    // Leap seconds count a clock of their own.
    bad.emplace_back("leap seconds", zoneFile(types, {{1000, 1}}, "CET-1CEST,M3.5.0,M10.5.0/3", 2));
    bad.emplace_back("leap seconds, version 1", zoneFile(types, {{1000, 1}}, std::nullopt, 2));

    for (std::size_t i = 0; i < bad.size(); ++i) {
        const std::string name = "Bad/" + std::to_string(i);
        folder.add(name, bad[i].second);
        EXPECT_FALSE(TimeZone::named(name)) << bad[i].first;
        EXPECT_FALSE(Calendar::withTimeZone(name)) << bad[i].first;
    }
}

TEST(ZoneFileTest, NamesStayInTheFolderAndOnlyMissingFilesFallBackToICU) {
    ZoneFolder folder;
    folder.add("Europe/Paris", zoneFile({{5 * 3600, false, "FIVE"}}, {}, "FIVE-5"));
    // The folder's file wins over ICU's zone of that name; a name without a file is ICU's.
    EXPECT_EQ(TimeZone::named("Europe/Paris")->secondsFromGMT(utc(2024, 7, 1)), 5 * 3600);
    ASSERT_TRUE(TimeZone::named("Europe/Berlin"));
    EXPECT_EQ(TimeZone::named("Europe/Berlin")->secondsFromGMT(utc(2024, 7, 1)), 7200);
    EXPECT_EQ(TimeZone::named("Europe/Berlin")->identifier(), "Europe/Berlin");
    for (const char* name : {"", "Not/AZone", "/Europe/Paris", "./Europe/Paris", "Europe//Paris",
                             "Europe/../Europe/Paris", "../zoneinfo/Europe/Paris", "Europe", "Europe/Paris/"})
        EXPECT_FALSE(TimeZone::named(name)) << name;

    // TZ names the user's zone from the same folder.
    ScopedEnvironment tz("TZ", "Europe/Paris");
    EXPECT_EQ(TimeZone::current().secondsFromGMT(utc(2024, 7, 1)), 5 * 3600);
    EXPECT_EQ(Calendar::current().dateComponents(utc(2024, 7, 1)).hour, 5);

    // The formats read the same rules.
    DateFormatter formatter(Locale("en_US_POSIX"), Calendar(Calendar::Identifier::iso8601),
                            TimeZone::named("Europe/Paris"));
    formatter.setDateFormat("HH:mm");
    EXPECT_EQ(detail::stringThroughICU(formatter, utc(2024, 7, 1)), "05:00");
    ScopedEnvironment locale("LC_ALL", "en_US");
    EXPECT_EQ(formatted(utc(2024, 7, 1), DateStyle::omitted, TimeStyle::shortened, Calendar::current()),
              "5:00\u202fAM");
}
