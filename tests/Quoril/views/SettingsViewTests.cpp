/*
 * Drives the settings window's content inside a headless ui::TestHost and checks its three tabs
 * against stored preferences, the application icon and a test updater. SettingsHarness builds the
 * view and hands its tab state out through a shared slot, so the fixture's show() can switch tabs
 * from outside and then call host.update(). SetUp clears the burn and dock-icon keys and the
 * application icon, so each test starts from the registered defaults with no icon set, and
 * TearDown clears the icon again. Writes made outside the view are followed by running the main
 * run loop until idle and an update, so the view sees them before it is inspected.
 */
#include "App/PreferenceKeys.h"
#include "Views/SettingsView.h"

#include "Prefs/ValueAccess.h"
#include "QuorilShared/DockIconKey.h"
#include "TestUpdater.h"
#include "desktop/Application.h"
#include "foundation/Bundle.h"
#include "foundation/Clock.h"
#include "foundation/RunLoop.h"
#include "graphics/Image.h"
#include "ui/AccessibilityTree.h"
#include "ui/Tab.h"
#include "ui/TabView.h"
#include "ui/TestHost.h"
#include "ScopedEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

using quoril::MacAppIcon;
using quoril::SettingsTab;

namespace {

// The settings window's content over a selection of the test's own.
struct SettingsHarness {
    // Shared with the fixture's TestUpdater, so whatever the view writes to the updater can be
    // read back directly.
    std::shared_ptr<updater::SPUUpdater> updater;
    // Refreshed on every body evaluation with the tab state, which gives the fixture a handle to
    // switch tabs from outside the view.
    std::shared_ptr<std::optional<ui::State<SettingsTab>>> selection;
    ui::View body(ui::ViewContext& ctx) const {
        // Starts on the general tab; the key keeps the same state across re-evaluations of the
        // body.
        auto tab = ctx.state<SettingsTab>("tab", SettingsTab::general);
        *selection = tab;
        // The view gets a binding to the same state, so a tab-bar tap and show() both change one
        // value.
        return quoril::SettingsView{tab.binding(), updater};
    }
};

// Each test gets a fresh updater, selection slot and a 600 by 320 host built over the harness.
class SettingsViewTest : public testing::Test {
protected:
    // Removing the three keys makes reads fall back to the registered defaults (red for the dock
    // icon) rather than what an earlier test wrote; clearing the icon lets tests check that
    // nothing set one.
    void SetUp() override {
        const auto& suite = foundation::UserDefaults::standard();
        for (const char* key : {"burnOnQuit", "burnAtEndOfDay", "dockIcon"})
            suite->removeObjectForKey(key);
        desktop::Application::shared().setApplicationIconImage(std::nullopt);
    }
    void TearDown() override { desktop::Application::shared().setApplicationIconImage(std::nullopt); }

    quoriltest::TestUpdater updates;
    // updates and selection are declared before host because host's initialiser copies both, and
    // members are initialised in declaration order.
    std::shared_ptr<std::optional<ui::State<SettingsTab>>> selection =
        std::make_shared<std::optional<ui::State<SettingsTab>>>();
    ui::TestHost host{SettingsHarness{updates.updater, selection}, {600, 320}};

    // Writes the tab through the state the harness captured and re-renders, the same path a
    // tab-bar tap takes.
    void show(SettingsTab tab) {
        (*selection)->set(tab);
        host.update();
    }
    // Records a non-fatal failure naming the text when nothing matches and returns null, so the
    // calling test carries on.
    ui::Element* element(std::string_view text) {
        ui::Element* found = host.findByText(text);
        EXPECT_NE(found, nullptr) << text;
        return found;
    }
    void tap(std::string_view text) { host.tap(element(text)); }

    // The buttons whose ring shows, by their icon's identifier.
    std::vector<std::string> ringed() {
        std::vector<std::string> names;
        for (MacAppIcon icon : quoril::allMacAppIcons) {
            // A button counts as ringed when some Shape's frame lies inside the button's frame; an
            // icon is pushed once per such shape, so two shapes inside one button would list it
            // twice and fail the exact comparisons.
            const auto button = ui::TestHost::frame(host.find(quoril::id(icon)));
            for (const ui::Element* shape : host.findAll([](const ui::Element& e) { return e.node().typeName() == "Shape"; }))
                if (button.contains(ui::TestHost::frame(shape))) names.push_back(quoril::id(icon));
        }
        return names;
    }
    // Converted to QImage so it compares by pixels against named(); an empty optional means no
    // icon is set.
    static std::optional<QImage> applicationIcon() {
        const auto icon = desktop::Application::shared().applicationIconImage();
        return icon ? std::optional(icon->qImage()) : std::nullopt;
    }
    // The bundle image for an icon, which the view is expected to install as the application icon.
    static QImage named(MacAppIcon icon) {
        return graphics::Image::named(*foundation::Bundle::main(), quoril::imageName(icon)).qImage();
    }

