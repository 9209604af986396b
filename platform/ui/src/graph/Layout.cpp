/*
 * Measures and places a container's children for the graph's layout pass, as stacks along an axis
 * or as layered overlays. distribute shares a proposed length among the children by layout
 * priority and flexibility. stackSize and stackPlace both run it, so sizing and placing agree, and
 * then line the children's cross-axis alignment guides up. Overlay and single-child placement
 * align each child's guides with the container's on both axes, mirroring leading and trailing in
 * right-to-left layout. The unary helpers look through transparent wrappers for a single layout
 * child and otherwise hand several children to contentSize and placeContent.
 */
#include "ui/Layout.h"

#include "ui/Element.h"
#include "ui/EnvironmentKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ui::detail {

namespace {

constexpr CGFloat infinity = std::numeric_limits<CGFloat>::infinity();

bool isRightToLeft(const Element& element) {
    return element.environment().get<LayoutDirectionKey>() == LayoutDirection::rightToLeft;
}

// In right-to-left layout leading and trailing trade places.
const AlignmentID* mirrored(const AlignmentID* id, bool rightToLeft) {
    // Only the horizontal leading and trailing identities are swapped; centre and every vertical
    // alignment pass through unchanged.
    if (!rightToLeft) return id;
    if (id == HorizontalAlignment::leading.id) return HorizontalAlignment::trailing.id;
    if (id == HorizontalAlignment::trailing.id) return HorizontalAlignment::leading.id;
    return id;
}

// The one layout child of `element` (through transparent children), or null when it has none
// or several. Most containers asked have one: no list of children is gathered for them.
Element* soleLayoutChild(Element& element, bool& several) {
    Element* found = nullptr;
    for (const auto& child : element.children()) {
        Element* inner = child->node().isTransparent() ? soleLayoutChild(*child, several) : child.get();
        // A nested call that found several children sets the shared flag, so the whole search
        // stops at once rather than going on to count siblings.
        if (several) return nullptr;
        // A transparent child with no layout child of its own adds nothing, so the search goes on
        // to its siblings.
        if (!inner) continue;
        if (found) {
            several = true;
            return nullptr;
        }
        found = inner;
    }
    return found;
}

// A child's explicit alignment guide wins; otherwise the guide's default for the measured size is
// used, with no explicit guides supplied.
CGFloat guide(Element& child, graphics::CGSize size, const AlignmentID* id) {
    if (auto v = child.explicitAlignment(id, size)) return *v;
    return id->defaultValue(ViewDimensions{size.width, size.height, {}});
}

} // namespace

std::vector<StackChild> distribute(const std::vector<Element*>& children, const ProposedViewSize& proposal,
                                   Axis axis, CGFloat spacing) {
    const std::size_t n = children.size();
    std::vector<StackChild> result(n);
    const auto cross = across(proposal, axis);
    const auto main = along(proposal, axis);
    // With no proposed length along the axis there is nothing to share out, so each child is asked
    // for its ideal length and keeps it.
    if (!main) {
        for (std::size_t i = 0; i < n; ++i) {
            result[i].proposal = proposalOf(std::nullopt, cross, axis);
            result[i].size = children[i]->measure(result[i].proposal);
        }
        return result;
    }

    // What the sharing-out needs of each child, in the order it is shared out in.
    struct Share {
        CGFloat minimum = 0;
        CGFloat flexibility = 0;
        double priority = 0;
        std::size_t index = 0;
    };
    std::vector<Share> shares(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Measuring at zero and at infinity gives each child's smallest and largest length;
        // flexibility is the difference, and an unbounded child's is infinite.
        const CGFloat minimum = along(children[i]->measure(proposalOf(0.0, cross, axis)), axis);
        shares[i] = {minimum, along(children[i]->measure(proposalOf(infinity, cross, axis)), axis) - minimum,
                     children[i]->node().layoutPriority(), i};
    }
    // Higher priority is served first, and within one priority the least flexible comes first, so
    // that rigid children take what they need before flexible ones split the rest.
    const auto before = [](const Share& a, const Share& b) {
        if (a.priority != b.priority) return a.priority > b.priority;
        return a.flexibility < b.flexibility;
    };
    if (n <= 32) {
        // Stable, and without the buffer a stable sort allocates.
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t k = i; k > 0 && before(shares[k], shares[k - 1]); --k)
                std::swap(shares[k], shares[k - 1]);
    } else {
        std::stable_sort(shares.begin(), shares.end(), before);
    }
    // Spacing sits only between children, so n children need n - 1 gaps; with none there are no
    // gaps.
    CGFloat remaining = *main - spacing * CGFloat(n > 0 ? n - 1 : 0);
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start;
        // Children of equal priority form one group, and the groups are served one after another
        // in sorted order.
        while (end < n && shares[end].priority == shares[start].priority)
            ++end;
        CGFloat reserved = 0;
        // Every lower-priority child keeps at least its minimum, whatever the group in front of it
        // takes.
        for (std::size_t k = end; k < n; ++k)
            reserved += shares[k].minimum;
        CGFloat available = remaining - reserved;
        for (std::size_t k = start; k < end; ++k) {
            const std::size_t i = shares[k].index;
            // Each child is offered an even split of what is left among the children still waiting
            // in its group. Example: 100 for child A (max 30) then B (unbounded) gives A 100 / 2 =
            // 50, and it takes 30; B is then offered 70 / 1 = 70.
            const CGFloat share = std::max<CGFloat>(0, available / CGFloat(end - k));
            result[i].proposal = proposalOf(share, cross, axis);
            result[i].size = children[i]->measure(result[i].proposal);
            // The child's actual length is subtracted, not its offer, so whatever a rigid child
            // leaves over passes to the children after it.
            available -= along(result[i].size, axis);
            remaining -= along(result[i].size, axis);
        }
        start = end;
    }
    return result;
}

