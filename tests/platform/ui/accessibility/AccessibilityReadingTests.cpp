// What a screen reader reads of the views and does with them: rows out of sight, actions that
// cannot be done, removals and additions, pickers, labels, and where the focus may rest.
#include "ui/AccessibilityTree.h"
#include "ui/Alert.h"
#include "ui/Button.h"
#include "ui/ForEach.h"
#include "ui/Form.h"
#include "ui/FormStyle.h"
#include "ui/Group.h"
#include "ui/HostingWindow.h"
#include "ui/LabeledContent.h"
#include "ui/List.h"
#include "ui/Picker.h"
#include "ui/Stack.h"
#include "ui/Tab.h"
#include "ui/TabView.h"
#include "ui/Text.h"
#include "ui/Toggle.h"
#include "ui/ViewContext.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Walks depth-first, visiting each child before that child's own children, so `one` below returns
// the first match in this order; a null `from` or a null child just ends that branch.
void collect(QAccessibleInterface* from, const std::function<void(QAccessibleInterface*)>& visit) {
    for (int i = 0; from && i < from->childCount(); ++i) {
        if (auto* child = from->child(i)) {
            visit(child);
            collect(child, visit);
        }
    }
}

// Starts at the window's own interface and checks only its descendants, never the window itself;
// an empty `name` matches any name, so only the role then decides.
std::vector<QAccessibleInterface*> all(ui::HostingWindow& window, QAccessible::Role role, const QString& name = {}) {
    std::vector<QAccessibleInterface*> found;
    collect(QAccessible::queryAccessibleInterface(&window), [&](QAccessibleInterface* i) {
        if (i->role() == role && (name.isEmpty() || i->text(QAccessible::Name) == name)) found.push_back(i);
    });
    return found;
}

// The first match in `collect`'s depth-first order, or nullptr when nothing has that role and
// name.
QAccessibleInterface* one(ui::HostingWindow& window, QAccessible::Role role, const QString& name = {}) {
    auto found = all(window, role, name);
    return found.empty() ? nullptr : found.front();
}

// Qt's bridge does an action only when it is offered: what a screen reader's request does.
bool act(QAccessibleInterface* iface, const QString& action) {
    // A null interface, or one with no action interface, gives false as well.
    auto* actions = iface ? iface->actionInterface() : nullptr;
    // An action that is not among the offered names is reported as false, not sent to a call that
    // would do nothing.
    if (!actions || !actions->actionNames().contains(action)) return false;
    actions->doAction(action);
    return true;
}

// What was told, with what the interface said of itself at that moment.
struct Told {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
    // Stays false, with NoRole, an empty name and no parent, when the event carries no interface.
    bool valid = false;
    QAccessibleInterface* parent = nullptr;
    // -1 when there is no parent to ask.
    int index = -1;
    // Set only for StateChanged events; empty for every other type.
    QAccessible::State changed;
};

// Forces accessibility on and records every announced event into one static log for as long as an
// instance lives; the destructor removes the override and the announcer, so only one should exist
// at a time.
class Listening {
public:
    Listening() {
        told().clear();
        ui::overrideAccessibilityActive(true);
        ui::setAccessibilityAnnouncer([](QAccessibleEvent& event) {
            // The defaults here are what an event without an interface leaves in the log.
            Told entry{event.type(), QAccessible::NoRole, {}, false, nullptr, -1, {}};
            if (auto* iface = event.accessibleInterface()) {
                // Read at announcement time, because a removed row may answer nothing later; the
                // removal test checks the row was still valid when it was told.
                entry.valid = iface->isValid();
                entry.role = iface->role();
                entry.name = iface->text(QAccessible::Name);
                // The parent is asked only of a valid interface, and the index only when there is
                // a parent.
                entry.parent = entry.valid ? iface->parent() : nullptr;
                entry.index = entry.parent ? entry.parent->indexOfChild(iface) : -1;
            }
            // Only a StateChanged event is a QAccessibleStateChangeEvent, so the cast is limited
            // to that type.
            if (event.type() == QAccessible::StateChanged)
                entry.changed = static_cast<QAccessibleStateChangeEvent&>(event).changedStates();
            told().push_back(entry);
        });
    }
    ~Listening() {
        // nullopt takes the forced activity away instead of forcing it off.
        ui::overrideAccessibilityActive(std::nullopt);
        ui::setAccessibilityAnnouncer({});
    }
    // Function-local static, shared by every Listening and by the announcer lambda, which captures
    // nothing; tests clear it to drop events from setup.
    static std::vector<Told>& told() {
        static std::vector<Told> events;
        return events;
    }
    // Returns copies of the matching entries in the order they were told.
    std::vector<Told> of(QAccessible::Event type) const {
        std::vector<Told> found;
        for (const auto& entry : told())
            if (entry.type == type) found.push_back(entry);
        return found;
    }
};

