/*
 * Drives the desktop ApplicationHost end to end with small scene values and checks what it builds:
 * window size and placement, the menu bar's groups and shortcuts, command state, the settings
 * window, undo, termination and the scene phases that each window and the application see. Each
 * fixture test builds a TestApp around one shared Probe, starts the host and waits in settle until
 * the scene is active. Views and command closures write into the Probe, and the tests read it back
 * after pumping Qt's event queue. Tests that need the program to outlive its last window install
 * StayingDelegate before the host is built, and TearDown removes it after the host is destroyed.
 */
#include "desktop/Application.h"
#include "desktop/ApplicationHost.h"
#include "desktop/RunApp.h"
#include "desktop/ScenePhases.h"
#include "desktop/TextView.h"
#include "desktop/TextViewDelegate.h"

#include "foundation/UndoManager.h"
#include "reactive/PassthroughSubject.h"
#include "ui/CommandGroup.h"
#include "ui/CommandItem.h"
#include "ui/EnvironmentKeys.h"
#include "ui/Frame.h"
#include "ui/Group.h"
#include "ui/Rectangle.h"
#include "ui/Representable.h"
#include "ui/Settings.h"
#include "ui/Text.h"
#include "ui/WindowGroup.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

#include <functional>
#include <string>
#include <memory>
#include <vector>

using desktop::ApplicationHost;
using ui::ScenePhase;

namespace {

// State shared by the scene's views, its command closures and the test body. It is held by
// shared_ptr so that every closure the scene captures writes to the one instance the test reads.
struct Probe {
    std::vector<ScenePhase> appPhases;        // what the application value's handler saw
    std::vector<ScenePhase> mainPhases;       // what the main window's content saw
    std::vector<ScenePhase> settingsPhases;   // and the settings window's
    // Counts of how many times the New Goal and the Burn & Clear command closures have run.
    int newGoal = 0, burn = 0;
    // A value sent here reaches GoalCommands' onReceive, which stores it in that view's disabled
    // state.
    reactive::PassthroughSubject<bool> newGoalDisabled;
    // PhaseRecorder puts this into the main window's environment, so the host's Undo and Redo
    // items act on it.
    std::shared_ptr<foundation::UndoManager> undoManager = std::make_shared<foundation::UndoManager>();
};

// Records each phase its content sees.
struct PhaseRecorder {
    std::shared_ptr<Probe> probe;
    bool settings = false;
    ui::View body(ui::ViewContext& ctx) const {
        const ScenePhase phase = ctx.environment<ui::ScenePhaseKey>();
        // One recorder type serves both the main window and the settings window; the flag picks
        // which list it appends to.
        auto& seen = settings ? probe->settingsPhases : probe->mainPhases;
        // Appends only when the phase differs from the last one recorded, because body can run
        // many times within one phase. For example, active, active, inactive is recorded as
        // active, inactive.
        if (seen.empty() || seen.back() != phase) seen.push_back(phase);
        // The first test reads these bounds back from the window: widths from 350 to 600 and
        // heights from 250 to 550. The toolbar item gives the window a title area above the
        // content.
        return ui::Rectangle()
            .fill()
            .frame(ui::FlexibleFrame{.minWidth = 350, .idealWidth = 400, .maxWidth = 600, .minHeight = 250,
                                     .idealHeight = 350, .maxHeight = 550})
            .toolbar({ui::ToolbarItem(ui::ToolbarItemPlacement::automatic, ui::View(ui::Text("Burn")))})
            .environment<ui::UndoManagerKey>(probe->undoManager);
    }
};

struct GoalCommands {
    std::shared_ptr<Probe> probe;
    ui::View body(ui::ViewContext& ctx) const {
        // Persistent state under this key keeps the disabled flag across body runs. The item
        // starts enabled.
        auto disabled = ctx.state<bool>("newItemMenuItemDisabled", false);
        // A copy of the shared pointer, so the closures below own the Probe rather than capturing
        // this.
        auto p = probe;
        // Three placements are used. An item goes after appInfo, the newItem group is replaced by
        // New Goal and Burn & Clear, and Paste Goal goes before the standard pasteboard items, as
        // the menu test checks item by item.
        return ui::Group(
            {ui::CommandGroup::after(ui::CommandGroupPlacement::appInfo, ui::CommandItem("Check for Updates…", {})),
             ui::CommandGroup::replacing(
                 ui::CommandGroupPlacement::newItem,
                 ui::Group({ui::CommandItem("New Goal", [p] { ++p->newGoal; })
                                .keyboardShortcut(ui::KeyEquivalent(U'n'))
                                .disabled(disabled.value())
                                .onReceive(p->newGoalDisabled, [disabled](bool flag) { disabled.set(flag); }),
                            ui::CommandItem("Burn & Clear", [p] { ++p->burn; }).keyboardShortcut(ui::KeyEquivalent(U'b'))})),
             ui::CommandGroup::before(ui::CommandGroupPlacement::pasteboard, ui::CommandItem("Paste Goal", {}))});
    }
};

// The application value: one window group showing PhaseRecorder with GoalCommands as its menus,
// plus a Settings scene with its own recorder that writes to settingsPhases.
struct TestApp {
    std::shared_ptr<Probe> probe;
    ui::Scene body(ui::ViewContext& ctx) const {
        // Reads the application-level phase. The onChange below appends each new value of it to
        // appPhases, which is the list the tests compare.
        const ScenePhase phase = ctx.environment<ui::ScenePhaseKey>();
        auto p = probe;
        return ui::Scene({ui::WindowGroup(ui::View(PhaseRecorder{probe}))
                              .commands(ui::View(GoalCommands{probe}))
                              .onChange(phase, false, [p](ScenePhase, ScenePhase now) { p->appPhases.push_back(now); })
                              .windowResizability(ui::WindowResizability::contentSize)
                              .defaultSize(400, 350)
                              .defaultPosition(ui::UnitPoint::center)
                              .windowToolbarStyle(ui::WindowToolbarStyle::unified),
                          ui::Settings(ui::View(PhaseRecorder{probe, true}))});
    }
};

// Returning false keeps the program running after its last window closes. Only start(true)
// installs it.
struct StayingDelegate : desktop::ApplicationDelegate {
    bool applicationShouldTerminateAfterLastWindowClosed(desktop::Application&) override { return false; }
};

// Window events arrive through Qt's queue: process them (bounded) until `done`.
bool settle(ApplicationHost& host, const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    // Gives up after five seconds of wall time, so a condition that never holds fails the caller's
    // ASSERT instead of hanging.
    while (timer.elapsed() < 5000) {
        QCoreApplication::processEvents();
        // Calling updateNow after each pass lets the host re-evaluate any views whose inputs
        // changed in the events just delivered, before done is checked.
        host.updateNow();
        if (done()) return true;
    }
    return false;
}

class ApplicationHostTest : public testing::Test {
protected:
    std::shared_ptr<Probe> probe = std::make_shared<Probe>();
    // A member, so the test itself holds the delegate for as long as it is registered with the
    // shared Application.
    std::shared_ptr<StayingDelegate> staying;
    std::unique_ptr<ApplicationHost> host;

