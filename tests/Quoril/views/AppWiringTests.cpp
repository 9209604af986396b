/*
 * Tests how the program's application value, hosted in a desktop::ApplicationHost, wires together
 * the shared store, the selection, the main window and the burn preferences. start() builds and
 * starts the host and waits until the scene is active. window(), appContext() and shownGoals()
 * then look into the first window's view graph: they find the model context through the element
 * environment and collect the titles of ItemView rows. stored() and seed() open the same default
 * store through containers of their own with autosave off, so they read or prepare the file as
 * another program would. The two tests that seed the default collection run in fresh processes.
 */
#include "ProgramHostFixture.h"
#include "App/PreferenceKeys.h"
#include "App/SelectionManager.h"
#include "App/SharedModelContainer.h"
#include "Model/Item.h"
#include "Model/ItemCollection.h"
#include "Views/ContentView.h"
#include "Views/ItemView.h"
#include "Views/QuorilApp.h"

#include "Prefs/ValueAccess.h"
#include "FreshProcess.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "desktop/ApplicationHost.h"
#include "desktop/SceneWindow.h"
#include "foundation/Calendar.h"
#include "foundation/Date.h"
#include "foundation/QtRunLoopDriver.h"
#include "store/ModelConfiguration.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "store/ui/ModelContextKey.h"
#include "ui/EnvironmentKeys.h"
#include "ui/HostingWindow.h"
#include "ui/PresentationHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using quoril::Item;
using quoril::ItemCollection;
using ui::ScenePhase;

namespace {

// The program's application value in a host of its own, over a store in a folder of its own.
class AppWiringTest : public quoriltest::ProgramHostTest {
protected:
    void start() {
        host = std::make_unique<desktop::ApplicationHost>(quoril::QuorilApp{});
        host->start();
        // Waiting for the active phase lets the program finish starting, because the tests read
        // the store and the window straight after start() returns.
        ASSERT_TRUE(settle([&] { return host->scenePhase() == ScenePhase::active; }));
    }
    // Takes the first window; the first test checks that exactly one window is open.
    desktop::SceneWindow* window() { return host->windows().front(); }

    // The store as another program would find it.
    struct Stored {
        std::vector<std::string> collections;
        std::vector<std::string> goals;
    };
    static Stored stored() {
        // A default ModelConfiguration names the same file the program uses, so this reads what
        // has been saved, not what sits in the program's memory.
        store::ModelContainer container(quoril::quorilSchema(), store::ModelConfiguration{});
        // Autosave is off, so merely reading through this container does not write to the store.
        container.mainContext()->setAutosaveEnabled(false);
        Stored result;
        for (const auto& c : container.mainContext()->fetch<ItemCollection>())
            result.collections.push_back(c->title());
        for (const auto& i : container.mainContext()->fetch<Item>())
            result.goals.push_back(i->title());
        return result;
    }
    // Two collections with a completed and an open goal each.
    static void seed() {
        store::ModelContainer container(quoril::quorilSchema(), store::ModelConfiguration{});
        const auto& context = container.mainContext();
        // Autosave is off, so nothing is written until the single explicit save at the end.
        context->setAutosaveEnabled(false);
        for (const char* name : {"home", "work"}) {
            auto collection = std::make_shared<ItemCollection>(name);
            context->insert(collection);
            for (bool completed : {true, false}) {
                // Each collection gets one completed goal titled "<name> done" and one open goal
                // titled "<name> open"; the last argument is 0 for the completed goal and 1 for
                // the open one.
                auto item = std::make_shared<Item>(foundation::Date::now(), std::string(name) + (completed ? " done" : " open"),
                                                   completed, completed, std::nullopt, completed ? 0 : 1);
                item->setCollection(collection);
                context->insert(item);
            }
        }
        context->save();
    }
    // The main window's model context.
    std::shared_ptr<store::ModelContext> appContext() {
        // A depth-first search: the first element whose environment holds a ModelContextKey value
        // wins, and an empty pointer is returned if none does.
        std::function<std::shared_ptr<store::ModelContext>(ui::Element&)> find = [&](ui::Element& e) {
            if (const auto& context = e.environment().get<store::ModelContextKey>()) return context;
            for (const auto& child : e.children())
                if (auto context = find(*child)) return context;
            return std::shared_ptr<store::ModelContext>();
        };
        // The recursion goes through std::function because a lambda cannot refer to itself.
        return find(window()->hostingWindow().graph().root());
    }
    std::vector<std::string> shownGoals() {
        std::vector<std::string> titles;
        auto& graph = window()->hostingWindow().graph();
        std::function<void(ui::Element&)> walk = [&](ui::Element& e) {
            // Each goal row is a custom view node holding an ItemView, and its item's title is
            // collected in depth-first order.
            if (const auto* row = e.nodeAs<ui::detail::CustomViewNode<quoril::ItemView>>())
                titles.push_back(row->value().item->title());
            for (const auto& child : e.children())
                walk(*child);
        };
        walk(graph.root());
        return titles;
    }
};

} // namespace

