/*
 * Tests a simulation state, a value that a view declares through its context. Its `advance` steps
 * are read by the next canvas drawing without the body being evaluated again, while `set` and
 * writes through `state()` do invalidate the view. `Shown` lets the test remove the view and then
 * check that a handle left over writes nothing.
 */
#include "ui/Canvas.h"
#include "ui/SimulationState.h"
#include "ui/Stack.h"
#include "ui/TestHost.h"
#include "ui/Text.h"
#include "ui/View.h"
#include "ui/ViewContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the test reaches of its simulation: the handle, and what the canvas drew last.
struct Probe {
    std::optional<ui::SimulationState<std::vector<int>>> dots;
    std::vector<int> drawn;
};

// A canvas that draws the simulation's dots as it paints, under a count its body shows.
struct Simulation {
    std::shared_ptr<Probe> probe;
    ui::View body(ui::ViewContext& ctx) const {
        // The handle is keyed "dots" and starts empty. Keeping it in the probe lets the test drive
        // the simulation from outside the body.
        const auto dots = ctx.simulationState<std::vector<int>>("dots", {});
        probe->dots = dots;
        // The label reads the size when the body is evaluated, so it only changes on a new
        // evaluation. The test uses that to tell `advance` apart from `set`: after `advance({1,
        // 2})` it still reads "0 dots".
        return ui::VStack({ui::Text(std::to_string(dots->size()) + " dots"),
                           ui::Canvas([dots, probe = probe](ui::GraphicsContext&, graphics::CGSize) {
                               // The canvas reads the data when it paints, not when the body ran.
                               // So `host.render` after an advance draws {1, 2} even though the
                               // evaluation count stayed the same.
                               probe->drawn = *dots;
                           })});
    }
};

struct Shown {
    std::shared_ptr<Probe> probe;
    std::shared_ptr<bool> shown;
    ui::View body(ui::ViewContext&) const {
        // The test turns `*shown` off and sets the root again, which replaces the simulation with
        // an empty view and ends its state.
        return *shown ? ui::View(Simulation{probe}) : ui::View(ui::EmptyView());
    }
};

} // namespace

TEST(SimulationStateTest, AdvancingChangesWhatIsDrawnWithoutEvaluatingTheViewAgainAndSettingEvaluatesIt) {
    const auto probe = std::make_shared<Probe>();
    const auto shown = std::make_shared<bool>(true);
    ui::TestHost host(Shown{probe, shown}, {100, 100});
    const auto* simulation = host.findType<Simulation>();
    ASSERT_TRUE(simulation && probe->dots);
    const auto dots = *probe->dots;
    const int evaluations = ui::TestHost::evaluationCount(simulation);

    dots.advance({1, 2});
    EXPECT_FALSE(host.graph().needsUpdate()) << "a step that leaves the body as it was asks for nothing";
    host.update();
    EXPECT_EQ(ui::TestHost::evaluationCount(simulation), evaluations);
    EXPECT_TRUE(host.findByText("0 dots"));
    host.render();
    EXPECT_EQ(probe->drawn, (std::vector<int>{1, 2})) << "the next drawing reads it";
    EXPECT_EQ(*dots.state(), (std::vector<int>{1, 2})) << "the same data as the view's state";

    dots.set({1, 2}); // equal: nothing changes
    EXPECT_FALSE(host.graph().needsUpdate());
    dots.set({1, 2, 3});
    host.update();
    EXPECT_EQ(ui::TestHost::evaluationCount(simulation), evaluations + 1);
    EXPECT_TRUE(host.findByText("3 dots"));
    dots.state().set({4}); // an action writing it as state
    host.update();
    EXPECT_TRUE(host.findByText("1 dots"));

    // Once the view is gone, a step left over writes nothing.
    *shown = false;
    host.setRoot(Shown{probe, shown});
    host.update();
    ASSERT_FALSE(host.findType<Simulation>());
    EXPECT_FALSE(dots.isAlive());
    dots.advance({5});
    dots.set({6});
    // The value stays {4}, the last one written while the view was alive; the later `advance` and
    // `set` changed nothing.
    EXPECT_EQ(*dots, std::vector<int>{4});
    EXPECT_FALSE(host.graph().needsUpdate());
}
