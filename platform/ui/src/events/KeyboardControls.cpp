// Controls the keyboard reaches: their place in the focus order, their ring and their keys.
#include "EventNodes.h"

#include "graphics/NSColor.h"
#include "ui/Color.h"
#include "ui/EnvironmentKeys.h"
#include "ui/FocusState.h"
#include "ui/Path.h"
#include "ui/Shape.h"
#include "ui/ShapeView.h"
#include "ui/Transaction.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace detail {

namespace {

constexpr CGFloat ringWidth = 3;
constexpr CGFloat ringGap = 1; // between the control's edge and the ring

// Round about a small, nearly square control (a check circle); a rounded rectangle elsewhere.
struct FocusRingShape : Shape<FocusRingShape> {
    // The stroke is centred on a path inset by half its width, so the corner drops by the same
    // half to keep the outer edge at `radius`. For example, a 36×38 rect has side 36, which is at
    // most 40 (32 + 2·4), and its sides differ by 2, so it is round: radius 18, corner 16.5. A
    // 30×100 rect has radius min(15, 8.5) = 8.5 and corner 7.
    Path path(const graphics::CGRect& r) const {
        const CGFloat side = std::min(r.width(), r.height());
        const bool round = side <= 32 + 2 * (ringWidth + ringGap) && std::abs(r.width() - r.height()) < 4;
        const CGFloat radius = round ? side / 2 : std::min<CGFloat>(side / 2, 6 + ringGap + ringWidth / 2);
        Path path;
        const CGFloat corner = radius - ringWidth / 2;
        path.addRoundedRect(r.insetBy(ringWidth / 2, ringWidth / 2), {corner, corner});
        return path;
    }
};

// The ring shows the system's keyboard focus colour, half strong, over light and dark alike.
View focusRing() {
    const auto accent = graphics::NSColor::systemColor("controlAccentColor");
    // This is the fallback when the system has no accent colour to give.
    const Color colour = accent ? Color(*accent) : Color(0.04, 0.52, 1);
    // The negative padding grows the ring past the control by its width plus the gap. With hit
    // testing off, clicks on the ring still reach the control.
    return View(FocusRingShape().stroke(colour.opacity(0.6), ringWidth))
        .padding(-(ringWidth + ringGap))
        .allowsHitTesting(false);
}

// These are the only kinds whose focus the arrow keys move (see controlKey).
bool isButtonLike(KeyboardControl::Kind kind) {
    return kind == KeyboardControl::Kind::button || kind == KeyboardControl::Kind::tab;
}

// Walks the tree depth first, in child order, skipping whole hidden subtrees. A matching control's
// children are still searched.
void collectControls(Element& element, KeyboardControl::Kind kind, std::vector<Element*>& out) {
    if (!element.isVisible()) return;
    if (const auto* node = element.nodeAs<ControlFocusNode>();
        node && node->keys().kind == kind && isFocusTarget(element))
        out.push_back(&element);
    for (const auto& child : element.children())
        collectControls(*child, kind, out);
}

// The items a stack lays out: its children, those of transparent ones (a ForEach) in their place.
void stackItems(Element& element, std::vector<Element*>& out) {
    for (const auto& child : element.children()) {
        // A transparent child that is itself a control stays one item instead of being opened up.
        if (child->node().isTransparent() && !child->nodeAs<ControlFocusNode>())
            stackItems(*child, out);
        else
            out.push_back(child.get());
    }
}

// The control of the same kind in the item before or after the one holding `control`, in the
// nearest stack along `axis` with more than one item holding such controls.
Element* neighbour(Element& control, KeyboardControl::Kind kind, Axis axis, bool forward) {
    // Walks up from the control's parent and skips any stack along the other axis. It also skips a
    // stack where fewer than two items hold such controls, so an outer stack decides. In a
    // horizontal stack of three items with the control in the second, forward gives the first
    // control of the third item and backward gives the last control of the first. There is no
    // wrapping at the ends.
    for (Element* up = control.parent(); up; up = up->parent()) {
        if (up->node().stackAxis() != axis) continue;
        std::vector<Element*> items;
        stackItems(*up, items);
        std::vector<std::vector<Element*>> groups;
        std::size_t mine = 0;
        for (Element* item : items) {
            std::vector<Element*> found;
            collectControls(*item, kind, found);
            if (found.empty()) continue;
            // `mine` indexes the groups, so items without controls do not count toward it.
            if (isInside(&control, item)) mine = groups.size();
            groups.push_back(std::move(found));
        }
        if (groups.size() < 2) continue;
        if (forward) return mine + 1 < groups.size() ? groups[mine + 1].front() : nullptr;
        return mine > 0 ? groups[mine - 1].back() : nullptr;
    }
    return nullptr;
}

// Only these four modifiers count as held; any other flags on a press are ignored by the
// comparisons below.
constexpr EventModifiers heldModifiers =
    EventModifiers::shift | EventModifiers::control | EventModifiers::option | EventModifiers::command;

} // namespace

