/*
 * Runs an application value: its body is evaluated in `graph_`, the scenes it prefers become
 * `SceneWindow`s and its command groups become the menus through `refresh()`. The graph's
 * invalidations and the windows' events (seen by `Watcher`) only set flags and queue one call on
 * `context_`, so a burst of them costs a single `refresh()` or `updatePhases()` at the next turn
 * of the event loop. `updatePhases()` works out each scene's phase from its windows, and hands new
 * content only to the windows whose scene changed. It also sets the program's phase and focused
 * values in the graph's environment. `terminate()` ends editing, delivers the background phase
 * synchronously, closes every window and stops the loop; after it nothing opens or is scheduled.
 */
#include "desktop/ApplicationHost.h"

#include "desktop/Application.h"
#include "desktop/ScenePhases.h"

#include "foundation/Bundle.h"
#include "foundation/UndoManager.h"
#include "ui/EnvironmentFocusedValues.h"
#include "ui/EnvironmentKeys.h"
#include "ui/EventDispatcher.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace desktop {

using foundation::ScenePhase;

// Tells the host of the window events a phase follows.
struct ApplicationHost::Watcher : QObject {
    explicit Watcher(ApplicationHost& host)
        : host(host) {}
    // Only watches: returning false lets the window handle every event itself.
    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Close:
            // A closed window stays in `windows_` until the next `updatePhases()`. The mark lets
            // it and `settingsWindow()` pass it over until then.
            object->setProperty("quorilClosed", true);
            host.schedulePhases();
            break;
        case QEvent::ActivationChange:
        case QEvent::WindowStateChange:
        case QEvent::Show:
        case QEvent::Hide:
            host.schedulePhases();
            break;
        default:
            break;
        }
        return false;
    }
    ApplicationHost& host;
};

namespace {

// The bundle's `CFBundleName` when it has one, else the name Qt was given.
std::string applicationName() {
    if (const std::string* name = foundation::Bundle::main()->objectForInfoDictionaryKey("CFBundleName").string())
        return *name;
    return QCoreApplication::applicationName().toStdString();
}

// Edit items act on the widget with the keyboard focus, when it has the slot.
std::function<void()> toFocus(const char* slot) {
    // The slot is looked up by name at call time, so a focus widget without it just does not
    // react.
    return [slot] {
        if (QWidget* widget = QApplication::focusWidget()) QMetaObject::invokeMethod(widget, slot);
    };
}

// Only these Qt text widgets take the undo and redo of their own typing.
bool isTextEditor(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget);
}

// The extra modifiers join Command: `command(U'z', shift)` gives Command+Shift+Z.
ui::KeyboardShortcut command(char32_t key, ui::EventModifiers more = ui::EventModifiers::none) {
    return {key, ui::EventModifiers::command | more};
}

} // namespace

ApplicationHost::ApplicationHost(ui::View application)
    : context_(std::make_unique<QObject>())
    , watcher_(std::make_unique<Watcher>(*this))
    , graph_(std::move(application)) {
    // Registered first, so the body can reach this host through the shared application while it is
    // evaluated.
    Application::shared().setHost(this);
    // The host decides when the program ends (the delegate is asked).
    QApplication::setQuitOnLastWindowClosed(false);
    // Set before the first update, so the body starts with the background phase and empty focused
    // values.
    applyApplicationEnvironment();
    graph_.setNeedsUpdateHandler([this] { scheduleRefresh(); });
    // Made before `refresh()`, which updates the menus.
    menus_ = std::make_unique<CommandMenus>(applicationName());
    // Evaluates the body once now, so `scenes_` is filled before `start()` looks for a window
    // group.
    refresh();
}

ApplicationHost::~ApplicationHost() {
    // No refresh may be queued for a host that is going away.
    graph_.setNeedsUpdateHandler({});
    for (SceneWindow* window : windows_) {
        // Removed before deleting, so the `Close` and `Hide` events of deletion do not schedule
        // phases on this host.
        window->removeEventFilter(watcher_.get());
        delete window;
    }
    if (Application::shared().host() == this) Application::shared().setHost(nullptr);
}

void ApplicationHost::scheduleRefresh() {
    // Coalesces: many invalidations in one turn give one `refresh()`.
    if (refreshScheduled_) return;
    refreshScheduled_ = true;
    QMetaObject::invokeMethod(context_.get(), [this] { refresh(); }, Qt::QueuedConnection);
}

