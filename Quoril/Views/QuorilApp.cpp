/*
 * Sets up the app. prepare can run before the app object exists: it reads the preferences and
 * builds the model container, with the list's goals already fetched. The initialiser takes that
 * container if there is one, or makes its own, then starts the day-change source and the updater.
 * body builds the main window around a ContentView for the selected collection, plus the settings
 * scene. A change of scene phase saves when going to the background, then passes the phase on with
 * the container and the day watch.
 */
#include "Views/QuorilApp.h"

#include "App/PreferenceKeys.h"
#include "App/SharedModelContainer.h"
#include "Views/BurnShader.h"
#include "Views/ContentView.h"
#include "Views/GoalListActions.h"
#include "Views/MainCommands.h"
#include "Views/SettingsView.h"

#include "Prefs/Default.h"
#include "Prefs/ValueAccess.h"
#include "foundation/Bundle.h"
#include "foundation/DayChangeSource.h"
#include "store/ModelContext.h"
#include "store/StoreError.h"
#include "store/ui/ModelContainerModifier.h"
#include "ui/EnvironmentKeys.h"
#include "ui/Font.h"
#include "ui/Settings.h"
#include "ui/WindowGroup.h"

#include <string>
#include <utility>

namespace quoril {

namespace {

// Holds the container made by prepare until the initialiser takes it.
std::shared_ptr<store::ModelContainer>& preparedContainer() {
    static std::shared_ptr<store::ModelContainer> container;
    return container;
}

void readBurningKeys() {
    Prefs::get(burnOnQuit());
    Prefs::get(burnAtEndOfDay());
    Prefs::get(lastAutoBurnDate());
}

std::string applicationName() {
    // Falls back to "Quoril" when the bundle gives no name string.
    const std::string* name = foundation::Bundle::main()->objectForInfoDictionaryKey("CFBundleName").string();
    return name ? *name : std::string("Quoril");
}

} // namespace

QuorilApp::QuorilApp() {
    registerBurnShader();
    readBurningKeys();
    commandManager = std::make_shared<CommandManager>();
    modifierKeyManager = ModifierKeyManager::shared();
    selectionManager = SelectionManager::shared();
    selectedSettingsTab = SettingsTab::general;
    // Taking the container leaves the holder empty, so a second construction makes a container of
    // its own.
    sharedModelContainer = std::exchange(preparedContainer(), nullptr);
    if (!sharedModelContainer) sharedModelContainer = makeSharedModelContainer();
    dayChangeWatch = std::make_shared<DayChangeWatch>();
    foundation::DayChangeSource::shared().start();
    updaterController = std::make_shared<updater::SPUStandardUpdaterController>(
        true, std::weak_ptr<updater::UpdaterDelegate>(), std::weak_ptr<updater::UserDriverDelegate>());
}

void QuorilApp::prepare() {
    // Reading the preferences loads their file: done here, the initialiser finds it loaded.
    readBurningKeys();
    auto container = makeSharedModelContainer();
    // The list's goals are read now too: the window finds them made, in the context.
    try {
        // The results are discarded; the fetch only loads the goals into the main context.
        container->mainContext()->fetch(
            GoalListActions::itemsDescriptor(SelectionManager::shared()->selectedCollection()));
    } catch (const store::StoreError&) {
        // The list's own fetch meets the same error and reports it.
    }
    preparedContainer() = std::move(container);
}

void QuorilApp::scenePhaseChanged(ui::ScenePhase newPhase) const {
    // Pending changes are saved before the app goes to the background.
    if (newPhase == ui::ScenePhase::background) sharedModelContainer->mainContext()->autosaveNow();
    quoril::scenePhaseChanged(newPhase, sharedModelContainer, *dayChangeWatch);
}

ui::Scene QuorilApp::body(ui::ViewContext& ctx) const {
    const auto scenePhase = ctx.environment<ui::ScenePhaseKey>();
    // Bound here so that the settings' switches and the day's stamp re-evaluate the scenes.
    Prefs::Default<bool> burnOnQuitSetting(ctx, "burnOnQuit", burnOnQuit());
    Prefs::Default<bool> burnAtEndOfDaySetting(ctx, "burnAtEndOfDay", burnAtEndOfDay());
    Prefs::Default<foundation::Date> lastAutoBurnDateSetting(ctx, "lastAutoBurnDate", lastAutoBurnDate());
    auto selectedSettingsTab = ctx.state<SettingsTab>("selectedSettingsTab", this->selectedSettingsTab);

    // Another selection is another list, with a query and states of its own.
    const auto& collection = selectionManager->selectedCollection();
    // Keyed by the collection's id (empty for none), so a new selection is a new view with its own
    // query and states.
    ui::View content = ui::View(ContentView{collection})
                           .id(collection ? collection->id().uuidString() : std::string())
                           .fontDesign(ui::Font::Design::rounded)
                           .environmentObject(commandManager)
                           .environmentObject(modifierKeyManager);
    // The change handler keeps its own copy of the app.
    const auto app = *this;
    const auto& updater = updaterController->updater();
    // The container is attached to the window group, so the list reads the context from its
    // environment. The default size matches the content's ideal size.
    ui::Scene main = store::modelContainer(ui::WindowGroup(applicationName(), content), sharedModelContainer)
                         .commands(MainCommands{updater, commandManager})
                         .onChange(scenePhase, false,
                                   [app](ui::ScenePhase, ui::ScenePhase now) { app.scenePhaseChanged(now); })
                         .windowResizability(ui::WindowResizability::contentSize)
                         .defaultSize(400, 350)
                         .defaultPosition(ui::UnitPoint::center)
                         .windowToolbarStyle(ui::WindowToolbarStyle::unified);
    // The settings window keeps its selected tab in this scene's state and gets the modifier key
    // manager as well.
    ui::Scene settings =
        ui::Settings(ui::View(SettingsView{selectedSettingsTab.binding(), updater}).environmentObject(modifierKeyManager))
            .windowResizability(ui::WindowResizability::contentSize);
    return ui::Scene{main, settings};
}

} // namespace quoril
