/*
 * Checks which view a tap reaches. `tapped` gives a view a tap gesture that appends a name to a
 * shared log. Each test builds a fresh `TestHost`, taps chosen points and compares the log's order
 * of names. The tests read `host.tap`'s result as whether any view took the tap. `layered` keeps
 * one geometry while a test varies only the front square's modifiers. `Faces` hands its animated
 * flip out through a shared function so the test can start it from outside the body.
 */
#include "TestBox.h"

#include "ui/Animation.h"
#include "ui/AnyShape.h"
#include "ui/AnyTransition.h"
#include "ui/Circle.h"
#include "ui/EnvironmentKeys.h"
#include "ui/Rectangle.h"
#include "ui/ScrollView.h"
#include "ui/Stack.h"
#include "ui/TestHost.h"
#include "ui/Transaction.h"
#include "ui/ViewConditional.h"
#include "ui/ViewContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace uitest;

namespace {

using Log = std::vector<std::string>;

// The log is shared, so entries the gesture appends after the host runs it are visible to the
// test; the name is copied into the closure, so each gesture keeps its own.
ui::View tapped(ui::View view, std::shared_ptr<Log> log, std::string name) {
    return view.onTapGesture([log, name] { log->push_back(name); });
}

// A 100-point square behind, a 40-point square centred in front of it.
ui::View layered(std::shared_ptr<Log> log, const std::function<ui::View(ui::View)>& front) {
    // Centred in a 200 × 200 host, the back spans 50..150 and the front 80..120 on each axis, so
    // (100,100) hits the front, (60,60) only the back, and (5,5) neither.
    return ui::ZStack(
        {tapped(box(100, 100, "back"), log, "back"), front(tapped(box(40, 40, "front"), log, "front"))});
}

TEST(HitTestingTest, ATapReachesTheTopmostViewThatTakesHits) {
    auto log = std::make_shared<Log>();
    ui::TestHost host(layered(log, [](ui::View v) { return v; }), {200, 200});
    EXPECT_TRUE(host.tap({100, 100}));
    EXPECT_TRUE(host.tap({60, 60})) << "outside the front square, inside the back one";
    EXPECT_FALSE(host.tap({5, 5})) << "nothing there";
    EXPECT_EQ(*log, (Log{"front", "back"}));
}

TEST(HitTestingTest, SwitchedOffOrInvisibleViewsLetTheTapThrough) {
    struct Case {
        const char* name;
        std::function<ui::View(ui::View)> front;
        const char* expected;
    };
    // For "moved and clipped", the offset puts the square at 95..135 and its circle's centre at
    // (115,115), radius 20; (100,100) lies about 21.2 from that centre, so the tap falls to the
    // back. Only an opacity of exactly zero lets the tap through; 0.01 still takes it.
    const std::vector<Case> cases{
        {"hit testing off", [](ui::View v) { return v.allowsHitTesting(false); }, "back"},
        {"hit testing on", [](ui::View v) { return v.allowsHitTesting(true); }, "front"},
        {"hidden", [](ui::View v) { return v.hidden(); }, "back"},
        // The point is in the moved square's corner, outside its circle.
        {"moved", [](ui::View v) { return v.offset({15, 15}); }, "front"},
        {"moved and clipped", [](ui::View v) { return v.clipShape(ui::AnyShape(ui::Circle())).offset({15, 15}); },
         "back"},
        {"zero opacity", [](ui::View v) { return v.opacity(0); }, "back"},
        {"faint opacity", [](ui::View v) { return v.opacity(0.01); }, "front"},
    };
    for (const auto& c : cases) {
        auto log = std::make_shared<Log>();
        // A new host and log for each case keep one case's taps out of the next case's
        // expectations.
        ui::TestHost host(layered(log, c.front), {200, 200});
        host.tap({100, 100});
        EXPECT_EQ(*log, (Log{c.expected})) << c.name;
    }
}

TEST(HitTestingTest, AClearAreaTakesATapOnlyWithAContentShape) {
    auto log = std::make_shared<Log>();
    // The clear box paints nothing, so without a content shape it takes no hit and the tap reaches
    // the back square.
    auto clear = [] { return ui::View(std::make_shared<Box>(40, 40, Qt::transparent, "clear")); };
    ui::TestHost host(ui::ZStack({tapped(box(100, 100), log, "back"), tapped(clear(), log, "clear")}),
                      {200, 200});
    host.tap({100, 100});
    EXPECT_EQ(*log, (Log{"back"}));

    log->clear();
    // `setRoot` swaps in a tree on the same host; the rectangle content shape makes the whole
    // 40-point clear area take the tap.
    host.setRoot(
        ui::ZStack({tapped(box(100, 100), log, "back"), tapped(clear().contentShape(ui::AnyShape(ui::Rectangle())), log, "clear")}));
    host.tap({100, 100});
    EXPECT_EQ(*log, (Log{"clear"}));
}

TEST(HitTestingTest, ContentScrolledOutOfTheViewportTakesNoHits) {
    auto log = std::make_shared<Log>();
    std::vector<ui::View> rows;
    for (int i = 0; i < 10; ++i)
        rows.push_back(tapped(box(100, 50), log, std::to_string(i)));
    // The viewport is 100 tall and each row 50, so y 75 lies in row 1 (50..100) and y 104 below
    // the viewport, where row 2 would continue if it were not clipped.
    ui::TestHost host(
        ui::VStack({ui::ScrollView(ui::VStack(ui::HorizontalAlignment::center, 0, rows)).frame(100, 100),
                    box(100, 50)}),
        {100, 158});
    EXPECT_TRUE(host.tap({50, 75}));
    EXPECT_FALSE(host.tap({50, 104})) << "row 2 lies there, below the viewport";
    EXPECT_EQ(*log, (Log{"1"}));
}

// Left to right, the front square centred at 40..60 moves by −40 to 0..20. Mirrored for right to
// left, it lands at 80..100, so the tap at x 90 reaches the front and the one at x 10 reaches the
// back.
TEST(HitTestingTest, AMirroredViewTakesHitsWhereItPaints) {
    auto log = std::make_shared<Log>();
    auto view =
        ui::ZStack({tapped(box(100, 20), log, "back"), tapped(box(20, 20), log, "front").offset(-40, 0)})
            .flipsForRightToLeftLayoutDirection(true)
            .environment(ui::LayoutDirectionKey{}, ui::LayoutDirection::rightToLeft);
    ui::TestHost host(view, {100, 20});
    host.tap({90, 10});
    host.tap({10, 10});
    EXPECT_EQ(*log, (Log{"front", "back"}));
}

} // namespace

