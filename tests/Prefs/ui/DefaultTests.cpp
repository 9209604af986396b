// Keys bound to views: re-evaluation on every write, whoever wrote it, and the observable's watch.
#include "PrefsFixture.h"

#include "Prefs/Default.h"
#include "Prefs/Observable.h"
#include "Prefs/Observe.h"
#include "Prefs/WithoutPropagation.h"

#include "foundation/Clock.h"
#include "foundation/MainThread.h"
#include "foundation/RunLoop.h"
#include "foundation/TaskTesting.h"

#include "ui/TestHost.h"
#include "ui/Text.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using prefs_testing::PrefsTest;

// What the view saw, and its last Default for the test to use outside the body.
struct Probe {
    // Every value a CounterView evaluation read, in order, so tests can check both how many
    // evaluations ran and what each one saw.
    std::vector<int> seen;
    // The Default from the latest evaluation, kept so a test can write through it or reach its
    // observable from outside the body.
    std::optional<Prefs::Default<int>> last;
};

// A view whose body reads the key through a Default named "count", records the value in the shared
// probe, and shows it as text that tests can search for.
struct CounterView {
    std::shared_ptr<Prefs::Key<int>> key;
    std::shared_ptr<Probe> probe;
    ui::View body(ui::ViewContext& ctx) const {
        Prefs::Default<int> count(ctx, "count", key);
        probe->seen.push_back(count.wrappedValue());
        probe->last = count;
        return ui::Text::verbatim("count " + std::to_string(count.wrappedValue()));
    }
};

class DefaultTest : public PrefsTest {
protected:
    // Observation tasks end on the main loop; let them, so that nothing they hold outlives the test.
    void TearDown() override {
        // Dropping the probe releases the last stored Default before the main loop drains, so the
        // observation tasks it kept alive can finish during runUntilIdle.
        probe.reset();
        foundation::RunLoop::main().runUntilIdle();
    }

    // Virtual time from the start: work posted before a test host takes over the clock must not
    // wait for a real-time deadline the host's clock never reaches.
    foundation::ScopedManualClock clock;
    // Members are initialized in declaration order: first the clock, then the suite, then the key
    // with default 0 registered on that suite.
    std::shared_ptr<foundation::UserDefaults> defaults = suite();
    std::shared_ptr<Prefs::Key<int>> key = std::make_shared<Prefs::Key<int>>("count", 0, defaults);
    std::shared_ptr<Probe> probe = std::make_shared<Probe>();

    // Number of times the host evaluated the CounterView's body.
    static int evaluations(ui::TestHost& host) {
        return ui::TestHost::evaluationCount(host.findType<CounterView>());
    }
};

TEST_F(DefaultTest, TheViewEvaluatesOncePerWriteWhoeverWrote) {
    ui::TestHost host(CounterView{key, probe});
    // A write before the main loop ever ran, while the observation task has not started yet.
    Prefs::set(key, 1);
    host.update();
    // There are two evaluations: the first shows 0, and one more follows the early write. So a
    // write made before the observation task began is still announced.
    EXPECT_EQ(evaluations(host), 2);
    EXPECT_NE(host.findByText("count 1"), nullptr);

    host.update();
    host.update();
    EXPECT_EQ(evaluations(host), 2) << "nothing announced without a write";

    // A write straight into the suite, bypassing Prefs::set, also re-evaluates the view.
    defaults->setObject(foundation::PropertyList(2), "count"); // straight into the suite
    host.update();
    Prefs::set(key, 2); // equal, and announced all the same
    host.update();
    // Writes through the Default kept from the latest evaluation.
    probe->last->setWrappedValue(3);
    host.update();
    // Three writes give three more evaluations. seen becomes 0, 1, 2, 2, 3, where the second 2
    // comes from the equal write.
    EXPECT_EQ(evaluations(host), 5);
    EXPECT_EQ(probe->seen, (std::vector<int>{0, 1, 2, 2, 3}));

    // Writes made inside the withoutPropagation closure are stored but not announced.
    Prefs::withoutPropagation([&] { Prefs::set(key, 4); });
    host.update();
    EXPECT_EQ(evaluations(host), 5) << "a write without propagation refreshes nothing";
}

TEST_F(DefaultTest, TheFirstEvaluationAnnouncesNothing) {
    ui::TestHost host(CounterView{key, probe});
    int announcements = 0;
    // The subscription starts only after the first evaluation, so any announcement counted here
    // would come from the update below.
    auto subscription = probe->last->observable()->objectWillChange().sink([&](auto) { ++announcements; });
    host.update();
    EXPECT_EQ(announcements, 0);
    EXPECT_EQ(evaluations(host), 1);
}

