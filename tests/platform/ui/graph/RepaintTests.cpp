// Frames that only change what is painted (an animated canvas, a timeline whose content draws
// what its entry stepped) paint anew without laying out what holds them again.
#include "ui/AnimatedCanvas.h"
#include "ui/Animation.h"
#include "ui/AnimationTimelineSchedule.h"
#include "ui/Canvas.h"
#include "ui/Element.h"
#include "ui/ScrollView.h"
#include "ui/Stack.h"
#include "ui/State.h"
#include "ui/TestHost.h"
#include "ui/TimelineView.h"
#include "ui/Transaction.h"
#include "ui/ViewContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using graphics::CGRect;
using graphics::CGSize;
using ui::GraphicsContext;

const ui::Color red(ui::Color::RGBColorSpace::sRGB, 1, 0, 0);

struct Counts {
    int measured = 0;
    int placed = 0;
};

// Lays out its one child as any wrapper does, counting how often it is asked to.
class CountingWrapper final : public ui::ViewNode {
public:
    CountingWrapper(ui::View child, std::shared_ptr<Counts> counts)
        : child_(std::move(child))
        , counts_(std::move(counts)) {}
    std::string_view typeName() const override { return "CountingWrapper"; }
    void update(ui::Element& element) const override { element.reconcile({ui::ChildSpec{child_, {}, {}}}); }
    graphics::CGSize sizeThatFits(ui::Element& element, const ui::ProposedViewSize& proposal) const override {
        ++counts_->measured;
        return ViewNode::sizeThatFits(element, proposal);
    }
    void placeChildren(ui::Element& element, const ui::ProposedViewSize& proposal) const override {
        ++counts_->placed;
        ViewNode::placeChildren(element, proposal);
    }

private:
    ui::View child_;
    std::shared_ptr<Counts> counts_;
};

ui::View counted(ui::View child, std::shared_ptr<Counts> counts) {
    return ui::View(std::make_shared<CountingWrapper>(std::move(child), std::move(counts)));
}

// A red square 10 points wide at x = value, in a canvas 40 × 20.
void square(GraphicsContext& g, CGSize, double x) {
    g.fill(ui::Path(CGRect{{x, 0}, {10, 10}}), GraphicsContext::Shading::color(red));
}

// Where the first red pixel of row y lies, or -1.
int firstRed(const QImage& image, int y) {
    for (int x = 0; x < image.width(); ++x)
        if (QColor(image.pixel(x, y)) == QColor(Qt::red)) return x;
    return -1;
}

bool anyRed(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        if (firstRed(image, y) >= 0) return true;
    return false;
}


// An animated canvas, and a timeline whose canvas draws a step count kept apart from any state
// (as particle simulations do), each under a counting wrapper.
struct Scene {
    std::shared_ptr<std::optional<ui::State<double>>> x;
    std::shared_ptr<int> steps;
    std::shared_ptr<Counts> canvasCounts, timelineCounts;
    ui::View body(ui::ViewContext& ctx) const {
        *x = ctx.state<double>("x", 0);
        const auto draw = [](GraphicsContext& g, CGSize size, const double& at) { square(g, size, at); };
        const ui::View animated = ui::View(ui::AnimatedCanvas<double>(***x, draw)).frame(40, 20);
        const auto steps = this->steps;
        const ui::View drawn(ui::Canvas([steps](GraphicsContext& g, CGSize size) { square(g, size, *steps); }));
        const ui::View timeline(ui::TimelineView(ui::AnimationTimelineSchedule{}, [steps, drawn](const auto&) {
            ++*steps;
            return drawn;
        }));
        return ui::VStack(ui::HorizontalAlignment::leading, 0,
                          {counted(animated, canvasCounts), counted(timeline.frame(40, 20), timelineCounts)});
    }
};

