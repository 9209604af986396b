/*
 * Tests of the view change hooks and the update graph: `onChange` with old and new values, appear,
 * disappear and task lifetimes, `onReceive` subscriptions, transactions carried by invalidating
 * writes, writes made while a body runs, and bindings derived from state. Bodies keep their state
 * handles in a shared `Handles` table and record to a shared log. The test then writes state from
 * outside, calls `host.update` or `stepFrame`, and checks the log, the texts found, or the graph's
 * pass count and pending-update flag.
 */
#include "Handles.h"
#include "TestBox.h"

#include "foundation/CancellationError.h"
#include "foundation/Task.h"
#include "reactive/ObservableObject.h"
#include "reactive/PassthroughSubject.h"
#include "ui/Stack.h"
#include "ui/TestHost.h"
#include "ui/ViewConditional.h"
#include "ui/ViewContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace uitest;

namespace {

using Log = std::vector<std::string>;

// Watches `value`; each closure remembers the value of the update that made it.
struct Watch {
    // `Source` hands this down from its own state; `onChange` compares it between updates.
    int value;
    // When true, the action also runs when the view first appears, with the old and new values
    // equal, as in "1:1->1".
    bool initial;
    std::shared_ptr<Log> log;
    std::shared_ptr<Handles<int>> handles;
    ui::View body(ui::ViewContext& ctx) const {
        auto seen = ctx.state<int>("seen", 0);
        handles->keep("seen", seen);
        // The closure captures the value from this evaluation, so the log shows whose closure ran.
        // In "1:1->2", the closure made when the value was 1 runs with old 1 and new 2.
        const int made = value;
        return box(1, 1, "seen:" + std::to_string(seen.value()))
            .onChange(value, initial, [log = log, made, seen](int old, int now) {
                log->push_back(std::to_string(made) + ":" + std::to_string(old) + "->" + std::to_string(now));
                // This write invalidates `Watch` again from inside the action. The first test
                // expects exactly one more pass for it, with "seen:2" showing after that same
                // update.
                seen.set(now);
            });
    }
};

struct Source {
    bool initial;
    std::shared_ptr<Log> log;
    std::shared_ptr<Handles<int>> handles;
    ui::View body(ui::ViewContext& ctx) const {
        auto value = ctx.state<int>("value", 1);
        handles->keep("value", value);
        // `value` lives in `Source`, so writing it evaluates `Source` again and hands `Watch` a
        // new value to compare.
        return Watch{value.value(), initial, log, handles};
    }
};

TEST(ViewChangeTest, OnChangeRunsThePreviousClosureWithOldAndNewValuesAndOneMorePass) {
    auto log = std::make_shared<Log>();
    auto handles = std::make_shared<Handles<int>>();
    ui::TestHost host(Source{false, log, handles});
    // With `initial` false, the first appearance logs nothing.
    EXPECT_TRUE(log->empty()) << "not for the initial value";

    (*handles)["value"].set(2);
    host.update();
    EXPECT_EQ(*log, (Log{"1:1->2"}));
    // One pass applies the new value and runs the action; the second evaluates `Watch` again after
    // `seen.set`.
    EXPECT_EQ(host.graph().lastPassCount(), 2) << "the action's write makes exactly one more pass";
    EXPECT_NE(host.findByText("seen:2"), nullptr) << "in the same frame";

    (*handles)["value"].set(2);
    host.update();
    // Writing the same 2 again is expected not to run the action, so the log keeps one entry.
    EXPECT_EQ(log->size(), 1u);
    (*handles)["value"].set(5);
    host.update();
    // "2:2->5": the closure now comes from the evaluation that saw 2, and the old value is 2.
    EXPECT_EQ(log->back(), "2:2->5");
}

TEST(ViewChangeTest, OnChangeWithInitialRunsOnAppearToo) {
    auto log = std::make_shared<Log>();
    auto handles = std::make_shared<Handles<int>>();
    ui::TestHost host(Source{true, log, handles});
    EXPECT_EQ(*log, (Log{"1:1->1"}));
}

TEST(ViewChangeTest, TheOneArgumentFormGetsTheNewValue) {
    auto log = std::make_shared<Log>();
    auto handles = std::make_shared<Handles<int>>();
    struct One {
        std::shared_ptr<Log> log;
        std::shared_ptr<Handles<int>> handles;
        ui::View body(ui::ViewContext& ctx) const {
            auto value = ctx.state<int>("value", 0);
            handles->keep("value", value);
            // The one-argument form passes only the new value, so `set(4)` logs "4".
            return box(1, 1).onChange(value.value(),
                                      [log = log](int now) { log->push_back(std::to_string(now)); });
        }
    };
    ui::TestHost host(One{log, handles});
    (*handles)["value"].set(4);
    host.update();
    EXPECT_EQ(*log, (Log{"4"}));
}

struct Presence {
    std::shared_ptr<Log> log;
    std::shared_ptr<Handles<bool>> flags;
    std::shared_ptr<bool> finished;
    ui::View body(ui::ViewContext& ctx) const {
        auto shown = ctx.state<bool>("shown", true);
        flags->keep("shown", shown);
        // The box exists only while `shown` is true. Hiding it should fire `onDisappear` and
        // cancel the task that `task` started.
        return ui::ConditionalContent(shown.value(),
                                      box(1, 1)
                                          .onAppear([log = log] { log->push_back("appear"); })
                                          .onDisappear([log = log] { log->push_back("disappear"); })
                                          .task([log = log, finished = finished]() -> foundation::Task<> {
                                              try {
                                                  // The second test steps 11 and expects this sleep to
                                                  // finish. The first hides the view after stepping 1
                                                  // and expects the sleep to throw `CancellationError`
                                                  // instead.
                                                  co_await foundation::Task<>::sleep(10);
                                                  *finished = true;
                                              } catch (const foundation::CancellationError&) {
                                                  // Only cancellation reaches here, and then
                                                  // `finished` stays false.
                                                  log->push_back("cancelled");
                                              }
                                          }));
    }
};

TEST(ViewChangeTest, AppearDisappearAndTaskFollowThePresenceOfTheView) {
    auto log = std::make_shared<Log>();
    auto flags = std::make_shared<Handles<bool>>();
    auto finished = std::make_shared<bool>(false);
    ui::TestHost host(Presence{log, flags, finished});
    EXPECT_EQ(*log, (Log{"appear"}));
    host.stepFrame(1);
    (*flags)["shown"].set(false);
    host.update();
    // Stepping well past the sleep's end after hiding shows the task was cancelled, not merely
    // delayed: `finished` stays false.
    host.stepFrame(20);
    EXPECT_EQ(*log, (Log{"appear", "disappear", "cancelled"}));
    EXPECT_FALSE(*finished);
}

TEST(ViewChangeTest, ATaskRunsToItsEndWhileTheViewStays) {
    auto log = std::make_shared<Log>();
    auto flags = std::make_shared<Handles<bool>>();
    auto finished = std::make_shared<bool>(false);
    ui::TestHost host(Presence{log, flags, finished});
    host.stepFrame(11);
    EXPECT_TRUE(*finished);
}

TEST(ViewChangeTest, OnReceiveDeliversWhileThePublisherViewIsPresent) {
    auto log = std::make_shared<Log>();
    auto flags = std::make_shared<Handles<bool>>();
    reactive::PassthroughSubject<int> subject;
    struct Receiver {
        reactive::PassthroughSubject<int> subject;
        std::shared_ptr<Log> log;
        std::shared_ptr<Handles<bool>> flags;
        ui::View body(ui::ViewContext& ctx) const {
            auto shown = ctx.state<bool>("shown", true);
            flags->keep("shown", shown);
            // The subscription lasts only while the box is present: `send(1)` is logged, but
            // `send(2)` after hiding is not.
            return ui::ConditionalContent(shown.value(), box(1, 1).onReceive(subject, [log = log](int v) {
                log->push_back(std::to_string(v));
            }));
        }
    };
    ui::TestHost host(Receiver{subject, log, flags});
    subject.send(1);
    (*flags)["shown"].set(false);
    host.update();
    subject.send(2);
    EXPECT_EQ(*log, (Log{"1"}));
}

TEST(ViewChangeTest, AnElementTakesTheTransactionOfTheWriteThatInvalidatedIt) {
    auto handles = std::make_shared<Handles<int>>();
    struct Plain {
        std::shared_ptr<Handles<int>> handles;
        ui::View body(ui::ViewContext& ctx) const {
            auto value = ctx.state<int>("value", 0);
            handles->keep("value", value);
            return box(1, 1);
        }
    };
    ui::TestHost host(Plain{handles});
    // The write happens inside a transaction that disables animations. The next assertion expects
    // that transaction to be current only within the scope.
    ui::withTransaction(ui::Transaction{nullptr, true}, [&] { (*handles)["value"].set(1); });
    EXPECT_FALSE(ui::Transaction::current().disablesAnimations) << "scoped";
    host.update();
    auto* element = host.findType<Plain>();
    // The element evaluated for that write carries the write's transaction, and its child updated
    // in the same pass carries it too.
    EXPECT_TRUE(element->transaction().disablesAnimations);
    EXPECT_TRUE(element->children().front()->transaction().disablesAnimations)
        << "what it updates takes it too";
    (*handles)["value"].set(2);
    host.update();
    // A later write made outside any transaction leaves the element with an empty transaction.
    EXPECT_TRUE(element->transaction().isEmpty());
}

} // namespace

