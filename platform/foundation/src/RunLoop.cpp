/*
 * Holds work items keyed by deadline and an ever-increasing token, all behind one mutex, so that
 * any thread may post, cancel or shift work. index_ maps each token back to its key, which lets
 * cancel and shiftDeadlines find an item. Every change calls notify, which wakes waiters on
 * changed_ and tells an installed driver the earliest deadline. The methods that run work (runDue,
 * runUntilIdle, run, runUntil and advance) call it without the lock, so the work may post or
 * cancel in turn. advance and runUntil move a manual clock forward to the next deadline.
 */
#include "foundation/RunLoop.h"

#include "foundation/Clock.h"
#include "foundation/Fatal.h"
#include "foundation/MainThread.h"

#include <chrono>
#include <cmath>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace foundation {

bool isMainThread() {
    // On Linux the initial thread's id is the process id.
    static thread_local const bool isMain = static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
    return isMain;
}

RunLoop& RunLoop::main() {
    static RunLoop* loop = new RunLoop(); // never destroyed: work may be posted during exit
    return *loop;
}

// A token is handed out even for work that never runs; cancelling it later finds nothing in index_
// and returns.
RunLoop::Token RunLoop::insert(double deadline, Work work) {
    Token token;
    {
        std::lock_guard lock(mutex_);
        token = nextToken_++;
        if (std::isnan(deadline) || deadline == INFINITY) return token; // never runs
        // Keys sort by deadline and then by token, so items due at the same time run in the order
        // they were posted.
        Key key{deadline, token};
        items_.emplace(key, std::move(work));
        index_.emplace(token, key);
    }
    // Called outside the lock, since notify takes the mutex itself and then calls into the driver.
    notify();
    return token;
}

namespace {
// The driver whose wake() this thread is in, so that wake() may uninstall its own driver.
thread_local RunLoopDriver* wakingDriver = nullptr;
} // namespace

// Calls the driver's wake without holding the lock, so the driver may call back into the loop. It
// passes the earliest deadline, or none when the queue is empty.
void RunLoop::notify() {
    changed_.notify_all();
    RunLoopDriver* driver;
    std::optional<double> next;
    {
        std::lock_guard lock(mutex_);
        driver = driver_;
        if (!driver) return;
        // Counted, so that setDriver() can wait for the wake before the driver may go.
        ++wakesInFlight_[driver];
        if (!items_.empty()) next = items_.begin()->first.first;
    }
    // Runs on every exit from wake, an exception included. It restores the outer waking driver for
    // nested wakes, drops the in-flight count, and wakes any setDriver waiting on that count.
    struct Done {
        RunLoop& loop;
        RunLoopDriver* driver;
        RunLoopDriver* outer;
        ~Done() {
            wakingDriver = outer;
            {
                std::lock_guard lock(loop.mutex_);
                auto it = loop.wakesInFlight_.find(driver);
                if (--it->second == 0) loop.wakesInFlight_.erase(it);
            }
            loop.wakeDone_.notify_all();
        }
    } done{*this, driver, std::exchange(wakingDriver, driver)};
    driver->wake(next);
}

RunLoop::Token RunLoop::perform(Work work) {
    return insert(Clock::current()->uptime(), std::move(work));
}

RunLoop::Token RunLoop::schedule(double deadline, Work work) {
    // -INFINITY is mapped to now, so the item sorts after work already due instead of ahead of
    // everything.
    if (deadline == -INFINITY) deadline = Clock::current()->uptime();
    return insert(deadline, std::move(work));
}

RunLoop::Token RunLoop::scheduleAfter(double seconds, Work work) {
    // NaN passes on to insert, which gives a token that never runs. A negative delay runs at once:
    // scheduleAfter(-3) at uptime 10 gives deadline 10.
    if (std::isnan(seconds)) return insert(NAN, std::move(work));
    if (seconds < 0) seconds = 0;
    return insert(Clock::current()->uptime() + seconds, std::move(work));
}

void RunLoop::cancel(Token token) {
    Work dropped; // released after unlocking: its captures may use the loop as they go
    std::lock_guard lock(mutex_);
    // Unknown tokens, including those already run or cancelled, are ignored.
    auto it = index_.find(token);
    if (it == index_.end()) return;
    auto item = items_.find(it->second);
    dropped = std::move(item->second);
    items_.erase(item);
    index_.erase(it);
}

void RunLoop::shiftDeadlines(double delta) {
    if (delta == 0 || !std::isfinite(delta)) return;
    {
        std::lock_guard lock(mutex_);
        std::map<Key, Work> shifted;
        for (auto& [key, work] : items_) {
            // Tokens stay the same, so order is kept: a delta of 2 turns key (5, 3) into (7, 3),
            // and index_ entry 3 is repointed to it.
            const Key moved{key.first + delta, key.second};
            index_[key.second] = moved;
            shifted.emplace(moved, std::move(work));
        }
        items_ = std::move(shifted);
    }
    notify();
}

