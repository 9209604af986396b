/*
 * Routes a graph's pointer, scroll and key events to the views whose nodes take them, and reports
 * every change of the held modifier keys before handling the event that carries it. A primary
 * press goes first to a scroll indicator. Otherwise focus is handled, and the gesture nodes on the
 * hit path go into a PointerArena, which feeds every later move and release to their recognizers
 * and decides which exclusive gesture wins. The per-graph EventState carries the arena, hover set,
 * click counting, pending focus and pointer position from one call to the next. Keys try the
 * focused chain, then Tab and menu keys, then shortcuts at the top modal level, then page keys.
 */
#include "ui/EventDispatcher.h"

#include "DragSession.h"
#include "EventNodes.h"

#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "ui/EnvironmentKeys.h"
#include "ui/EventTargets.h"
#include "ui/HostedWidgets.h"
#include "ui/Transaction.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <utility>

namespace ui {

namespace detail {

// The gestures one press reaches, innermost first, and who has won. A gesture that begins or
// is recognised fails every other exclusive one still in play; when several do so on the same
// event, the innermost wins. Simultaneous gestures neither fail others nor are failed.
class PointerArena : public std::enable_shared_from_this<PointerArena> {
public:
    using Wish = GestureRecognizer::Wish;
    // The timer step goes only to the one participant whose timer fired.
    enum class Step { down, moved, up, timer };

    // One recognizer in play for the current press, with what it needs to turn root points into
    // its own coordinates.
    struct Participant {
        std::weak_ptr<ElementRef> element;
        std::unique_ptr<GestureRecognizer> recognizer;
        QTransform toGesture; // root points to the gesture's coordinate space
        graphics::CGSize size;
        // A simultaneous participant is never the winner and is never finished because another one
        // won.
        bool simultaneous = false;
        // Set when the recognizer performed begin; it is then left out of the winner search, but
        // another exclusive winner still finishes it.
        bool active = false;
        // Once set, the participant gets no further events.
        bool done = false;
        // Zero means no timer is pending.
        foundation::RunLoop::Token timer = 0;
    };

    // The click count is fixed for the whole press and goes into every sample.
    explicit PointerArena(int clickCount)
        : clickCount_(clickCount) {}
    // Cancels timers still pending; their callbacks hold only a weak pointer, so one that fires
    // later does nothing anyway.
    ~PointerArena() {
        for (auto& p : participants_) {
            if (p.timer) foundation::RunLoop::main().cancel(p.timer);
        }
    }

    // All participants must be added before start: the timer callbacks keep addresses of vector
    // elements, which a later push_back could move.
    void add(Participant participant) { participants_.push_back(std::move(participant)); }
    bool isEmpty() const { return participants_.empty(); }
    // Whether a gesture of the press has begun and is still going (only drags begin).
    bool isDragging() const {
        return std::any_of(participants_.begin(), participants_.end(),
                           [](const Participant& p) { return p.active && !p.done; });
    }

    // Every recognizer is told first, then down is delivered. Timers are scheduled only
    // afterwards, so a recognizer that failed or won on down gets none.
    void start(graphics::CGPoint location, EventModifiers modifiers) {
        for (auto& p : participants_)
            p.recognizer->started();
        run(Step::down, location, modifiers, nullptr);
        // The timer callback keeps only a weak pointer, so a pending timer does not keep a
        // released press's arena alive.
        std::weak_ptr<PointerArena> weak = shared_from_this();
        for (auto& p : participants_) {
            if (p.done) continue;
            if (auto delay = p.recognizer->timeout()) {
                p.timer = foundation::RunLoop::main().scheduleAfter(*delay, [weak, which = &p] {
                    if (auto arena = weak.lock()) arena->timerFired(which);
                });
            }
        }
    }
    void moved(graphics::CGPoint location, EventModifiers modifiers) {
        run(Step::moved, location, modifiers, nullptr);
    }
    void up(graphics::CGPoint location, EventModifiers modifiers) {
        // Whatever is still in play after the release is finished.
        run(Step::up, location, modifiers, nullptr);
        cancel();
    }
    void cancel() {
        for (auto& p : participants_)
            finish(p);
    }

private:
    // The token is cleared first because this timer has already run, so finish does not cancel it.
    // The step reuses the last location and modifiers.
    void timerFired(Participant* which) {
        which->timer = 0;
        run(Step::timer, lastLocation_, lastModifiers_, which);
    }

