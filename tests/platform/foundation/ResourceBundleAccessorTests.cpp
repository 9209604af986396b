#include "foundation/ResourceBundleAccessor.h"

#include "foundation/Bundle.h"
#include "foundation/URL.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using foundation::URL;
namespace fs = std::filesystem;

// An accessor instantiated in this program: the library it names is the program itself.
using SampleBundle = foundation::ResourceBundleAccessor<"Sample_Sample">;

namespace {

// A program's bundle with a library beside it, each of whose folders may hold the library's bundle.
struct Layout {
    testing_support::TemporaryFolder root;
    fs::path mainResources = root.path() / "share/program/Resources";
    fs::path libraryFolder = root.path() / "lib";
    fs::path programFolder = root.path() / "share/program";

    // The library's bundle in `folder`, told apart by its identifier.
    void addBundle(const fs::path& folder, const std::string& identifier) const {
        fs::create_directories(folder / "Sample_Sample.bundle");
        std::ofstream(folder / "Sample_Sample.bundle/Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
               "<key>CFBundleIdentifier</key><string>"
            << identifier << "</string></dict></plist>\n";
    }
    std::vector<std::optional<URL>> candidates() const {
        return {URL::fileURLWithPath(mainResources, true), URL::fileURLWithPath(libraryFolder, true),
                URL::fileURLWithPath(programFolder, true)};
    }
};

std::string foundIdentifier(const std::vector<std::optional<URL>>& candidates) {
    return SampleBundle::find(candidates)->bundleIdentifier().value_or("none");
}

} // namespace

TEST(ResourceBundleAccessorTest, TheFirstCandidateHoldingTheBundleWinsAndTheLibraryIsWhereItsAccessorIs) {
    EXPECT_EQ(SampleBundle::name, "Sample_Sample");
    Layout layout;
    layout.addBundle(layout.mainResources, "main");
    layout.addBundle(layout.libraryFolder, "library");
    layout.addBundle(layout.programFolder, "program");
    EXPECT_EQ(foundIdentifier(layout.candidates()), "main"); // the main bundle's resources come first

    fs::remove_all(layout.mainResources); // no Resources/ in the main bundle
    EXPECT_EQ(foundIdentifier(layout.candidates()), "library");
    // A file of the bundle's name is no bundle.
    fs::remove_all(layout.libraryFolder / "Sample_Sample.bundle");
    std::ofstream(layout.libraryFolder / "Sample_Sample.bundle") << "not a folder";
    EXPECT_EQ(foundIdentifier(layout.candidates()), "program");
    // Absent candidates are passed over.
    EXPECT_EQ(foundIdentifier({std::nullopt, std::nullopt, URL::fileURLWithPath(layout.programFolder, true)}),
              "program");

    // Instantiated in the program itself, its library's folder is the program's bundle.
    const auto candidates = SampleBundle::candidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], foundation::Bundle::main()->resourceURL());
    EXPECT_EQ(candidates[1], foundation::Bundle::main()->bundleURL());
    EXPECT_EQ(candidates[2], foundation::Bundle::main()->bundleURL());
}

TEST(ResourceBundleAccessorDeathTest, NoCandidateHoldingItStopsTheProgramNamingTheBundle) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Layout layout;
    fs::create_directories(layout.programFolder);
    auto candidates = layout.candidates();
    candidates.insert(candidates.begin(), std::nullopt);
    EXPECT_DEATH(SampleBundle::find(candidates), "Fatal error: unable to find bundle named Sample_Sample\n");
    // The program's own folders hold none either: the first use stops it.
    EXPECT_DEATH(SampleBundle::bundle(), "Fatal error: unable to find bundle named Sample_Sample\n");
}
