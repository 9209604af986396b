/*
 * Keeps a process-wide current clock that starts as the system clock and can be swapped, for
 * example for a ManualClock that moves only when told. current and setCurrent guard one
 * never-freed slot with a mutex. A swap also moves the main run loop's deadlines by the difference
 * in uptime. ManualClock guards its wall time and uptime with its own mutex. ScopedManualClock
 * installs one for its lifetime and puts the earlier clock back. Date::now reads whichever clock
 * is current.
 */
#include "foundation/Clock.h"

#include "foundation/RunLoop.h"

#include <atomic>
#include <chrono>

namespace foundation {

namespace {

class SystemClock final : public Clock {
public:
    Date now() const override {
        using namespace std::chrono;
        // Time is truncated to whole microseconds before becoming seconds.
        auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        return Date::fromTimeIntervalSince1970(static_cast<double>(us) / 1e6);
    }
    double uptime() const override {
        using namespace std::chrono;
        // The steady clock's origin is unspecified, so only differences between uptimes mean
        // anything.
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}

// Never destroyed, like the clock itself: threads still ask for the time while the process exits.
std::shared_ptr<Clock>& currentSlot() {
    static auto* slot = new std::shared_ptr<Clock>(Clock::system());
    return *slot;
}

} // namespace

std::shared_ptr<Clock> Clock::system() {
    // Every call returns the same instance, which is never freed.
    static const auto* clock = new std::shared_ptr<Clock>(std::make_shared<SystemClock>());
    return *clock;
}

std::shared_ptr<Clock> Clock::current() {
    std::lock_guard lock(clockMutex());
    // The copy keeps the clock alive for the caller even if another thread replaces it.
    return currentSlot();
}

void Clock::setCurrent(std::shared_ptr<Clock> clock) {
    std::shared_ptr<Clock> previous, next;
    {
        std::lock_guard lock(clockMutex());
        previous = currentSlot();
        // A null clock puts the system clock back.
        currentSlot() = clock ? std::move(clock) : system();
        next = currentSlot();
    }
    // The clocks count uptime from different origins (a manual clock from 1,000 s, the system's
    // from boot): work scheduled on one would otherwise run early or late on the other.
    if (previous != next) RunLoop::main().shiftDeadlines(next->uptime() - previous->uptime());
}

Date ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

double ManualClock::uptime() const {
    std::lock_guard lock(mutex_);
    return uptime_;
}

void ManualClock::advance(TimeInterval seconds) {
    // Written as !(seconds > 0) so that zero, negative and NaN intervals all leave the clock
    // unchanged.
    if (!(seconds > 0)) return;
    std::lock_guard lock(mutex_);
    now_ = now_ + seconds;
    uptime_ += seconds;
}

// Only wall time moves; uptime, which deadlines follow, stays put.
void ManualClock::set(Date date) {
    std::lock_guard lock(mutex_);
    now_ = date;
}

void ManualClock::setUptime(double uptime) {
    std::lock_guard lock(mutex_);
    // Uptime only moves forward, and wall time advances by the same step.
    if (uptime > uptime_) {
        now_ = now_ + (uptime - uptime_);
        uptime_ = uptime;
    }
}

// previous_ is read before the new clock goes in. Nested scopes restore correctly only if they end
// in reverse order.
ScopedManualClock::ScopedManualClock(Date start)
    : clock_(std::make_shared<ManualClock>(start))
    , previous_(Clock::current()) {
    Clock::setCurrent(clock_);
}

ScopedManualClock::~ScopedManualClock() {
    Clock::setCurrent(previous_);
}

Date Date::now() {
    return Clock::current()->now();
}

TimeInterval Date::timeIntervalSinceNow() const {
    return timeIntervalSince(now());
}

} // namespace foundation