TEST_F(DefaultTest, WritesFromAnotherThreadAreAnnouncedOnTheMainActorOneByOne) {
    // An observable built directly on the key, with no view involved.
    Prefs::Observable<int> observable(key);
    std::atomic<int> announcements = 0;
    std::atomic<bool> offMain = false;
    std::vector<int> valuesSeen;
    auto subscription = observable.objectWillChange().sink([&](auto) {
        if (!foundation::isMainThread()) offMain = true;
        valuesSeen.push_back(observable.value());
        ++announcements;
    });
    // Twenty writes from a worker thread, joined before the main loop runs, so every write has
    // happened before any announcement is delivered.
    std::thread([&] {
        for (int i = 1; i <= 20; ++i)
            Prefs::set(key, i);
    }).join();
    // Waits up to 10 seconds for 20 announcements, then drains the loop so that any extra
    // announcement would be counted. There must be one per write, all on the main thread, and the
    // last one must read 20.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return announcements == 20; }, 10.0));
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(announcements, 20);
    EXPECT_FALSE(offMain);
    EXPECT_EQ(valuesSeen.back(), 20);
}

TEST_F(DefaultTest, WritesReachTheSuiteEveryTime) {
    int writes = 0;
    // Counts every write to the key, including writes equal to the current value.
    auto observation = Prefs::observe(key, {}, [&](const Prefs::KeyChange<int>&) { ++writes; });
    ui::TestHost host(CounterView{key, probe});
    const Prefs::Default<int> count = *probe->last;

    count.setWrappedValue(0); // equal to the default, still written
    EXPECT_EQ(writes, 1);
    // The fixture's storedInFile shows that the suite named com.example.prefs really holds 0,
    // though 0 is also the default.
    EXPECT_EQ(storedInFile("com.example.prefs", "count"), foundation::PropertyList(0));

    count.modifyWrappedValue([](int& value) { value += 5; });
    EXPECT_EQ(Prefs::get(key), 5);
    // Unlike Prefs::modify, which writes nothing on a throw, modifyWrappedValue writes back the
    // value as the closure left it (7) while the exception propagates.
    EXPECT_THROW(count.modifyWrappedValue([](int& value) {
        value = 7;
        throw std::runtime_error("abandoned");
    }),
                 std::runtime_error);
    EXPECT_EQ(Prefs::get(key), 7) << "an abandoned change is written back as it stood";

    // The binding reads and writes the same key. After set(9) the count of writes is 4: writing 0,
    // modifying to 5, the abandoned change to 7, and the binding's 9.
    const ui::Binding<int> binding = count.projectedValue();
    binding.set(9);
    EXPECT_EQ(count.wrappedValue(), 9);
    EXPECT_EQ(binding.get(), 9);
    EXPECT_EQ(writes, 4);
    EXPECT_FALSE(count.isDefaultValue());

    // reset removes the entry, so the value reads back as 0 and is default again; it counts as the
    // fifth write.
    count.reset();
    EXPECT_TRUE(storedInFile("com.example.prefs", "count").isAbsent());
    EXPECT_EQ(count.wrappedValue(), 0);
    EXPECT_TRUE(count.isDefaultValue());
    EXPECT_EQ(writes, 5);
}

TEST_F(DefaultTest, DefaultValueIsAskedEachTimeAndThePublisherStartsWithTheCurrentValue) {
    int asked = 0;
    // Each call to the getter increments asked and returns asked * 10, so every call gives a new
    // value.
    auto computed =
        std::make_shared<Prefs::Key<int>>("computed", defaults, false, [&] { return ++asked * 10; });
    struct View {
        std::shared_ptr<Prefs::Key<int>> key;
        std::shared_ptr<std::optional<Prefs::Default<int>>> out;
        ui::View body(ui::ViewContext& ctx) const {
            *out = Prefs::Default<int>(ctx, "computed", key);
            return ui::Text::verbatim("x");
        }
    };
    auto out = std::make_shared<std::optional<Prefs::Default<int>>>();
    ui::TestHost host(View{computed, out});
    // Counts from the calls already made while building the view, so the check holds however often
    // the host asked. Each defaultValue() then calls the getter once more: (before + 1) * 10, then
    // (before + 2) * 10.
    const int before = asked;
    EXPECT_EQ((*out)->defaultValue(), (before + 1) * 10);
    EXPECT_EQ((*out)->defaultValue(), (before + 2) * 10);

    Prefs::set(computed, 3);
    std::vector<int> published;
    // The publisher sends the current value 3 as soon as it is subscribed, then 4 after the next
    // write.
    auto subscription = (*out)->publisher().sink(
        [&](const Prefs::KeyChange<int>& change) { published.push_back(change.newValue()); });
    Prefs::set(computed, 4);
    EXPECT_EQ(published, (std::vector<int>{3, 4}));
}