namespace {

// Two faces, one shown at a time, each with a tap of its own, in a container with a tap.
struct Faces {
    std::shared_ptr<Log> log;
    // Each run of the body rewrites this with a closure over the current state handle, so the test
    // can only call it once the host has built the view.
    std::shared_ptr<std::function<void()>> turn;
    ui::View body(ui::ViewContext& ctx) const {
        auto front = ctx.state<bool>("front", true);
        *turn = [front] {
            // As a card turns: the new face fades in half a second on, the old one out.
            ui::withAnimation(ui::Animation::linear(0.1).delay(0.5), [&] { front.set(!*front); });
        };
        const auto fade = ui::AnyTransition::opacity();
        // Flipping `front` swaps which face is shown, and each face fades in or out through
        // `fade`.
        ui::View face =
            ui::ConditionalContent(*front, tapped(box(100, 100, "front"), log, "front").transition(fade),
                                   tapped(box(100, 100, "back"), log, "back").transition(fade));
        return tapped(ui::ZStack({face}), log, "container");
    }
};

TEST(HitTestingTest, AGestureTakesHitsWhereItsContentFadesInButThatContentTakesNone) {
    auto log = std::make_shared<Log>();
    auto turn = std::make_shared<std::function<void()>>();
    ui::TestHost host(ui::View(Faces{log, turn}), {200, 200});
    EXPECT_TRUE(host.tap({100, 100}));
    (*turn)();
    host.update();
    // 0.1 s is still inside the 0.5 s delay, so the incoming back face has not begun to show.
    host.stepFrame(0.1);
    // The outgoing front face stays as one removal ghost while it fades.
    ASSERT_EQ(host.removalGhosts().size(), 1u);
    // Neither face's own gesture fires here; the log gains "container", whose area still covers
    // the faces.
    EXPECT_TRUE(host.tap({100, 100})) << "the back, transparent yet, and the front on its way out";
    EXPECT_FALSE(host.tap({10, 10})) << "where no face will be";
    // One second passes the 0.5 s delay and the 0.1 s fade, so the back face is fully in and takes
    // the tap itself.
    host.stepFrame(1);
    EXPECT_TRUE(host.tap({100, 100}));
    EXPECT_EQ(*log, (Log{"front", "container", "back"}));
}

} // namespace
