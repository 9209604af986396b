// The goal list as assistive technology reads and works it: through the interfaces Qt asks
// the window for.
#include "GoalListFixture.h"

#include "desktop/TextView.h"
#include "ui/AccessibilityTree.h"
#include "ui/EventDispatcher.h"
#include "ui/HostingWindow.h"

#include <QPlainTextEdit>
#include <QTest>

#include <QAccessible>
#include <QAccessibleInterface>

#include <algorithm>
#include <functional>

using namespace goaltest;

namespace {

// One goal row as found in the accessibility tree; a field stays null when the row's subtree holds
// no matching control.
struct Row {
    QAccessibleInterface* title = nullptr;
    QAccessibleInterface* completed = nullptr;
    QAccessibleInterface* inProgress = nullptr;
};

// Depth-first, pre-order walk: each child is visited before its own children, null children are
// skipped, and `from` itself is never visited. A null `from` visits nothing.
void collect(QAccessibleInterface* from, const std::function<void(QAccessibleInterface*)>& visit) {
    for (int i = 0; from && i < from->childCount(); ++i) {
        if (auto* child = from->child(i)) {
            visit(child);
            collect(child, visit);
        }
    }
}

// Matches come back in pre-order, so rows found this way come in tree order.
std::vector<QAccessibleInterface*> all(QAccessibleInterface* from, QAccessible::Role role) {
    std::vector<QAccessibleInterface*> found;
    collect(from, [&](QAccessibleInterface* i) {
        if (i->role() == role) found.push_back(i);
    });
    return found;
}

// Function-local statics let the capture-less announcer lambdas record into them. The two vectors
// run in parallel: entry i of told() and entry i of toldRoles() belong to the same event.
std::vector<QAccessible::Event>& told() {
    static std::vector<QAccessible::Event> events;
    return events;
}
std::vector<QAccessible::Role>& toldRoles() {
    static std::vector<QAccessible::Role> roles;
    return roles;
}

class GoalListAccessibilityTest : public GoalListTest {
protected:
    // The accessibility override and the announcer are process-wide, so they are reset here and no
    // later test inherits them.
    void TearDown() override {
        ui::overrideAccessibilityActive(std::nullopt);
        ui::setAccessibilityAnnouncer({});
    }
    // A real HostingWindow, not the fixture's TestHost, so QAccessible::queryAccessibleInterface
    // can reach it. One update after sizing builds the tree before any test queries it.
    void open() {
        ui::EnvironmentValues environment;
        environment.set<ui::ColorSchemeKey>(ui::ColorScheme::dark);
        window = std::make_unique<ui::HostingWindow>(content(collection), environment);
        window->resize(int(windowSize.width), int(windowSize.height));
        window->updateNow();
    }
    QAccessibleInterface* root() { return QAccessible::queryAccessibleInterface(window.get()); }

    // The goal rows, top to bottom.
    std::vector<Row> goalRows() {
        // List items without children are not goal rows and are skipped. Inside a row, a later
        // match of the same role and name overwrites an earlier one.
        std::vector<Row> rows;
        for (auto* item : all(root(), QAccessible::ListItem)) {
            if (item->childCount() == 0) continue;
            Row row;
            collect(item, [&](QAccessibleInterface* i) {
                if (i->role() == QAccessible::EditableText) row.title = i;
                if (i->role() == QAccessible::CheckBox && i->text(QAccessible::Name) == "Completed")
                    row.completed = i;
                if (i->role() == QAccessible::CheckBox && i->text(QAccessible::Name) == "In Progress")
                    row.inProgress = i;
            });
            rows.push_back(row);
        }
        return rows;
    }
    QAccessibleInterface* button(const QString& name) {
        // Returns the first Button in pre-order with that name, or null when none has it.
        for (auto* b : all(root(), QAccessible::Button))
            if (b->text(QAccessible::Name) == name) return b;
        return nullptr;
    }

