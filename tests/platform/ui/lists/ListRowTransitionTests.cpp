/*
 * Checks how rows of a List come and go when the names behind its ForEach change. Under an
 * animation, a removed row lingers as a removal ghost that fades out, or runs the row's own
 * transition, until the animation ends. An inserted row fades in, while rows that stay keep their
 * full opacity. Without an animation, rows change at once and nothing subscribes to the frame
 * clock. A state handle lets each test change the names from outside, TestHost.update applies the
 * change, and stepFrame advances the animation by seconds, so values can be read at known
 * fractions of its length. The last test renders every frame to check that a row sliding out never
 * draws over its neighbours.
 */
#include "ElementSearch.h"
#include "Handles.h"
#include "TestBox.h"

#include "ui/Animation.h"
#include "ui/AnyTransition.h"
#include "ui/ForEach.h"
#include "ui/List.h"
#include "ui/TestHost.h"
#include "ui/ViewContext.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace uitest;

namespace {

using Names = std::vector<std::string>;
using Pair = ui::AnimatablePair<CGFloat, CGFloat>;

// Rows keyed by their own names, so a change of names reads as insertions and removals of those
// keys.
struct NamedRows {
    HandlesPtr<Names> handles;
    std::optional<ui::AnyTransition> transition; // the rows' own, if any
    ui::View body(ui::ViewContext& ctx) const {
        auto names = ctx.state<Names>("names", Names{"a", "b", "c"});
        handles->keep("names", names);
        return ui::List({ui::ForEach(*names, [](const std::string& name) { return name; },
                                     [t = transition](const std::string& name) {
                                         auto row = box(100, 22, name);
                                         // Without a transition the row is returned unchanged,
                                         // which leaves the list's default fade in force.
                                         return t ? row.transition(*t) : row;
                                     })});
    }
};

struct Fixture {
    HandlesPtr<Names> handles = std::make_shared<Handles<Names>>();
    ui::TestHost host;
    explicit Fixture(std::optional<ui::AnyTransition> transition = std::nullopt)
        : host(ui::View(NamedRows{handles, std::move(transition)}), {200, 200}) {}
    // Given an animation, the names are set inside withAnimation so the change carries it. In
    // either case host.update runs before the test reads the result.
    void set(Names names, std::optional<ui::Animation> animation) {
        if (animation)
            ui::withAnimation(*animation, [&] { (*handles)["names"].set(names); });
        else
            (*handles)["names"].set(names);
        host.update();
    }
};

// The product of the opacities from `root` down to the element painting `text`.
double opacityAbove(const ui::Element* root, std::string_view text, const ui::TestHost& host) {
    // Walks from the element showing `text` up through its parents, multiplying the presented
    // opacity of each Opacity node. A null root walks to the top of the tree, and text that is not
    // found gives 1.
    double product = 1;
    for (const auto* e = host.findByText(text); e; e = e->parent()) {
        if (e->node().typeName() == "Opacity") product *= e->presentedValue("opacity", 1.0);
        if (e == root) break;
    }
    return product;
}

double ghostOpacity(const ui::Element* ghost) {
    double product = 1;
    // Goes down through the first child at each level only, reading the ghost as a single chain.
    for (const auto* e = ghost; e; e = e->children().empty() ? nullptr : e->children().front().get()) {
        if (e->node().typeName() == "Opacity") product *= e->presentedValue("opacity", 1.0);
    }
    return product;
}

TEST(ListRowTransitionTest, RowsFadeInAndOutUnderAnAnimationAndComeAndGoAtOnceWithout) {
    Fixture f;
    EXPECT_DOUBLE_EQ(opacityAbove(nullptr, "a", f.host), 1) << "the first rows do not fade in";
    // No subscriber means nothing is animating after the first build.
    EXPECT_FALSE(f.host.frameClock().hasSubscribers());

    f.set({"a", "c"}, ui::Animation::linear(1));
    // The removed row is gone from the tree at once; what remains on screen is its ghost.
    EXPECT_EQ(f.host.findByText("b"), nullptr);
    auto ghosts = f.host.removalGhosts();
    ASSERT_EQ(ghosts.size(), 1u);
    f.host.stepFrame(0.5);
    // Linear over 1 second, so half a second in, the ghost's opacity has gone from 1 to 0.5.
    EXPECT_DOUBLE_EQ(ghostOpacity(f.host.removalGhosts().front()), 0.5);
    EXPECT_DOUBLE_EQ(opacityAbove(nullptr, "c", f.host), 1) << "the rows that stay do not fade";
    f.host.stepFrame(0.5);
    EXPECT_TRUE(f.host.removalGhosts().empty());

    f.set({"a", "c", "d"}, ui::Animation::linear(1));
    // The inserted row starts at 0, reads 0.25 after a quarter second, and reads 1 once the
    // remaining 0.75 has passed.
    EXPECT_DOUBLE_EQ(opacityAbove(nullptr, "d", f.host), 0);
    f.host.stepFrame(0.25);
    EXPECT_DOUBLE_EQ(opacityAbove(nullptr, "d", f.host), 0.25);
    f.host.stepFrame(0.75);
    EXPECT_DOUBLE_EQ(opacityAbove(nullptr, "d", f.host), 1);

    // With no animation, "c" leaves and "e" arrives at once, leaving no ghost and no subscription.
    f.set({"a", "d", "e"}, std::nullopt);
    EXPECT_TRUE(f.host.removalGhosts().empty());
    EXPECT_DOUBLE_EQ(opacityAbove(nullptr, "e", f.host), 1);
    EXPECT_FALSE(f.host.frameClock().hasSubscribers());
}

TEST(ListRowTransitionTest, ARowsOwnTransitionReplacesTheFade) {
    Fixture f(ui::AnyTransition::move(ui::Edge::top));
    f.set({"a", "c"}, ui::Animation::linear(1));
    ASSERT_EQ(f.host.removalGhosts().size(), 1u);
    f.host.stepFrame(0.5);
    const auto* ghost = f.host.removalGhosts().front();
    // The row's own transition replaces the fade entirely, so the ghost's opacity stays 1.
    EXPECT_DOUBLE_EQ(ghostOpacity(ghost), 1) << "moves out instead of fading";
    const auto* offset = inside(ghost, "RelativeOffset");
    ASSERT_NE(offset, nullptr);
    // Halfway through, the ghost has moved up by half its height, giving a relative y offset of
    // -0.5; the pair passed in is only the default.
    EXPECT_DOUBLE_EQ(offset->presentedValue("relativeOffset", Pair(0, 0)).second, -0.5);
    f.host.stepFrame(0.5);
    EXPECT_TRUE(f.host.removalGhosts().empty());
}

} // namespace