TEST(RepaintTest, FramesThatOnlyPaintAnewLeaveTheLayoutAboveThemAlone) {
    Scene scene{std::make_shared<std::optional<ui::State<double>>>(), std::make_shared<int>(0),
                std::make_shared<Counts>(), std::make_shared<Counts>()};
    ui::TestHost host(scene, {60, 40});
    ui::withAnimation(ui::Animation::linear(1), [&] { (*scene.x)->set(20); });
    host.update();
    const Counts canvasBefore = *scene.canvasCounts, timelineBefore = *scene.timelineCounts;
    const int stepsBefore = *scene.steps;
    host.stepFrame(0.5);
    QImage image = host.render();
    const int left = 10; // the stack is centred in the 60 points
    EXPECT_EQ(firstRed(image, 5), left + 10) << "the animated square half way";
    EXPECT_EQ(firstRed(image, 25), left + *scene.steps) << "the timeline's square where its last step put it";
    host.stepFrame(0.5);
    image = host.render();
    EXPECT_EQ(firstRed(image, 5), left + 20);
    EXPECT_EQ(firstRed(image, 25), left + *scene.steps);
    EXPECT_EQ(*scene.steps, stepsBefore + 2) << "each frame steps the timeline";
    EXPECT_EQ(scene.canvasCounts->measured, canvasBefore.measured);
    EXPECT_EQ(scene.canvasCounts->placed, canvasBefore.placed);
    EXPECT_EQ(scene.timelineCounts->measured, timelineBefore.measured);
    EXPECT_EQ(scene.timelineCounts->placed, timelineBefore.placed);

    // A change of what is laid out still reaches them.
    (*scene.x)->set(5);
    host.update();
    EXPECT_GT(scene.canvasCounts->placed, canvasBefore.placed);
}

// An animated canvas in a scroll view (which passes by what lies out of sight) whose drawing
// moves from past the clip into sight, though the canvas itself stays where it is.
struct Scrolled {
    std::shared_ptr<std::optional<ui::State<double>>> x;
    ui::View body(ui::ViewContext& ctx) const {
        *x = ctx.state<double>("x", 100);
        const auto draw = [](GraphicsContext& g, CGSize size, const double& at) { square(g, size, at); };
        return ui::ScrollView(ui::View(ui::AnimatedCanvas<double>(***x, draw)).frame(40, 20)).frame(60, 40);
    }
};

TEST(RepaintTest, ADrawingThatMovesIntoSightIsPaintedThoughItsViewDidNotMove) {
    Scrolled scene{std::make_shared<std::optional<ui::State<double>>>()};
    ui::TestHost host(scene, {60, 40});
    EXPECT_FALSE(anyRed(host.render())) << "drawn past the clip";
    ui::withAnimation(ui::Animation::linear(1), [&] { (*scene.x)->set(0); });
    host.update();
    host.stepFrame(0.5);
    (void)host.render();
    host.stepFrame(0.5);
    EXPECT_TRUE(anyRed(host.render())) << "the square came into sight";
}

// A canvas that counts its drawings, at a place kept in state.
struct Still {
    std::shared_ptr<std::optional<ui::State<double>>> x;
    std::shared_ptr<int> drawn;
    ui::View body(ui::ViewContext& ctx) const {
        *x = ctx.state<double>("x", 0);
        const auto drawn = this->drawn;
        const auto draw = [drawn](GraphicsContext& g, CGSize size, const double& at) {
            ++*drawn;
            square(g, size, at);
        };
        return ui::View(ui::AnimatedCanvas<double>(***x, draw)).frame(40, 20);
    }
};

TEST(RepaintTest, ATreeAtRestIsDrawnOnceWhileTimePassesAndAgainWhenItChangesOrMoves) {
    Still scene{std::make_shared<std::optional<ui::State<double>>>(), std::make_shared<int>(0)};
    ui::TestHost host(scene, {40, 20});
    (void)host.render();
    const int first = *scene.drawn;
    host.stepFrame(0.5);
    host.stepFrame(0.5);
    EXPECT_EQ(firstRed(host.render(), 5), 0);
    EXPECT_EQ(*scene.drawn, first) << "nothing moved, so the last drawing still holds";

    (*scene.x)->set(10);
    host.update();
    EXPECT_EQ(firstRed(host.render(), 5), 10);
    EXPECT_EQ(*scene.drawn, first + 1);

    ui::withAnimation(ui::Animation::linear(1), [&] { (*scene.x)->set(30); });
    host.update();
    host.stepFrame(0.5);
    EXPECT_EQ(firstRed(host.render(), 5), 20) << "drawn again as the animation moves it";
    host.stepFrame(0.5);
    EXPECT_EQ(firstRed(host.render(), 5), 30);
    const int settled = *scene.drawn;
    host.stepFrame(0.5);
    EXPECT_EQ(firstRed(host.render(), 5), 30);
    EXPECT_EQ(*scene.drawn, settled) << "at rest again once the animation ended";
}

} // namespace