// `names` and `done` are shared with the fixture, so a test edits them and `refresh` rebuilds the
// view from their current contents.
struct Chores {
    std::shared_ptr<std::vector<std::string>> names;
    std::shared_ptr<std::set<std::string>> done;
    ui::View body(ui::ViewContext&) const {
        // Copies the shared pointer so the row lambdas keep the set alive without holding this
        // Chores.
        auto done = this->done;
        return ui::List({ui::ForEach(
            *names, [](const std::string& name) { return name; },
            [done](const std::string& name) {
                // Reads membership and writes by inserting or erasing; turning on the toggle of
                // "Chore 59" inserts it, giving {"Chore 59"} as the first test expects.
                ui::Binding<bool> flag([done, name] { return done->count(name) > 0; },
                                       [done, name](bool on) { on ? (void)done->insert(name) : (void)done->erase(name); });
                // `toggleOf` finds a row's toggle through this text sitting in the same row.
                return ui::View(ui::HStack({ui::Text(std::string(name)), ui::Toggle("Done", flag)}));
            })})
            .frame(240, 160);
    }
};

struct ChoresTest : ::testing::Test {
    std::shared_ptr<std::vector<std::string>> names = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::set<std::string>> done = std::make_shared<std::set<std::string>>();
    std::unique_ptr<ui::HostingWindow> window;

    // Appends "Chore 0" up to "Chore count-1", so open(60) ends at "Chore 59"; names already
    // present stay in front.
    void open(int count) {
        for (int i = 0; i < count; ++i)
            names->push_back("Chore " + std::to_string(i));
        window = std::make_unique<ui::HostingWindow>(ui::View(Chores{names, done}));
        // The list takes its accessible name from this title.
        window->setWindowTitle("Chores");
        // The same 240 by 160 as the list's frame, so of 60 rows only some are in sight.
        window->resize(240, 160);
        refresh();
    }
    // Replaces the root with a Chores reading the current `names`, then runs three update passes
    // before the tree is read.
    void refresh() {
        window->setRootView(ui::View(Chores{names, done}));
        for (int i = 0; i < 3; ++i)
            window->updateNow();
    }
    // The "Done" toggle in the row of `chore`.
    QAccessibleInterface* toggleOf(const std::string& chore) {
        // Picks the row in which any descendant bears the chore's name and returns the last
        // checkbox found there; nullptr when no row matches.
        for (auto* row : all(*window, QAccessible::ListItem)) {
            QAccessibleInterface* toggle = nullptr;
            bool mine = false;
            collect(row, [&](QAccessibleInterface* i) {
                if (i->text(QAccessible::Name) == QString::fromStdString(chore)) mine = true;
                if (i->role() == QAccessible::CheckBox) toggle = i;
            });
            if (mine) return toggle;
        }
        return nullptr;
    }
};

TEST_F(ChoresTest, RowsOutOfSightAreReadAndTheirControlsScrollIntoSightBeforeActing) {
    // Made before `open` so accessibility is forced on while the window is built.
    Listening listening;
    open(60);
    auto* list = one(*window, QAccessible::List);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->childCount(), 60) << "every row, not only those in sight";
    EXPECT_EQ(list->text(QAccessible::Name), "Chores") << "named by its window";

    auto* last = toggleOf("Chore 59");
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->state().offscreen);
    EXPECT_FALSE(last->state().invisible);
    EXPECT_FALSE(last->rect().isEmpty()) << "where the list would show it";
    ASSERT_TRUE(act(last, QAccessibleActionInterface::toggleAction()));
    EXPECT_EQ(*done, std::set<std::string>{"Chore 59"});
    // The toggle is looked up again after the update instead of reusing the earlier pointer.
    window->updateNow();
    last = toggleOf("Chore 59");
    EXPECT_FALSE(last->state().offscreen) << "scrolled into sight";
    // The window's rectangle in screen coordinates, which is where accessible rects are given.
    EXPECT_TRUE(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(last->rect()));
    EXPECT_TRUE(last->state().checked);

    // A row half out of sight at the top is brought wholly in before the click.
    auto* first = toggleOf("Chore 0");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(act(first, QAccessibleActionInterface::toggleAction()));
    EXPECT_TRUE(done->count("Chore 0"));
}

