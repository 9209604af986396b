/*
 * Adds transparent wrapper nodes that react to an element's visibility and updates: appear and
 * disappear actions, tasks, change callbacks and subscriptions. None of them runs user code at the
 * moment it notices something. Each queues the work on the graph's action queue, which runs it
 * later in the update, after layout. State that must last longer than one node value is kept in
 * element slots under fixed keys, so it survives when a new node replaces the old one on each
 * update.
 */
#include "ui/Element.h"
#include "ui/Graph.h"
#include "ui/ViewNodes.h"

namespace ui {

namespace {

class AppearNode final : public detail::TransparentWrapperNode {
public:
    AppearNode(View content, std::function<void()> action, bool onAppear)
        : TransparentWrapperNode(std::move(content))
        , action_(std::move(action))
        , onAppear_(onAppear) {}
    std::string_view typeName() const override { return onAppear_ ? "OnAppear" : "OnDisappear"; }
    void visibilityChanged(Element& element, bool visible) const override {
        // One node class serves both modifiers: the action is queued only on the transition its
        // flag asks for, and an empty action is never queued.
        if (visible == onAppear_ && action_) element.graph().enqueueAction(action_);
    }

private:
    std::function<void()> action_;
    bool onAppear_;
};

// Holds at most one task for an element; destroying the holder cancels any task still running in
// it.
struct RunningTask {
    std::optional<foundation::Task<>> task;
    ~RunningTask() { cancel(); }
    void cancel() {
        // The task is dropped after it is cancelled, so that a later appearance can start a new
        // one.
        if (task) task->cancel();
        task.reset();
    }
};

class TaskNode final : public detail::TransparentWrapperNode {
public:
    TaskNode(View content, std::function<foundation::Task<>()> make)
        : TransparentWrapperNode(std::move(content))
        , make_(std::move(make)) {}
    std::string_view typeName() const override { return "Task"; }
    void visibilityChanged(Element& element, bool visible) const override {
        auto running = element.slot<RunningTask>("\x01task", [] { return std::make_shared<RunningTask>(); });
        // Disappearing cancels at once, but a start on appearing is deferred to the action queue.
        if (!visible) {
            running->cancel();
            return;
        }
        // Only a weak reference is captured, so a queued start does nothing once the element and
        // its slot are gone.
        element.graph().enqueueAction([make = make_, weak = std::weak_ptr<RunningTask>(running)] {
            auto running = weak.lock();
            // Appearing twice before the queue runs starts only one task.
            if (!running || running->task) return;
            running->task.emplace(make);
        });
    }

private:
    std::function<foundation::Task<>()> make_;
};

// Per-element memory of the last value seen and the action that saw it, kept across updates.
struct ChangeState {
    detail::EquatableValue value;
    View::ChangeAction action;
    bool seen = false;
};

class ChangeNode final : public detail::TransparentWrapperNode {
public:
    ChangeNode(View content, detail::EquatableValue value, bool initial, View::ChangeAction action)
        : TransparentWrapperNode(std::move(content))
        , value_(std::move(value))
        , initial_(initial)
        , action_(std::move(action)) {}
    std::string_view typeName() const override { return "OnChange"; }
    void update(Element& element) const override {
        auto state =
            element.slot<ChangeState>("\x01onChange", [] { return std::make_shared<ChangeState>(); });
        // The first update only records the value; it reports a change only when the initial flag
        // is set, passing the value as both old and new.
        if (!state->seen) {
            state->seen = true;
            if (initial_) element.graph().enqueueAction([action = action_, v = value_] { action(v, v); });
        } else if (!(state->value == value_)) {
            // The closure of the previous update, as that is what saw the old value.
            element.graph().enqueueAction(
                [action = state->action, old = state->value, now = value_] { action(old, now); });
        }
        // The value and action are recorded on every update, changed or not, so the next
        // comparison is always against the latest value.
        state->value = value_;
        state->action = action_;
        TransparentWrapperNode::update(element);
    }

private:
    detail::EquatableValue value_;
    bool initial_;
    View::ChangeAction action_;
};

// One subscription per element, kept while it is visible; the publisher is stored to notice when a
// different one is given.
struct Subscription {
    detail::EquatableValue publisher;
    std::function<void()> cancel;
    // The action of the latest update: values reach it through the one subscription.
    std::shared_ptr<View::ReceiveAction> action = std::make_shared<View::ReceiveAction>();
    ~Subscription() { end(); }
    void end() {
        // The cancel function is cleared before it is called, so ending again, including from the
        // destructor, never cancels twice.
        if (cancel) std::exchange(cancel, nullptr)();
    }
    View::ReceiveAction deliver() const {
        return [current = action](const void* value) {
            // Copied: the action may update the view, which puts a new one in its place.
            const auto now = *current;
            if (now) now(value);
        };
    }
};

class ReceiveNode final : public detail::TransparentWrapperNode {
public:
    ReceiveNode(View content, detail::EquatableValue publisher, View::ReceiveAction action,
                View::Subscribe subscribe)
        : TransparentWrapperNode(std::move(content))
        , publisher_(std::move(publisher))
        , action_(std::move(action))
        , subscribe_(std::move(subscribe)) {}
    std::string_view typeName() const override { return "OnReceive"; }

