/*
 * Connects a hosting window's view graph to Qt accessibility. A factory installed once gives each
 * HostingWindow a WindowInterface, and the bridge builds the accessibility tree from the graph,
 * caching it per layout generation and indexing every object and its parent by key so
 * ElementInterface objects can look them up. After each graph update, while accessibility is
 * active, announce compares the new tree with the one last told and emits destroyed, created,
 * name, value, state and focus events, keeping a copy of the previous tree so removed objects can
 * still be asked about while their removal is told. Actions arrive through press and focus, which
 * scroll the target into sight and then synthesise a click or move focus. Outgoing events pass
 * through announceEvent, which setAccessibilityAnnouncer can redirect.
 */
#include "AccessibilityBridge.h"

#include "ElementInterface.h"
#include "WindowInterface.h"
#include "events/EventNodes.h"
#include "events/UserScrolling.h"

#include "ui/Element.h"
#include "ui/EventDispatcher.h"
#include "ui/HitTesting.h"
#include "ui/HostingWindow.h"
#include "ui/Transaction.h"

#include <QAccessibleEvent>
#include <QWidget>

#include <functional>
#include <vector>

namespace ui::detail {

namespace {

// Returning nullptr for any object that is not a HostingWindow leaves that object to Qt's other
// factories.
QAccessibleInterface* makeInterface(const QString&, QObject* object) {
    if (auto* window = dynamic_cast<HostingWindow*>(object)) return new WindowInterface(*window);
    return nullptr;
}

// Children are searched before the object itself, so the deepest focused object wins; a focused
// window holding a focused text field yields the field, and a focused window alone yields nullptr.
const AccessibilityObject* focusedObject(const AccessibilityObject& object) {
    for (const auto& child : object.children) {
        if (const auto* inner = focusedObject(child)) return inner;
    }
    return object.state.focused && object.role != AccessibilityRole::window ? &object : nullptr;
}

// Only the flags that differ are set: focused going from false to true with checked unchanged sets
// changed.focused alone.
QAccessible::State changedStates(const AccessibilityState& before, const AccessibilityState& now) {
    QAccessible::State changed;
    changed.focused = before.focused != now.focused;
    changed.focusable = before.focusable != now.focusable;
    changed.checked = before.checked != now.checked;
    changed.disabled = before.disabled != now.disabled;
    changed.selected = before.selected != now.selected;
    changed.invisible = before.invisible != now.invisible;
    changed.offscreen = before.offscreen != now.offscreen;
    return changed;
}

// The element itself counts as within; the walk climbs parent links until it meets the ancestor or
// runs out.
bool isWithin(const Element* element, const Element* ancestor) {
    for (; element; element = element->parent())
        if (element == ancestor) return true;
    return false;
}

// The object itself is not passed to enter; enter's result decides whether a child's own children
// are visited, which lets callers stop at the outermost match of a subtree.
void visit(const AccessibilityObject& object, const std::function<bool(const AccessibilityObject&)>& enter) {
    for (const auto& child : object.children)
        if (enter(child)) visit(child, enter);
}

} // namespace

// The function-local static runs its initialiser once, so the factory is installed a single time
// however many bridges are made.
void installAccessibilityFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&makeInterface);
        return true;
    }();
    (void)installed;
}

AccessibilityBridge::AccessibilityBridge(HostingWindow& window)
    : window_(window) {
    // Every row is read, not only those in sight: built now, before the first tree.
    window_.graph().setBuildsOutOfSight(isAccessibilityActive());
    // A pending update is applied first, so the tree announce records matches the graph as it
    // stands.
    if (window_.graph().needsUpdate()) window_.updateNow();
    // What stands when assistive technology first asks is not news.
    announce();
}

// Every id still registered is deleted, so no interface is left pointing back at this bridge.
AccessibilityBridge::~AccessibilityBridge() {
    window_.graph().setBuildsOutOfSight(false);
    for (const auto& [key, id] : interfaces_)
        QAccessible::deleteAccessibleInterface(id);
}