namespace {

// Any name other than a or b is drawn blue.
QColor colourOf(const std::string& name) {
    return name == "a" ? QColor(Qt::red) : name == "b" ? QColor(Qt::green) : QColor(Qt::blue);
}

// Rows of three colours that move in and out at the top edge, as a goal list's rows do.
struct ColouredRows {
    HandlesPtr<Names> handles;
    ui::View body(ui::ViewContext& ctx) const {
        auto names = ctx.state<Names>("names", Names{"a", "b", "c"});
        handles->keep("names", names);
        return ui::List({ui::ForEach(*names, [](const std::string& name) { return name; },
                                     [](const std::string& name) {
                                         return box(100, 22, name, colourOf(name))
                                             .transition(ui::AnyTransition::move(ui::Edge::top));
                                     })});
    }
};

} // namespace

TEST(ListRowTransitionTest, ALeavingRowSlidesOutInsideItsOwnClosingPlaceInEveryFrame) {
    auto handles = std::make_shared<Handles<Names>>();
    ui::TestHost host(ui::View(ColouredRows{handles}), {200, 200});
    // Row "a" stays where it is, so its bottom edge is read once, before the change.
    const double aBottom = host.frame(host.findByText("a")).maxY() + 4; // the row, past its inset
    // Frame by frame until nothing moves: the green row shows only between the red row and the
    // blue one as it stands now, never over either. Returns how many frames showed it.
    const auto watch = [&](const char* what) {
        // Steps at most 60 frames and stops early once nothing subscribes to the clock. A pixel
        // counts as green when its green value is at least 200 and its red value at most 60. The
        // first green pixel found outside the gap returns -1, which ends the watch at once.
        int shown = 0;
        for (int frame = 0; frame < 60 && host.frameClock().hasSubscribers(); ++frame) {
            host.stepFrame(1.0 / 60);
            // Row "c" rises as the gap closes, so its top is read again on every frame.
            const double cTop = host.frame(host.findByText("c")).minY() - 4;
            const QImage image = host.render();
            bool green = false;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (pixel.green() < 200 || pixel.red() > 60) continue;
                    green = true;
                    EXPECT_GE(y, aBottom) << what << ": over the row above, frame " << frame;
                    EXPECT_LT(y, cTop) << what << ": under the row below, frame " << frame;
                    if (y < aBottom || y >= cTop) return -1;
                }
            shown += green;
        }
        return shown;
    };
    ui::withAnimation(ui::Animation::easeInOut(0.5), [&] { (*handles)["names"].set(Names{"a", "c"}); });
    host.update();
    ASSERT_EQ(host.removalGhosts().size(), 1u);
    // An ease-in-out of half a second at 1/60 of a second per frame gives about 30 frames, so more
    // than 3 of them should show the row.
    EXPECT_GT(watch("leaving"), 3) << "it is seen leaving";
    EXPECT_TRUE(host.removalGhosts().empty());
}