// The two tests that seed the store insert the default collection, one object per process that
// joins one store only: each runs in a process of its own.
TEST_F(AppWiringTest, AFirstStartSeedsOneCollectionAndOpensTheListCentredWithinItsLimits) {
    // The body runs in a separate process, so the process-wide default collection and selection
    // neither come from nor reach other tests.
    testing_support::inFreshProcess([&] {
        start();
        EXPECT_EQ(stored().collections, std::vector<std::string>{"Quoril"}) << "saved";
        ASSERT_TRUE(quoril::SelectionManager::shared()->selectedCollection());
        EXPECT_EQ(quoril::SelectionManager::shared()->selectedCollection()->title(), "Quoril");
        ASSERT_EQ(host->windows().size(), 1u);
        auto& content = window()->hostingWindow();
        // The content height beyond 350 is counted as the title area, so the checks below read as
        // a list 350 high by default, limited to between 250 and 550.
        const double title = content.height() - 350;
        EXPECT_EQ(content.width(), 400);
        EXPECT_GE(title, 0);
        EXPECT_EQ(window()->windowTitle().toStdString(), "Quoril");
        EXPECT_EQ(window()->minimumWidth(), 350);
        EXPECT_EQ(window()->maximumWidth(), 600);
        EXPECT_EQ(content.minimumHeight() - title, 250);
        EXPECT_EQ(content.maximumHeight() - title, 550);
        // The window frame must be centred on the screen's available area, within 2 pixels for
        // rounding.
        const auto screen = window()->screen()->availableGeometry().center();
        EXPECT_NEAR(window()->frameGeometry().center().x(), screen.x(), 2);
        EXPECT_NEAR(window()->frameGeometry().center().y(), screen.y(), 2);

        // Closing the only window must end the host.
        window()->close();
        ASSERT_TRUE(settle([&] { return host->isTerminated(); })) << "closing the window ends the program";
    });
}

TEST_F(AppWiringTest, AContainerPreparedOnAnotherThreadIsTakenByTheFirstApplicationValueOnly) {
    testing_support::inFreshProcess([&] {
        // prepare() runs on another thread, and the thread is joined, so the container it made is
        // ready before the first application value is built here.
        std::thread([] { quoril::QuorilApp::prepare(); }).join();
        const quoril::QuorilApp first;
        const auto selected = quoril::SelectionManager::shared()->selectedCollection();
        ASSERT_TRUE(selected);
        // The selected collection belongs to the first value's container, which shows that this
        // value took the prepared container.
        EXPECT_EQ(selected->modelContext(), first.sharedModelContainer->mainContext());
        const quoril::QuorilApp second;
        // A second value gets a container of its own, and the store still holds one collection, so
        // the default was seeded once.
        EXPECT_NE(second.sharedModelContainer, first.sharedModelContainer);
        EXPECT_EQ(stored().collections, std::vector<std::string>{"Quoril"}) << "seeded once";
    });
}

TEST_F(AppWiringTest, AnotherSelectionShowsItsOwnGoals) {
    // Seeded before start, so the program opens onto two existing collections and shows "home",
    // the first.
    seed();
    start();
    EXPECT_EQ(shownGoals(), (std::vector<std::string>{"home done", "home open"}));
    std::shared_ptr<ItemCollection> work;
    for (const auto& collection : appContext()->fetch<ItemCollection>())
        if (collection->title() == "work") work = collection;
    ASSERT_TRUE(work);
    quoril::SelectionManager::shared()->setSelectedCollection(work);
    // The list follows the selection only later, hence the wait through settle.
    ASSERT_TRUE(settle([&] { return shownGoals() == std::vector<std::string>{"work done", "work open"}; }));
}