void ApplicationHost::schedulePhases() {
    // After `terminate()` phases are final.
    if (phasesScheduled_ || terminated_) return;
    phasesScheduled_ = true;
    // The flag is still set while held, so `releasePhases()` knows a change is waiting.
    if (phasesHeld_) return;
    QMetaObject::invokeMethod(context_.get(), [this] { updatePhases(); }, Qt::QueuedConnection);
}

void ApplicationHost::holdPhasesUntilPainted(SceneWindow& window) {
    phasesHeld_ = true;
    // Two releases: the first painted frame or the timer, whichever comes first; the later one
    // finds `phasesHeld_` false and returns.
    window.hostingWindow().whenFirstFramePainted([this] { releasePhases(); });
    constexpr int longestHoldMilliseconds = 500;
    QTimer::singleShot(longestHoldMilliseconds, context_.get(), [this] { releasePhases(); });
}

void ApplicationHost::releasePhases() {
    if (!phasesHeld_) return;
    phasesHeld_ = false;
    if (!phasesScheduled_) return;
    // Cleared first, or `schedulePhases()` would return at once on the flag and the waiting change
    // would be lost.
    phasesScheduled_ = false;
    schedulePhases();
}

void ApplicationHost::refresh() {
    // Cleared before updating, so an invalidation during `graph_.update()` queues another refresh
    // instead of being dropped.
    refreshScheduled_ = false;
    graph_.update();
    const auto& preferences = graph_.root().preferences();
    scenes_ = preferences.get<ui::ScenesKey>();
    // Existing scenes keep their phase; scenes new to the list start in the background.
    phases_.resize(scenes_.size(), ScenePhase::background);
    for (SceneWindow* window : windows_) {
        // A window whose scene is no longer listed keeps the content it had.
        if (window->sceneIndex() < scenes_.size()) window->hostingWindow().setRootView(contentOf(window->sceneIndex()));
    }
    menus_->update(standardItems(), preferences.get<ui::CommandGroupsKey>());
    const auto actions = menus_->actions();
    for (SceneWindow* window : windows_)
        for (QAction* action : actions) window->addAction(action);
}

void ApplicationHost::updateNow() {
    // Delivers the queued `refresh()` and `updatePhases()` calls first; whatever is still pending
    // then runs directly.
    QCoreApplication::sendPostedEvents();
    if (refreshScheduled_ || graph_.needsUpdate()) refresh();
    if (phasesScheduled_) updatePhases();
}

ui::View ApplicationHost::contentOf(std::size_t sceneIndex) {
    // Each window's content sees its scene's phase. A change of its focused values makes the host
    // recollect them from the active window.
    return scenes_[sceneIndex]
        .windowContent()
        .environment<ui::ScenePhaseKey>(phases_[sceneIndex])
        .onPreferenceChange(ui::FocusedValuesKey{}, [this](const ui::FocusedValues&) { updateFocusedValues(); });
}

void ApplicationHost::applyApplicationEnvironment() {
    ui::EnvironmentValues environment;
    environment.set<ui::ScenePhaseKey>(applicationPhase_);
    environment.set<ui::FocusedSceneValuesKey>(focusedValues_);
    // Replaces the whole environment, so both values are always set together.
    graph_.setEnvironment(std::move(environment));
}

void ApplicationHost::updateFocusedValues() {
    ui::FocusedValues values;
    for (SceneWindow* window : windows_) {
        // The first active window wins; with none active the values are empty.
        if (!window->isActiveWindow()) continue;
        values = window->hostingWindow().graph().root().preferences().get<ui::FocusedValuesKey>();
        break;
    }
    // Equal values leave the environment, and so the next refresh, untouched.
    if (values == focusedValues_) return;
    focusedValues_ = std::move(values);
    applyApplicationEnvironment(); // the commands update at the next refresh
}

ScenePhase ApplicationHost::scenePhase(std::size_t sceneIndex) const {
    // A scene not yet known counts as background.
    return sceneIndex < phases_.size() ? phases_[sceneIndex] : ScenePhase::background;
}

std::vector<SceneWindow*> ApplicationHost::windows() const {
    return windows_;
}

std::optional<std::size_t> ApplicationHost::settingsScene() const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].kind == ui::SceneKind::settings) return i;
    return std::nullopt;
}

SceneWindow* ApplicationHost::settingsWindow() const {
    const auto scene = settingsScene();
    if (!scene) return nullptr;
    for (SceneWindow* window : windows_)
        if (window->sceneIndex() == *scene && !window->property("quorilClosed").toBool()) return window;
    return nullptr;
}