std::size_t RunLoop::runDue() {
    // now is fixed at the start, so work that becomes due while this turn runs waits for the next
    // call.
    const double now = Clock::current()->uptime();
    Token limit;
    {
        std::lock_guard lock(mutex_);
        limit = nextToken_;
    }
    std::size_t count = 0;
    for (;;) {
        Work work;
        {
            std::lock_guard lock(mutex_);
            auto it = items_.begin();
            // Skip items posted during this turn; they run at the next one.
            while (it != items_.end() && it->first.first <= now && it->first.second >= limit)
                ++it;
            if (it == items_.end() || it->first.first > now) break;
            // The item leaves both maps before it runs, so a cancel of its token from inside the
            // work finds nothing.
            work = std::move(it->second);
            index_.erase(it->first.second);
            items_.erase(it);
        }
        // Runs unlocked so the work may post, cancel or stop; an empty Work is still counted.
        if (work) work();
        ++count;
    }
    return count;
}

std::size_t RunLoop::runUntilIdle() {
    std::size_t total = 0;
    for (int turn = 0; hasDueWork(); ++turn) {
        if (turn > 100000) fatal("the main run loop does not settle: work keeps re-posting itself");
        total += runDue();
    }
    return total;
}

std::optional<double> RunLoop::nextDeadline() const {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    return items_.begin()->first.first;
}

bool RunLoop::hasDueWork() const {
    auto next = nextDeadline();
    // Compared with the clock at call time, so under a manual clock nothing is due until its
    // uptime reaches the deadline.
    return next && *next <= Clock::current()->uptime();
}

std::size_t RunLoop::pendingCount() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        // A stop requested before run began is cleared here; only a stop during the run ends it.
        stopRequested_ = false;
    }
    for (;;) {
        runDue();
        std::unique_lock lock(mutex_);
        if (stopRequested_) return;
        auto clock = Clock::current();
        const double now = clock->uptime();
        // Work became due while runDue ran, so go straight back without waiting.
        if (!items_.empty() && items_.begin()->first.first <= now) continue;
        if (items_.empty()) {
            // Sleeps until some notify; a spurious wakeup just goes round the loop again.
            changed_.wait(lock);
        } else {
            double wait = items_.begin()->first.first - now;
            // The sleep is capped at an hour, so even a far deadline is checked against the clock
            // at least hourly.
            changed_.wait_for(lock, std::chrono::duration<double>(std::min(wait, 3600.0)));
        }
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    notify();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeout) {
    using namespace std::chrono;
    // Clamped before converting: a huge or infinite timeout has no integer duration.
    const auto start = steady_clock::now();
    // A timeout that is not positive, NaN included, checks done once after running idle work; 1e9
    // seconds or more never times out.
    const auto realDeadline = !(timeout > 0) ? start
                              : timeout >= 1e9
                                  ? steady_clock::time_point::max()
                                  : start + duration_cast<steady_clock::duration>(duration<double>(timeout));
    for (;;) {
        runUntilIdle();
        if (done()) return true;
        if (steady_clock::now() >= realDeadline) return false;
        auto clock = Clock::current();
        std::unique_lock lock(mutex_);
        // Give other threads a moment to post work before jumping virtual time.
        const Token before = nextToken_;
        // A manual clock gets a longer pause, since the next step may jump virtual time past work
        // another thread was about to post.
        changed_.wait_for(lock, milliseconds(clock->isManual() ? 20 : 5),
                          [&] { return nextToken_ != before || stopRequested_; });
        // New work was posted, so run it before thinking of a jump.
        if (nextToken_ != before) continue;
        if (clock->isManual() && !items_.empty()) {
            double next = items_.begin()->first.first;
            lock.unlock();
            // Virtual time jumps to the earliest deadline so that item is due on the next pass;
            // real time still bounds the loop.
            if (auto* manual = dynamic_cast<ManualClock*>(clock.get())) manual->setUptime(next);
        }
    }
}

void RunLoop::advance(double seconds) {
    auto clock = Clock::current();
    auto* manual = dynamic_cast<ManualClock*>(clock.get());
    if (!manual) fatal("RunLoop::advance needs a manual clock");
    runUntilIdle();
    if (!(seconds > 0) || !std::isfinite(seconds)) return; // an endless advance would stop virtual time for good
    // Steps the clock to each deadline up to target in turn, so work runs at the time it asked
    // for. From uptime 10, advance(5) with items at 12 and 14 sets 12 and runs, sets 14 and runs,
    // then sets 15.
    const double target = manual->uptime() + seconds;
    for (;;) {
        auto next = nextDeadline();
        if (!next || *next > target) break;
        manual->setUptime(*next);
        runUntilIdle();
    }
    manual->setUptime(target);
    runUntilIdle();
}

void RunLoop::setDriver(RunLoopDriver* driver) {
    {
        std::unique_lock lock(mutex_);
        RunLoopDriver* previous = std::exchange(driver_, driver);
        // A wake already under way on another thread still uses the previous driver; it may
        // be destroyed once this returns. A wake on this thread (uninstalling from within) is
        // the caller's own.
        if (previous && previous != driver) {
            // That wake on this thread cannot finish until this returns, so waiting for zero would
            // never end; one is allowed.
            const std::size_t own = wakingDriver == previous ? 1 : 0;
            wakeDone_.wait(lock, [&] {
                auto it = wakesInFlight_.find(previous);
                return it == wakesInFlight_.end() || it->second <= own;
            });
        }
    }
    // The new driver learns the current earliest deadline at once.
    if (driver) notify();
}

} // namespace foundation