    // Safe to call twice. The recognizer hears finished only while its element still exists.
    void finish(Participant& p) {
        if (p.done) return;
        p.done = true;
        if (p.timer) foundation::RunLoop::main().cancel(p.timer);
        p.timer = 0;
        if (alive(p)) p.recognizer->finished();
    }
    static bool alive(const Participant& p) {
        auto ref = p.element.lock();
        return ref && ref->element;
    }
    static bool leaving(const Participant& p) {
        auto ref = p.element.lock();
        return ref && ref->element && ref->element->isLeaving();
    }

    // Runs in three passes: collect each live participant's wish, choose the winner, then finish
    // losers and perform the rest. Example, innermost first: tap (exclusive, wishes none), drag
    // (exclusive, wishes begin), scroll (simultaneous, wishes none). The drag wins, the tap is
    // finished as beaten, the scroll stays and performs nothing.
    void run(Step step, graphics::CGPoint location, EventModifiers modifiers, Participant* only) {
        // Kept for a later timer step, which has no location of its own.
        lastLocation_ = location;
        lastModifiers_ = modifiers;
        const double time = foundation::Clock::current()->uptime();
        // Participants that are skipped keep none, so they neither win nor perform.
        std::vector<Wish> wishes(participants_.size(), Wish::none);
        for (std::size_t i = 0; i < participants_.size(); ++i) {
            auto& p = participants_[i];
            if (p.done) continue;
            if (!alive(p)) {
                p.done = true; // its view is gone, and with it what its callbacks would reach
                continue;
            }
            if (leaving(p)) {
                finish(p); // its view was removed and only paints on its way out
                continue;
            }
            // This filter comes after the liveness checks, so a timer step still retires
            // participants whose views have gone.
            if (only && only != &p) continue;
            GestureSample sample{p.toGesture.map(QPointF(location.x, location.y)), time, clickCount_,
                                 modifiers, p.size};
            switch (step) {
            case Step::down:
                wishes[i] = p.recognizer->down(sample);
                break;
            case Step::moved:
                wishes[i] = p.recognizer->moved(sample);
                break;
            case Step::up:
                wishes[i] = p.recognizer->up(sample);
                break;
            case Step::timer:
                wishes[i] = p.recognizer->timerFired();
                break;
            }
        }
        // The innermost exclusive gesture that would start now wins over the others.
        std::optional<std::size_t> winner;
        // The first match wins because participants are stored innermost first.
        for (std::size_t i = 0; i < participants_.size(); ++i) {
            const auto& p = participants_[i];
            if (p.done || p.simultaneous || p.active) continue;
            if (wishes[i] == Wish::begin || wishes[i] == Wish::recognize) {
                winner = i;
                break;
            }
        }
        std::vector<std::size_t> perform;
        for (std::size_t i = 0; i < participants_.size(); ++i) {
            auto& p = participants_[i];
            if (p.done) continue;
            // Also finishes an already active exclusive gesture when another exclusive one begins
            // or recognizes.
            const bool beaten = winner && i != *winner && !p.simultaneous;
            if (beaten || wishes[i] == Wish::fail) {
                finish(p);
                continue;
            }
            if (wishes[i] != Wish::none) perform.push_back(i);
        }
        // All performs run in one transaction, and only after every loser has been finished, so a
        // beaten recognizer never performs.
        withTransaction(Transaction(), [&] {
            for (auto i : perform) {
                auto& p = participants_[i];
                // Checked again because an earlier perform may have finished this participant or
                // removed its view.
                if (p.done || !alive(p) || leaving(p)) continue;
                // Active is set before perform, and recognize finishes the participant after
                // perform, so a recognized gesture takes no further events.
                if (wishes[i] == Wish::begin) p.active = true;
                p.recognizer->perform(wishes[i]);
                if (wishes[i] == Wish::recognize) finish(p);
            }
        });
    }

