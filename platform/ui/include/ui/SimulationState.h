#pragma once

#include "ui/State.h"

#include <memory>
#include <utility>

namespace ui {

// State a view's simulation moves on every frame (particles, the date of the last step), from
// ViewContext::simulationState. What it draws reads the data as it draws, so a step that leaves
// the body as it was writes with `advance`: nothing is evaluated again. A change the body shows (a
// particle more or less, none left) writes with `set`, as state does. Once the view is gone, writes
// do nothing and reads give the last value.
template <class T> class SimulationState {
public:
    explicit SimulationState(State<T> state)
        : state_(std::move(state)) {}

    const T& value() const { return state_.value(); }
    const T& operator*() const { return state_.value(); }
    const T* operator->() const { return &state_.value(); }

    // Writes without invalidating the view.
    void advance(T value) const {
        if (state_.isAlive()) state_.box_->value = std::move(value);
    }
    // Writes as State::set does: the view is evaluated again unless the value is equal.
    void set(T value) const { state_.set(std::move(value)); }

    // The same data as state, for what the body reads and actions write.
    const State<T>& state() const { return state_; }
    bool isAlive() const { return state_.isAlive(); }

private:
    State<T> state_;
};

} // namespace ui