    // The picker's menu as shown: its entries and the one checked.
    std::vector<std::string> frequencyMenu() {
        host.tap(host.findByTypeName("Picker"));
        std::vector<std::string> entries;
        if (!host.popups().menu()) return entries;
        for (const auto& item : host.popups().menu()->items)
            entries.push_back(item.title + (item.isChecked ? " *" : ""));
        return entries;
    }

    // Renderings go under QUORIL_TEST_TMP when it is set, else the system temporary directory.
    static QString capturePath(const QString& name) {
        const char* folder = std::getenv("QUORIL_TEST_TMP");
        return QDir(folder ? QString(folder) : QDir::tempPath()).filePath(name);
    }
};

} // namespace

// Renders each tab to PNG at scale 2 for a person to look at and asserts nothing; the updates tab
// is rendered after a check has shown, so its last-checked line appears.
TEST_F(SettingsViewTest, EachTabRendersForALook) {
    host.update();
    host.renderPNG(capturePath("settings-general.png"), 2);
    show(SettingsTab::appearance);
    host.renderPNG(capturePath("settings-appearance.png"), 2);
    updates.updater->startUpdater();
    updates.updater->checkForUpdates();
    // Steps frames until the test driver reports the check's UI shown, giving up after 100 frames.
    for (int i = 0; i < 100 && updates.driver->shown == 0; ++i)
        host.stepFrame();
    show(SettingsTab::updates);
    host.renderPNG(capturePath("settings-updates.png"), 2);
}

TEST_F(SettingsViewTest, TheTabBarShowsTheThreeTabsWithTheirSymbolsAndClickingOneSelectsIt) {
    host.update();
    const auto& defaults = foundation::UserDefaults::standard();
    EXPECT_EQ(defaults->objectForKey("accentColorMatchesDockIcon"), foundation::PropertyList(true))
        << "registered once the window is built; nothing reads it";
    // SetUp removed the key, so this read gives the registered default, stored as a JSON-encoded
    // string of the icon's id.
    EXPECT_EQ(defaults->objectForKey("dockIcon"), foundation::PropertyList(std::string("\"red\"")));

    const auto* tabView = host.findType<ui::TabView>();
    ASSERT_NE(tabView, nullptr);
    std::vector<std::string> symbols;
    // Reads the symbols off the TabView's own value in tab order, so their order is checked too.
    for (const auto& tab : tabView->nodeAs<ui::detail::CustomViewNode<ui::TabView>>()->value().tabs)
        symbols.push_back(tab.systemImage);
    EXPECT_EQ(symbols, (std::vector<std::string>{"gear", "paintbrush.pointed",
                                                 "arrow.trianglehead.2.clockwise.rotate.90"}));
    for (const char* title : {"General", "Appearance", "Updates"})
        EXPECT_NE(host.findByText(title), nullptr) << title;

    tap("Updates");
    EXPECT_EQ((*selection)->value(), SettingsTab::updates);
    EXPECT_NE(host.findByText("Frequency:"), nullptr);
    tap("Appearance");
    EXPECT_EQ((*selection)->value(), SettingsTab::appearance);
    EXPECT_EQ(host.findByText("Frequency:"), nullptr) << "only the shown tab is built";
}

TEST_F(SettingsViewTest, TheBurnSwitchesWriteTheirKeysAtOnceAndFollowWritesMadeElsewhere) {
    host.update();
    // From cleared keys, one tap turns a switch on and writes its key before any update.
    tap("On quit");
    EXPECT_TRUE(Prefs::get(quoril::burnOnQuit()));
    EXPECT_FALSE(Prefs::get(quoril::burnAtEndOfDay()));
    tap("At the end of the day");
    EXPECT_TRUE(Prefs::get(quoril::burnAtEndOfDay()));

    Prefs::set(quoril::burnOnQuit(), false); // as another window would
    // The run loop delivers the change and the update rebuilds the switch with it; without both,
    // the switch would still read on and the next tap would turn it off.
    foundation::RunLoop::main().runUntilIdle();
    host.update();
    tap("On quit");
    EXPECT_TRUE(Prefs::get(quoril::burnOnQuit())) << "the switch showed the other write, so it turned on";
}