    // Innermost first, in the order pointerDown finds them on the hit path.
    std::vector<Participant> participants_;
    int clickCount_;
    graphics::CGPoint lastLocation_;
    EventModifiers lastModifiers_;
};

} // namespace detail

namespace {

// Does nothing if the scroll view has gone or no longer scrolls.
void continueIndicatorDrag(const detail::IndicatorDrag& drag, graphics::CGPoint point) {
    auto ref = drag.scrollView.lock();
    if (!ref || !ref->element) return;
    if (const auto* node = detail::userScrollable(*ref->element)) node->continueIndicatorDrag(*ref->element, drag, point);
}

using detail::EventState;

// Depth-first, each element before its children, which gives the Tab order. An invisible element
// hides its whole subtree.
void collectTargets(Element& element, std::vector<Element*>& out) {
    if (!element.isVisible()) return;
    if (detail::isFocusTarget(element)) out.push_back(&element);
    // The title area above the content is read, and so reached, first.
    const auto& children = element.children();
    // Children are visited in reverse here so that the title area comes before the content.
    if (element.node().typeName() == "ToolbarArea") {
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            collectTargets(**it, out);
        return;
    }
    for (const auto& child : children)
        collectTargets(*child, out);
}

// Collects visible shortcut targets depth-first, each element before its children.
void collectShortcutTargets(Element& element, std::vector<Element*>& out) {
    if (!element.isVisible()) return;
    if (element.nodeAs<detail::ShortcutTargetNode>()) out.push_back(&element);
    for (const auto& child : element.children())
        collectShortcutTargets(*child, out);
}

// Collects visible modifier observers, skipping invisible subtrees.
void collectModifierObservers(Element& element, std::vector<Element*>& out) {
    if (!element.isVisible()) return;
    if (element.nodeAs<detail::ModifierKeysNode>()) out.push_back(&element);
    for (const auto& child : element.children())
        collectModifierObservers(*child, out);
}

// Lowercases only ASCII, so 'S' matches 's'; other characters must match exactly.
char32_t folded(char32_t c) {
    return c < 0x80 ? char32_t(std::towlower(wint_t(c))) : c;
}

// Only these modifiers count for shortcuts and Tab; any others held are ignored.
constexpr EventModifiers shortcutModifiers =
    EventModifiers::shift | EventModifiers::control | EventModifiers::option | EventModifiers::command;

bool enabled(const Element& element) {
    return element.environment().get<IsEnabledKey>();
}


// How far the pointer may move before a drag around `target` begins, when a view around it
// (on the hit path) can be dragged.
std::optional<CGFloat> dragSlopAbove(const std::vector<HitPathEntry>& path, const Element* target) {
    // Looks at the path entries that contain the target, other than the target itself. It returns
    // the first enabled drag gesture that needs some distance before it starts.
    for (const auto& entry : path) {
        if (entry.element == target || !detail::isInside(target, entry.element)) continue;
        const auto* node = entry.element->nodeAs<detail::GestureNode>();
        if (!node || !node->mask().contains(GestureMask::gesture) || !enabled(*entry.element)) continue;
        const auto* drag = dynamic_cast<const DragGesture*>(node->gesture().get());
        if (drag && drag->minimumDistance() > 0) return drag->minimumDistance();
    }
    return std::nullopt;
}

// A press on a painted editor that has the focus goes on to the editor once it shows.
bool pressPaintedEditor(Graph& graph, const HitPathEntry& top) {
    // Acts only when the editor is focused but not yet live. The press is passed on in the
    // element's own coordinates.
    auto* hosted = detail::hostedTextInput(top.element);
    if (!hosted || hosted->isLive() || detail::focusedElement(graph) != top.element) return false;
    const auto origin = top.element->frame().origin;
    hosted->pressWhilePainted(top.point - QPointF(origin.x, origin.y));
    return true;
}

} // namespace

EventModifiers EventDispatcher::modifiers() const {
    return detail::eventState(graph_).modifiers;
}

// Actions are collected before any runs, so actions that change the tree do not change this walk.
// Each observer sees only its masked bits. Example: mask shift, old shift+command, now command
// gives the call (shift, none); with mask option there is no call.
void EventDispatcher::modifiersChanged(EventModifiers now) {
    auto& state = detail::eventState(graph_);
    const EventModifiers old = state.modifiers;
    if (old == now) return;
    state.modifiers = now;
    std::vector<Element*> observers;
    collectModifierObservers(graph_.root(), observers);
    std::vector<std::pair<std::function<void(EventModifiers, EventModifiers)>,
                          std::pair<EventModifiers, EventModifiers>>>
        calls;
    for (auto* element : observers) {
        const auto* node = element->nodeAs<detail::ModifierKeysNode>();
        const auto before = old.intersection(node->mask());
        const auto after = now.intersection(node->mask());
        if (before != after && node->action()) calls.push_back({node->action(), {before, after}});
    }
    withTransaction(Transaction(), [&] {
        for (const auto& [action, change] : calls)
            action(change.first, change.second);
    });
}

// Returns whether the press was taken, either by an indicator, a secondary-click target, an editor
// or gestures.
bool EventDispatcher::pointerDown(const PointerEvent& event) {
    modifiersChanged(event.modifiers);
    auto& state = detail::eventState(graph_);
    // The old arena is moved out before it is cancelled, so state holds no arena while its finish
    // callbacks run.
    if (state.arena) {
        auto previous = std::move(state.arena);
        previous->cancel();
    }
    // Updates the pointer position, hover and the old arena before the press is handled.
    pointerMoved(event);
    if (event.button == PointerEvent::Button::primary) {
        // A press on a scroll indicator takes the whole press; later moves and the release go to
        // it alone.
        for (Element* scrollable : detail::userScrollablesAt(graph_.root(), event.location)) {
            state.indicatorDrag = detail::userScrollable(*scrollable)->beginIndicatorDrag(*scrollable, event.location);
            if (state.indicatorDrag) return true;
        }
    }
    const auto path = hitTest(graph_, event.location);

    // A secondary press goes to the first enabled target on the path, in that element's
    // coordinates. It counts as taken even when the action is empty.
    if (event.button == PointerEvent::Button::secondary) {
        for (const auto& entry : path) {
            const auto* node = entry.element->nodeAs<detail::SecondaryClickNode>();
            if (!node || !enabled(*entry.element)) continue;
            const auto origin = entry.element->frame().origin;
            const graphics::CGPoint local{entry.point.x() - origin.x, entry.point.y() - origin.y};
            if (node->action()) withTransaction(Transaction(), [&] { node->action()(local); });
            return true;
        }
        return false;
    }

    const double now = foundation::Clock::current()->uptime();
    const QPointF at(event.location.x, event.location.y);
    const QPointF apart = at - state.lastClickPoint;
    // A count from the platform is used as given, but never below 1. Otherwise a press within the
    // interval and distance of the last one adds to the count. Example: presses 0.2 s apart at the
    // same point give 2, then 3.
    if (event.clickCount) {
        state.clickCount = std::max(1, *event.clickCount);
    } else if (now - state.lastClickTime <= doubleClickInterval &&
               std::hypot(apart.x(), apart.y()) <= doubleClickDistance) {
        ++state.clickCount;
    } else {
        state.clickCount = 1;
    }
    state.lastClickTime = now;
    state.lastClickPoint = at;

    // A click on a focus target gives it the focus; inside a view that can be dragged, only
    // once released without dragging.
    state.pendingFocus.reset();
    bool pressedEditor = false;
    // Only the first focus target on the path that is not a keyboard-only control is considered.
    for (const auto& entry : path) {
        if (!detail::isFocusTarget(*entry.element) || detail::keyboardControlAt(*entry.element)) continue;
        // Inside a draggable view, focus waits for a release without dragging. The press still
        // counts as taken.
        if (const auto slop = dragSlopAbove(path, entry.element)) {
            state.pendingFocus = detail::EventState::PendingFocus{entry.element->reference(), at, *slop};
            pressedEditor = true;
        } else {
            detail::setFocus(graph_, entry.element, false);
            pressedEditor = pressPaintedEditor(graph_, path.front());
        }
        break;
    }

    // The arena is sized by the click count just computed.
    auto arena = std::make_shared<detail::PointerArena>(state.clickCount);
    std::vector<detail::PointerArena::Participant> found;
    for (const auto& entry : path) {
        const auto* node = entry.element->nodeAs<detail::GestureNode>();
        if (!node) continue;
        // A gesture without its subviews' gestures drops the inner ones found so far.
        if (!node->mask().contains(GestureMask::subviews)) found.clear();
        // A node without its own gesture bit, or a disabled one, adds nothing but keeps the inner
        // gestures found so far.
        if (!node->mask().contains(GestureMask::gesture) || !enabled(*entry.element)) continue;
        detail::PointerArena::Participant p;
        p.element = entry.element->reference();
        // Lets the recognizer read the node's current gesture after updates; it returns null once
        // the element is gone.
        auto current = [ref = p.element]() -> std::shared_ptr<const Gesture> {
            auto alive = ref.lock();
            if (!alive || !alive->element) return nullptr;
            const auto* now = alive->element->nodeAs<detail::GestureNode>();
            return now ? now->gesture() : nullptr;
        };
        p.recognizer = node->gesture()->makeRecognizer(std::move(current));
        p.simultaneous = node->isSimultaneous();
        p.size = entry.element->frame().size;
        p.toGesture = entry.toElement;
        const auto* drag = dynamic_cast<const DragGesture*>(node->gesture().get());
        // Non-drag gestures and local drags get points relative to their element's frame. Other
        // drags get an identity transform, so they see root points.
        if (!drag || drag->coordinateSpace() == CoordinateSpace::local) {
            const auto origin = entry.element->frame().origin;
            p.toGesture = p.toGesture * QTransform::fromTranslate(-origin.x, -origin.y);
        } else {
            p.toGesture = QTransform();
        }
        found.push_back(std::move(p));
    }
    // With no gestures the press counts only if an editor took it.
    if (found.empty()) return pressedEditor;
    for (auto& p : found)
        arena->add(std::move(p));
    // State holds the arena before start, so calls made while down is delivered see it.
    state.arena = arena;
    arena->start(event.location, event.modifiers);
    return true;
}

void EventDispatcher::pointerMoved(const PointerEvent& event) {
    modifiersChanged(event.modifiers);
    auto& state = detail::eventState(graph_);
    state.pointer = event.location;
    // While an indicator is dragged, moves go only to it; hover and gestures are not updated.
    if (state.indicatorDrag) {
        continueIndicatorDrag(*state.indicatorDrag, event.location);
        return;
    }
    if (auto arena = state.arena) arena->moved(event.location, event.modifiers);
    // The pending focus is dropped once the pointer has moved the slop or more. Example: slop 3
    // and a move of (3, 4) gives 5, so it is dropped.
    if (state.pendingFocus) {
        const QPointF moved = QPointF(event.location.x, event.location.y) - state.pendingFocus->at;
        if (std::hypot(moved.x(), moved.y()) >= state.pendingFocus->slop) state.pendingFocus.reset();
    }

    // Hovering follows the views under the pointer.
    std::vector<Element*> now;
    for (const auto& entry : hitTest(graph_, event.location)) {
        // Inserting at the front turns the innermost-first path into outermost first, matching
        // `hovered`.
        if (entry.element->nodeAs<detail::HoverNode>()) now.insert(now.begin(), entry.element);
    }
    std::vector<Element*> before;
    for (const auto& weak : state.hovered) {
        auto ref = weak.lock();
        if (ref && ref->element) before.push_back(ref->element);
    }
    std::vector<std::pair<std::function<void(bool)>, bool>> calls;
    // Exits are reported innermost first, then entries outermost first.
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        if (std::find(now.begin(), now.end(), *it) == now.end())
            calls.push_back({(*it)->nodeAs<detail::HoverNode>()->action(), false});
    }
    for (auto* element : now) {
        if (std::find(before.begin(), before.end(), element) == before.end())
            calls.push_back({element->nodeAs<detail::HoverNode>()->action(), true});
    }
    state.hovered.clear();
    for (auto* element : now)
        state.hovered.push_back(element->reference());
    // Calls run after `hovered` is updated, so a re-entrant move sees the new set.
    withTransaction(Transaction(), [&] {
        for (const auto& [action, inside] : calls) {
            if (action) action(inside);
        }
    });
}

