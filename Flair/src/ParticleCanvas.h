#pragma once

#include "graphics/CGSize.h"
#include "ui/Canvas.h"
#include "ui/Edge.h"
#include "ui/GraphicsContext.h"
#include "ui/SimulationState.h"
#include "ui/State.h"
#include "ui/UnitPoint.h"
#include "ui/View.h"
#include "ui/ViewContext.h"

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// What the particle simulations (rise, spray) share: their canvas under a timeline.
namespace Flair::detail {

struct ParticleTimeline {
    bool paused = true;
    ui::EdgeInsets overhang; // how far the canvas reaches past the decorated view
    ui::UnitPoint origin;    // of the decorated view, where the canvas centres it
    ui::Canvas::Renderer render;
    ui::View symbols;
    std::function<void(double dt)> step; // one frame of dt seconds
};

// A canvas that ticks with the display unless paused; each frame steps the simulation without
// animation, by the time since the frame before limited to [0, 1/30] s. The date of the last
// frame is state of the simulation's view (`ctx`).
ui::View particleTimeline(ui::ViewContext& ctx, const ParticleTimeline& timeline);

// A frame interval limited to [0, 1/30] s; not a number gives 0.
double clampedFrameInterval(double seconds);

// The particle view's children, tagged 0, 1, 2, … as the canvas's symbols.
ui::View particleSymbols(const ui::View& particles);

// A simulation's particles, kept in its simulation state `name`. A step that only moves them on
// leaves the view as it was (the canvas draws anew every frame anyway); one that removes some
// changes it, and the view is evaluated again.
template <class Item> class LiveParticles {
public:
    LiveParticles(ui::ViewContext& ctx, std::string_view name)
        : particles_(ctx.simulationState<std::vector<Item>>(name, {})) {}

    const std::vector<Item>& operator*() const { return *particles_; }
    const ui::State<std::vector<Item>>& state() const { return particles_.state(); }

    template <class Step> void step(Step&& step) const {
        std::vector<Item> next = *particles_;
        std::forward<Step>(step)(next);
        if (next.size() == particles_->size())
            particles_.advance(std::move(next));
        else
            particles_.set(std::move(next));
    }

private:
    ui::SimulationState<std::vector<Item>> particles_;
};

// The canvas's symbols 0, 1, 2, … up to the first one missing.
std::vector<ui::GraphicsContext::ResolvedSymbol> resolvedSymbols(const ui::GraphicsContext& ctx);

} // namespace Flair::detail