    std::shared_ptr<Subscription> subscription(Element& element) const {
        return element.slot<Subscription>("\x01onReceive", [] { return std::make_shared<Subscription>(); });
    }
    // Subscribing is deferred, so the closure holds a reference to the element and checks when it
    // runs that the element still exists and is visible.
    void subscribeLater(Element& element) const {
        element.graph().enqueueAction(
            [ref = element.reference(), subscribe = subscribe_, publisher = publisher_] {
                auto r = ref.lock();
                if (!r || !r->element || !r->element->isVisible()) return;
                auto state = r->element->slot<Subscription>("\x01onReceive",
                                                            [] { return std::make_shared<Subscription>(); });
                // A subscription made since this one was queued is kept, which stops repeated
                // appearances from subscribing twice.
                if (state->cancel) return;
                state->publisher = publisher;
                state->cancel = subscribe(state->deliver());
            });
    }
    void update(Element& element) const override {
        auto state = subscription(element);
        *state->action = action_;
        // Only a comparable publisher that differs from the one subscribed to causes a
        // resubscription; one that cannot be compared keeps the old subscription.
        if (state->cancel && publisher_.isComparable() && !(state->publisher == publisher_)) {
            state->end();
            subscribeLater(element);
        }
        TransparentWrapperNode::update(element);
    }
    void visibilityChanged(Element& element, bool visible) const override {
        // Appearing subscribes later, through the action queue; disappearing ends the subscription
        // at once.
        if (visible)
            subscribeLater(element);
        else
            subscription(element)->end();
    }

private:
    detail::EquatableValue publisher_;
    View::ReceiveAction action_;
    View::Subscribe subscribe_;
};

} // namespace

View View::onAppear(std::function<void()> action) const {
    return apply([action](View content) {
        return View(std::make_shared<AppearNode>(std::move(content), action, true));
    });
}

View View::onDisappear(std::function<void()> action) const {
    return apply([action](View content) {
        return View(std::make_shared<AppearNode>(std::move(content), action, false));
    });
}

View View::task(std::function<foundation::Task<>()> make) const {
    return apply([make](View content) { return View(std::make_shared<TaskNode>(std::move(content), make)); });
}

View View::onChangeErased(detail::EquatableValue value, bool initial, ChangeAction action) const {
    return View(std::make_shared<ChangeNode>(*this, std::move(value), initial, std::move(action)));
}

View View::onReceiveErased(detail::EquatableValue publisher, ReceiveAction action,
                           Subscribe subscribe) const {
    return View(
        std::make_shared<ReceiveNode>(*this, std::move(publisher), std::move(action), std::move(subscribe)));
}

} // namespace ui
