// An element's layout: measuring, placing itself and its children, the ghosts of removed views
// moving with their container, and its geometry seen from the root.
#include "ui/Element.h"

#include "ui/Graph.h"
#include "ui/Layout.h"
#include "ui/ViewNodes.h"

#include <algorithm>

namespace ui {

namespace {

graphics::CGPoint displaced(graphics::CGPoint p, graphics::CGSize by) {
    return {p.x + by.width, p.y + by.height};
}

graphics::CGSize movement(graphics::CGPoint from, graphics::CGPoint to) {
    return {to.x - from.x, to.y - from.y};
}

} // namespace

ElementList Element::layoutChildren() {
    if (!layoutChildren_) {
        auto list = std::make_shared<std::vector<Element*>>();
        for (auto& child : children_) {
            if (child->node_->isTransparent()) {
                const auto inner = child->layoutChildren();
                list->insert(list->end(), inner.begin(), inner.end());
            } else {
                list->push_back(child.get());
            }
        }
        layoutChildren_ = std::move(list);
    }
    return ElementList(layoutChildren_);
}

ElementList Element::alone() {
    if (!alone_) alone_ = std::make_shared<const std::vector<Element*>>(1, this);
    return ElementList(alone_);
}

graphics::CGSize Element::measure(const ProposedViewSize& proposal) {
    if (measuredGeneration_ != graph_.layoutGeneration()) {
        // A container's sizes hold while nothing below it changed.
        if (!node_->isLeaf()) {
            const auto stamp = cacheStamp();
            if (positionDependent_ || stamp != measuredStamp_) measured_.clear();
            measuredStamp_ = stamp;
        }
        measuredGeneration_ = graph_.layoutGeneration();
    }
    for (const auto& m : measured_) {
        if (m.proposal == proposal) return m.size;
    }
    const auto size = node_->sizeThatFits(*this, proposal);
    // A stack asks its children for up to three sizes: room for them at once.
    if (measured_.empty()) measured_.reserve(4);
    measured_.push_back({proposal, size});
    return size;
}

const Transaction& Element::placementTransaction() {
    static const Transaction none;
    if (!graph_.layoutHasCause()) return none;
    const auto pass = graph_.passNumber();
    if (placementPass_ != pass) {
        placementReceived_ = parent_ ? parent_->placementBelowFor(pass) : graph_.layoutCause();
        // Elements keep these between layouts; a completion must not wait on them.
        placementReceived_.completion.reset();
        placementBelow_ = placementReceived_;
        node_->transformTransaction(*this, placementBelow_);
        placementPass_ = pass;
    }
    return placementReceived_;
}

const Transaction& Element::placementBelowFor(std::uint64_t pass) {
    if (placementPass_ != pass) placementTransaction();
    return placementBelow_;
}

void Element::placeFrame(graphics::CGRect frame) {
    const Element* placer = graph_.placer();
    const graphics::CGPoint base = placer ? displaced(placer->layoutFrame_.origin, placer->displacement_) : graphics::CGPoint{};
    const LocalFrame local{{frame.minX() - base.x, frame.minY() - base.y}, {frame.width(), frame.height()}};
    if (!placed_ || placer != placer_) {
        // A first placement, or one by another container: nothing to move from.
        frameAnimation_.reset();
    } else if (!(local == localFrame_) || frameAnimation_) {
        const Transaction& transaction = placementTransaction();
        const bool animates = transaction.animation && !transaction.disablesAnimations;
        if (!frameAnimation_ && animates) {
            frameAnimation_ =
                std::make_unique<detail::AnimatedAttribute<LocalFrame>>(*this, localFrame_, detail::AnimatedEffect::paint);
        }
        if (frameAnimation_) {
            Transaction run;
            if (animates) {
                run = transaction;
                run.completion = graph_.layoutCause().completion;
            }
            frameAnimation_->setTarget(local, run);
            if (!frameAnimation_->isAnimating()) frameAnimation_.reset();
        }
    }
    placed_ = true;
    placer_ = placer;
    localFrame_ = local;
    layoutFrame_ = frame;
    const LocalFrame& shown = frameAnimation_ ? frameAnimation_->value() : local;
    const graphics::CGPoint shownBase = placer ? displaced(placer->frame_.origin, placer->displacement_) : graphics::CGPoint{};
    // A spring may overshoot below zero; a size stays a size.
    frame_ = {{shownBase.x + shown.first.first, shownBase.y + shown.first.second},
              {std::max<CGFloat>(0, shown.second.first), std::max<CGFloat>(0, shown.second.second)}};
}

void Element::place(graphics::CGRect frame, const ProposedViewSize& proposal) {
    const auto stamp = cacheStamp();
    // Nothing below changed and the same room is offered: the subtree would be placed as
    // before, only moved with this element (as when its scroll view scrolls); those below that
    // read where they stand are then placed again.
    if (placed_ && stamp == placedStamp_ && !readsPosition_ && graph_.placer() == placer_ &&
        frame.size == layoutFrame_.size && proposal == placedProposal_ && !graph_.hasRemovalGhosts()) {
        const auto laidAt = layoutFrame_.origin;
        const auto shownAt = frame_.origin;
        placeFrame(frame);
        shiftBelow(movement(laidAt, layoutFrame_.origin), movement(shownAt, frame_.origin));
        if (positionDependent_) placeReadersBelow();
        return;
    }
    // Another size reshapes what is below: nothing painted or placed before may be kept.
    if (placed_ && (frame.size != layoutFrame_.size || !(proposal == placedProposal_))) noteChange();
    placedStamp_ = stamp;
    forgetCollected();
    placeFrame(frame);
    placedProposal_ = proposal;
    displacement_ = {};
    // The readers below mark this again as this pass places them.
    positionDependent_ = readsPosition_ = false;
    {
        struct Restore {
            Graph& graph;
            const Element* outer;
            ~Restore() { graph.exchangePlacer(outer); }
        } restore{graph_, graph_.exchangePlacer(this)};
        node_->placeChildren(*this, proposal);
        if (graph_.hasRemovalGhosts()) placeGhosts(*this);
    }
    positionDependent_ = readsPosition_ || dependentBelow();
}

bool Element::dependentBelow() {
    bool dependent = false;
    for (auto& child : children_) {
        if (child->node_->isTransparent()) child->positionDependent_ = child->dependentBelow();
        dependent = dependent || child->positionDependent_;
    }
    return dependent;
}

void Element::placeReadersBelow() {
    for (auto& child : children_) {
        Element& c = *child;
        if (!c.positionDependent_) continue;
        if (c.node_->isTransparent() || !c.placed_ || !c.readsPosition_) {
            c.placeReadersBelow();
            continue;
        }
        const Element* outer = graph_.exchangePlacer(c.placer_);
        c.place(c.layoutFrame_, c.placedProposal_);
        graph_.exchangePlacer(outer);
    }
}

// Ghosts are laid out where they last stood, moved with the container that lays out their
// parent (the nearest ancestor that is not transparent), which finds them through its
// transparent children.
void Element::shiftBelow(graphics::CGSize layoutDelta, graphics::CGSize shownDelta) {
    // Unmoved, with nothing below changed: every frame below is already where it belongs.
    if (layoutDelta == graphics::CGSize{} && shownDelta == graphics::CGSize{}) return;
    // Each frame follows its placer as placeFrame puts it there, so frames come out as placing
    // them again gives rather than gathering rounding errors frame after frame. Siblings mostly
    // share their placer: its origins are worked out once for them.
    const Element* placer = nullptr;
    graphics::CGPoint base;
    graphics::CGPoint shownBase;
    for (auto& child : children_) {
        Element& c = *child;
        const bool transparent = c.node_->isTransparent();
        if (c.placed_ && c.placer_) {
            if (c.placer_ != placer) {
                placer = c.placer_;
                base = displaced(placer->layoutFrame_.origin, placer->displacement_);
                shownBase = displaced(placer->frame_.origin, placer->displacement_);
            }
            const LocalFrame& shown = c.frameAnimation_ ? c.frameAnimation_->value() : c.localFrame_;
            c.layoutFrame_ = {{base.x + c.localFrame_.first.first, base.y + c.localFrame_.first.second},
                              c.layoutFrame_.size};
            c.frame_ = {{shownBase.x + shown.first.first, shownBase.y + shown.first.second},
                        {std::max<CGFloat>(0, shown.second.first), std::max<CGFloat>(0, shown.second.second)}};
        } else if (!transparent) {
            c.layoutFrame_ = c.layoutFrame_.offsetBy(layoutDelta.width, layoutDelta.height);
            c.frame_ = c.frame_.offsetBy(shownDelta.width, shownDelta.height);
        }
        if (!c.children_.empty()) c.shiftBelow(layoutDelta, shownDelta);
        // A transparent element spans its children, as collectPreferences makes it.
        if (transparent) {
            graphics::CGRect bounds = graphics::CGRect::null();
            graphics::CGRect layoutBounds = graphics::CGRect::null();
            for (const auto& inner : c.children_) {
                if (!inner->visible_) continue;
                bounds = bounds.unionWith(inner->frame_);
                layoutBounds = layoutBounds.unionWith(inner->layoutFrame_);
            }
            if (!bounds.isNull()) {
                c.frame_ = bounds;
                c.layoutFrame_ = layoutBounds;
            }
        }
    }
}

void Element::placeGhosts(const Element& container) {
    placeOwnGhosts(container);
    for (auto& child : children_) {
        if (child->node_->isTransparent()) child->placeGhosts(container);
    }
}

void Element::placeOwnGhosts(const Element& container) {
    for (auto& ghost : ghosts_) {
        const graphics::CGPoint delta{container.layoutFrame_.origin.x - ghost.containerOrigin.x,
                                      container.layoutFrame_.origin.y - ghost.containerOrigin.y};
        ghost.containerOrigin = container.layoutFrame_.origin;
        ghost.element->placeAsGhost(container, delta);
    }
}

void Element::placeAsGhost(const Element& container, graphics::CGPoint delta) {
    if (!node_->isTransparent()) {
        if (placed_) place(layoutFrame_.offsetBy(delta.x, delta.y), placedProposal_);
        return;
    }
    graphics::CGRect bounds = graphics::CGRect::null();
    for (auto& child : children_) {
        child->placeAsGhost(container, delta);
        bounds = bounds.unionWith(child->frame_);
    }
    if (!bounds.isNull()) frame_ = bounds;
    placeOwnGhosts(container);
}

ViewDimensions Element::dimensions(graphics::CGSize size) {
    return {size.width, size.height,
            [this, size](const AlignmentID* id) { return explicitAlignment(id, size); }};
}

std::optional<CGFloat> Element::explicitAlignment(const AlignmentID* id, graphics::CGSize size) {
    return node_->explicitAlignment(*this, id, size);
}

graphics::ProjectionTransform Element::transformToRoot() const {
    // A container that reads this while it places its children places them by where it is.
    if (graph_.isLaying() && graph_.placer()) const_cast<Element*>(graph_.placer())->notePositionDependent();
    graphics::ProjectionTransform result;
    for (const Element* e = parent_; e; e = e->parent_) {
        if (const auto transform = e->node().contentTransform(*e)) result = result.concatenating(*transform);
    }
    return result;
}

graphics::CGRect Element::globalFrame() const {
    const auto transform = transformToRoot();
    return transform.isIdentity() ? frame_ : frame_.applying(transform);
}

} // namespace ui
