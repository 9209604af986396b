/*
 * Drives the main run loop by hand: the fixture puts in a manual clock, and work posted through
 * the main dispatch queue, timers or the loop itself is run by advance, runDue, runUntilIdle and
 * runUntil, so each test can check what ran and when. Tests that involve other threads use real
 * ones and wait for them by polling with eventually. A probe driver checks that no wake reaches a
 * driver once it has been uninstalled.
 */
#include "foundation/Clock.h"
#include "foundation/DispatchQueue.h"
#include "foundation/MainThread.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace foundation;

namespace {

struct RunLoopTest : ::testing::Test {
    // Lives for the whole test, so every advance below moves this clock rather than the real one.
    ScopedManualClock clock{Date(1000)};
    RunLoop& loop = RunLoop::main();
    void TearDown() override {
        // Leave nothing behind for the next test.
        loop.advance(1e7);
    }
};

// True when `condition` holds within a few real seconds; polls, for waits on other threads.
template <class F> bool eventually(F condition) {
    // Five real seconds on the steady clock, which the manual clock does not move, so a hang on
    // another thread fails the wait instead of blocking the test.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        // Yields rather than sleeps, giving the other thread the processor while still rechecking
        // promptly.
        std::this_thread::yield();
    }
    return true;
}

// Records whether a wake reached it after it was uninstalled.
struct ProbeDriver final : RunLoopDriver {
    std::atomic<bool> uninstalled{false};
    std::atomic<int> wakes{0};
    // Shared flag, set when a wake ran on this driver after it was marked uninstalled; it outlives
    // each driver.
    std::atomic<bool>* lateWake;
    explicit ProbeDriver(std::atomic<bool>* late)
        : lateWake(late) {}
    void wake(std::optional<double>) override {
        // Checked both before and after the yields, so a wake already in progress when the
        // uninstall is marked is caught too.
        if (uninstalled) *lateWake = true;
        ++wakes;
        // Widen the window in which an uninstall could overtake a wake in progress.
        for (int i = 0; i < 20; ++i)
            std::this_thread::yield();
        if (uninstalled) *lateWake = true;
    }
};

} // namespace

TEST_F(RunLoopTest, RunsDueWorkInDeadlineOrderAndNeverEarly) {
    std::vector<std::string> log;
    auto main = DispatchQueue::main();
    main.asyncAfter(DispatchTime::now() + 2.0, [&] { log.push_back("2s"); });
    main.asyncAfter(DispatchTime::now() + 0.5, [&] { log.push_back("0.5s"); });
    main.async([&] { log.push_back("now-a"); });
    main.async([&] { log.push_back("now-b"); });
    loop.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"now-a", "now-b"}));
    // Both now-items ran in post order at the first turn; 0.49 s leaves the 0.5 s work waiting,
    // 0.01 s more reaches its deadline exactly, and 1.49 s more makes 1.99 s, still short of 2 s.
    loop.advance(0.49);
    EXPECT_EQ(log.size(), 2u);
    loop.advance(0.01);
    EXPECT_EQ(log.back(), "0.5s");
    loop.advance(1.49);
    EXPECT_EQ(log.size(), 3u);
    loop.advance(0.01);
    EXPECT_EQ(log.back(), "2s");
}