    // The title editor being edited.
    desktop::TextView* editing() const {
        // Null when no TextView is first responder, that is, when no title is being edited.
        for (auto* view : window->findChildren<desktop::TextView*>())
            if (view->isFirstResponder()) return view;
        return nullptr;
    }

    // Set only by open(), so every test calls open() before using the window.
    std::unique_ptr<ui::HostingWindow> window;
};

TEST_F(GoalListAccessibilityTest, RowsShowTheirTitleAndFlagsAndCompletingMovesTheRowFirst) {
    // The first goal is in progress but not completed; the second has neither flag.
    addGoal("Water the plants", 0, false, true);
    addGoal("Call the bank", 1);
    open();
    auto rows = goalRows();
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_TRUE(rows[0].title && rows[0].completed && rows[0].inProgress);
    ASSERT_TRUE(rows[1].title && rows[1].completed && rows[1].inProgress);
    EXPECT_EQ(rows[0].title->text(QAccessible::Name), "Water the plants");
    EXPECT_EQ(rows[1].title->text(QAccessible::Name), "Call the bank");
    EXPECT_TRUE(rows[0].inProgress->state().checked);
    EXPECT_FALSE(rows[0].completed->state().checked);
    EXPECT_FALSE(rows[1].inProgress->state().checked);

    auto* add = button("New Goal");
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->state().disabled);
    // "Burn" exists even while it can't be used; its disabled state tracks whether any goal is
    // completed.
    auto* burn = button("Burn");
    ASSERT_NE(burn, nullptr);
    EXPECT_TRUE(burn->state().disabled) << "nothing is completed yet";

    // Completing the second goal as a screen reader user would.
    rows[1].completed->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // The toggle takes effect in the model and the tree only after an update.
    window->updateNow();
    EXPECT_TRUE(listed().front()->completed());
    EXPECT_EQ(listed().front()->title(), "Call the bank");
    // Fetched again because the completed goal moved to the top, so the earlier Row pointers
    // describe the old order.
    rows = goalRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title->text(QAccessible::Name), "Call the bank");
    EXPECT_TRUE(rows[0].completed->state().checked);
    EXPECT_TRUE(rows[0].inProgress->state().checked) << "a completed goal is in progress too";
    EXPECT_FALSE(button("Burn")->state().disabled);
}

TEST_F(GoalListAccessibilityTest, ANewGoalIsAnnouncedWithTheFocusOnItsEditor) {
    addGoal("Water the plants", 0);
    open();
    // Forcing accessibility on makes the window announce events. The recorder stores each event's
    // type, and its interface's role or NoRole when it has none.
    ui::overrideAccessibilityActive(true);
    ui::setAccessibilityAnnouncer([](QAccessibleEvent& event) {
        told().push_back(event.type());
        auto* iface = event.accessibleInterface();
        toldRoles().push_back(iface ? iface->role() : QAccessible::NoRole);
    });
    // Cleared after open() so only events caused by pressing the button are counted.
    told().clear();
    toldRoles().clear();
    auto* add = button("New Goal");
    ASSERT_NE(add, nullptr);
    add->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Several updates let the new row appear and the focus move to its editor before the events
    // are checked.
    for (int i = 0; i < 5; ++i)
        window->updateNow();
    EXPECT_EQ(goalRows().size(), 2u);

    // True when any single recorded event has both this type and this role.
    auto saw = [](QAccessible::Event type, QAccessible::Role role) {
        for (std::size_t i = 0; i < told().size(); ++i)
            if (told()[i] == type && toldRoles()[i] == role) return true;
        return false;
    };
    EXPECT_TRUE(saw(QAccessible::ObjectCreated, QAccessible::ListItem));
    EXPECT_TRUE(saw(QAccessible::Focus, QAccessible::EditableText));
}