const AccessibilityObject& AccessibilityBridge::tree() {
    Graph& graph = window_.graph();
    // A rebuild happens only when the layout generation moved or built_ was cleared; otherwise
    // pointers held in objects_ and parents_ stay valid.
    if (built_ && builtAt_ == graph.layoutGeneration()) return tree_;
    tree_ = accessibilityTree(graph);
    built_ = true;
    builtAt_ = graph.layoutGeneration();
    // The old pointers point into the tree just replaced, so both maps are refilled; the root
    // itself is never indexed and serves only as its children's parent.
    objects_.clear();
    parents_.clear();
    for (auto& child : tree_.children)
        name(child);
    for (const auto& child : tree_.children)
        index(child, tree_);
    // Field names kept for keys no longer in the tree are dropped.
    std::erase_if(fieldNames_, [&](const auto& entry) { return !objects_.count(entry.first); });
    return tree_;
}

// Names that the tree alone cannot give: a text field's while it is edited, a list's.
void AccessibilityBridge::name(AccessibilityObject& object) {
    if (object.widget && object.name.empty()) {
        // Its text from before the editing began, so the name does not change with each key.
        const auto key = object.key();
        // The stored name is refreshed whenever the field is not focused or has none yet: a field
        // holding "abc" is named "abc", keeps that name while focused and edited to "abcd", and
        // becomes "abcd" once focus leaves.
        if (!object.state.focused || !fieldNames_.count(key)) fieldNames_[key] = object.value;
        object.name = fieldNames_[key];
        if (object.name.empty()) object.name = object.placeholder;
    }
    // A list left without a name takes the window's title.
    if (object.role == AccessibilityRole::list && object.name.empty())
        object.name = window_.window()->windowTitle().toStdString();
    for (auto& child : object.children)
        name(child);
}

// Records each object and its parent as pointers into tree_, valid until the next rebuild.
void AccessibilityBridge::index(const AccessibilityObject& object, const AccessibilityObject& parent) {
    objects_[object.key()] = &object;
    parents_[object.key()] = &parent;
    for (const auto& child : object.children)
        index(child, object);
}

// tree() runs first so a stale tree is rebuilt before lookup; while removals are being told, keys
// missing from the current tree resolve to the previous tree kept in departed_.
const AccessibilityObject* AccessibilityBridge::find(const Key& key) {
    tree();
    if (auto it = objects_.find(key); it != objects_.end()) return it->second;
    if (telling_) {
        if (auto it = departedObjects_.find(key); it != departedObjects_.end()) return it->second;
    }
    return nullptr;
}

// Resolves the same way as find, including departed parents while removals are told.
const AccessibilityObject* AccessibilityBridge::parentOf(const Key& key) {
    tree();
    if (auto it = parents_.find(key); it != parents_.end()) return it->second;
    if (telling_) {
        if (auto it = departedParents_.find(key); it != departedParents_.end()) return it->second;
    }
    return nullptr;
}

QAccessibleInterface* AccessibilityBridge::windowInterface() const {
    return QAccessible::queryAccessibleInterface(&window_);
}

// An interface is reused while Qt still holds one for the stored id; otherwise a new one is made
// and registered, and Qt takes ownership of it. The interface refers to its object by key, so it
// outlives tree rebuilds.
QAccessibleInterface* AccessibilityBridge::interfaceFor(const AccessibilityObject& object) {
    if (auto it = interfaces_.find(object.key()); it != interfaces_.end()) {
        if (auto* existing = QAccessible::accessibleInterface(it->second)) return existing;
    }
    auto* made = new ElementInterface(*this, object.key());
    interfaces_[object.key()] = QAccessible::registerAccessibleInterface(made);
    return made;
}

namespace {

// Whether a click at the object's centre lands on a view of its.
bool reached(Graph& graph, const AccessibilityObject& object) {
    // A frame of (0, 0, 100, 40) is tested at (50, 20); an empty or offscreen frame is never
    // reached.
    if (object.frame.isEmpty() || object.state.offscreen) return false;
    for (const auto& entry : hitTest(graph, {object.frame.midX(), object.frame.midY()}))
        if (isWithin(entry.element, object.element)) return true;
    return false;
}

// The element itself is included, so a scrollable element counts as inside a scroll view.
bool insideScrollView(const Element* element) {
    for (const Element* e = element; e; e = e->parent())
        if (userScrollable(*e)) return true;
    return false;
}

} // namespace