TEST_F(RunLoopTest, WorkPostedDuringATurnRunsAtTheNextTurn) {
    std::vector<int> log;
    loop.perform([&] {
        log.push_back(1);
        loop.perform([&] { log.push_back(3); });
    });
    loop.perform([&] { log.push_back(2); });
    // runDue returns how many items ran in this turn: 2, the two posted before it, while the one
    // posted inside the first waits for the next turn.
    EXPECT_EQ(loop.runDue(), 2u);
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    loop.runDue();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

TEST_F(RunLoopTest, OddDeadlinesAreHandled) {
    int runs = 0;
    auto main = DispatchQueue::main();
    main.asyncAfter(DispatchTime::now() - 5, [&] { ++runs; });            // past: next turn
    main.asyncAfter(DispatchTime{-INFINITY}, [&] { ++runs; });            // next turn
    main.asyncAfter(DispatchTime{NAN}, [&] { runs += 100; });             // never
    main.asyncAfter(DispatchTime::distantFuture(), [&] { runs += 100; }); // never
    loop.runUntilIdle();
    EXPECT_EQ(runs, 2);
    loop.advance(1e9);
    EXPECT_EQ(runs, 2);
}

TEST_F(RunLoopTest, TimersFireOnceOrRepeatAndStopWhenInvalidated) {
    int oneShot = 0, repeating = 0, invalidated = 0;
    auto a = Timer::scheduledTimer(1.0, false, [&](Timer&) { ++oneShot; });
    auto b = Timer::scheduledTimer(0.25, true, [&](Timer& t) {
        // Invalidating from inside its own callback stops the repeat at exactly four fires, at
        // 0.25, 0.5, 0.75 and 1.0 s.
        if (++repeating == 4) t.invalidate();
    });
    auto c = Timer::scheduledTimer(0.5, false, [&](Timer&) { ++invalidated; });
    // At 0.4 s the repeater has fired once and c, due at 0.5 s, is still waiting, so invalidating
    // it here stops it before its first fire.
    loop.advance(0.4);
    c->invalidate();
    EXPECT_FALSE(c->isValid());
    loop.advance(10);
    EXPECT_EQ(oneShot, 1);
    EXPECT_FALSE(a->isValid());
    EXPECT_EQ(repeating, 4);
    EXPECT_EQ(invalidated, 0);

    int odd = 0;
    auto nan = Timer::scheduledTimer(NAN, false, [&](Timer&) { ++odd; });
    auto inf = Timer::scheduledTimer(INFINITY, false, [&](Timer&) { ++odd; });
    auto negative = Timer::scheduledTimer(-3, false, [&](Timer&) { odd += 10; });
    // Of the odd intervals only the negative one fires, adding 10; the NaN and infinite ones never
    // fire, even after a million seconds.
    loop.advance(1e6);
    EXPECT_EQ(odd, 10);
}

TEST_F(RunLoopTest, ATimerReleasedByItsOwnerStillFires) {
    int fired = 0;
    // The returned handle is discarded on this line, yet the timer must still fire at 1.0 s.
    Timer::scheduledTimer(1.0, false, [&](Timer&) { ++fired; });
    loop.advance(1.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(RunLoopTest, CancelledWorkNeverRuns) {
    int runs = 0;
    auto token = loop.scheduleAfter(1.0, [&] { ++runs; });
    loop.cancel(token);
    // A second cancel of the same token must be harmless.
    loop.cancel(token);
    loop.advance(2.0);
    EXPECT_EQ(runs, 0);
}

TEST_F(RunLoopTest, WorkFromOtherQueuesReachesTheMainThread) {
    EXPECT_TRUE(isMainThread());
    DispatchQueue serial("serial");
    std::atomic<int> onMain{0};
    std::vector<int> order;
    // Fifty posts from one serial queue, each reposting to main; the main queue must keep their
    // order and run each on the main thread.
    for (int i = 0; i < 50; ++i) {
        serial.async([&, i] {
            EXPECT_FALSE(isMainThread());
            DispatchQueue::main().async([&, i] {
                if (isMainThread()) ++onMain;
                order.push_back(i);
            });
        });
    }
    // The work arrives from another thread, so the loop turns until the condition holds and the
    // result is asserted.
    ASSERT_TRUE(loop.runUntil([&] { return order.size() == 50; }));
    EXPECT_EQ(onMain.load(), 50);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i);
}

TEST_F(RunLoopTest, ManualClockSetMovesOnlyTheWallClock) {
    const double uptime = clock->uptime();
    // set replaces only the wall-clock date; uptime stays, and advance then moves both by the same
    // 3 s.
    clock->set(Date(5));
    EXPECT_EQ(Date::now(), Date(5));
    EXPECT_EQ(clock->uptime(), uptime);
    loop.advance(3);
    EXPECT_EQ(Date::now(), Date(8));
    EXPECT_EQ(clock->uptime(), uptime + 3);
}

TEST_F(RunLoopTest, WaitingWorkKeepsItsDelayWhenTheClockIsSwapped) {
    // The fixture's clock starts at 1,000 s of uptime, a freshly booted machine's is lower.
    std::vector<std::string> ran;
    {
        ScopedManualClock inner(Date(0));
        // This clock reads 5,000 s of uptime, past the outer clock's 1,000 s, yet work queued
        // under it must keep its own delay once the outer clock is back: due work stays due and
        // the 2 s item waits 2 s.
        inner.clock().advance(5000);
        loop.perform([&] { ran.push_back("due"); });
        loop.scheduleAfter(2, [&] { ran.push_back("later"); });
    }
    loop.runUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string>{"due"}) << "due work stays due on the outer clock";
    loop.advance(1.9);
    EXPECT_EQ(ran.size(), 1u);
    {
        ScopedManualClock inner(Date(0));
        // This clock starts behind the outer one; 1.9 s plus 0.05 s is 1.95 s, still short of 2,
        // and 0.1 s more makes 2.05 s, past it.
        loop.advance(0.05);
        EXPECT_EQ(ran.size(), 1u) << "nor late on a clock that is behind";
        loop.advance(0.1);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"due", "later"}));
}