TEST_F(ChoresTest, RemovalsAreToldWhileTheyCanBeAskedAboutAndAdditionsWithTheirOwnPlaces) {
    // Rows are "Chore 0", "Chore 1" and "Chore 2".
    open(3);
    Listening listening;
    // Asking for the tree builds it, so the events that follow concern interfaces that already
    // exist.
    ASSERT_NE(one(*window, QAccessible::List), nullptr); // a screen reader reads the window
    window->updateNow();
    Listening::told().clear();
    // Removes "Chore 1", the middle row.
    names->erase(names->begin() + 1);
    refresh();
    auto removed = listening.of(QAccessible::ObjectDestroyed);
    ASSERT_EQ(removed.size(), 1u) << "the row, not each object inside it";
    EXPECT_TRUE(removed[0].valid);
    EXPECT_EQ(removed[0].role, QAccessible::ListItem);
    ASSERT_NE(removed[0].parent, nullptr);
    EXPECT_EQ(removed[0].parent->role(), QAccessible::List);

    Listening::told().clear();
    // After the removal the names become "Chore A", "Chore 0", "Chore 2", "Chore B", so the two
    // new rows sit at indices 0 and 3.
    names->insert(names->begin(), "Chore A");
    names->push_back("Chore B");
    refresh();
    auto added = listening.of(QAccessible::ObjectCreated);
    ASSERT_EQ(added.size(), 2u);
    std::set<int> places;
    for (const auto& entry : added) {
        EXPECT_EQ(entry.role, QAccessible::ListItem);
        places.insert(entry.index);
    }
    EXPECT_EQ(places, (std::set<int>{0, 3})) << "each at its own place in the list";
}

struct Tabs {
    ui::View body(ui::ViewContext&) const {
        // Only the first tab's content holds a control, the "On quit" toggle.
        return ui::TabView({ui::Tab(ui::Text("General"), "gear", 0, ui::Toggle("On quit", ui::Binding<bool>::constant(false))),
                            ui::Tab(ui::Text("Updates"), "star", 1, ui::Text("Check daily"))});
    }
};

TEST(AccessibilityTabsTest, ATabChangeTellsWhatWentAndWhichTabIsChosen) {
    ui::HostingWindow window{ui::View(Tabs{})};
    window.resize(400, 200);
    window.updateNow();
    // Made after the first update, so building the window is not in the log.
    Listening listening;
    window.updateNow();
    auto* updates = one(window, QAccessible::PageTab, "Updates");
    ASSERT_NE(updates, nullptr);
    Listening::told().clear();
    ASSERT_TRUE(act(updates, QAccessibleActionInterface::pressAction()));
    window.updateNow();
    auto removed = listening.of(QAccessible::ObjectDestroyed);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_TRUE(removed[0].valid);
    EXPECT_EQ(removed[0].name, "On quit");
    int selections = 0;
    for (const auto& entry : listening.of(QAccessible::StateChanged))
        if (entry.role == QAccessible::PageTab && entry.changed.selected) ++selections;
    EXPECT_EQ(selections, 2) << "the tab left and the tab chosen";
    EXPECT_TRUE(updates->state().selected);
}

struct Frequency {
    std::shared_ptr<double> seconds;
    ui::View body(ui::ViewContext&) const {
        auto seconds = this->seconds;
        // Reads and writes the shared value, so a choice made through the menu shows in `seconds`.
        ui::Binding<double> bound([seconds] { return *seconds; }, [seconds](double v) { *seconds = v; });
        // Two switches under one row label; "Download" is disabled.
        ui::View switches = ui::VStack({ui::Toggle("Check", ui::Binding<bool>::constant(true)),
                                        ui::View(ui::Toggle("Download", ui::Binding<bool>::constant(false))).disabled(true)});
        return ui::View(ui::Form(ui::Group(
                            {ui::View(ui::LabeledContent("Updates:", switches)),
                             ui::View(ui::Picker("Frequency:", bound,
                                                 ui::Group({ui::View(ui::Text("Hourly")).tag(3600.0),
                                                            ui::View(ui::Text("Daily")).tag(86400.0)})))})))
            .formStyle(ui::FormStyle::columns);
    }
};