void EventDispatcher::pointerUp(const PointerEvent& event) {
    modifiersChanged(event.modifiers);
    auto& state = detail::eventState(graph_);
    if (state.indicatorDrag) {
        // The indicator drag gets the release point and ends.
        continueIndicatorDrag(*std::exchange(state.indicatorDrag, std::nullopt), event.location);
        return;
    }
    // The arena is moved out so state no longer holds it while the release is delivered.
    if (auto arena = std::move(state.arena)) arena->up(event.location, event.modifiers);
    // The pending focus is applied on release. A painted editor under the original press point
    // gets the press replayed.
    if (auto pending = std::exchange(state.pendingFocus, std::nullopt)) {
        auto ref = pending->target.lock();
        if (!ref || !ref->element) return;
        detail::setFocus(graph_, ref->element, false);
        for (const auto& entry : hitTest(graph_, graphics::CGPoint{pending->at.x(), pending->at.y()})) {
            if (entry.element == ref->element) pressPaintedEditor(graph_, entry);
        }
    }
}

bool EventDispatcher::scroll(const ScrollEvent& event) {
    modifiersChanged(event.modifiers);
    detail::eventState(graph_).pointer = event.location;
    // A zero delta is not taken.
    if (event.delta.width == 0 && event.delta.height == 0) return false;
    // The first scroll view under the pointer that can move by the delta takes it, so a view at
    // its limit lets an outer one scroll.
    for (Element* scrollable : detail::userScrollablesAt(graph_.root(), event.location)) {
        const auto* node = detail::userScrollable(*scrollable);
        if (node->canScrollBy(*scrollable, event.delta)) {
            withTransaction(Transaction(), [&] { node->scrollBy(*scrollable, event.delta); });
            return true;
        }
    }
    return false;
}

