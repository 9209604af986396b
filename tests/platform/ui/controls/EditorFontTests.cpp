// Editors look the same painted and live in the fonts of a desktop, not only in the tests'.
#include "ChildProcess.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

// The test is skipped unless the regular face is in this folder.
const std::filesystem::path notoFolder = "/usr/share/fonts/truetype/noto";

// A font configuration with Noto Sans as the sans-serif family, as a Debian desktop has it.
void writeNotoConfiguration(const std::filesystem::path& file) {
    // Points fontconfig at the Noto folder only and makes Noto Sans the preferred family for both
    // sans-serif and system-ui, with antialiasing and slight hinting.
    std::ofstream out(file);
    out << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>)"
        << notoFolder.string() << R"(</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias binding="same"><family>sans-serif</family><prefer><family>Noto Sans</family></prefer></alias>
  <alias binding="same"><family>system-ui</family><prefer><family>Noto Sans</family></prefer></alias>
  <match target="pattern">
    <edit name="antialias" mode="append"><bool>true</bool></edit>
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
  </match>
</fontconfig>
)";
}

} // namespace

TEST(EditorFontTest, PaintedAndLiveEditorsAgreeInNotoSansAt1xAnd2x) {
    if (!std::filesystem::exists(notoFolder / "NotoSans-Regular.ttf"))
        GTEST_SKIP() << "fonts-noto-core is not installed (scripts/install-deps installs it)";
    testing_support::TemporaryFolder folder;
    const auto configuration = folder.path() / "fonts.conf";
    writeNotoConfiguration(configuration);
    // Read by the child when it makes its application, before any font is loaded.
    testing_support::ScopedEnvironment fonts("FONTCONFIG_FILE", configuration.c_str());
    // Each scale runs a fresh child, since the scale factor is read from its environment at start.
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        // Scoped to one pass, so the variable is restored before the next scale is set.
        testing_support::ScopedEnvironment density("QT_SCALE_FACTOR", scale);
        testing_support::ChildProcess window(EDITOR_LOOKS_PATH, {});
        std::string family;
        std::map<std::string, int> differing;
        // Reads the child's output to its end before waiting for its exit.
        while (auto line = window.readLine()) {
            char name[64] = {};
            int pixels = -1;
            // A "font " line gives the family after its five-character prefix; a later one
            // replaces an earlier one.
            if (line->rfind("font ", 0) == 0) family = line->substr(5);
            // Takes "differing <name> <pixels>" lines, with the name at most 63 characters; a
            // repeated name keeps its last count.
            if (std::sscanf(line->c_str(), "differing %63s %d", name, &pixels) == 2) differing[name] = pixels;
        }
        ASSERT_EQ(window.finish(), 0);
        EXPECT_EQ(family, "Noto Sans");
        ASSERT_EQ(differing.size(), 2u);
        EXPECT_EQ(differing["note"], 0) << "a vertical field with a neighbour reaching into it";
        EXPECT_EQ(differing["editor"], 0) << "a text editor with a frame stroked over its edge";
    }
}