TEST_F(AppWiringTest, FailedSavesAreShownWithTheirChangesKeptAndAGoalDeletedElsewhereLeavesTheList) {
    // Autosaves come from the main run loop, so without a driver no save would happen and no
    // failure alert would appear.
    foundation::QtRunLoopDriver runLoop; // as the program runs it: autosaves come from the main run loop
    seed();
    start();
    // Returns the text of the first presented alert that has a message, or an empty string when
    // none is shown.
    const auto failure = [&]() -> std::string {
        for (const auto& shown : ui::PresentationHost::presented(window()->hostingWindow().graph().root()))
            if (shown.alert && shown.alert->message)
                if (auto text = shown.alert->message->node()->text()) return *text;
        return {};
    };
    const auto dismiss = [&] {
        ui::PresentationHost::dismissTopmost(window()->hostingWindow().graph().root());
        // Dismissal takes effect later; settle waits until no alert text is left.
        return settle([&] { return failure().empty(); });
    };
    const auto goal = [&](const std::string& title) {
        for (const auto& item : appContext()->fetch<Item>())
            if (item->title() == title) return item;
        return std::shared_ptr<Item>();
    };
    const auto file = store::ModelConfiguration::defaultURL();

    // Another program deletes a goal that the user then completes, in the turn of another change.
    const auto open = goal("home open");
    ASSERT_TRUE(open);
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    // A second SQLite connection deletes the row behind the in-memory "home open", so saving its
    // completion later finds no row to update.
    ASSERT_EQ(sqlite3_exec(other, "DELETE FROM Item WHERE title = 'home open'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    // Two changes in the same turn, one to the deleted goal and one to a goal still stored, so a
    // single save carries both.
    open->setCompleted(true);
    goal("home done")->setTitle("home well done");
    ASSERT_TRUE(settle([&] { return !failure().empty(); })) << "the failed save was not shown";
    // The failure message names Item, the entity whose save failed.
    EXPECT_NE(failure().find("Item"), std::string::npos) << failure();
    ASSERT_TRUE(settle([&] { return shownGoals() == std::vector<std::string>{"home well done"}; }))
        << "the list shows the store as it is";
    // The rename of "home done" is written even though the change to the deleted goal failed, and
    // the work collection's goals are untouched.
    EXPECT_TRUE(settle([&] {
        return stored().goals == std::vector<std::string>{"home well done", "work done", "work open"};
    })) << "the rest of the change was saved";
    ASSERT_TRUE(dismiss());

    // The file taken away while the program runs: a change stays in memory, a new goal is refused.
    std::filesystem::rename(file, file.string() + ".moved");
    goal("home well done")->setTitle("renamed");
    ASSERT_TRUE(settle([&] { return !failure().empty(); }));
    EXPECT_NE(failure().find("deleted or replaced"), std::string::npos) << failure();
    // The rename that could not be saved stays as a pending change and is still shown in the list.
    EXPECT_TRUE(appContext()->hasChanges());
    EXPECT_EQ(shownGoals(), std::vector<std::string>{"renamed"});
    ASSERT_TRUE(dismiss());
    // With the file gone, adding a goal must fail visibly: an alert appears and the list gains no
    // row.
    action("New Goal")->trigger();
    ASSERT_TRUE(settle([&] { return !failure().empty(); })) << "adding a goal failed unseen";
    EXPECT_EQ(shownGoals(), std::vector<std::string>{"renamed"});
}

TEST_F(AppWiringTest, WithBurnOnQuitMinimisingAndQuittingBurnEveryCollection) {
    Prefs::set(quoril::burnOnQuit(), true);
    Prefs::set(quoril::burnAtEndOfDay(), false);
    seed();
    start();
    // Going to the background with burnOnQuit set burns the completed goals of every collection,
    // leaving only the two open goals stored.
    window()->showMinimized();
    ASSERT_TRUE(settle([&] { return host->scenePhase() == ScenePhase::background; }));
    EXPECT_EQ(stored().goals, (std::vector<std::string>{"home open", "work open"}));

    window()->showNormal();
    window()->activateWindow();
    ASSERT_TRUE(settle([&] { return host->scenePhase() == ScenePhase::active; }));
    // Completes one goal right before terminating, so the burn on quit must include this unsaved
    // change.
    appContext()->fetch<Item>().front()->setCompleted(true);
    host->terminate();
    EXPECT_EQ(stored().goals.size(), 1u) << "the goal completed just before quitting is burnt too";
    Prefs::set(quoril::burnOnQuit(), false);
}

TEST_F(AppWiringTest, WithBurnAtEndOfDayAnActivationAfterYesterdaysBurnBurns) {
    Prefs::set(quoril::burnOnQuit(), false);
    Prefs::set(quoril::burnAtEndOfDay(), true);
    // 36 hours ago always falls on an earlier day than today, whatever the time of day, so the
    // last burn counts as before today.
    const auto yesterday = foundation::Date::now().addingTimeInterval(-36 * 3600);
    Prefs::set(quoril::lastAutoBurnDate(), yesterday);
    seed();
    start();
    // The activation at start sees that the last burn was on an earlier day and burns the
    // completed goals in both collections.
    ASSERT_TRUE(settle([&] { return stored().goals.size() == 2; }));
    EXPECT_EQ(stored().goals, (std::vector<std::string>{"home open", "work open"}));
    // The burn records a new burn date, later than the one set above.
    EXPECT_GT(Prefs::get(quoril::lastAutoBurnDate()), yesterday);
    Prefs::set(quoril::burnAtEndOfDay(), false);
}