namespace {

// The scroll view the page keys move: around the focus, else under the pointer, else the first.
Element* pageKeyTarget(Graph& graph) {
    // A scroll view containing the focus wins, then the first one under the last known pointer
    // position, then the first of all.
    const auto all = detail::userScrollables(graph.root());
    if (all.empty()) return nullptr;
    for (Element* e = detail::focusedElement(graph); e; e = e->parent()) {
        if (std::find(all.begin(), all.end(), e) != all.end()) return e;
    }
    if (const auto& pointer = detail::eventState(graph).pointer) {
        const auto under = detail::userScrollablesAt(graph.root(), *pointer);
        if (!under.empty()) return under.front();
    }
    return all.front();
}


// Home and End jump to an edge; Page Up and Page Down scroll vertically by one page. The result
// says whether it scrolled.
bool pageKey(Graph& graph, KeyEquivalent key) {
    const bool page = key == KeyEquivalent::pageUp || key == KeyEquivalent::pageDown;
    const bool edge = key == KeyEquivalent::home || key == KeyEquivalent::end;
    if (!page && !edge) return false;
    Element* scrollable = pageKeyTarget(graph);
    if (!scrollable) return false;
    const auto* node = detail::userScrollable(*scrollable);
    return withTransaction(Transaction(), [&] {
        if (edge) return node->scrollToEdge(*scrollable, key == KeyEquivalent::end);
        const CGFloat length = node->pageLength(*scrollable);
        return node->scrollBy(*scrollable, {0, key == KeyEquivalent::pageDown ? length : -length});
    });
}

} // namespace