// The focus value of the list, as the rows read it.
std::optional<foundation::UUID> focusValue(ui::Graph& graph) {
    // Iterative depth-first search with an explicit stack. It returns the focusedItem of the first
    // ItemView row it reaches, and every row reads the same list value, so one row is enough. It
    // gives nullopt when no row exists.
    std::vector<const ui::Element*> todo{&graph.root()};
    while (!todo.empty()) {
        const auto* e = todo.back();
        todo.pop_back();
        if (const auto* row = e->nodeAs<ui::detail::CustomViewNode<quoril::ItemView>>())
            return row->value().focusedItem.get();
        for (const auto& child : e->children())
            todo.push_back(child.get());
    }
    return std::nullopt;
}

bool act(QAccessibleInterface* iface, const QString& action) {
    // Runs the action only when the interface lists it, so ASSERT_TRUE(act(...)) fails cleanly
    // instead of dereferencing a missing action interface. Returns false for a null interface.
    auto* actions = iface ? iface->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action)) return false;
    actions->doAction(action);
    return true;
}

TEST_F(GoalListAccessibilityTest, TitlesAreShownEditableTextNamedStablyAndTheScreenReadersFocusIsTheLists) {
    auto plants = addGoal("Water the plants", 0);
    addGoal("Call the bank", 1);
    open();
    auto rows = goalRows();
    ASSERT_EQ(rows.size(), 2u);
    auto* title = rows[0].title;
    ASSERT_NE(title, nullptr);
    // Painted by the views, not being edited: still showing where it shows, and readable.
    EXPECT_FALSE(title->state().invisible);
    EXPECT_FALSE(title->state().offscreen);
    EXPECT_TRUE(title->state().editable);
    EXPECT_TRUE(title->state().focusable);
    EXPECT_FALSE(title->rect().isEmpty());
    // The title's own box is shorter than 60 pixels, so it doesn't report a larger area.
    EXPECT_EQ(title->rect().height() < 60, true);
    ASSERT_NE(title->textInterface(), nullptr);
    EXPECT_EQ(title->textInterface()->text(0, title->textInterface()->characterCount()), "Water the plants");
    EXPECT_FALSE(rows[0].completed->state().focused);
    // Only the controls inside a row take focus; none of the list items do.
    for (auto* row : all(root(), QAccessible::ListItem))
        EXPECT_FALSE(row->state().focusable) << "a row is not where the focus rests";

    // Focusing the title through accessibility starts editing it and sets the list's focus value
    // to that goal.
    ASSERT_TRUE(act(title, QAccessibleActionInterface::setFocusAction()));
    window->updateNow();
    EXPECT_EQ(focusValue(window->graph()), plants->id()) << "the list's focus follows";
    EXPECT_TRUE(goalRows()[0].title->state().focused);
    auto* editor = editing();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->editor(), nullptr);
    // Fetched again after the focus moved, so the text calls reach the title as it is now being
    // edited.
    title = goalRows()[0].title;
    // Inserting at characterCount appends: "Water the plants" has 16 characters, so " today" goes
    // in at offset 16.
    title->editableTextInterface()->insertText(title->textInterface()->characterCount(), " today");
    window->updateNow();
    EXPECT_EQ(title->textInterface()->text(0, -1), "Water the plants today");
    EXPECT_EQ(title->text(QAccessible::Name), "Water the plants") << "named as it was, not as it is typed";

    // Tab goes on from there to the row's check controls, and the list lets go.
    QTest::keyClick(editor->editor(), Qt::Key_Tab);
    window->updateNow();
    EXPECT_EQ(plants->title(), "Water the plants today");
    EXPECT_EQ(focusValue(window->graph()), std::nullopt);
    EXPECT_TRUE(goalRows()[0].completed->state().focused);
}