TEST_F(SettingsViewTest, TheRingMarksExactlyTheStoredIconAndEachChangeWhileShownSetsTheWindowIcon) {
    show(SettingsTab::appearance);
    EXPECT_EQ(ringed(), std::vector<std::string>{"red"}) << "the default";
    EXPECT_FALSE(applicationIcon()) << "nothing is set when the tab opens";
    // Each step differs from the one before and the list ends back on the default red, so every
    // write is a real change.
    for (MacAppIcon icon : {MacAppIcon::white, MacAppIcon::orange, MacAppIcon::black, MacAppIcon::yellow,
                            MacAppIcon::purple, MacAppIcon::green, MacAppIcon::blue, MacAppIcon::red}) {
        // Each write from outside while the tab is shown must move the ring and set the
        // application icon to that icon's bundle image.
        Prefs::set(quoril::dockIcon(), icon);
        foundation::RunLoop::main().runUntilIdle();
        host.update();
        EXPECT_EQ(ringed(), std::vector<std::string>{quoril::id(icon)});
        EXPECT_EQ(applicationIcon(), named(icon)) << quoril::id(icon);
    }

    // Clearing the icon first shows that the tap itself sets it.
    desktop::Application::shared().setApplicationIconImage(std::nullopt);
    host.tap(host.find(std::string("blue")));
    EXPECT_EQ(Prefs::get(quoril::dockIcon()), MacAppIcon::blue);
    EXPECT_EQ(ringed(), std::vector<std::string>{"blue"}) << "at once";
    EXPECT_EQ(applicationIcon(), named(MacAppIcon::blue));

    desktop::Application::shared().setApplicationIconImage(std::nullopt);
    // Tapping the stored icon again leaves the preference unchanged, so no icon is set.
    host.tap(host.find(std::string("blue")));
    EXPECT_FALSE(applicationIcon()) << "the chosen icon again changes nothing";

    // A change made while another tab is shown is not applied to the application icon when the tab
    // comes back; only the ring follows it.
    show(SettingsTab::general);
    Prefs::set(quoril::dockIcon(), MacAppIcon::green);
    foundation::RunLoop::main().runUntilIdle();
    host.update();
    show(SettingsTab::appearance);
    EXPECT_FALSE(applicationIcon()) << "changed while the tab was not shown";
    EXPECT_EQ(ringed(), std::vector<std::string>{"green"});
}

TEST_F(SettingsViewTest, TheUpdatesTabStartsFromTheUpdaterAndWritesEachChangeToItAtOnce) {
    auto& updater = *updates.updater;
    // The tab reads its starting values from the updater; 604800 seconds is one week, hence Weekly
    // is checked.
    updater.setAutomaticallyChecksForUpdates(true);
    updater.setUpdateCheckInterval(604800);
    show(SettingsTab::updates);
    EXPECT_EQ(frequencyMenu(), (std::vector<std::string>{"Hourly", "Daily", "Weekly *", "Monthly"}));
    ASSERT_TRUE(host.popups().choose("Monthly"));
    host.update();
    // Monthly is written as 2629800 seconds, that is 30.4375 days of 86400 seconds.
    EXPECT_EQ(updater.updateCheckInterval(), 2629800);
    frequencyMenu();
    ASSERT_TRUE(host.popups().choose("Hourly"));
    host.update();
    EXPECT_EQ(updater.updateCheckInterval(), 3600);

    // Choosing the shown option again writes nothing, so a value stored meanwhile stays.
    updates.settings()->setObject(foundation::PropertyList(7200.0), updater::SPUUpdater::updateCheckIntervalKey);
    frequencyMenu();
    ASSERT_TRUE(host.popups().choose("Hourly"));
    host.update();
    EXPECT_EQ(updater.updateCheckInterval(), 7200);

    // Downloads can be turned on while checks are on; once checks are off the download switch is
    // disabled, so the next tap leaves it on.
    tap("Automatically download updates");
    EXPECT_TRUE(updater.automaticallyDownloadsUpdates());
    tap("Automatically check for updates");
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    tap("Automatically download updates");
    EXPECT_TRUE(updater.automaticallyDownloadsUpdates()) << "disabled while checks are off, and kept";
    // Turning checks back on enables the download switch again, so the following tap turns it off.
    tap("Automatically check for updates");
    tap("Automatically download updates");
    EXPECT_FALSE(updater.automaticallyDownloadsUpdates()) << "enabled again";
}

TEST_F(SettingsViewTest, AnIntervalOfferedByNoOptionSelectsNone) {
    // 43200 seconds, twelve hours, matches none of 3600, 86400, 604800 or 2629800, so no entry is
    // checked; choosing Daily still writes 86400.
    updates.updater->setUpdateCheckInterval(43200);
    show(SettingsTab::updates);
    EXPECT_EQ(frequencyMenu(), (std::vector<std::string>{"Hourly", "Daily", "Weekly", "Monthly"}));
    ASSERT_TRUE(host.popups().choose("Daily"));
    host.update();
    EXPECT_EQ(updates.updater->updateCheckInterval(), 86400);
}

