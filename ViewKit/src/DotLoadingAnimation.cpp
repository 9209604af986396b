/*
 * Shows a row of dots that grows by one on each tick of a main-run-loop timer and falls back to
 * none after the maximum. The count lives in view state. The timer lives in a state object of the
 * view's identity, so new values of the view keep it running. A non-finite or non-positive
 * interval shows the dots without moving.
 */
#include "ViewKit/DotLoadingAnimation.h"

#include "ViewKit/MainActor.h"
#include "foundation/RunLoop.h"
#include "reactive/TimerPublisher.h"
#include "ui/Text.h"
#include "ui/ViewContext.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ViewKit {

namespace {

// The running timer of one view identity, kept across new values of the view.
struct TickTimer {
    double interval = 0;
    std::optional<reactive::AnyPublisher<foundation::Date>> publisher;
};

} // namespace

DotLoadingAnimation::DotLoadingAnimation(int dotCount, double interval)
    : dotCount(std::max(dotCount, 0))
    , interval(interval) {}

std::string DotLoadingAnimation::dots(int currentDotCount) {
    return std::string(std::size_t(std::max(currentDotCount, 0)), '.');
}

int DotLoadingAnimation::nextDotCount(int currentDotCount) const {
    const int next = currentDotCount + 1;
    // With dotCount 3 the counts run 0, 1, 2, 3, 0; with dotCount 0 they stay at 0.
    return next > dotCount ? 0 : next;
}

ui::View DotLoadingAnimation::body(ui::ViewContext& ctx) const {
    detail::requireMainActor("DotLoadingAnimation");
    auto current = ctx.state<int>("currentDotCount", 0);
    // A count lowered since the last tick shows no more dots than it allows.
    ui::View shown(ui::Text::verbatim(dots(std::min(*current, dotCount))));
    if (!std::isfinite(interval) || interval <= 0) return shown;

    auto timer = ctx.stateObject<TickTimer>("timer", [] { return std::make_shared<TickTimer>(); });
    // Rebuilt only on first use or when the interval has changed.
    if (!timer->publisher || timer->interval != interval) {
        timer->interval = interval;
        timer->publisher =
            reactive::TimerPublisher::publish(interval, foundation::RunLoop::main()).autoconnect();
    }
    return shown.onReceive(*timer->publisher, [self = *this, current](const foundation::Date&) {
        current.set(self.nextDotCount(*current));
    });
}

} // namespace ViewKit
