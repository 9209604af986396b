/*
 * Checks that the module bundle is resolved once and shared by threads that ask for it at the same
 * moment, and that it comes from the first of three candidate folders, the test program's own. It
 * also checks that each listed image loads at 2x and has soft alpha edges. A second test runs the
 * resource generator twice and expects byte-identical output. The `images` table drives both
 * tests.
 */
#include "Flair/ResourceBundleAccessor.h"

#include "foundation/Bundle.h"
#include "foundation/URL.h"
#include "graphics/Image.h"

#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>

#include <latch>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One generated image: its resource name without suffix, and its side in points. The @2x file has
// twice as many pixels per side.
struct ImageSpec {
    const char* name;
    int points;
};
const ImageSpec images[] = {{"anvil_smoke_gray", 128}, {"anvil_smoke_gray_blur", 128}, {"anvil_smoke_gray_alt", 128},
                            {"anvil_smoke_white", 128}, {"poof1", 88},  {"poof2", 88},
                            {"poof3", 88},              {"poof4", 88},  {"poof5", 88}};

} // namespace

TEST(FlairModuleBundleTest, EveryThreadGetsTheProgramsOwnBundleWithItsImages) {
    constexpr int threads = 8;
    // Every reader blocks in arrive_and_wait until all eight have arrived, so their calls to
    // moduleBundle overlap as closely as possible.
    std::latch start(threads);
    std::vector<const foundation::Bundle*> seen(threads);
    std::vector<std::thread> readers;
    for (int i = 0; i < threads; ++i)
        readers.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread writes only its own slot, and the joins below come before any read, so
            // no lock is needed.
            seen[i] = Flair::moduleBundle().get();
        });
    for (auto& reader : readers)
        reader.join();
    // This compares pointers: every thread must have received the very same bundle object.
    for (const auto* bundle : seen)
        EXPECT_EQ(bundle, seen.front());

    // The test program's own, in its bundle's Resources/ (share/flair_tests/), the first place
    // looked in; none lies beside libFlair.so.
    const auto candidates = Flair::ModuleBundle::candidates();
    // Only the first two candidates must be non-null; the third is not examined.
    ASSERT_EQ(candidates.size(), 3u);
    ASSERT_TRUE(candidates[0] && candidates[1]);
    EXPECT_EQ(fs::path(candidates[0]->path()).parent_path().filename(), "flair_tests");
    EXPECT_TRUE(fs::exists(fs::path(candidates[1]->path()) / "libFlair.so"));
    EXPECT_FALSE(fs::exists(fs::path(candidates[1]->path()) / "Flair_Flair.bundle"));
    const auto& bundle = *Flair::moduleBundle();
    // The resolved bundle must sit under the canonical form of candidate 0, not under the
    // library's folder.
    EXPECT_EQ(bundle.bundlePath(), fs::canonical(candidates[0]->path()) / "Flair_Flair.bundle");
    EXPECT_EQ(bundle.bundleIdentifier(), "org.quoril.Flair.resources");

    for (const auto& spec : images) {
        SCOPED_TRACE(spec.name);
        // The named lookup must pick the @2x file. For example, poof1 at 88 points gives scale 2
        // and 176×176 pixels.
        const auto image = graphics::Image::named(bundle, spec.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.scale(), 2);
        EXPECT_EQ(image.pixelSize(), QSize(2 * spec.points, 2 * spec.points));
        // Loading the plain .png directly gives one pixel per point.
        const auto single = graphics::Image::contentsOfFile(bundle.resourcePath() / (std::string(spec.name) + ".png"));
        EXPECT_EQ(single.pixelSize(), QSize(spec.points, spec.points));
        // Soft: clear at the edges and corners, partly covered between, some coverage at all.
        const QImage& pixels = image.qImage();
        // The pixelSize check above makes the image square, so the width serves for both sides.
        const int side = pixels.width();
        int soft = 0, covered = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const int a = qAlpha(pixels.pixel(x, y));
                soft += a > 0 && a < 255;
                // `covered` counts pixels with alpha above 16, while `soft` counts every partly
                // transparent pixel.
                covered += a > 16;
            }
        EXPECT_EQ(qAlpha(pixels.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(pixels.pixel(side / 2, 0)), 0);
        EXPECT_EQ(qAlpha(pixels.pixel(0, side / 2)), 0);
        // For a 176-pixel side, more than 176*176/20 = 1548 pixels must be covered.
        EXPECT_GT(covered, side * side / 20);
        // More than half as many pixels as are covered must be partly transparent.
        EXPECT_GT(soft, covered / 2);
    }
}

TEST(FlairResourceGeneratorTest, TwoRunsWriteTheSameBytes) {
    testing_support::TemporaryFolder root;
    const auto run = [&](const char* folder) {
        QProcess process;
        // This starts the program named by FLAIR_RESOURCE_GENERATOR, passing one output folder,
        // "one" or "two", under the temporary root.
        process.start(FLAIR_RESOURCE_GENERATOR, {QString::fromStdString((root.path() / folder).string())});
        // It waits up to 60 s. A timeout fails this expectation, and the exit code is still
        // checked.
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0);
    };
    run("one");
    run("two");
    const auto bytes = [](const fs::path& file) {
        QFile f(QString::fromStdString(file.string()));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        return f.readAll();
    };
    for (const auto& spec : images)
        for (const std::string suffix : {".png", "@2x.png"}) {
            const auto first = bytes(root.path() / "one" / (spec.name + suffix));
            EXPECT_FALSE(first.isEmpty());
            // Each file must be byte for byte the same across the two runs.
            EXPECT_EQ(first, bytes(root.path() / "two" / (spec.name + suffix))) << spec.name << suffix;
        }
}