TEST_F(SettingsViewTest, LastCheckedShowsOnlyAfterACheckInTheUsersLocaleAndZone) {
    // Clearing LC_ALL and LC_TIME lets LANG decide the locale, and the zone is fixed; each
    // ScopedEnvironment restores its variable when the test ends.
    testing_support::ScopedEnvironment all{"LC_ALL", nullptr}, time{"LC_TIME", nullptr},
        lang{"LANG", "en_US.UTF-8"}, zone{"TZ", "America/New_York"};
    host.clock().set(foundation::Date::fromTimeIntervalSince1970(1796841600)); // 2026-12-09 18:40 UTC
    updates.updater->startUpdater();
    show(SettingsTab::updates);
    // No check has run yet, so no text begins with "Last checked".
    EXPECT_TRUE(host.findAll([](const ui::Element& e) {
                        const auto text = e.node().text();
                        return text && text->starts_with("Last checked");
                    }).empty());

    // The button starts a check through the updater; frames are stepped until the driver has shown
    // it once.
    tap("Check for Updates");
    for (int i = 0; i < 100 && updates.driver->shown == 0; ++i)
        host.stepFrame();
    EXPECT_EQ(updates.driver->shown, 1);
    // Switching away and back rebuilds the tab, which then reads the time of the last check.
    show(SettingsTab::general);
    show(SettingsTab::updates);
    // The check time is the host clock's instant shown in New York time, five hours behind UTC
    // then, with the narrow no-break space that en_US formatting puts before PM.
    EXPECT_NE(host.findByText("Last checked: December 9, 2026 at 1:40\u202fPM"), nullptr);
}

namespace {

// Depth-first with each parent before its children, so the list keeps the tree's reading order;
// the pointers point into object and are valid only while it lives.
void flatten(const ui::AccessibilityObject& object, std::vector<const ui::AccessibilityObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.children)
        flatten(child, out);
}

// Builds a fresh accessibility tree and stores it in keep because the returned pointers point into
// it; reassigning keep on the next call releases the old tree, so earlier results must not be used
// after that.
std::vector<const ui::AccessibilityObject*> objects(ui::Graph& graph, ui::AccessibilityRole role,
                                                   std::shared_ptr<ui::AccessibilityObject>& keep) {
    keep = std::make_shared<ui::AccessibilityObject>(ui::accessibilityTree(graph));
    std::vector<const ui::AccessibilityObject*> all, found;
    flatten(*keep, all);
    for (const auto* object : all)
        if (object->role == role) found.push_back(object);
    return found;
}

} // namespace

TEST_F(SettingsViewTest, AScreenReaderReadsTheIconsByColourWithTheChosenOneAndThePickersChoice) {
    show(SettingsTab::appearance);
    std::shared_ptr<ui::AccessibilityObject> tree;
    // Names each button in tree order, marking the selected one with an asterisk.
    auto icons = [&] {
        std::vector<std::string> names;
        for (const auto* button : objects(host.graph(), ui::AccessibilityRole::button, tree))
            names.push_back(button->name + (button->state.selected ? " *" : ""));
        return names;
    };
    // Buttons read by colour name in display order, with the default red selected.
    EXPECT_EQ(icons(), (std::vector<std::string>{"Red *", "Orange", "Yellow", "Green", "Blue", "Purple", "Black",
                                                 "White"}));
    // The tap moves the selection at once: Blue, the fifth button, gains the mark and Red loses
    // it.
    host.tap(host.find(std::string("blue")));
    EXPECT_EQ(icons()[4], "Blue *");
    EXPECT_EQ(icons()[0], "Red");

    updates.updater->setUpdateCheckInterval(86400);
    show(SettingsTab::updates);
    // Exactly one combo box, named by its row label, whose single child is the menu holding the
    // four entries.
    const auto pickers = objects(host.graph(), ui::AccessibilityRole::comboBox, tree);
    ASSERT_EQ(pickers.size(), 1u);
    EXPECT_EQ(pickers[0]->name, "Frequency:");
    const auto& menu = pickers[0]->children;
    ASSERT_EQ(menu.size(), 1u);
    std::vector<std::string> items;
    for (const auto& item : menu[0].children)
        items.push_back(item.name + (item.state.selected ? " *" : ""));
    EXPECT_EQ(items, (std::vector<std::string>{"Hourly", "Daily *", "Weekly", "Monthly"}));
    // The value is the chosen entry's title, matching the 86400 set above.
    EXPECT_EQ(pickers[0]->value, "Daily");
    ASSERT_EQ(pickers[0]->labelledBy.size(), 1u) << "the row's label in the form's label column";
}