TEST_F(RunLoopTest, RunUntilTakesAnUnboundedTimeout) {
    bool ran = false;
    loop.scheduleAfter(1.0, [&] { ran = true; });
    // An infinite or huge timeout must still let the loop run until the work due in 1 s fires.
    EXPECT_TRUE(loop.runUntil([&] { return ran; }, INFINITY));
    ran = false;
    loop.scheduleAfter(1.0, [&] { ran = true; });
    EXPECT_TRUE(loop.runUntil([&] { return ran; }, 1e300));
    // No time at all: only what is already there.
    EXPECT_FALSE(loop.runUntil([] { return false; }, NAN));
    EXPECT_FALSE(loop.runUntil([] { return false; }, -INFINITY));
}

TEST_F(RunLoopTest, CancelledWorkIsReleasedOutsideTheLoopsLock) {
    // A capture whose destructor uses the loop, as a released subscription or task might.
    struct UsesLoopWhenReleased {
        std::atomic<bool>* reachedLoop;
        ~UsesLoopWhenReleased() {
            auto done = std::make_shared<std::atomic<bool>>(false);
            std::thread([done] {
                // The destructor runs when cancel releases the work; if cancel still held the
                // loop's lock, this call would block and reachedLoop would stay false after five
                // seconds.
                RunLoop::main().pendingCount();
                *done = true;
            }).detach();
            *reachedLoop = eventually([&] { return done->load(); });
        }
    };
    std::atomic<bool> reachedLoop{false};
    // Held in a shared_ptr, so the destructor runs once, when the last copy of the lambda is
    // released.
    auto token = loop.scheduleAfter(1.0, [capture = std::make_shared<UsesLoopWhenReleased>(&reachedLoop)] {});
    loop.cancel(token);
    EXPECT_TRUE(reachedLoop);
}

TEST_F(RunLoopTest, NoWakeReachesADriverAfterItWasUninstalled) {
    std::atomic<bool> lateWake{false};
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        // Posting and cancelling in a tight loop keeps wakes arriving on whichever driver is
        // installed.
        while (!stop)
            loop.cancel(loop.perform([] {}));
    });
    std::vector<std::unique_ptr<ProbeDriver>> drivers; // kept, so a late wake is seen, not a crash
    // Stops at the first late wake, otherwise after 2,000 install and uninstall rounds.
    for (int i = 0; i < 2000 && !lateWake; ++i) {
        auto& driver = drivers.emplace_back(std::make_unique<ProbeDriver>(&lateWake));
        loop.setDriver(driver.get());
        ASSERT_TRUE(eventually([&] { return driver->wakes > 1; })); // one from installing
        loop.setDriver(nullptr);
        // Marked only after setDriver(nullptr) returns, so any wake that sees the mark came after
        // the uninstall finished.
        driver->uninstalled = true;
    }
    stop = true;
    poster.join();
    EXPECT_FALSE(lateWake);
}