SceneWindow* ApplicationHost::makeWindow(std::size_t sceneIndex) {
    const auto& scene = scenes_[sceneIndex];
    // Only window groups get a menu bar; a settings window still gets the actions below for its
    // shortcuts.
    auto* window = new SceneWindow(sceneIndex, scene, contentOf(sceneIndex), scene.kind == ui::SceneKind::windowGroup);
    if (window->menuBar()) {
        menus_->attach(window->menuBar());
        // Fitted after attaching, so the menu bar's height is part of the size.
        window->fitToContent();
    }
    for (QAction* action : menus_->actions()) window->addAction(action);
    // From here on its events drive `updatePhases()`.
    window->installEventFilter(watcher_.get());
    windows_.push_back(window);
    return window;
}

void ApplicationHost::start() {
    // Opens one window at most once; a terminated host opens none.
    if (started_ || terminated_) return;
    started_ = true;
    openWindow();
}

SceneWindow* ApplicationHost::openWindow(std::optional<std::size_t> sceneIndex) {
    if (terminated_) return nullptr;
    if (!sceneIndex) {
        // No index given: the first window group.
        for (std::size_t i = 0; i < scenes_.size() && !sceneIndex; ++i)
            if (scenes_[i].kind == ui::SceneKind::windowGroup) sceneIndex = i;
    }
    // Only window groups open here; a settings scene goes through `openSettings()`.
    if (!sceneIndex || *sceneIndex >= scenes_.size() || scenes_[*sceneIndex].kind != ui::SceneKind::windowGroup)
        return nullptr;
    SceneWindow* window = makeWindow(*sceneIndex);
    // Held only when the new window is the only one the host holds.
    if (windows_.size() == 1) holdPhasesUntilPainted(*window);
    const auto position = scenes_[*sceneIndex].defaultPosition;
    if (position) window->placeOnScreen(*position);
    window->show();
    // The first placement happens before the window has its frame. The second uses the frame that
    // showing gives.
    if (position) window->placeOnScreen(*position); // again, now that the frame is known
    window->activateWindow();
    schedulePhases();
    return window;
}

SceneWindow* ApplicationHost::openSettings() {
    if (terminated_) return nullptr;
    const auto scene = settingsScene();
    if (!scene) return nullptr;
    SceneWindow* window = settingsWindow();
    if (!window) {
        window = makeWindow(*scene);
        // Centred when the scene names no position.
        window->placeOnScreen(scenes_[*scene].defaultPosition.value_or(ui::UnitPoint::center));
    }
    // An existing settings window is brought forward instead of duplicated.
    window->show();
    window->raise();
    window->activateWindow();
    schedulePhases();
    return window;
}

void ApplicationHost::updatePhases() {
    phasesScheduled_ = false;
    if (terminated_) return;
    bool closedAny = false;
    // Drops the windows marked closed by `Watcher`, detaching the filter first so their hiding
    // schedules nothing.
    std::erase_if(windows_, [&](SceneWindow* window) {
        if (!window->property("quorilClosed").toBool()) return false;
        window->removeEventFilter(watcher_.get());
        window->hide();
        window->deleteLater();
        closedAny = true;
        return true;
    });

    std::vector<ScenePhase> phases;
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
        std::vector<WindowPresence> presence;
        for (SceneWindow* window : windows_) {
            if (window->sceneIndex() != i) continue;
            // Each scene's phase comes from the visibility, minimisation and activation of its own
            // windows only.
            presence.push_back({window->isVisible(), window->isMinimized(), window->isActiveWindow()});
        }
        phases.push_back(desktop::scenePhase(presence));
    }
    if (phases != phases_) {
        const auto before = std::exchange(phases_, phases);
        for (SceneWindow* window : windows_) {
            const auto i = window->sceneIndex();
            // Only windows whose scene's phase changed get new content, updated at once so
            // handlers of the phase run now.
            if (i >= before.size() || before[i] == phases_[i]) continue;
            window->hostingWindow().setRootView(contentOf(i));
            window->hostingWindow().updateNow();
        }
    }
    setApplicationPhase(desktop::applicationPhase(phases_));
    updateFocusedValues();

    // Ends the program only when this pass closed the last window, and the delegate agrees or
    // there is none. A program that never opened a window is not ended here.
    if (closedAny && windows_.empty()) {
        auto& application = Application::shared();
        const auto delegate = application.delegate();
        if (!delegate || delegate->applicationShouldTerminateAfterLastWindowClosed(application)) terminate();
    }
}