    void start(bool stayAfterLastWindow = false) {
        // The delegate must be installed before the host is built and started, so that it is
        // already in place when windows first close.
        if (stayAfterLastWindow) {
            staying = std::make_shared<StayingDelegate>();
            desktop::Application::shared().setDelegate(staying);
        }
        host = std::make_unique<ApplicationHost>(TestApp{probe});
        host->start();
        // Every fixture test therefore begins with its first window open and the scene active.
        ASSERT_TRUE(settle(*host, [&] { return host->scenePhase() == ScenePhase::active; }));
    }
    // The front of windows() is the main window. Callers use it only while at least one window is
    // open.
    desktop::SceneWindow* mainWindow() { return host->windows().front(); }
    // Destroys the host first and then clears the delegate, so no delegate carries over to the
    // next test on the shared Application.
    void TearDown() override {
        host.reset();
        desktop::Application::shared().setDelegate(nullptr);
    }
};

} // namespace

TEST(ScenePhasesTest, SceneAndApplicationPhasesFollowTheWindows) {
    using desktop::WindowPresence;
    // With no windows the scene is background. The cases fix the mapping: one {true, false, false}
    // window gives inactive, adding a {true, false, true} window gives active, and a {true, true,
    // true} window beside a {false, false, false} one gives background.
    EXPECT_EQ(desktop::scenePhase({}), ScenePhase::background);
    EXPECT_EQ(desktop::scenePhase({{true, false, false}}), ScenePhase::inactive);
    EXPECT_EQ(desktop::scenePhase({{true, false, false}, {true, false, true}}), ScenePhase::active);
    EXPECT_EQ(desktop::scenePhase({{true, true, true}, {false, false, false}}), ScenePhase::background);
    // applicationPhase takes the most forward of its scenes' phases: any active scene makes it
    // active, otherwise any inactive scene makes it inactive, and an empty list gives background.
    EXPECT_EQ(desktop::applicationPhase({}), ScenePhase::background);
    EXPECT_EQ(desktop::applicationPhase({ScenePhase::background, ScenePhase::active}), ScenePhase::active);
    EXPECT_EQ(desktop::applicationPhase({ScenePhase::background, ScenePhase::inactive}), ScenePhase::inactive);
    EXPECT_EQ(desktop::applicationPhase({ScenePhase::background, ScenePhase::background}), ScenePhase::background);
}