void EventDispatcher::cancelPointer() {
    detail::eventState(graph_).indicatorDrag.reset();
    detail::eventState(graph_).pendingFocus.reset();
    if (auto arena = std::move(detail::eventState(graph_).arena)) arena->cancel();
    // Also ends any drag session under way without a drop.
    detail::cancelDrag(graph_);
}

// Every view still hovered hears false, innermost first.
void EventDispatcher::pointerExited() {
    auto& state = detail::eventState(graph_);
    std::vector<std::function<void(bool)>> calls;
    for (auto it = state.hovered.rbegin(); it != state.hovered.rend(); ++it) {
        auto ref = it->lock();
        if (ref && ref->element) calls.push_back(ref->element->nodeAs<detail::HoverNode>()->action());
    }
    state.hovered.clear();
    withTransaction(Transaction(), [&] {
        for (const auto& action : calls) {
            if (action) action(false);
        }
    });
}

bool EventDispatcher::keyPress(const KeyPress& press) {
    modifiersChanged(press.modifiers);
    // Escape abandons a drag under way before anything else sees the key.
    if (press.key == KeyEquivalent::escape && press.phase != KeyPress::Phase::up) {
        auto& arena = detail::eventState(graph_).arena;
        if (detail::isDragging(graph_) || (arena && arena->isDragging())) {
            cancelPointer();
            return true;
        }
    }
    bool handled = false;
    withTransaction(Transaction(), [&] {
        // Walks from the focused element outward. At each element its key-press action goes first,
        // then the control's own keys, and the walk stops at the first one that takes the key.
        for (Element* e = focusedElement(); e && !handled; e = e->parent()) {
            const auto* node = e->nodeAs<detail::KeyPressNode>();
            if (node && node->action() && node->action()(press) == KeyPress::Result::handled) handled = true;
            if (!handled && detail::keyboardControlAt(*e)) handled = detail::controlKey(graph_, *e, press);
        }
    });
    if (handled) return true;
    // Only the down phase goes on to Tab, menu keys, shortcuts and page keys.
    if (press.phase != KeyPress::Phase::down) return false;

    const auto held = press.modifiers.intersection(shortcutModifiers);
    // Tab moves forward and Shift+Tab moves back; any other modifier lets the key fall through.
    if (press.key == KeyEquivalent::tab && (held == EventModifiers::none || held == EventModifiers::shift))
        return moveFocus(held != EventModifiers::shift);
    if ((press.key == KeyEquivalent::menu && held == EventModifiers::none) ||
        (press.key == KeyEquivalent::f10 && held == EventModifiers::shift))
        return openContextMenu();

    std::vector<Element*> targets;
    collectShortcutTargets(graph_.root(), targets);
    // A shown presentation is modal: what lies beneath it takes no shortcuts.
    int modalLevel = 0;
    for (auto* element : targets)
        modalLevel = std::max(modalLevel, element->environment().get<ModalLevelKey>());
    for (auto* element : targets) {
        if (element->environment().get<ModalLevelKey>() != modalLevel) continue;
        const auto& shortcut = element->environment().get<KeyboardShortcutKey>();
        if (!shortcut || !enabled(*element)) continue;
        // The characters must match after folding, and the modifiers must match exactly. Example:
        // a Command+S shortcut takes Command+s but not Command+Shift+S.
        if (folded(shortcut->key.character) != folded(press.key.character) ||
            shortcut->modifiers.intersection(shortcutModifiers) != held)
            continue;
        const auto& action = element->nodeAs<detail::ShortcutTargetNode>()->action();
        if (action) withTransaction(Transaction(), [&] { action(); });
        return true;
    }
    if (detail::controlReturn(graph_, press)) return true;
    // Page keys work only with no shortcut modifiers held.
    if (held == EventModifiers::none) return pageKey(graph_, press.key);
    return false;
}

