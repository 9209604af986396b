/*
 * Finds what lies under a point by walking the element tree front to back, in the order it paints.
 * hitElement recurses through children in reverse and maps the point into each element's
 * coordinates. It honours visibility, hit-testing effects, opacity, clips and content shapes, and
 * for a leaf it falls back to rendering the display list and testing its items. The path it builds
 * runs from the hit element out to the root, and each entry holds the local point and the
 * transform to it. HitSearch carries that path, plus the state that lets a gesture take hits on
 * content that is transparent only while it fades in.
 */
#include "ui/HitTesting.h"

#include "EventNodes.h"

#include "graphics/ProjectionTransform.h"
#include "ui/DisplayList.h"
#include "ui/Element.h"
#include "ui/Graph.h"

#include <QPainterPathStroker>

#include <optional>
#include <variant>

namespace ui {

namespace {

// No brush, or a solid colour with zero alpha, paints nothing; every other pattern counts as
// painting.
bool brushPaints(const QBrush& brush) {
    if (brush.style() == Qt::NoBrush) return false;
    if (brush.style() == Qt::SolidPattern) return brush.color().alpha() > 0;
    return true; // gradients and textures: assume they show
}

// The point a transform took to `p`, or nothing when that point lies behind the horizon.
std::optional<QPointF> mapBack(const graphics::ProjectionTransform& transform, QPointF p) {
    // A singular transform maps back nowhere, so the point misses.
    graphics::ProjectionTransform inverse = transform;
    if (!inverse.invert()) return std::nullopt;
    const auto local = inverse.mapInFront({p.x(), p.y()});
    if (!local) return std::nullopt;
    return local->toQPointF();
}

// Tests one item in the list's coordinates: a fill by its path, a stroke by the outline the pen
// would draw, images and custom draws by their rectangle, and a layer by mapping the point back,
// checking the clip and recursing into its content.
bool itemHits(const DisplayList::Item& item, QPointF p) {
    if (const auto* fill = std::get_if<DisplayList::Fill>(&item))
        return brushPaints(fill->brush) && fill->path.contains(p);
    if (const auto* stroke = std::get_if<DisplayList::Stroke>(&item)) {
        const QPen& pen = stroke->pen;
        if (pen.style() == Qt::NoPen || !brushPaints(pen.brush())) return false;
        QPainterPathStroker stroker;
        // A zero-width pen is cosmetic and draws one pixel wide, so its hit area is one wide as
        // well.
        stroker.setWidth(pen.widthF() > 0 ? pen.widthF() : 1);
        stroker.setCapStyle(pen.capStyle());
        stroker.setJoinStyle(pen.joinStyle());
        stroker.setMiterLimit(pen.miterLimit());
        return stroker.createStroke(stroke->path).contains(p);
    }
    if (const auto* image = std::get_if<DisplayList::Image>(&item)) return image->target.contains(p);
    if (const auto* draw = std::get_if<DisplayList::Draw>(&item)) return draw->bounds.contains(p);
    // Any item not matched above must be a layer.
    const auto& layer = std::get<DisplayList::Layer>(item);
    // A fully transparent layer, or one with no content, takes no hits.
    if (layer.style.opacity <= 0 || !layer.content) return false;
    QPointF local = p;
    if (!layer.style.transform.isIdentity()) {
        const auto back = mapBack(graphics::ProjectionTransform::fromQTransform(layer.style.transform), p);
        if (!back) return false;
        local = *back;
    }
    // The clip is in the layer's own coordinates, so it is checked against the mapped point.
    if (layer.style.clip && !layer.style.clip->contains(local)) return false;
    return detail::displayListHits(*layer.content, local);
}

// One search for what takes a hit. `settled` reads opacities as their animations will leave
// them; `fading` counts the subtrees passed by only because an animation still holds them
// transparent.
struct HitSearch {
    std::vector<HitPathEntry>& path;
    bool settled = false;
    int fading = 0;
};

bool carriesGesture(const Element& element) {
    const auto* node = element.nodeAs<detail::GestureNode>();
    return node && node->mask().contains(GestureMask::gesture);
}

bool hitElement(Element& element, const QPointF& point, const QTransform& toParent, HitSearch& search) {
    if (!element.isVisible()) return false;
    // Defaults apply unless the node is a HitTestingNode that fills the effect in.
    HitTestEffect effect;
    if (const auto* node = dynamic_cast<const HitTestingNode*>(&element.node()))
        node->hitTestEffect(element, effect);
    if (!effect.allowsHitTesting) return false;
    const double opacity = search.settled ? effect.settledOpacity : effect.opacity;
    // Written as a negation so that a NaN opacity also misses. A subtree that is transparent now
    // but will not be once settled is counted in fading.
    if (!(opacity > 0)) {
        if (effect.settledOpacity > 0) ++search.fading;
        return false;
    }
    QPointF p = point;
    QTransform toHere = toParent;
    if (const auto transform = element.node().contentTransform(element)) {
        const auto back = mapBack(*transform, point);
        if (!back) return false;
        p = *back;
        // toHere gathers the parent-to-local transforms, so each path entry can map root points
        // into its own space.
        toHere = toParent * transform->inverted().toQTransform();
    }
    if (effect.clip && !effect.clip->contains(p)) return false;
    if (effect.contentShape && !effect.contentShape->contains(p)) return false;

    const auto& children = element.children();
    const int fadingBefore = search.fading;
    // Children are tried last to first, so the one painted on top wins. The parent is appended
    // after its child, so the path runs from the innermost element to the root.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (hitElement(**it, p, toHere, search)) {
            search.path.push_back({&element, p, toHere});
            return true;
        }
    }
    // Content passed by only while it fades in: the gesture around it takes the hit where the
    // content will take it, but nothing inside does.
    if (!search.settled && search.fading > fadingBefore && carriesGesture(element)) {
        // Second pass with settled opacities, into a throwaway path, so only the gesture element
        // is recorded. For example, a button whose label is fading in from 0 still takes a click
        // on the label's spot.
        std::vector<HitPathEntry> inside;
        HitSearch settled{inside, true};
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (hitElement(**it, p, toHere, settled)) {
                search.path.push_back({&element, p, toHere});
                return true;
            }
        }
    }
    // When a content shape is set, passing its check above makes the element itself the hit even
    // if no child took it.
    bool hit = effect.contentShape.has_value();
    // A leaf paints inside its frame, so only there is it worth recording.
    if (!hit && element.node().isLeaf() && element.frame().toQRectF().contains(p)) {
        // Rendered on demand just for this test.
        DisplayList list;
        element.node().render(element, list);
        hit = detail::displayListHits(list, p);
    }
    if (hit) search.path.push_back({&element, p, toHere});
    return hit;
}

} // namespace

// Last item first, as it paints on top; the first hit ends the search.
bool detail::displayListHits(const DisplayList& list, QPointF point) {
    const auto& items = list.items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (itemHits(*it, point)) return true;
    }
    return false;
}

std::vector<HitPathEntry> hitTest(Graph& graph, graphics::CGPoint point) {
    std::vector<HitPathEntry> path;
    HitSearch search{path};
    // The root starts with an identity transform; if nothing takes the hit, the path stays empty.
    hitElement(graph.root(), QPointF(point.x, point.y), QTransform(), search);
    return path;
}

} // namespace ui
