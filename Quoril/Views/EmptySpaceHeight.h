#pragma once

#include "graphics/CGFloat.h"
#include "reactive/ObservationRegistrar.h"

namespace quoril {

// The height the listed rows take, by which the empty area below them is moved down. Observed
// rather than a state of the list: rows are built as the list scrolls, and each new height
// then re-evaluates the area that reads it, not the whole list. Main thread only.
class EmptySpaceHeight {
public:
    graphics::CGFloat value() const {
        registrar_.access(*this, &EmptySpaceHeight::value_);
        return value_;
    }
    void set(graphics::CGFloat height) {
        if (height == value_) return;
        registrar_.withMutation(*this, &EmptySpaceHeight::value_, [&] { value_ = height; });
    }

private:
    reactive::ObservationRegistrar registrar_;
    graphics::CGFloat value_ = 0;
};

} // namespace quoril
