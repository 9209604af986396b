// The zone rules against the C library's own reading of the same zone files (which applies each
// file's rule for later years past its last transition), so the two agree whatever the machine's
// zone data version.
#include "CLibraryZones.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

TEST(SystemZoneTest, OffsetsAndWallClocksAgreeWithTheCLibraryFrom1970To2100) {
    // Zones whose rules changed in recent years, and some that keep theirs: both hemispheres,
    // half-hour and 45-minute offsets, changes at 24:00 and later, summer time behind standard
    // time, two-hour summer time.
    const char* zones[] = {
        "Africa/Cairo",          "Asia/Almaty",      "America/Nuuk",     "America/Mexico_City",
        "America/Ciudad_Juarez", "America/Asuncion", "Europe/Berlin",    "America/New_York",
        "Australia/Lord_Howe",   "Asia/Kolkata",     "America/Santiago", "Europe/Dublin",
        "Pacific/Chatham",       "Asia/Gaza",        "Antarctica/Troll", "UTC"};
    const char* folder = std::getenv("TZDIR");
    const std::filesystem::path zoneFolder = folder && *folder ? folder : "/usr/share/zoneinfo";
    int checked = 0;
    for (const std::string name : zones)
        if (std::filesystem::exists(zoneFolder / name)) // skipped where the machine lacks it
            checked += testing_support::checkAgainstCLibrary(name, name);
    EXPECT_GT(checked, 10000);
}