TEST(AccessibilityFormTest, APickerReadsItsChoiceAndItsItemsAndRowLabelsNameTheirControls) {
    // 86400 equals the "Daily" tag, so the picker reads "Daily" before anything is chosen.
    auto seconds = std::make_shared<double>(86400);
    ui::HostingWindow window{ui::View(Frequency{seconds})};
    window.updateNow();
    auto* picker = one(window, QAccessible::ComboBox);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->text(QAccessible::Name), "Frequency:");
    EXPECT_EQ(picker->text(QAccessible::Value), "Daily");
    ASSERT_EQ(picker->childCount(), 1);
    auto* menu = picker->child(0);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    ASSERT_EQ(menu->childCount(), 2);
    EXPECT_EQ(menu->child(0)->text(QAccessible::Name), "Hourly");
    EXPECT_FALSE(menu->child(0)->state().selected);
    EXPECT_TRUE(menu->child(1)->state().selected);
    EXPECT_EQ(menu->child(1)->parent(), menu);
    EXPECT_EQ(menu->child(1)->childCount(), 0);
    // Pressing "Hourly" writes its tag, 3600, through the binding.
    ASSERT_TRUE(act(menu->child(0), QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(*seconds, 3600);
    window.updateNow();
    // Read again after the update, from the same picker interface.
    EXPECT_EQ(picker->text(QAccessible::Value), "Hourly");

    auto* label = one(window, QAccessible::StaticText, "Updates:");
    auto* check = one(window, QAccessible::CheckBox, "Check");
    ASSERT_TRUE(label && check);
    const auto named = check->relations(QAccessible::Label);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].first, label);
    // The disabled "Download" switch is labelled too.
    EXPECT_EQ(label->relations(QAccessible::Labelled).size(), 2) << "both switches of its row";
    auto* frequency = one(window, QAccessible::StaticText, "Frequency:");
    ASSERT_NE(frequency, nullptr);
    ASSERT_EQ(picker->relations(QAccessible::Label).size(), 1);
    EXPECT_EQ(picker->relations(QAccessible::Label)[0].first, frequency);

    // Focusable is what the keyboard can reach: not texts, not what is disabled.
    EXPECT_TRUE(check->state().focusable);
    EXPECT_TRUE(picker->state().focusable);
    EXPECT_FALSE(label->state().focusable);
    EXPECT_FALSE(one(window, QAccessible::CheckBox, "Download")->state().focusable);
    ASSERT_TRUE(act(check, QAccessibleActionInterface::setFocusAction()));
    EXPECT_TRUE(check->state().focused);
    EXPECT_FALSE(picker->state().focused);
}

struct Covered {
    ui::View body(ui::ViewContext& ctx) const {
        // Starts true, so the alert is shown from the first update.
        auto asking = ctx.state<bool>("asking", true);
        return ui::View(ui::VStack({ui::Button("Behind", [] {}), ui::View(ui::Button("Off", [] {})).disabled(true)}))
            .alert(ui::Text("Sure?"), asking.binding(), ui::Button("Yes", [] {}));
    }
};

TEST(AccessibilityActionTest, WhatCannotBeDoneIsNotOfferedSoAskingForItFails) {
    ui::HostingWindow window{ui::View(Covered{})};
    window.resize(300, 200);
    window.updateNow();
    // `act` returns false here because the button offers no press action, not because a press
    // failed.
    EXPECT_FALSE(act(one(window, QAccessible::Button, "Behind"), QAccessibleActionInterface::pressAction()))
        << "under the alert, a click would not reach it";
    EXPECT_FALSE(act(one(window, QAccessible::Button, "Off"), QAccessibleActionInterface::pressAction()));
    EXPECT_TRUE(act(one(window, QAccessible::Button, "Yes"), QAccessibleActionInterface::pressAction()));
}

} // namespace