TEST_F(ApplicationHostTest, TheFirstWindowHasTheDefaultSizeBelowItsTitleAreaAndIsCentred) {
    start();
    ASSERT_EQ(host->windows().size(), 1u);
    auto* window = mainWindow();
    ASSERT_NE(window->menuBar(), nullptr);
    // The default size is the content's; the toolbar's title area comes on top.
    EXPECT_EQ(window->hostingWindow().size(), QSize(400, 350 + 52));
    // The minimum and maximum follow the content frame's bounds, with the same 52 added to the
    // height only; the widths are the frame's own.
    EXPECT_EQ(window->hostingWindow().maximumSize(), QSize(600, 550 + 52));
    EXPECT_EQ(window->hostingWindow().minimumSize(), QSize(350, 250 + 52));
    // The window is centred in the screen's available geometry, within two pixels to allow for
    // rounding of the frame.
    const QRect area = window->screen()->availableGeometry();
    EXPECT_NEAR(window->frameGeometry().center().x(), area.center().x(), 2);
    EXPECT_NEAR(window->frameGeometry().center().y(), area.center().y(), 2);
}

TEST_F(ApplicationHostTest, MenusInsertAndReplaceGroupsWhereAskedWithVerbatimTitles) {
    start();
    auto titles = [&](ui::CommandGroupPlacement placement) {
        std::vector<std::string> result;
        // items(placement) yields the group's entries in menu order; only their titles are
        // compared.
        for (const auto& item : host->menus().items(placement)) result.push_back(item.title);
        return result;
    };
    const std::string name = QCoreApplication::applicationName().toStdString();
    // The standard About item, named after the application, comes first, so placing after appInfo
    // puts Check for Updates… behind it.
    EXPECT_EQ(titles(ui::CommandGroupPlacement::appInfo),
              (std::vector<std::string>{"About " + name, "Check for Updates…"}));
    EXPECT_EQ(titles(ui::CommandGroupPlacement::newItem), (std::vector<std::string>{"New Goal", "Burn & Clear"}));
    // Placing before pasteboard puts Paste Goal ahead of the five standard edit items.
    EXPECT_EQ(titles(ui::CommandGroupPlacement::pasteboard),
              (std::vector<std::string>{"Paste Goal", "Cut", "Copy", "Paste", "Delete", "Select All"}));
    EXPECT_EQ(titles(ui::CommandGroupPlacement::appSettings), (std::vector<std::string>{"Settings…"}));

    const auto menus = host->menus().menus();
    // Four menus in order: the application menu, then File, Edit and Window, as the keyboard test
    // also checks.
    ASSERT_EQ(menus.size(), 4u);
    EXPECT_EQ(menus[1]->title(), "&File"); // Alt+F opens it
    EXPECT_EQ(mainWindow()->menuBar()->actions().size(), 4);
    QAction* burn = host->menus().action("Burn & Clear");
    ASSERT_NE(burn, nullptr);
    // Qt reads a single & as a mnemonic marker, so the action's text doubles it, while items()
    // keeps the title verbatim.
    EXPECT_EQ(burn->text(), "Burn && Clear"); // shown with its '&', not as a mnemonic
    // A KeyEquivalent with no modifiers given becomes a Ctrl shortcut here: 'b' gives Ctrl+B.
    EXPECT_EQ(burn->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(host->menus().action("Settings…")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // Replacing the newItem group leaves no New Window item.
    EXPECT_EQ(host->menus().action("New Window"), nullptr);
    // The application menu: About, Check for Updates…, then Settings… and Quit apart.
    const auto appMenu = menus[0]->actions();
    // Six entries. Only the separator at index 2, Settings… at index 3 and Quit at index 5 are
    // checked here.
    ASSERT_EQ(appMenu.size(), 6);
    EXPECT_TRUE(appMenu[2]->isSeparator());
    EXPECT_EQ(appMenu[3]->text(), "Settings…");
    EXPECT_EQ(appMenu[5]->text(), QString::fromStdString("Quit " + name));
}

TEST_F(ApplicationHostTest, CommandStateFollowsOnReceiveAndADisabledItemCannotBeTriggered) {
    start();
    QAction* newGoal = host->menus().action("New Goal");
    ASSERT_NE(newGoal, nullptr);
    EXPECT_TRUE(newGoal->isEnabled());
    // Ctrl+N goes through the window's shortcut and runs the item's closure once.
    QTest::keyClick(mainWindow(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(probe->newGoal, 1);

    probe->newGoalDisabled.send(true);
    // The sent flag reaches the action only after updateNow re-evaluates GoalCommands with the new
    // state.
    host->updateNow();
    EXPECT_FALSE(newGoal->isEnabled());
    newGoal->trigger(); // Qt triggers disabled actions from code; the item does nothing
    QTest::keyClick(mainWindow(), Qt::Key_N, Qt::ControlModifier);
    // Neither the direct trigger nor the shortcut counted, so the count stays at 1.
    EXPECT_EQ(probe->newGoal, 1);

    probe->newGoalDisabled.send(false);
    host->updateNow();
    EXPECT_EQ(host->menus().action("New Goal"), newGoal); // updated in place
    EXPECT_TRUE(newGoal->isEnabled());
    newGoal->trigger();
    QTest::keyClick(mainWindow(), Qt::Key_B, Qt::ControlModifier);
    // One run comes from the first Ctrl+N and one from this trigger. Burn & Clear counted once,
    // from Ctrl+B.
    EXPECT_EQ(probe->newGoal, 2);
    EXPECT_EQ(probe->burn, 1);
}

TEST_F(ApplicationHostTest, SettingsOpenFromTheMenuAndFromCtrlCommaAsOneWindow) {
    start();
    // No settings window exists until the first time it is asked for.
    EXPECT_EQ(host->settingsWindow(), nullptr);
    host->menus().action("Settings…")->trigger();
    auto* settings = host->settingsWindow();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    // The settings window has no menu bar of its own; the menus belong to the main window.
    EXPECT_EQ(settings->menuBar(), nullptr);
    EXPECT_EQ(settings->windowTitle(), "Settings");
    host->menus().action("Settings…")->trigger();
    // A second trigger brings back the same window rather than making another.
    EXPECT_EQ(host->settingsWindow(), settings);

    settings->close();
    // Closing takes effect through the event queue, so the test waits until the host has dropped
    // the settings window and holds only the main window.
    ASSERT_TRUE(settle(*host, [&] { return host->settingsWindow() == nullptr && host->windows().size() == 1; }));
    // Ctrl+, reaches the host's shortcut through an active window, so the main window is activated
    // and waited for first.
    mainWindow()->activateWindow();
    ASSERT_TRUE(settle(*host, [&] { return mainWindow()->isActiveWindow(); }));
    QTest::keyClick(mainWindow(), Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_NE(host->settingsWindow(), nullptr);
    EXPECT_TRUE(host->settingsWindow()->isVisible());
}

TEST_F(ApplicationHostTest, SwitchingToTheSettingsWindowAndBackKeepsTheApplicationActive) {
    start();
    EXPECT_EQ(probe->appPhases.back(), ScenePhase::active);
    EXPECT_EQ(probe->mainPhases.back(), ScenePhase::active);
    // A snapshot, used to show that the application's phase list gains nothing while focus moves
    // between its windows.
    const auto appPhasesSoFar = probe->appPhases;

    auto* settings = host->openSettings();
    // Index 1 is the settings scene and index 0 the window group.
    ASSERT_TRUE(settle(*host, [&] { return host->scenePhase(1) == ScenePhase::active; }));
    EXPECT_EQ(host->scenePhase(0), ScenePhase::inactive);
    // The main window's content sees its own scene go inactive, while the application phase stays
    // active.
    EXPECT_EQ(probe->mainPhases.back(), ScenePhase::inactive);
    EXPECT_EQ(probe->settingsPhases.back(), ScenePhase::active);

    mainWindow()->activateWindow();
    ASSERT_TRUE(settle(*host, [&] { return host->scenePhase(0) == ScenePhase::active; }));
    EXPECT_EQ(host->scenePhase(1), ScenePhase::inactive);
    EXPECT_EQ(probe->appPhases, appPhasesSoFar); // never left the active phase

    settings->close();
    // Closing the settings window takes its scene to background, and the application list still
    // does not change.
    ASSERT_TRUE(settle(*host, [&] { return host->scenePhase(1) == ScenePhase::background; }));
    EXPECT_EQ(probe->appPhases, appPhasesSoFar);
}

TEST_F(ApplicationHostTest, MinimisingClosingAndQuittingGoToTheBackground) {
    start(true);
    mainWindow()->showMinimized();
    // Minimising the only window takes the scene, and so the application, to background.
    ASSERT_TRUE(settle(*host, [&] { return host->scenePhase() == ScenePhase::background; }));
    EXPECT_EQ(probe->appPhases.back(), ScenePhase::background);
    EXPECT_EQ(probe->mainPhases.back(), ScenePhase::background);

    mainWindow()->showNormal();
    mainWindow()->activateWindow();
    ASSERT_TRUE(settle(*host, [&] { return host->scenePhase() == ScenePhase::active; }));
    EXPECT_EQ(probe->appPhases.back(), ScenePhase::active);

    // The delegate keeps the program running without windows.
    mainWindow()->close();
    // Closing the last window takes the application to background, as the next check shows.
    ASSERT_TRUE(settle(*host, [&] { return host->windows().empty(); }));
    EXPECT_EQ(probe->appPhases.back(), ScenePhase::background);
    // StayingDelegate stopped the host from terminating with no windows left.
    EXPECT_FALSE(host->isTerminated());

    // Opens a fresh main window from the still-running host.
    host->openWindow();
    ASSERT_TRUE(settle(*host, [&] { return host->scenePhase() == ScenePhase::active; }));
    const auto count = probe->appPhases.size();
    host->terminate(); // delivered before terminate returns
    // terminate adds exactly one application phase, background, before it returns.
    ASSERT_EQ(probe->appPhases.size(), count + 1);
    EXPECT_EQ(probe->appPhases.back(), ScenePhase::background);
    // After termination every window is gone, and openWindow refuses by returning nullptr.
    EXPECT_TRUE(host->windows().empty());
    EXPECT_EQ(host->openWindow(), nullptr);
}

TEST_F(ApplicationHostTest, ClosingTheLastWindowEndsTheProgramUnlessTheDelegateKeepsIt) {
    // No delegate is installed here, so closing the only window terminates the host. The
    // application still passes through background on the way.
    start();
    mainWindow()->close();
    ASSERT_TRUE(settle(*host, [&] { return host->isTerminated(); }));
    EXPECT_EQ(probe->appPhases.back(), ScenePhase::background);
}

TEST_F(ApplicationHostTest, UndoAndRedoActOnTheWindowsUndoManager) {
    start();
    // A value whose every change can be undone.
    struct Counter : std::enable_shared_from_this<Counter> {
        int value = 0;
        std::shared_ptr<foundation::UndoManager> undo;
        void set(int next) {
            // shared_from_this needs Counter to be owned by a shared_ptr, as counter is below.
            undo->registerUndo(shared_from_this(), [old = value](Counter& c) { c.set(old); });
            value = next;
        }
    };
    auto counter = std::make_shared<Counter>();
    counter->undo = probe->undoManager;
    probe->undoManager->setGroupsByEvent(false);
    counter->set(1);
    // The host's Undo item acts on the manager that PhaseRecorder put into the main window's
    // environment.
    host->menus().action("Undo")->trigger();
    EXPECT_EQ(counter->value, 0);
    host->menus().action("Redo")->trigger();
    EXPECT_EQ(counter->value, 1);
}

TEST_F(ApplicationHostTest, SigtermEndsTheProgramThroughTheBackgroundPhase) {
    start();
    // Installs the host's signal handling, so SIGTERM asks the host to terminate through its event
    // loop. The test then waits for isTerminated rather than the process ending at once.
    desktop::terminateOnSignals();
    ::raise(SIGTERM);
    ASSERT_TRUE(settle(*host, [&] { return host->isTerminated(); }));
    EXPECT_EQ(probe->appPhases.back(), ScenePhase::background);
}

namespace {

// A window with one title editor that takes the focus when it shows, and a log shared with
// the application's phase handler.
struct EditorLog : desktop::TextViewDelegate {
    // Collects end-of-editing notifications. EditorApp appends its background entry to the same
    // log, so the order of the two can be compared.
    std::vector<std::string> entries;
    void textDidEndEditing(const desktop::TextViewNotification& n) override { entries.push_back("end " + n.object->string()); }
};
struct Editor {
    using WidgetType = desktop::TextView;
    std::shared_ptr<EditorLog> log;
    // The coordinator is the shared log itself, so makeWidget's context.coordinator is that same
    // delegate.
    std::shared_ptr<EditorLog> makeCoordinator() const { return log; }
    std::unique_ptr<desktop::TextView> makeWidget(const ui::RepresentableContext<Editor>& context) const {
        auto view = std::make_unique<desktop::TextView>();
        view->setDelegate(context.coordinator);
        view->setFieldEditor(true);
        return view;
    }
    // Nothing to update, because the editor's text is never driven from the view.
    void updateWidget(desktop::TextView&, const ui::RepresentableContext<Editor>&) const {}
};
struct EditorWindow {
    std::shared_ptr<EditorLog> log;
    ui::View body(ui::ViewContext& ctx) const {
        auto focused = ctx.focusState<bool>("focused");
        // onAppear sets the focus state, which gives the editor keyboard focus once the window
        // shows.
        return ui::View(Editor{log}).focused(focused.binding()).frame(200, 30).onAppear([focused] { focused.set(true); });
    }
};
struct EditorApp {
    std::shared_ptr<EditorLog> log;
    ui::Scene body(ui::ViewContext& ctx) const {
        const ScenePhase phase = ctx.environment<ui::ScenePhaseKey>();
        auto l = log;
        // Only the background phase is logged, so the log shows whether editing ended before it.
        return ui::WindowGroup(ui::View(EditorWindow{log})).onChange(phase, false, [l](ScenePhase, ScenePhase now) {
            if (now == ScenePhase::background) l->entries.push_back("background");
        });
    }
};

} // namespace

TEST(ApplicationHostEditing, QuittingEndsTheEditBeforeTheBackgroundPhase) {
    auto log = std::make_shared<EditorLog>();
    ApplicationHost host{EditorApp{log}};
    host.start();
    desktop::TextView* editor = nullptr;
    // Waits until the window exists and its TextView is first responder, so the typed keys reach
    // the editor.
    ASSERT_TRUE(settle(host, [&] {
        editor = host.windows().empty() ? nullptr : host.windows().front()->findChild<desktop::TextView*>();
        return editor && editor->isFirstResponder();
    }));
    QTest::keyClicks(editor, "typed");
    host.terminate();
    // terminate must deliver the delegate's end of editing before the scene's background phase.
    EXPECT_EQ(log->entries, (std::vector<std::string>{"end typed", "background"}));
}

namespace {

// Key for a focused value. Its Value alias names the type that publishers and readers exchange.
struct ListTitleKey {
    using Value = std::string;
};

// A window that publishes the title of its list while it is not empty.
struct TitledWindow {
    // Each string sent here replaces the window's title state.
    std::shared_ptr<reactive::PassthroughSubject<std::string>> titles;
    ui::View body(ui::ViewContext& ctx) const {
        // The title starts as Groceries.
        auto title = ctx.state<std::string>("title", "Groceries");
        const std::string shown = title.value();
        return ui::Rectangle()
            .fill()
            .frame(200, 100)
            .focusedValue(ListTitleKey{},
                          shown.empty() ? std::nullopt : std::optional<std::string>(shown))
            .onReceive(*titles, [title](const std::string& now) { title.set(now); });
    }
};

struct RenameCommand {
    ui::View body(ui::ViewContext& ctx) const {
        // The value published by the active window's focused view, or nullopt when no window
        // publishes one.
        const auto title = ctx.focusedValue<ListTitleKey>();
        return ui::CommandGroup::after(ui::CommandGroupPlacement::newItem,
                                       ui::CommandItem("Rename " + title.value_or("nothing"), {}));
    }
};

struct FocusedApp {
    std::shared_ptr<reactive::PassthroughSubject<std::string>> titles;
    ui::Scene body(ui::ViewContext&) const {
        return ui::Scene({ui::WindowGroup(ui::View(TitledWindow{titles})).commands(ui::View(RenameCommand{}))});
    }
};

} // namespace

TEST(ApplicationHostFocusTest, CommandsSeeTheFocusedValuesOfTheActiveWindow) {
    auto titles = std::make_shared<reactive::PassthroughSubject<std::string>>();
    ApplicationHost host(FocusedApp{titles});
    // RenameCommand's item is placed after newItem, so it is the group's last entry.
    auto lastItem = [&] { return host.menus().items(ui::CommandGroupPlacement::newItem).back().title; };
    // The menus exist before start. With no window there is no focused value, so the item reads
    // Rename nothing.
    EXPECT_EQ(lastItem(), "Rename nothing") << "no window yet";
    host.start();
    ASSERT_TRUE(settle(host, [&] { return lastItem() == "Rename Groceries"; })) << lastItem();
    titles->send("Chores");
    ASSERT_TRUE(settle(host, [&] { return lastItem() == "Rename Chores"; })) << lastItem();
    // An empty title becomes nullopt, which brings back the fallback text.
    titles->send("");
    ASSERT_TRUE(settle(host, [&] { return lastItem() == "Rename nothing"; })) << lastItem();
    // There is no fixture here, so the host is terminated before it goes out of scope.
    host.terminate();
}

TEST_F(ApplicationHostTest, TheKeyboardOpensTheMenusAndClosesTheSettingsAndWindowsAreFramesToScreenReaders) {
    start(true);
    const auto menus = host->menus().menus();
    ASSERT_EQ(menus.size(), 4u);
    QStringList titles;
    for (auto* menu : menus)
        titles.append(menu->title());
    const QString name = QCoreApplication::applicationName();
    EXPECT_EQ(titles.mid(1), (QStringList{"&File", "&Edit", "&Window"}));
    // The application menu underlines a letter no other menu takes.
    const auto mnemonic = QKeySequence::mnemonic(titles[0]);
    EXPECT_FALSE(mnemonic.isEmpty()) << titles[0].toStdString();
    for (const auto& other : titles.mid(1))
        EXPECT_NE(mnemonic, QKeySequence::mnemonic(other));
    // With its & removed, the application menu's title is the application's name.
    EXPECT_EQ(QString(titles[0]).remove(QLatin1Char('&')), name);

    mainWindow()->activateWindow();
    ASSERT_TRUE(settle(*host, [&] { return mainWindow()->isActiveWindow(); }));
    // F10 is sent only after the main window is active, so the key reaches the host's menu bar.
    QTest::keyClick(mainWindow(), Qt::Key_F10);
    ASSERT_TRUE(settle(*host, [&] { return QApplication::activePopupWidget() == menus[0]; }))
        << "F10 opens the application menu, where About and Check for Updates… are";
    menus[0]->close();
    ASSERT_TRUE(settle(*host, [&] { return QApplication::activePopupWidget() == nullptr; }));

    // The main window reports the Window role, and its title as its name, to assistive technology.
    auto* main = QAccessible::queryAccessibleInterface(mainWindow());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->role(), QAccessible::Window);
    EXPECT_EQ(main->text(QAccessible::Name), mainWindow()->windowTitle());

    // Both Escape and Ctrl+W close the settings window. Each round opens it anew and waits until
    // it is active, so the key lands on it.
    for (const auto& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* settings = host->openSettings();
        ASSERT_TRUE(settle(*host, [&] { return settings->isActiveWindow(); }));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(settings)->role(), QAccessible::Window);
        QTest::keySequence(&settings->hostingWindow(), key);
        ASSERT_TRUE(settle(*host, [&] { return host->settingsWindow() == nullptr; })) << key.toString().toStdString();
    }
    // The same two keys on the main window must not close it. With no condition to wait for, ten
    // passes of the event queue give a close the chance to happen.
    QTest::keySequence(mainWindow(), QKeySequence(Qt::CTRL | Qt::Key_W));
    QTest::keyClick(&mainWindow()->hostingWindow(), Qt::Key_Escape);
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        host->updateNow();
    }
    EXPECT_EQ(host->windows().size(), 1u) << "the main window stays";
}
