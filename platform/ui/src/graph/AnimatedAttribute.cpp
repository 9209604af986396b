/*
 * Drives an attribute's animation from its graph's clock: each frame advances it, unsubscribes
 * once advance returns false, and invalidates the element as its effect says.
 */
#include "ui/AnimatedAttribute.h"

#include "ui/Element.h"
#include "ui/Graph.h"

namespace ui::detail {

double AttributeAnimation::now() const {
    return element_->graph().clock().now();
}

void AttributeAnimation::startFrames() {
    if (frames_.isActive()) return;
    frames_ = element_->graph().clock().onFrame([this](const Frame& frame) {
        if (!advance(frame.time)) stopFrames();
        // Also runs on the last frame, so the final value is shown.
        presentedValueChanged();
    });
}

void AttributeAnimation::presentedValueChanged() {
    switch (effect_) {
    case AnimatedEffect::body: element_->invalidateForAnimationFrame(); break;
    case AnimatedEffect::layout: element_->invalidateLayout(); break;
    // Paint effects stamp the element and its ancestors without clearing measured sizes.
    case AnimatedEffect::paint:
        element_->noteChange();
        element_->graph().requestLayout();
        break;
    case AnimatedEffect::repaint:
        element_->noteRepaint();
        element_->graph().requestLayout();
        break;
    }
}

} // namespace ui::detail
