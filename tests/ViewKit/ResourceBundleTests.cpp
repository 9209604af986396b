/*
 * Tests the lookup of ViewKit's resource bundle and the Info.plist readers. The first test checks
 * the three candidate folders in order, that eight threads calling moduleBundle() at once all get
 * the same Bundle, and that it lies beside libViewKit.so with the expected identifier and the
 * MimeTypes CSV. The second writes small bundles into a temporary folder and checks that text
 * entries come back as written, while absent or non-text entries give "" for the build number, "-"
 * for the display name and "0.0.0" for the version.
 */
#include "ViewKit/BundleInfo.h"
#include "ViewKit/ResourceBundleAccessor.h"

#include "foundation/Bundle.h"
#include "foundation/URL.h"

#include "TemporaryFolder.h"
#include "ViewKitTestFiles.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

using namespace viewkit_testing;
using foundation::URL;
namespace fs = std::filesystem;

TEST(ModuleBundleTest, EveryThreadGetsTheOneBundleFromBesideTheLibrary) {
    // The candidates in their order: main resources, the library's folder (the accessor's code lies
    // in libViewKit.so, not in this program), the main bundle.
    const auto candidates = ViewKit::ModuleBundle::candidates();
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[0], foundation::Bundle::main()->resourceURL());
    // The second candidate is optional and must be present before its path is read.
    ASSERT_TRUE(candidates[1]);
    EXPECT_TRUE(fs::exists(fs::path(candidates[1]->path()) / "libViewKit.so")) << candidates[1]->path();
    EXPECT_EQ(candidates[2], foundation::Bundle::main()->bundleURL());

    constexpr int threads = 8;
    // The latch holds all eight threads until each has arrived, so their calls to moduleBundle()
    // overlap as closely as the scheduler allows.
    std::latch start(threads);
    std::vector<const foundation::Bundle*> seen(threads);
    std::vector<std::thread> readers;
    for (int i = 0; i < threads; ++i)
        readers.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread writes only its own slot, so no lock is needed; join below makes the
            // writes visible.
            seen[i] = ViewKit::moduleBundle().get();
        });
    for (auto& reader : readers)
        reader.join();
    for (const auto* bundle : seen)
        EXPECT_EQ(bundle, seen.front());

    // The build tree's bundle, beside libViewKit.so.
    const auto& bundle = *ViewKit::moduleBundle();
    // canonical resolves links, so the expected path is the real folder of the library.
    EXPECT_EQ(bundle.bundlePath(), fs::canonical(candidates[1]->path()) / "ViewKit_ViewKit.bundle");
    EXPECT_EQ(bundle.bundleIdentifier(), "org.quoril.ViewKit.resources");
    EXPECT_TRUE(bundle.pathForResource("MimeTypes", "csv"));
}

TEST(BundleInfoTest, TextEntriesOrTheirFallbacks) {
    testing_support::TemporaryFolder root;
    const auto full = foundation::Bundle::withPath(
        writeBundle(root.path() / "full", {{"CFBundleVersion", "45"},
                                           {"CFBundleDisplayName", " Goals "},
                                           {"CFBundleShortVersionString", "1.2.3"}}));
    EXPECT_EQ(ViewKit::buildNumber(*full), "45");
    EXPECT_EQ(ViewKit::displayName(*full), " Goals "); // as it stands
    EXPECT_EQ(ViewKit::versionNumber(*full), "1.2.3");

    const auto odd = foundation::Bundle::withPath(writeBundle(
        root.path() / "odd",
        {{"CFBundleVersion", 45}, {"CFBundleDisplayName", 7}, {"CFBundleShortVersionString", true}}));
    // A non-text value is treated as absent, so each reader returns its fallback.
    EXPECT_EQ(ViewKit::buildNumber(*odd), "");
    EXPECT_EQ(ViewKit::displayName(*odd), "-");
    EXPECT_EQ(ViewKit::versionNumber(*odd), "0.0.0");

    const auto empty =
        foundation::Bundle::withPath(writeBundle(root.path() / "empty", {{"CFBundleDisplayName", ""}}));
    EXPECT_EQ(ViewKit::displayName(*empty), ""); // the fallback is for absent or non-text values only
    EXPECT_EQ(ViewKit::buildNumber(*empty), "");
    EXPECT_EQ(ViewKit::versionNumber(*empty), "0.0.0");

    // The folder exists but has no Info.plist, so the bundle can still be made from its path.
    fs::create_directories(root.path() / "bare");
    const auto bare = foundation::Bundle::withPath(root.path() / "bare"); // no Info.plist at all
    // A missing Info.plist counts as an absent entry.
    EXPECT_EQ(ViewKit::displayName(*bare), "-");
}
