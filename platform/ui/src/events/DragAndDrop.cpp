/*
 * Runs one drag session per graph, in a DragState kept on the root element. A drag source's
 * gesture calls beginDrag, moveDrag, then endDrag or cancelDrag. moveDrag hit-tests for a DropNode
 * whose delegate accepts the provider's types and sends it entered, updated and exited calls;
 * endDrag asks it to validate and perform. Each drag gets a number so a source can tell whether
 * the drag under way is its own. finish resets the state but keeps the number and the layer and
 * root references.
 */
#include "DragSession.h"

#include "graphics/NSColor.h"
#include "ui/ShapeStyleEnvironment.h"


#include "ui/DropDelegate.h"
#include "ui/Element.h"
#include "ui/Gesture.h"
#include "ui/Graph.h"
#include "ui/HitTesting.h"
#include "ui/Transaction.h"
#include "ui/View.h"
#include "ui/ViewContext.h"
#include "ui/ViewNodes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace ui {

namespace detail {

namespace {

// Marks its content as a drop target; lookups find it with nodeAs and read its types and delegate.
class DropNode final : public TransparentWrapperNode {
public:
    DropNode(View content, std::vector<foundation::UTType> types, std::shared_ptr<DropDelegate> delegate)
        : TransparentWrapperNode(std::move(content))
        , types_(std::move(types))
        , delegate_(std::move(delegate)) {}
    std::string_view typeName() const override { return "OnDrop"; }
    const std::vector<foundation::UTType>& types() const { return types_; }
    const std::shared_ptr<DropDelegate>& delegate() const { return delegate_; }

private:
    std::vector<foundation::UTType> types_;
    std::shared_ptr<DropDelegate> delegate_;
};

struct DragState {
    std::shared_ptr<const foundation::NSItemProvider> provider;
    // Held weakly; alive() turns it into an element only while that element still holds a
    // DropNode.
    std::weak_ptr<ElementRef> target;
    graphics::CGPoint location;
    std::optional<DropProposal> proposal;
    bool active = false;
    std::uint64_t number = 0; // of the drag under way, or of the last one
    std::function<void(bool)> ended;
    View preview;
    Color backdrop;
    graphics::CGSize size;
    graphics::CGSize grab;
    std::weak_ptr<ElementRef> layer;
    std::weak_ptr<ElementRef> root;
};

// The backdrop's colour where the drag starts, fixed: the preview shows above all else, where
// another colour scheme may be in force.
Color dragBackdrop(const EnvironmentValues& environment) {
    // Looked up once; if there is no such system colour, white is used.
    static const auto window = graphics::NSColor::systemColor("windowBackgroundColor");
    const Color backdrop =
        environment.get<DragBackdropKey>().value_or(window ? Color(*window) : Color::white);
    // Resolved now to a fixed colour, so later scheme changes do not alter the preview.
    return Color(backdrop.resolve(styleContext(environment)));
}

std::shared_ptr<DragState> sharedDragState(Graph& graph) {
    // Made once per root under this key; the new state records the root so guards can tell when
    // the tree goes.
    return graph.root().slot<DragState>("\x01drag", [&] {
        auto made = std::make_shared<DragState>();
        made->root = graph.root().reference();
        return made;
    });
}

DragState& dragState(Graph& graph) {
    return *sharedDragState(graph);
}

Element* alive(const std::weak_ptr<ElementRef>& weak) {
    auto ref = weak.lock();
    return ref && ref->element && ref->element->nodeAs<DropNode>() ? ref->element : nullptr;
}

// The layer shows the preview where the drag is now, or takes it away.
void refreshLayer(const DragState& state) {
    auto ref = state.layer.lock();
    if (ref && ref->element) ref->element->invalidate(Transaction());
}

DropInfo infoFor(const Element& target, const DragState& state) {
    const auto origin = target.frame().origin;
    // Example: pointer at (120, 80) over a target at (100, 50) gives (20, 30).
    return DropInfo({state.location.x - origin.x, state.location.y - origin.y}, state.provider);
}

// The delegate the target's view has now: views make theirs anew at each update.
DropDelegate* delegateOf(const Element& target) {
    return target.nodeAs<DropNode>()->delegate().get();
}

// The innermost drop target under `location` that takes what the drag carries.
Element* targetAt(Graph& graph, graphics::CGPoint location, const DragState& state) {
    const DropInfo probe(location, state.provider);
    // The first matching entry wins, so the order of hitTest's results decides which target is
    // taken.
    for (const auto& entry : hitTest(graph, location)) {
        const auto* node = entry.element->nodeAs<DropNode>();
        if (node && node->delegate() && probe.hasItemsConforming(node->types())) return entry.element;
    }
    return nullptr;
}

void exitTarget(DragState& state) {
    auto* target = alive(state.target);
    // Cleared before the delegate runs, so a call it makes back in sees no target.
    state.target.reset();
    state.proposal.reset();
    if (target) delegateOf(*target)->dropExited(infoFor(*target, state));
}

// Clears the drag, then tells its source how it ended: the source may start another at once.
void finish(DragState& state, bool performed) {
    // Moved out first, since the reset below would drop it.
    auto ended = std::move(state.ended);
    DragState idle;
    idle.number = state.number;
    idle.layer = state.layer;
    idle.root = state.root;
    state = std::move(idle);
    // The refresh takes the preview away, as the state is no longer active.
    refreshLayer(state);
    if (ended) ended(performed);
}

} // namespace

std::uint64_t beginDrag(Graph& graph, DragStart start) {
    auto& state = dragState(graph);
    // Starting over a drag under way cancels it, and its source hears false.
    if (state.active) cancelDrag(graph);
    state.provider = std::move(start.provider);
    state.ended = std::move(start.ended);
    state.preview = std::move(start.preview);
    state.backdrop = std::move(start.backdrop);
    state.size = start.size;
    state.grab = start.grab;
    state.active = true;
    // The first drag on a graph returns 1; number 0 never names a drag.
    return ++state.number;
}

bool isDragging(Graph& graph, std::optional<std::uint64_t> drag) {
    const auto& state = dragState(graph);
    // Without a number any active drag counts; with one, only that drag.
    return state.active && (!drag || *drag == state.number);
}

void moveDrag(Graph& graph, graphics::CGPoint location) {
    auto& state = dragState(graph);
    if (!state.active) return;
    state.location = location;
    refreshLayer(state);
    auto* now = targetAt(graph, location, state);
    // A target whose element has gone counts as none, so a new target under the pointer is entered
    // afresh.
    if (now != alive(state.target)) {
        exitTarget(state);
        if (now) {
            state.target = now->reference();
            delegateOf(*now)->dropEntered(infoFor(*now, state));
        }
    }
    // The delegate may have ended the drag or removed its own view in dropEntered.
    if (auto* target = alive(state.target); target && state.active)
        state.proposal = delegateOf(*target)->dropUpdated(infoFor(*target, state));
}

void endDrag(Graph& graph, graphics::CGPoint location) {
    auto& state = dragState(graph);
    if (!state.active) return;
    // One final move so the target and proposal match the drop point.
    moveDrag(graph, location);
    bool performed = false;
    if (auto* target = alive(state.target); target && state.active) {
        // A forbidden or cancel proposal skips both validateDrop and performDrop; no proposal at
        // all counts as allowed.
        const bool refused = state.proposal && (state.proposal->operation == DropOperation::forbidden ||
                                                state.proposal->operation == DropOperation::cancel);
        auto* delegate = delegateOf(*target);
        const auto info = infoFor(*target, state);
        if (!refused && delegate->validateDrop(info)) performed = delegate->performDrop(info);
    }
    exitTarget(state);
    finish(state, performed);
}

void cancelDrag(Graph& graph) {
    auto& state = dragState(graph);
    if (!state.active) return;
    exitTarget(state);
    finish(state, false);
}

std::optional<DragPreviewPlacement> dragPreview(Graph& graph) {
    const auto& state = dragState(graph);
    if (!state.active) return std::nullopt;
    return DragPreviewPlacement{
        state.preview,
        state.backdrop,
        {{state.location.x - state.grab.width, state.location.y - state.grab.height}, state.size}};
}

void setDragLayer(Graph& graph, std::weak_ptr<ElementRef> layer) {
    dragState(graph).layer = std::move(layer);
}

namespace {

// Kept by a drag source's element: the drag it began, cancelled when the element goes while
// that drag is under way. Sources go while the tree updates, so the delegates and the source's
// callback run once the update is done; when the whole tree goes, nothing runs.
struct SourceGuard {
    Graph* graph = nullptr;
    std::weak_ptr<DragState> session;
    std::uint64_t drag = 0;