void ApplicationHost::setApplicationPhase(ScenePhase phase) {
    if (phase == applicationPhase_) return;
    applicationPhase_ = phase;
    // Sets the environment, then refreshes at once instead of queuing.
    applyApplicationEnvironment();
    // At once: handlers of the phase run before anything else happens.
    refresh();
}

void ApplicationHost::terminate() {
    if (terminated_) return;
    terminated_ = true;
    // Editing ends first, so what is being typed reaches its owner before the background phase
    // (and whatever saves at it) comes.
    for (SceneWindow* window : windows_)
        ui::EventDispatcher(window->hostingWindow().graph()).focus(nullptr);
    // Every scene goes to the background together with the program, even if a window is still
    // visible until it closes below.
    std::fill(phases_.begin(), phases_.end(), ScenePhase::background);
    setApplicationPhase(ScenePhase::background);
    for (SceneWindow* window : windows_) {
        window->removeEventFilter(watcher_.get());
        // The filter is gone first, so these closes mark and schedule nothing.
        window->close();
        window->deleteLater();
    }
    windows_.clear();
    QCoreApplication::quit();
}

int ApplicationHost::exec() {
    int code = 0;
    // A host terminated before `exec()` never enters the loop.
    if (!terminated_) code = QApplication::exec();
    // Covers the loop ending some other way; a no-op after an earlier `terminate()`.
    terminate();
    return code;
}

CommandMenus::StandardItems ApplicationHost::standardItems() {
    using P = ui::CommandGroupPlacement;
    const std::string name = applicationName();
    CommandMenus::StandardItems items;
    items[P::appInfo] = {{"About " + name, std::nullopt, true, [] {
                              Application::shared().orderFrontStandardAboutPanel();
                          }}};
    // Listed only when a settings scene exists.
    if (settingsScene()) items[P::appSettings] = {{"Settings…", command(U','), true, [this] { openSettings(); }}};
    items[P::appTermination] = {{"Quit " + name, command(U'q'), true, [this] { terminate(); }}};
    items[P::newItem] = {{"New Window", command(U'n'), true, [this] { openWindow(); }}};
    // A text editor with the focus undoes its typing; elsewhere the window's undo manager acts.
    auto undoRedo = [this](bool redo) {
        return [this, redo] {
            if (QWidget* focus = QApplication::focusWidget(); focus && isTextEditor(focus)) {
                QMetaObject::invokeMethod(focus, redo ? "redo" : "undo");
                return;
            }
            // The active window, or the first window when none is active.
            SceneWindow* target = windows_.empty() ? nullptr : windows_.front();
            for (SceneWindow* window : windows_) {
                if (window->isActiveWindow()) target = window;
            }
            if (!target) return;
            if (auto manager = target->hostingWindow().undoManager()) redo ? manager->redo() : manager->undo();
        };
    };
    items[P::undoRedo] = {{"Undo", command(U'z'), true, undoRedo(false)},
                          {"Redo", command(U'z', ui::EventModifiers::shift), true, undoRedo(true)}};
    items[P::pasteboard] = {{"Cut", command(U'x'), true, toFocus("cut")},
                            {"Copy", command(U'c'), true, toFocus("copy")},
                            {"Paste", command(U'v'), true, toFocus("paste")},
                            {"Delete", std::nullopt, true, toFocus("del")},
                            {"Select All", command(U'a'), true, toFocus("selectAll")}};
    auto activeWindow = [this]() -> SceneWindow* {
        for (SceneWindow* window : windows_)
            if (window->isActiveWindow()) return window;
        return nullptr;
    };
    items[P::windowSize] = {{"Minimize", command(U'm'), true,
                             [activeWindow] {
                                 if (auto* window = activeWindow()) window->showMinimized();
                             }},
                            {"Zoom", std::nullopt, true, [activeWindow] {
                                 auto* window = activeWindow();
                                 if (!window) return;
                                 // Toggles: a maximised window returns to its normal size, any
                                 // other is maximised.
                                 window->isMaximized() ? window->showNormal() : window->showMaximized();
                             }}};
    items[P::windowArrangement] = {{"Bring All to Front", std::nullopt, true, [this] {
                                        for (SceneWindow* window : windows_) window->raise();
                                    }}};
    return items;
}

} // namespace desktop