graphics::CGSize stackSize(const std::vector<Element*>& children, const ProposedViewSize& proposal, Axis axis,
                           CGFloat spacing, const AlignmentID* crossAlignment) {
    // An empty stack has zero size and no spacing, which also keeps the n - 1 below from wrapping
    // around.
    if (children.empty()) return {};
    const auto laid = distribute(children, proposal, axis, spacing);
    CGFloat main = spacing * CGFloat(children.size() - 1);
    CGFloat above = 0, below = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        main += along(laid[i].size, axis);
        // The cross size is the tallest part above the shared guide plus the tallest part below
        // it. Example: heights 10 and 20 with centre guides 5 and 10 give 10 + max(5, 10) = 20.
        const CGFloat g = guide(*children[i], laid[i].size, crossAlignment);
        above = std::max(above, g);
        below = std::max(below, across(laid[i].size, axis) - g);
    }
    return sizeOf(main, above + below, axis);
}

void stackPlace(const std::vector<Element*>& children, graphics::CGRect bounds,
                const ProposedViewSize& proposal, Axis axis, CGFloat spacing,
                const AlignmentID* crossAlignment, bool reversed) {
    if (children.empty()) return;
    // distribute is run again with the same arguments, so the sizes placed match the sizes
    // stackSize reported.
    const auto laid = distribute(children, proposal, axis, spacing);
    CGFloat above = 0;
    std::vector<CGFloat> guides(children.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        guides[i] = guide(*children[i], laid[i].size, crossAlignment);
        above = std::max(above, guides[i]);
    }
    const bool horizontal = axis == Axis::horizontal;
    CGFloat position = horizontal ? bounds.minX() : bounds.minY();
    // Reversed children are laid from the far edge inward, so the first child ends at the maximum
    // edge.
    if (reversed) position = horizontal ? bounds.maxX() : bounds.maxY();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto size = laid[i].size;
        const CGFloat length = along(size, axis);
        // Offsetting by the largest guide less the child's own puts every child's guide on one
        // line along the axis.
        const CGFloat crossOrigin = (horizontal ? bounds.minY() : bounds.minX()) + above - guides[i];
        // When reversed, the position marks a child's far edge, so its origin lies one length
        // before it.
        CGFloat mainOrigin = reversed ? position - length : position;
        const graphics::CGPoint origin = horizontal ? graphics::CGPoint{mainOrigin, crossOrigin}
                                                    : graphics::CGPoint{crossOrigin, mainOrigin};
        children[i]->place({origin, size}, laid[i].proposal);
        position += reversed ? -(length + spacing) : length + spacing;
    }
}

graphics::CGSize overlaySize(const std::vector<Element*>& children, const ProposedViewSize& proposal,
                             Alignment alignment) {
    if (children.empty()) return {};
    // The four extents are measured from the alignment guides, so the overlay is just large enough
    // for every child once their guides coincide.
    CGFloat left = 0, right = 0, top = 0, bottom = 0;
    for (auto* child : children) {
        const auto size = child->measure(proposal);
        const CGFloat h = guide(*child, size, alignment.horizontal.id);
        const CGFloat v = guide(*child, size, alignment.vertical.id);
        left = std::max(left, h);
        right = std::max(right, size.width - h);
        top = std::max(top, v);
        bottom = std::max(bottom, size.height - v);
    }
    return {left + right, top + bottom};
}

void overlayPlace(const std::vector<Element*>& children, graphics::CGRect bounds,
                  const ProposedViewSize& proposal, Alignment alignment) {
    // Each child is measured again with the whole proposal and aligned on its own within the same
    // bounds.
    for (auto* child : children) {
        const auto size = child->measure(proposal);
        child->place({alignedOrigin(*child, size, bounds, alignment), size}, proposal);
    }
}

ElementList flatten(Element& child) {
    // A real child stands as a list of one; a transparent wrapper gives up its layout children in
    // its place.
    if (!child.node().isTransparent()) return child.alone();
    return child.layoutChildren();
}