namespace {

TEST(ViewChangeTest, AWriteWhileABodyRunsIsNotLost) {
    struct SelfWriting {
        ui::View body(ui::ViewContext& ctx) const {
            auto value = ctx.state<int>("value", 0);
            // The body writes its own state while it runs, once per evaluation, until the value
            // reaches 2. The test expects neither write to be lost and nothing left pending once
            // the host is built.
            if (value.value() < 2) value.set(value.value() + 1);
            return box(1, 1, "value:" + std::to_string(value.value()));
        }
    };
    ui::TestHost host(SelfWriting{});
    EXPECT_NE(host.findByText("value:2"), nullptr);
    EXPECT_FALSE(host.graph().needsUpdate());
}

struct Point {
    int x = 0;
    int y = 0;
};

TEST(ViewChangeTest, BindingsReachStateThroughMembersAndConversions) {
    auto handles = std::make_shared<Handles<int>>();
    std::optional<ui::Binding<int>> xBinding;
    std::optional<ui::Binding<std::string>> text;
    struct Editor {
        std::optional<ui::Binding<int>>* x;
        std::optional<ui::Binding<std::string>>* text;
        ui::View body(ui::ViewContext& ctx) const {
            // `member` gives a binding to `x` inside the `point` state. `map` turns that into a
            // string binding whose setter parses with `std::stoi`, so `text->set("7")` stores 7 in
            // `point.x` and leaves `y` at 0.
            auto point = ctx.state<Point>("point", Point{});
            *x = point.binding().member(&Point::x);
            *text = x->value().map<std::string>([](int v) { return std::to_string(v); },
                                                [](const std::string& s) { return std::stoi(s); });
            return box(1, 1, std::to_string(point->x) + "," + std::to_string(point->y));
        }
    };
    ui::TestHost host(Editor{&xBinding, &text});
    // Writing through the member binding changes only `x`, so the label becomes "4,0".
    xBinding->set(4);
    host.update();
    EXPECT_NE(host.findByText("4,0"), nullptr);
    text->set("7");
    host.update();
    EXPECT_NE(host.findByText("7,0"), nullptr);
    EXPECT_EQ(text->get(), "7");
    // A constant binding returns the value it was made with.
    EXPECT_EQ(ui::Binding<int>::constant(3).get(), 3);
}

TEST(ViewChangeTest, OnReceiveSubscribesAgainWhenGivenAnotherPublisher) {
    struct Model : reactive::ObservableObject {};
    auto first = std::make_shared<Model>();
    auto second = std::make_shared<Model>();
    auto log = std::make_shared<Log>();
    auto handles = std::make_shared<Handles<int>>();
    struct Listener {
        std::shared_ptr<Model> first, second;
        std::shared_ptr<Log> log;
        std::shared_ptr<Handles<int>> handles;
        ui::View body(ui::ViewContext& ctx) const {
            auto which = ctx.state<int>("which", 1);
            handles->keep("which", which);
            // `which` picks whose publisher is handed to `onReceive`. After the switch to 2, a
            // send on `first` is expected not to be logged, so the log is "1" then "2".
            const auto& model = which.value() == 1 ? first : second;
            return box(1, 1).onReceive(
                model->objectWillChange(),
                [log = log, w = which.value()](reactive::Void) { log->push_back(std::to_string(w)); });
        }
    };
    ui::TestHost host(Listener{first, second, log, handles});
    first->objectWillChange().send();
    (*handles)["which"].set(2);
    host.update();
    first->objectWillChange().send();
    second->objectWillChange().send();
    EXPECT_EQ(*log, (Log{"1", "2"}));
}

} // namespace