TEST_F(DefaultTest, AnEqualKeyKeepsTheTaskAndAnotherNameOrSuiteRestartsIt) {
    Prefs::Observable<int> observable(key);
    const foundation::Task<> first = *observable.task();
    // A new key object with the same name and suite counts as equal, so the same task is kept and
    // is not cancelled.
    observable.setKey(std::make_shared<Prefs::Key<int>>("count", 0, defaults));
    EXPECT_TRUE(*observable.task() == first);
    EXPECT_FALSE(first.isCancelled());

    int announcements = 0;
    auto subscription = observable.objectWillChange().sink([&](auto) { ++announcements; });
    auto other = std::make_shared<Prefs::Key<int>>("other", 0, defaults);
    // A different name cancels the first task and starts a second, and writes to the old key are
    // no longer announced.
    observable.setKey(other);
    EXPECT_TRUE(first.isCancelled());
    const foundation::Task<> second = *observable.task();
    EXPECT_FALSE(second == first);

    Prefs::set(key, 1);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(announcements, 0) << "the old key is no longer watched";
    Prefs::set(other, 1);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(announcements, 1);

    // The same name in another suite object.
    observable.setKey(std::make_shared<Prefs::Key<int>>("other", 0, suite("com.example.elsewhere")));
    EXPECT_TRUE(second.isCancelled());
    // After the switch to a new suite, writes to the earlier suite's "other" announce nothing, so
    // the count stays 1.
    Prefs::set(other, 2);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(announcements, 1);
}

TEST_F(DefaultTest, AViewHandedAnotherKeyWatchesThatKey) {
    ui::TestHost host(CounterView{key, probe});
    const auto observable = probe->last->observable();
    const foundation::Task<> first = *observable->task();
    host.update();

    auto other = std::make_shared<Prefs::Key<int>>("other", 0, defaults);
    // Handing the same view identity a CounterView on another key keeps the same observable,
    // switches its key, and cancels the first task.
    host.setRoot(CounterView{other, probe});
    host.update();
    EXPECT_EQ(probe->last->observable(), observable) << "made once per view identity";
    EXPECT_EQ(observable->key(), other);
    EXPECT_TRUE(first.isCancelled());
    const int before = evaluations(host);

    Prefs::set(key, 1);
    host.update();
    // A write to the old key causes no new evaluation; a write to the new key causes exactly one
    // and shows "count 1".
    EXPECT_EQ(evaluations(host), before);
    Prefs::set(other, 1);
    host.update();
    EXPECT_EQ(evaluations(host), before + 1);
    EXPECT_NE(host.findByText("count 1"), nullptr);
}

TEST_F(DefaultTest, AfterTheViewLeavesAWriteAnnouncesNothing) {
    ui::TestHost host(CounterView{key, probe});
    std::weak_ptr<Prefs::Observable<int>> observable = probe->last->observable();
    const foundation::Task<> task = *probe->last->observable()->task();
    // Dropping the probe's copy of the Default lets the view's removal release the last strong
    // reference to the observable.
    probe->last.reset();
    host.setRoot(ui::Text::verbatim("elsewhere"));
    host.update();
    EXPECT_TRUE(observable.expired());
    EXPECT_TRUE(task.isCancelled());

    Prefs::set(key, 1);
    host.update();
    // Lets the cancelled task run to its end. Writes after that must not re-evaluate anything, so
    // seen keeps only the first 0.
    foundation::testing::runUntilFinished(task); // it ends by itself, quietly
    Prefs::set(key, 2);
    host.update();
    EXPECT_EQ(probe->seen, (std::vector<int>{0}));
}

// The child exits with 0 only if exactly one announcement arrived and the observable was released.
// std::_Exit ends the child without running destructors.
TEST_F(DefaultTest, AnObservableLetGoInsideItsOwnAnnouncementGoesQuietly) {
    // In a child with an alarm: a hang ends the child, never the suite.
    EXPECT_EXIT(
        {
            alarm(10);
            auto observable = std::make_shared<Prefs::Observable<int>>(key);
            int announcements = 0;
            auto subscription = observable->objectWillChange().sink([&](auto) {
                // Destroying the observable from inside its own send must neither crash nor
                // deliver the later write.
                ++announcements;
                observable.reset(); // the last reference, inside the send
            });
            Prefs::set(key, 1);
            foundation::RunLoop::main().runUntilIdle();
            Prefs::set(key, 2); // after it has gone: no announcement, no error
            foundation::RunLoop::main().runUntilIdle();
            std::_Exit(announcements == 1 && !observable ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