// An object with an activate action can act without any geometry; others must be reachable by a
// click now, or lie in something the user can scroll.
bool AccessibilityBridge::canAct(const Key& key) {
    const auto* object = find(key);
    if (!object || object->state.disabled) return false;
    if (object->activate) return true;
    // What a click would not reach now, scrolling may bring into sight.
    return reached(window_.graph(), *object) || insideScrollView(object->element);
}

// The loop stops once the object is gone, has an activate action, or scrollIntoView reports no
// movement; updateNow relays out so the next find sees the new frames.
void AccessibilityBridge::bringIntoSight(const Key& key) {
    // Rows never measured are placed by estimate, so each scroll may move them: a few rounds.
    for (int round = 0; round < 4; ++round) {
        const auto* object = find(key);
        if (!object || object->activate) return;
        bool moved = false;
        withTransaction(Transaction(), [&] { moved = scrollIntoView(const_cast<Element&>(*object->element)); });
        if (!moved) return;
        window_.updateNow();
    }
}

bool AccessibilityBridge::press(const Key& key) {
    if (!canAct(key)) return false;
    if (const auto* object = find(key); object && object->activate) {
        // The activate action runs in a fresh Transaction and needs no click.
        withTransaction(Transaction(), object->activate);
        return true;
    }
    bringIntoSight(key);
    // Looked up again because updateNow during scrolling may rebuild the tree and leave the
    // earlier pointer dangling.
    const auto* object = find(key);
    if (!object || !reached(window_.graph(), *object)) return false;
    PointerEvent click;
    // A single click at the frame's centre, down then up, counts as pressed once dispatched,
    // whether or not a view handles it.
    click.location = {object->frame.midX(), object->frame.midY()};
    click.clickCount = 1;
    EventDispatcher events(window_.graph());
    events.pointerDown(click);
    events.pointerUp(click);
    return true;
}

bool AccessibilityBridge::focus(const Key& key) {
    const auto* object = find(key);
    if (!object || !object->state.focusable) return false;
    bringIntoSight(key);
    object = find(key);
    if (!object) return false;
    // The target the object speaks for: inside its element, or among its modifiers.
    auto* element = const_cast<Element*>(object->element);
    // A focus target inside the element is preferred; otherwise the walk climbs from the element
    // itself up to object->top and no further.
    Element* target = firstFocusTarget(*element);
    for (Element* e = element; !target && e; e = e->parent()) {
        if (isFocusTarget(*e)) target = e;
        if (e == object->top) break;
    }
    if (!target) return false;
    EventDispatcher events(window_.graph());
    withTransaction(Transaction(), [&] { events.focus(target); });
    window_.updateNow();
    // Success means focus actually landed on the target after the update.
    return events.focusedElement() == target;
}

void AccessibilityBridge::dropInterface(const Key& key) {
    auto it = interfaces_.find(key);
    if (it == interfaces_.end()) return;
    QAccessible::deleteAccessibleInterface(it->second);
    interfaces_.erase(it);
}

// While inactive, interfaces Qt no longer holds or reports invalid are dropped, and the
// announcement state is reset so the first announce after reactivation records the tree without
// telling anything.
void AccessibilityBridge::graphDidUpdate() {
    if (!isAccessibilityActive()) {
        // Nobody listens: interfaces of objects that went are let go, nothing is built.
        window_.graph().setBuildsOutOfSight(false);
        std::vector<Key> gone;
        for (const auto& [key, id] : interfaces_) {
            auto* iface = QAccessible::accessibleInterface(id);
            if (!iface || !iface->isValid()) gone.push_back(key);
        }
        for (const auto& key : gone)
            dropInterface(key);
        announcedAt_ = window_.graph().causedLayoutCount();
        announced_.clear();
        departed_ = {};
        departedObjects_.clear();
        departedParents_.clear();
        primed_ = false;
        built_ = false;
        return;
    }
    window_.graph().setBuildsOutOfSight(true);
    // Frames of an animation change no name, value or state, and bring nothing new.
    if (window_.graph().causedLayoutCount() == announcedAt_) return;
    announce();
}

// Snapshots name, value and state per key, the baseline the next announce compares against.
std::unordered_map<AccessibilityKey, AccessibilityBridge::Announced, AccessibilityKeyHash>
AccessibilityBridge::announcedState() {
    std::unordered_map<Key, Announced, AccessibilityKeyHash> result;
    for (const auto& [key, object] : objects_)
        result[key] = {object->name, object->value, object->state};
    return result;
}