namespace {

// A subject that counts who subscribes to it.
struct CountedSubject : reactive::PublisherOperators<CountedSubject> {
    using Output = int;
    using Failure = reactive::Never;
    // Copies of this struct, such as the one inside `Receiver`, share the subject, which is why
    // the test's `send` reaches the view.
    reactive::PassthroughSubject<int> subject;
    // The counter is shared between copies, so the test's copy sees the subscriptions made through
    // the view's copy.
    std::shared_ptr<int> subscriptions = std::make_shared<int>(0);
    // Counts each subscriber before handing it on to the subject.
    void receive(const reactive::SubscriberPtr<int, reactive::Never>& subscriber) const {
        ++*subscriptions;
        subject.receive(subscriber);
    }
    // Equality goes by the inner subject, so copies made from the test's subject compare equal
    // across evaluations. The test expects one subscription in all.
    bool operator==(const CountedSubject& other) const { return subject == other.subject; }
};

TEST(ViewChangeTest, OnReceiveHandsValuesToTheLatestActionWithoutSubscribingAgain) {
    auto log = std::make_shared<Log>();
    auto handles = std::make_shared<Handles<int>>();
    CountedSubject subject;
    struct Receiver {
        CountedSubject subject;
        std::shared_ptr<Log> log;
        std::shared_ptr<Handles<int>> handles;
        ui::View body(ui::ViewContext& ctx) const {
            auto made = ctx.state<int>("made", 1);
            auto last = ctx.state<int>("last", 0);
            handles->keep("made", made);
            // The action both captures the update's value and writes state, which updates again.
            return box(1, 1).onReceive(subject, [log = log, last, made = made.value()](int v) {
                log->push_back(std::to_string(made) + ":" + std::to_string(v));
                last.set(v);
            });
        }
    };
    ui::TestHost host(Receiver{subject, log, handles});
    subject.subject.send(1);
    host.update();
    (*handles)["made"].set(2);
    host.update();
    subject.subject.send(2);
    host.update();
    (*handles)["made"].set(3);
    host.update();
    (*handles)["made"].set(4); // not taken in by an update before the value comes
    // This arrives before the update that would take in 4, so it goes to the closure made with 3
    // and logs "3:3". After the update, `send(4)` logs "4:4".
    subject.subject.send(3);
    host.update();
    subject.subject.send(4);
    EXPECT_EQ(*log, (Log{"1:1", "2:2", "3:3", "4:4"}));
    // Four deliveries and three new actions still used a single subscription.
    EXPECT_EQ(*subject.subscriptions, 1);
}

} // namespace