TEST_F(GoalListAccessibilityTest, ANewGoalsTitleIsCalledByThePlaceholderAndAGoalOutOfSightIsReadAndWorked) {
    // With 25 goals, the 350-pixel list area can't show every row, so later rows are out of sight.
    for (int i = 0; i < 25; ++i)
        addGoal("Goal " + std::to_string(i), i);
    open();
    ui::overrideAccessibilityActive(true);
    // Several updates after turning accessibility on, so the tree covers every row before it is
    // read.
    for (int i = 0; i < 4; ++i)
        window->updateNow();
    auto rows = goalRows();
    ASSERT_EQ(rows.size(), 25u) << "the rows out of sight too";
    // The completed check box of "Goal 24", the last row, which is out of sight.
    auto* last = rows.back().completed;
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->state().offscreen);
    ASSERT_TRUE(act(last, QAccessibleActionInterface::toggleAction()));
    for (int i = 0; i < 5; ++i)
        window->updateNow();
    // Completing moves the goal to the front of the display order.
    EXPECT_EQ(listed().front()->title(), "Goal 24");
    EXPECT_TRUE(listed().front()->completed());

    auto* add = button("New Goal");
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(act(add, QAccessibleActionInterface::pressAction()));
    for (int i = 0; i < 5; ++i)
        window->updateNow();
    // 25 existing goals plus the new one make 26.
    ASSERT_EQ(listed().size(), 26u);
    QAccessibleInterface* fresh = nullptr;
    // The new goal is the one whose title has no characters; if several matched, the last one
    // would win.
    for (const auto& row : goalRows())
        if (row.title && row.title->textInterface()->characterCount() == 0) fresh = row.title;
    ASSERT_NE(fresh, nullptr);
    // An empty title is named by the placeholder, "New Item".
    EXPECT_EQ(fresh->text(QAccessible::Name), "New Item");
    ASSERT_TRUE(act(fresh, QAccessibleActionInterface::setFocusAction())) << "brought into sight, with the focus";
    ASSERT_TRUE(editing() && editing()->editor());
    QTest::keyClicks(editing()->editor(), "B");
    window->updateNow();
    // The name stays the placeholder while typing, even though the text is now "B".
    EXPECT_EQ(fresh->text(QAccessible::Name), "New Item") << "not the first letter typed";
    EXPECT_EQ(fresh->textInterface()->text(0, -1), "B");
}

TEST_F(GoalListAccessibilityTest, DeletingAGoalTellsItsRowWentWhileTheRowCanStillBeAskedAbout) {
    auto bank = addGoal("Call the bank", 0);
    addGoal("Water the plants", 1);
    open();
    // What the ObjectDestroyed event still tells, read at the moment it is announced.
    struct Gone {
        bool valid;
        QAccessible::Role role, parentRole;
    };
    // Static so the capture-less announcer lambda can append to it.
    static std::vector<Gone> gone;
    gone.clear();
    ui::overrideAccessibilityActive(true);
    ASSERT_EQ(goalRows().size(), 2u); // a screen reader reads the window
    window->updateNow();
    // Installed after the first read, so only events caused by the deletion count, and every event
    // type but ObjectDestroyed is ignored.
    ui::setAccessibilityAnnouncer([](QAccessibleEvent& event) {
        if (event.type() != QAccessible::ObjectDestroyed) return;
        auto* iface = event.accessibleInterface();
        const bool valid = iface && iface->isValid();
        // Role and parent role are read only from a valid interface; otherwise NoRole is stored.
        gone.push_back({valid, valid ? iface->role() : QAccessible::NoRole,
                        valid && iface->parent() ? iface->parent()->role() : QAccessible::NoRole});
    });
    context()->deleteModel(bank);
    for (int i = 0; i < 3; ++i)
        window->updateNow();
    // Exactly one ObjectDestroyed is expected: one for the row as a whole, none for each control
    // inside it.
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_TRUE(gone[0].valid);
    EXPECT_EQ(gone[0].role, QAccessible::ListItem);
    EXPECT_EQ(gone[0].parentRole, QAccessible::List);
    EXPECT_EQ(goalRows().size(), 1u);
}

} // namespace