// Rebuilds the single child each update: the content, with the ring overlaid only while this
// element holds the focus, and IsFocusedKey set for the content to read.
void ControlFocusNode::update(Element& element) const {
    auto ref = eventState(element.graph()).focused.lock();
    const bool focused = ref && ref->element == &element;
    EnvironmentValues environment = element.environment();
    environment.set<IsFocusedKey>(focused);
    element.reconcile({ChildSpec{content_.overlay(focused ? focusRing() : View()), {}, std::move(environment)}});
}

// A control that goes out of sight gives the focus up, so the keyboard is not left on something
// unseen.
void ControlFocusNode::visibilityChanged(Element& element, bool visible) const {
    if (visible) return;
    auto& state = eventState(element.graph());
    auto ref = state.focused.lock();
    if (ref && ref->element == &element) state.focused.reset();
}

const ControlFocusNode* keyboardControlAt(const Element& element) {
    return element.nodeAs<ControlFocusNode>();
}

// Returns true when the key is used. Key-ups and disabled controls take nothing. Space is taken
// even with neither action set. Option+Down opens a control only when it has an open action.
bool controlKey(Graph& graph, Element& control, const KeyPress& press) {
    const auto* node = control.nodeAs<ControlFocusNode>();
    if (!node || press.phase == KeyPress::Phase::up || !control.environment().get<IsEnabledKey>()) return false;
    const auto& keys = node->keys();
    const auto held = press.modifiers.intersection(heldModifiers);
    if (press.key == KeyEquivalent::space && held == EventModifiers::none) {
        // One press per stroke, however long the key is held.
        if (press.phase == KeyPress::Phase::repeat) return true;
        if (keys.press)
            keys.press();
        else if (keys.open)
            keys.open();
        return true;
    }
    if (press.key == KeyEquivalent::downArrow && held == EventModifiers::option && keys.open) {
        keys.open();
        return true;
    }
    if (held != EventModifiers::none || !isButtonLike(keys.kind)) return false;
    const bool horizontal = press.key == KeyEquivalent::leftArrow || press.key == KeyEquivalent::rightArrow;
    const bool vertical = press.key == KeyEquivalent::upArrow || press.key == KeyEquivalent::downArrow;
    if (!horizontal && !vertical) return false;
    // Tabs lie side by side: only the arrows along them move.
    if (keys.kind == KeyboardControl::Kind::tab && vertical) return false;
    const bool forward = press.key == KeyEquivalent::rightArrow || press.key == KeyEquivalent::downArrow;
    Element* next = neighbour(control, keys.kind, horizontal ? Axis::horizontal : Axis::vertical, forward);
    if (!next) return false;
    setFocus(graph, next, false);
    // A tab is chosen as soon as the focus lands on it.
    if (keys.kind == KeyboardControl::Kind::tab) {
        if (const auto& choose = next->nodeAs<ControlFocusNode>()->keys().press) choose();
    }
    return true;
}

// Acts on whichever button holds the focus, and only on the first stroke: repeats and key-ups pass
// through. The press runs inside a fresh Transaction.
bool controlReturn(Graph& graph, const KeyPress& press) {
    if (press.key != KeyEquivalent::return_ || press.phase != KeyPress::Phase::down) return false;
    if (press.modifiers.intersection(heldModifiers) != EventModifiers::none) return false;
    Element* focused = focusedElement(graph);
    const auto* node = focused ? focused->nodeAs<ControlFocusNode>() : nullptr;
    if (!node || node->keys().kind != KeyboardControl::Kind::button || !node->keys().press) return false;
    if (!focused->environment().get<IsEnabledKey>()) return false;
    withTransaction(Transaction(), [&] { node->keys().press(); });
    return true;
}

} // namespace detail

// Wraps the content in a ControlFocusNode that holds `keys`.
View keyboardControl(View content, KeyboardControl keys) {
    return View(std::make_shared<detail::ControlFocusNode>(std::move(content), std::move(keys)));
}

} // namespace ui