void AccessibilityBridge::announce() {
    announcedAt_ = window_.graph().causedLayoutCount();
    tree();
    if (primed_) {
        // What went is told while it can still be asked about (its parent, its place): only
        // the outermost object of each removed subtree, as its parent loses it.
        telling_ = true;
        // An object still present is descended into; one that is gone is recorded and not entered,
        // so removing a row with two labels tells one destruction, the row's.
        std::vector<Key> removed;
        visit(departed_, [&](const AccessibilityObject& object) {
            if (objects_.count(object.key())) return true;
            removed.push_back(object.key());
            return false;
        });
        for (const auto& key : removed) {
            // departedObjects_ still points into the previous departed_ copy, which stays
            // untouched until it is replaced below.
            QAccessibleEvent event(interfaceFor(*departedObjects_.at(key)), QAccessible::ObjectDestroyed);
            announceEvent(event);
        }
        telling_ = false;
        // What came is told once for each added subtree, its parent telling where it lies.
        visit(tree_, [&](const AccessibilityObject& object) {
            if (departedObjects_.count(object.key())) return true;
            QAccessibleEvent event(interfaceFor(object), QAccessible::ObjectCreated);
            announceEvent(event);
            return false;
        });
        // Changes are told only for keys present at the last announce; new objects were already
        // told as created.
        for (const auto& [key, object] : objects_) {
            auto before = announced_.find(key);
            if (before == announced_.end()) continue;
            if (before->second.name != object->name) {
                QAccessibleEvent event(interfaceFor(*object), QAccessible::NameChanged);
                announceEvent(event);
            }
            if (before->second.value != object->value) {
                QAccessibleValueChangeEvent event(interfaceFor(*object), QString::fromStdString(object->value));
                announceEvent(event);
            }
            if (before->second.state != object->state) {
                QAccessibleStateChangeEvent event(interfaceFor(*object), changedStates(before->second.state, object->state));
                announceEvent(event);
            }
        }
    }
    // Interfaces are dropped only after the destruction events that needed them.
    std::vector<Key> gone;
    for (const auto& [key, id] : interfaces_)
        if (!objects_.count(key)) gone.push_back(key);
    for (const auto& key : gone)
        dropInterface(key);
    announced_ = announcedState();
    // Kept as told, for the removals the next change brings.
    departed_ = tree_;
    departedObjects_.clear();
    departedParents_.clear();
    for (const auto& child : departed_.children) {
        std::function<void(const AccessibilityObject&, const AccessibilityObject&)> keep =
            [&](const AccessibilityObject& object, const AccessibilityObject& parent) {
                departedObjects_[object.key()] = &object;
                departedParents_[object.key()] = &parent;
                for (const auto& inner : object.children)
                    keep(inner, object);
            };
        keep(child, departed_);
    }
    // told is false on the first announce, so the focus it finds is recorded without an event.
    const bool told = primed_;
    primed_ = true;

    const auto* focused = focusedObject(tree_);
    const Key focusedKey = focused ? focused->key() : Key{};
    if (focusedKey == announcedFocus_) return;
    announcedFocus_ = focusedKey;
    // Focus moving to nothing is recorded but not told.
    if (!focused || !told) return;
    QAccessibleEvent event(interfaceFor(*focused), QAccessible::Focus);
    announceEvent(event);
}

} // namespace ui::detail

namespace ui {

namespace {
// Unset, Qt's own isActive decides; overrideAccessibilityActive can force either answer.
std::optional<bool>& activeOverride() {
    static std::optional<bool> active;
    return active;
}
std::function<void(QAccessibleEvent&)>& announcer() {
    static std::function<void(QAccessibleEvent&)> announce;
    return announce;
}
} // namespace

bool isAccessibilityActive() {
    return activeOverride().value_or(QAccessible::isActive());
}

void overrideAccessibilityActive(std::optional<bool> active) {
    activeOverride() = active;
}

void setAccessibilityAnnouncer(std::function<void(QAccessibleEvent&)> announce) {
    announcer() = std::move(announce);
}

// Without an announcer set, events go straight to Qt's updateAccessibility.
void announceEvent(QAccessibleEvent& event) {
    if (announcer())
        announcer()(event);
    else
        QAccessible::updateAccessibility(&event);
}

} // namespace ui
