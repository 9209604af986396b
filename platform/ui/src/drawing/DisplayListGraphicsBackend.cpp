/*
 * Records graphics-context draws into a display list. `target` wraps each draw in nested layers
 * for opacity or blend, filters, clip and transform. A fill that so far suits the blurred-dot
 * layer is held in pending_ rather than recorded. A finished inner layer that suits it overall
 * goes to a blurred-dot batch, with a closure that can record its fills exactly. flush writes
 * batched dots and then pending fills, and each other kind of draw calls it first so the list
 * keeps drawing order; once closed, the backend refuses draws and logs an error.
 */
#include "ui/DisplayListGraphicsBackend.h"

#include "BlurredDotBatch.h"
#include "BlurredDotLayer.h"

#include "foundation/Logger.h"

#include <algorithm>

namespace ui {

namespace {

const foundation::Logger& logger() {
    static const foundation::Logger log("org.quoril.ui", "Canvas");
    return log;
}

constexpr qreal rim = 1; // antialiased edges reach this far past an outline

// Filters in the order they were added, consecutive colour filters sharing one layer.
struct FilterGroup {
    std::vector<ColorFilter> colors;
    double blurRadius = 0;
};

// Example: colour A, colour B, blur 2, colour C gives {A, B}, {blur 2}, {C}; a blur always takes
// its own group, and a colour after a blur starts a new one.
std::vector<FilterGroup> groups(const std::vector<GraphicsContext::Filter>& filters) {
    std::vector<FilterGroup> result;
    for (const auto& filter : filters) {
        if (filter.color) {
            if (result.empty() || result.back().blurRadius > 0) result.emplace_back();
            result.back().colors.push_back(*filter.color);
        } else {
            result.push_back({{}, filter.blurRadius});
        }
    }
    return result;
}

// The list within `root` to record one draw into, whose content covers `bounds` (canvas
// coordinates) before its transform; `transformed` whether the draw's own transform applies.
DisplayList* target(DisplayList& root, const GraphicsContextBackend::State& state, QRectF bounds,
                    bool transformed) {
    // With `transformed` false the transform is identity, so no transform layer is added below.
    const QTransform transform = transformed ? state.transform.toQTransform() : QTransform();
    if (transformed) bounds = transform.mapRect(bounds);
    if (state.clip) bounds = bounds.intersected(state.clip->boundingRect());

    DisplayList* list = &root;
    // Layers nest from outside in: opacity or blend, then filters, then clip, then transform
    // innermost around the draw.
    if (state.opacity < 1 || state.blendMode != BlendMode::normal) {
        DisplayList::LayerStyle style;
        style.opacity = state.opacity;
        style.blendMode = compositionMode(state.blendMode).value_or(QPainter::CompositionMode_SourceOver);
        list = &list->layer(std::move(style));
    }
    // Colour filters alone share one layer over what the draw covers (a particle's tint, say).
    const bool coloursOnly = std::all_of(state.filters.begin(), state.filters.end(),
                                         [](const GraphicsContext::Filter& filter) { return bool(filter.color); });
    if (!state.filters.empty() && coloursOnly) {
        DisplayList::LayerStyle style;
        style.colorFilters.reserve(state.filters.size());
        for (const auto& filter : state.filters)
            style.colorFilters.push_back(*filter.color);
        style.bounds = bounds;
        list = &list->layer(std::move(style));
    } else {
        // Each filter works on what the filters before it made, which a blur has spread.
        auto filterGroups = groups(state.filters);
        std::vector<QRectF> covered;
        for (const auto& group : filterGroups) {
            covered.push_back(bounds);
            // A blur is taken to reach three radii. Example: 10 by 10 bounds and blur 2 followed
            // by a colour: the blur layer covers 10 by 10, the colour layer after it 22 by 22.
            const qreal reach = 3 * group.blurRadius;
            bounds.adjust(-reach, -reach, reach, reach);
        }
        // Walked backwards so the last group is outermost and the first group works on the draw
        // first.
        for (std::size_t i = filterGroups.size(); i-- > 0;) {
            DisplayList::LayerStyle style;
            style.colorFilters = std::move(filterGroups[i].colors);
            style.blurRadius = filterGroups[i].blurRadius;
            style.bounds = covered[i];
            list = &list->layer(std::move(style));
        }
    }
    if (state.clip) {
        DisplayList::LayerStyle style;
        style.clip = *state.clip;
        list = &list->layer(std::move(style));
    }
    if (!transform.isIdentity()) {
        DisplayList::LayerStyle style;
        style.transform = transform;
        list = &list->layer(std::move(style));
    }
    return list;
}

} // namespace

DisplayListGraphicsBackend::DisplayListGraphicsBackend(StyleContext style)
    : style_(std::move(style))
    , dots_(std::make_shared<detail::BlurredDotLayer>()) {}

bool DisplayListGraphicsBackend::accepting() const {
    // Once close() has run, every draw here is dropped.
    if (!closed_) return true;
    logger().error(
        "a graphics context was drawn into after its canvas or layer had finished; the draw is dropped");
    return false;
}

DisplayList DisplayListGraphicsBackend::takeList() {
    flush();
    // The list is left empty, so a second take gives an empty list.
    DisplayList taken = std::move(*list_);
    *list_ = DisplayList();
    return taken;
}

void DisplayListGraphicsBackend::fill(const Path& path, const GraphicsContext::Shading& shading,
                                      FillStyle style, const State& state) {
    if (!accepting() || path.isEmpty()) return;
    QPainterPath outline = path.toQPainterPath();
    outline.setFillRule(style.fillRule());
    const QRectF bounds = outline.boundingRect();
    const QBrush brush = shading.brush(style_, bounds);
    // dots_ sees every fill, so it can tell whether the run still suits the dot layer.
    dots_->fill(outline, brush, state);
    const QRectF covered = bounds.adjusted(-rim, -rim, rim, rim);
    // Held back while the run still suits the dot layer; endLayer may hand these fills to the
    // batch as a group.
    if (dots_->qualifiesSoFar()) {
        if (pending_.empty()) pending_.reserve(2); // as a dot layer mostly holds
        pending_.push_back({std::move(outline), brush, state, covered});
        return;
    }
    // Once the run no longer suits the dot layer, the fills held so far are written before this
    // one to keep order.
    flush();
    target(*list_, state, covered, true)->fill(outline, brush);
}

void DisplayListGraphicsBackend::stroke(const Path& path, const GraphicsContext::Shading& shading,
                                        const StrokeStyle& style, const State& state) {
    if (!accepting() || path.isEmpty()) return;
    // Strokes, drawables and nested layers each rule this backend out of the dot layer.
    dots_->disqualify();
    flush();
    const QPainterPath outline = path.strokedPath(style).toQPainterPath();
    if (outline.isEmpty()) return;
    // The shading is sized to the path, not the wider stroke outline.
    const QRectF bounds = path.toQPainterPath().boundingRect();
    target(*list_, state, outline.boundingRect().adjusted(-rim, -rim, rim, rim), true)
        ->fill(outline, shading.brush(style_, bounds));
}

void DisplayListGraphicsBackend::draw(const GraphicsContext::Drawable& drawable,
                                      const graphics::CGAffineTransform& placement, const State& state) {
    if (!accepting() || !drawable.content || drawable.content->isEmpty()) return;
    dots_->disqualify();
    flush();
    const QTransform place = placement.toQTransform();
    // Where the drawing paints matters only to filters, which reach as far as it does.
    const QRectF bounds = state.filters.empty() ? QRectF() : place.mapRect(drawable.content->paintedBounds());
    DisplayList* list = target(*list_, state, bounds, true);
    DisplayList::LayerStyle style;
    style.transform = place;
    // The drawable's list is copied into a layer that places it.
    list->layer(std::move(style)) = *drawable.content;
}

std::shared_ptr<GraphicsContextBackend> DisplayListGraphicsBackend::beginLayer(const State&) {
    if (!accepting()) return nullptr;
    dots_->disqualify();
    // Each nested layer records into its own backend with the same style; the state is applied
    // when endLayer puts the layer back.
    return std::make_shared<DisplayListGraphicsBackend>(style_);
}

void DisplayListGraphicsBackend::endLayer(GraphicsContextBackend& layer, const State& state) {
    auto* inner = dynamic_cast<DisplayListGraphicsBackend*>(&layer);
    if (!inner) return;
    inner->close();
    // The inner layer is closed before the check, so draws made into it later are refused; an
    // empty one adds nothing.
    if (!accepting() || (inner->pending_.empty() && inner->list_->isEmpty())) return;
    if (inner->dots_->qualifies() && state.filters.empty() && !state.clip &&
        state.blendMode == BlendMode::normal) {
        // Only the pending fills are written, not the batch, so several dot layers in a row can
        // share one batch while keeping order.
        recordPending();
        // The layer's own list, made only if the cache cannot paint it.
        auto exact = [fills = std::move(inner->pending_)] {
            DisplayList list;
            record(list, fills);
            return list;
        };
        inner->pending_.clear();
        if (!batch_) batch_ = std::make_shared<detail::BlurredDotBatch>();
        // The layer's opacity goes to the batch rather than into a layer.
        batch_->add(*inner->dots_, std::move(exact), state.opacity);
        return;
    }
    flush();
    // The layer's draws carry their own transforms, and paint as they would straight where the
    // layer goes: its list is moved there (the layer is finished).
    const QRectF bounds = state.filters.empty() ? QRectF() : inner->list().paintedBounds();
    // Not transformed again, as each inner draw already carries its transform.
    target(*list_, state, bounds, false)->append(inner->takeList());
}

void DisplayListGraphicsBackend::record(DisplayList& list, const std::vector<PendingFill>& fills) {
    for (const PendingFill& f : fills)
        target(list, f.state, f.bounds, true)->fill(f.outline, f.brush);
}

void DisplayListGraphicsBackend::flush() const {
    // The batch is drawn before the pending fills: any fills pending when it was added were
    // written then, so what is pending now came after it.
    if (batch_ && !batch_->isEmpty()) {
        DisplayList::Draw dots = batch_->take();
        list_->draw(dots.bounds, std::move(dots.paint));
    }
    recordPending();
}

void DisplayListGraphicsBackend::recordPending() const {
    record(*list_, pending_);
    pending_.clear();
}

} // namespace ui