// Uses the nearest enabled secondary-click target at or above the focus. An empty action there
// stops the search with false.
bool EventDispatcher::openContextMenu() {
    Element* focused = focusedElement();
    for (Element* e = focused; e; e = e->parent()) {
        const auto* node = e->nodeAs<detail::SecondaryClickNode>();
        if (!node || !enabled(*e)) continue;
        if (!node->action()) return false;
        // Below the focused view's leading edge, as a click there would open it.
        const auto at = focused->frame();
        const auto origin = e->frame().origin;
        const graphics::CGPoint local{at.minX() - origin.x, at.maxY() - origin.y};
        withTransaction(Transaction(), [&] { node->action()(local); });
        return true;
    }
    return false;
}

Element* EventDispatcher::focusedElement() const {
    return detail::focusedElement(graph_);
}

// Focuses the nearest focus target at or above `element`; with none, `element` itself.
void EventDispatcher::focus(Element* element) {
    Element* target = element;
    for (Element* e = element; e; e = e->parent()) {
        if (detail::isFocusTarget(*e)) {
            target = e;
            break;
        }
    }
    detail::setFocus(graph_, target, false);
}

// Wraps at both ends. Example: with 3 targets and index 2 focused, forward gives 0. With nothing
// focused, forward gives 0 and backward gives 2.
bool EventDispatcher::moveFocus(bool forward) {
    std::vector<Element*> targets;
    collectTargets(graph_.root(), targets);
    if (targets.empty()) return false;
    const auto n = targets.size();
    auto it = std::find(targets.begin(), targets.end(), focusedElement());
    std::size_t next = forward ? 0 : n - 1;
    if (it != targets.end()) {
        const auto index = std::size_t(it - targets.begin());
        next = forward ? (index + 1) % n : (index + n - 1) % n;
    }
    detail::setFocus(graph_, targets[next], false);
    return true;
}

} // namespace ui
