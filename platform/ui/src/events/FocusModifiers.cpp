/*
 * Keeps one focused element per graph and keeps the focused() and focusable() views in step with
 * it. The focus is stored as a weak reference in an EventState slot on the graph root.
 * focusedElement reads it and treats a dead or hidden element as no focus. setFocus moves the
 * focus: it invalidates the old and new elements so their content rereads IsFocusedKey, tells
 * hosted text editors at once, then writes false to the bindings of focused() views left and true
 * to those entered, either at once or as a queued graph action. FocusedNode::update pulls the
 * focus in or lets it go to match its binding, and visibilityChanged drops the focus from views
 * that hide.
 */
#include "EventNodes.h"

#include "ui/EnvironmentKeys.h"
#include "ui/FocusState.h"
#include "ui/Representable.h"

#include <algorithm>

namespace ui {

namespace detail {

// Created on first use and shared by every caller with the same graph, so all focus reads and
// writes here go through this one state.
EventState& eventState(Graph& graph) {
    return *graph.root().slot<EventState>("\x01events", [] { return std::make_shared<EventState>(); });
}

// Walks up the parent chain starting from element itself; a null element is inside nothing.
bool isInside(const Element* element, const Element* ancestor) {
    for (; element; element = element->parent()) {
        if (element == ancestor) return true;
    }
    return false;
}

// A reference whose target died, has no element, or is not visible counts as no focus; the stored
// reference itself is left as it is.
Element* focusedElement(Graph& graph) {
    auto ref = eventState(graph).focused.lock();
    if (!ref || !ref->element || !ref->element->isVisible()) return nullptr;
    return ref->element;
}

namespace {

// Depth-first over all descendants, leaving out element itself.
bool hasTargetBelow(const Element& element) {
    for (const auto& child : element.children()) {
        if (isFocusTarget(*child) || hasTargetBelow(*child)) return true;
    }
    return false;
}

// The focused() views around `element`, innermost first.
std::vector<Element*> enclosingFocusedViews(Element* element) {
    // A null element gives an empty list, which is how setFocus handles no old or no new focus.
    std::vector<Element*> result;
    for (; element; element = element->parent()) {
        if (element->nodeAs<FocusedNode>()) result.push_back(element);
    }
    return result;
}

// Updates the content with whether the focus is here.
void reconcileContent(Element& element, const View& content, bool focused) {
    // Copies the element's environment and overrides IsFocusedKey, so the single child sees the
    // flag without it reaching anything above.
    EnvironmentValues environment = element.environment();
    environment.set<IsFocusedKey>(focused);
    element.reconcile({ChildSpec{content, {}, std::move(environment)}});
}

} // namespace

// A null element, one with no hosted widget, or a widget that takes no text input all give null.
HostedWidget* hostedTextInput(const Element* element) {
    auto* hosted = element ? HostedWidgetNode::hosted(*element) : nullptr;
    return hosted && hosted->takesTextInput() ? hosted : nullptr;
}

// A disabled environment rules out every kind. A focusable() view answers with its own flag, and
// controls and text inputs always qualify. A focused() view qualifies only when nothing below it
// does, so the focus lands on the innermost target.
bool isFocusTarget(const Element& element) {
    if (!element.environment().get<IsEnabledKey>()) return false;
    if (const auto* focusable = element.nodeAs<FocusableNode>()) return focusable->isEnabled();
    if (element.nodeAs<ControlFocusNode>()) return true;
    if (hostedTextInput(&element)) return true;
    return element.nodeAs<FocusedNode>() && !hasTargetBelow(element);
}

// Preorder search: the element is tried before its children, and children are tried in order, so
// the first target in tree order wins.
Element* firstFocusTarget(Element& within) {
    if (isFocusTarget(within)) return &within;
    for (const auto& child : within.children()) {
        if (auto* found = firstFocusTarget(*child)) return found;
    }
    return nullptr;
}

// With deferWrites set, the binding writes are queued as one graph action instead of running here,
// which is how the update paths below call it.
void setFocus(Graph& graph, Element* target, bool deferWrites) {
    auto& state = eventState(graph);
    Element* old = focusedElement(graph);
    // Same element: only the stored reference is refreshed, with no invalidation, no editor calls
    // and no binding writes.
    if (old == target) {
        state.focused = target ? target->reference() : std::weak_ptr<ElementRef>();
        return;
    }
    const auto before = enclosingFocusedViews(old);
    const auto after = enclosingFocusedViews(target);
    state.focused = target ? target->reference() : std::weak_ptr<ElementRef>();
    // Both tell their content (IsFocusedKey) at the next pass.
    if (old) old->invalidate(Transaction::current());
    if (target) target->invalidate(Transaction::current());
    // A hosted editor hears at once, before the bindings change, so that what it ends editing
    // with is stored before anyone reacts to the move.
    if (auto* hosted = hostedTextInput(old)) hosted->viewFocusChanged(false);
    // Checked again because the old editor's callback may already have moved the focus elsewhere.
    if (auto* hosted = hostedTextInput(target); hosted && focusedElement(graph) == target)
        hosted->viewFocusChanged(true);

    std::vector<std::function<void()>> writes;
    auto write = [&](Element* element, bool focus) {
        // Only elements from enclosingFocusedViews reach here, so the cast finds a FocusedNode; an
        // empty setter is skipped.
        const auto& set = element->nodeAs<FocusedNode>()->setFocused();
        if (set) writes.push_back([set, focus] { set(focus); });
    };
    // Leaving first, so that one binding shared by both sides ends up naming the new view.
    for (auto* element : before) {
        // A view on both chains keeps the focus and gets no write.
        if (std::find(after.begin(), after.end(), element) == after.end()) write(element, false);
    }
    // Entered views are written outermost first, reversing the innermost-first chain. For example,
    // moving from A inside V1 to B inside V2, both within W, writes V1 false, then V2 true, and
    // nothing to W.
    for (auto it = after.rbegin(); it != after.rend(); ++it) {
        if (std::find(before.begin(), before.end(), *it) == before.end()) write(*it, true);
    }
    if (writes.empty()) return;
    if (deferWrites) {
        // The writes are moved into the action so they outlive this call.
        graph.enqueueAction([writes = std::move(writes)] {
            for (const auto& w : writes)
                w();
        });
        return;
    }
    for (const auto& w : writes)
        w();
}

// Runs on each update: the content first learns the binding's value, then the focus is brought in
// line with it.
void FocusedNode::update(Element& element) const {
    Graph& graph = element.graph();
    const bool bound = isFocused();
    reconcileContent(element, content_, bound);
    Element* focused = focusedElement(graph);
    const bool inside = isInside(focused, &element);
    if (bound) {
        if (inside) return;
        // Bound but with the focus elsewhere: the focus moves to the first target inside. If there
        // is none, the binding stays true and the focus does not move.
        if (auto* target = firstFocusTarget(element)) setFocus(graph, target, true);
    } else if (inside) {
        // The binding let go of the focus.
        setFocus(graph, nullptr, true);
    }
}

void FocusedNode::visibilityChanged(Element& element, bool visible) const {
    if (visible) return;
    // Only a hiding view that holds the focus, on itself or below it, gives it up. The reference
    // is cleared at once, while the binding write waits for a queued action.
    auto ref = eventState(element.graph()).focused.lock();
    if (!ref || !isInside(ref->element, &element)) return;
    eventState(element.graph()).focused.reset();
    // The focus goes with the view, so its binding no longer names it.
    if (setFocused_) element.graph().enqueueAction([set = setFocused_] { set(false); });
}

void FocusableNode::update(Element& element) const {
    auto ref = eventState(element.graph()).focused.lock();
    // Focused only when the stored reference names this very element, not a descendant.
    reconcileContent(element, content_, ref && ref->element == &element);
}

void FocusableNode::visibilityChanged(Element& element, bool visible) const {
    if (visible) return;
    auto& state = eventState(element.graph());
    auto ref = state.focused.lock();
    // Clears the focus only when it sits exactly on this element; there is no binding to write.
    if (ref && ref->element == &element) state.focused.reset();
}

} // namespace detail

// Wraps the content through apply in a FocusableNode carrying the flag that isFocusTarget reads.
View View::focusable(bool isFocusable) const {
    return apply([=](View content) {
        return View(std::make_shared<detail::FocusableNode>(std::move(content), isFocusable));
    });
}

View View::focused(Binding<bool> binding) const {
    return focusedErased([binding] { return binding.get(); },
                         [binding](bool focus) {
                             // Every true is written, but false is written only over a true value,
                             // so releasing the focus leaves a binding that is already false
                             // untouched.
                             if (focus || binding.get()) binding.set(focus);
                         });
}

// The type-erased form taking a getter and a setter; focused(Binding) is built on it.
View View::focusedErased(std::function<bool()> isFocused, std::function<void(bool)> setFocused) const {
    return apply([=](View content) {
        return View(std::make_shared<detail::FocusedNode>(std::move(content), isFocused, setFocused));
    });
}

} // namespace ui