    // Acts only while the session lives, is active and still runs the drag this guard began.
    ~SourceGuard() {
        auto state = session.lock();
        if (!state || !state->active || state->number != drag) return;
        auto root = state->root.lock();
        // If the root is gone the whole tree is going, and nothing is cancelled.
        if (!root || !root->element) return;
        graph->enqueueAction([graph = graph, weak = session, drag = drag] {
            auto now = weak.lock();
            // Checked again when the action runs, since another drag may have begun in between.
            if (now && now->active && now->number == drag) cancelDrag(*graph);
        });
    }
};

// Makes its content draggable: a drag gesture that starts a drag session with the preview and
// the callback, moves it with the pointer and ends it.
struct DragSource {
    std::function<foundation::NSItemProvider()> data;
    std::optional<View> preview;
    std::function<void(bool)> ended;

    View body(ViewContext& ctx, View content) const {
        Element& element = ctx.element();
        Graph& graph = element.graph();
        // One guard per element, kept by the element; held weakly here so the gesture's closures
        // do not keep it alive.
        const std::weak_ptr<SourceGuard> guard = element.slot<SourceGuard>("\x01dragSource", [&] {
            auto made = std::make_shared<SourceGuard>();
            made->graph = &graph;
            made->session = sharedDragState(graph);
            return made;
        });
        const auto self = element.reference();
        // The source's element and what it keeps, while both are there.
        auto source = [self, guard]() -> std::pair<Element*, std::shared_ptr<SourceGuard>> {
            auto ref = self.lock();
            auto kept = guard.lock();
            if (!ref || !ref->element || !kept) return {nullptr, nullptr};
            return {ref->element, std::move(kept)};
        };
        auto gesture = DragGesture(4, CoordinateSpace::global)
                           .onChanged([data = data, preview = preview, ended = ended,
                                       source](const DragGesture::Value& value) {
                               auto [element, kept] = source();
                               if (!element) return;
                               Graph& graph = element->graph();
                               // A drag begins only when this source's own drag is not the one
                               // under way; afterwards each change just moves it.
                               if (!isDragging(graph, kept->drag)) {
                                   DragStart start;
                                   // The look is taken before `data` runs: what it changes shows later.
                                   const auto shown = element->globalFrame();
                                   start.size = shown.size;
                                   // Example: a press at (115, 40) on an element at (100, 30)
                                   // gives a grab of (15, 10).
                                   start.grab = {value.startLocation.x - shown.origin.x,
                                                 value.startLocation.y - shown.origin.y};
                                   // A given preview gets the element's environment; otherwise the
                                   // preview is a picture of what the element painted.
                                   start.preview = preview ? preview->environment(element->environment())
                                                           : snapshotOf(*element);
                                   start.backdrop = dragBackdrop(element->environment());
                                   start.ended = ended;
                                   start.provider = std::make_shared<foundation::NSItemProvider>(
                                       data ? data() : foundation::NSItemProvider());
                                   kept->drag = beginDrag(graph, std::move(start));
                               }
                               moveDrag(graph, value.location);
                           })
                           .onEnded([source](const DragGesture::Value& value) {
                               auto [element, kept] = source();
                               // Ends only this source's drag, not one another source began.
                               if (element && isDragging(element->graph(), kept->drag))
                                   endDrag(element->graph(), value.location);
                           })
                           .onCancelled([source] {
                               auto [element, kept] = source();
                               if (element && isDragging(element->graph(), kept->drag))
                                   cancelDrag(element->graph());
                           });
        return content.gesture(gesture);
    }
};

} // namespace

} // namespace detail

View View::onDrag(std::function<foundation::NSItemProvider()> data, std::function<void(bool)> ended) const {
    return modifier(detail::DragSource{std::move(data), std::nullopt, std::move(ended)});
}

View View::onDrag(std::function<foundation::NSItemProvider()> data, View preview,
                  std::function<void(bool)> ended) const {
    return modifier(detail::DragSource{std::move(data), std::move(preview), std::move(ended)});
}

View View::onDrop(std::vector<foundation::UTType> types, std::shared_ptr<DropDelegate> delegate) const {
    // The types and delegate are stored on the node; targetAt reads them during each move.
    return View(std::make_shared<detail::DropNode>(*this, std::move(types), std::move(delegate)));
}

} // namespace ui