graphics::CGSize contentSize(const std::vector<Element*>& children, const ProposedViewSize& proposal,
                             bool layered, Alignment alignment) {
    if (children.empty()) return {};
    // A single child is measured directly with the container's proposal, which skips both the
    // overlay and the stack.
    if (children.size() == 1) return children.front()->measure(proposal);
    if (layered) return overlaySize(children, proposal, alignment);
    return stackSize(children, proposal, Axis::vertical, defaultSpacing, HorizontalAlignment::center.id);
}

void placeContent(const std::vector<Element*>& children, graphics::CGRect bounds,
                  const ProposedViewSize& proposal, Alignment alignment, bool layered) {
    if (children.empty()) return;
    if (children.size() == 1) {
        auto* child = children.front();
        const auto size = child->measure(proposal);
        child->place({alignedOrigin(*child, size, bounds, alignment), size}, proposal);
        return;
    }
    if (layered) {
        overlayPlace(children, bounds, proposal, alignment);
        return;
    }
    // Several children that are not layered are placed as one centred vertical stack, sized first
    // so that the whole block can be aligned inside the bounds.
    const auto size =
        stackSize(children, proposal, Axis::vertical, defaultSpacing, HorizontalAlignment::center.id);
    const ViewDimensions outer{bounds.width(), bounds.height(), {}};
    const ViewDimensions inner{size.width, size.height, {}};
    // The block's origin puts the alignment point of the stack on the same point of the bounds,
    // using default guides only and no right-to-left mirroring.
    const graphics::CGRect stackBounds{{bounds.minX() + alignment.horizontal.id->defaultValue(outer) -
                                            alignment.horizontal.id->defaultValue(inner),
                                        bounds.minY() + alignment.vertical.id->defaultValue(outer) -
                                            alignment.vertical.id->defaultValue(inner)},
                                       size};
    stackPlace(children, stackBounds, proposal, Axis::vertical, defaultSpacing,
               HorizontalAlignment::center.id, false);
}

graphics::CGSize unaryContentSize(Element& element, const ProposedViewSize& proposal) {
    bool several = false;
    // The sole child is measured directly; several go through contentSize with its default
    // arguments; with no layout child at all the size is zero.
    if (auto* child = soleLayoutChild(element, several)) return child->measure(proposal);
    return several ? contentSize(element.layoutChildren(), proposal) : graphics::CGSize{};
}

void placeUnaryContent(Element& element, graphics::CGRect bounds, const ProposedViewSize& proposal,
                       Alignment alignment) {
    bool several = false;
    if (auto* child = soleLayoutChild(element, several)) {
        const auto size = child->measure(proposal);
        child->place({alignedOrigin(*child, size, bounds, alignment), size}, proposal);
    } else if (several) {
        placeContent(element.layoutChildren(), bounds, proposal, alignment);
    }
}

std::optional<CGFloat> contentAlignment(Element& element, const AlignmentID* id, graphics::CGSize size) {
    bool several = false;
    auto* child = soleLayoutChild(element, several);
    // Only a single layout child can lend its explicit guide; with none or several the container
    // reports no explicit alignment.
    if (!child) return std::nullopt;
    return child->explicitAlignment(id, size);
}

graphics::CGPoint alignedOrigin(Element& child, graphics::CGSize size, graphics::CGRect bounds,
                                Alignment alignment) {
    // The mirroring follows the child's own layout direction from its environment, not the
    // container's.
    const bool rtl = isRightToLeft(child);
    const AlignmentID* h = mirrored(alignment.horizontal.id, rtl);
    const ViewDimensions container{bounds.width(), bounds.height(), {}};
    // The child's guide is put on the container's guide point. Example: centred in bounds of width
    // 100 at minX 0, a child of width 40 gets x = 0 + 50 - 20 = 30.
    const CGFloat x = bounds.minX() + h->defaultValue(container) - guide(child, size, h);
    const CGFloat y = bounds.minY() + alignment.vertical.id->defaultValue(container) -
                      guide(child, size, alignment.vertical.id);
    return {x, y};
}

void reconcileLayered(Element& element, View primary, View secondary, bool secondaryInFront) {
    // The keys 0 and 1 stay with the primary and the secondary view whichever is listed first;
    // only the order of the specs changes.
    ChildSpec first{std::move(primary), {0, {}, false, 0}, {}};
    ChildSpec second{std::move(secondary), {1, {}, false, 0}, {}};
    std::vector<ChildSpec> specs;
    // The secondary view goes after the primary when it is to be in front, so the list order runs
    // from back to front.
    if (secondaryInFront) {
        specs.push_back(std::move(first));
        specs.push_back(std::move(second));
    } else {
        specs.push_back(std::move(second));
        specs.push_back(std::move(first));
    }
    element.reconcile(std::move(specs));
}

} // namespace ui::detail
