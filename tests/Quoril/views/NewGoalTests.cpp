/*
 * Drives the goal list through the fixture's TestHost as a user would: toolbar and empty-state
 * buttons, Return, clicks below the rows, and keys typed into title editors. Each step is followed
 * by settling frames before the model, the list's state slots and the rendered frames are checked.
 * The tests cover how new goals get their order index and focus, and when titles are stored or
 * their goals deleted. They also check how the menu's disabled flags change, how title colours
 * follow a goal's flags, and how rows and the empty area resize.
 */
#include "GoalListFixture.h"

#include "Views/Utilities.h"

#include "ui/StyleContext.h"

#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QTextCursor>

using namespace goaltest;

TEST_F(GoalListTest, TheEmptyListsButtonAddsAFocusedGoalAndTheMenuHearsOfEachAddition) {
    show();
    EXPECT_TRUE(newItemDisabled.empty()) << "nothing is sent when the window first shows";
    // Showing the window sends only the burn flag, true, because no goal is completed; the
    // new-goal flag sends nothing.
    EXPECT_EQ(burnDisabled, std::vector<bool>{true});
    EXPECT_TRUE(rows().empty());

    // The empty state's button (below the title area).
    ui::Element* button = nullptr;
    // The empty state's button is the "New Goal" text whose middle lies below the toolbar band. If
    // several match, the last one wins.
    for (auto* e : host->findAll([](const ui::Element& e) { auto t = e.node().text(); return t && *t == "New Goal"; }))
        if (ui::TestHost::frame(e).midY() > toolbar) button = e;
    ASSERT_NE(button, nullptr);
    host->tap(button);
    settle();
    ASSERT_EQ(listed().size(), 1u);
    auto goal = listed().front();
    EXPECT_EQ(focusedItem(), goal->id());
    EXPECT_TRUE(editorOf(goal)->isFirstResponder());
    EXPECT_EQ(goal->orderIndex(), 0);
    EXPECT_EQ(goal->collection(), collection);
    // Adding a goal sends `true` once to the menu's new-goal flag.
    EXPECT_EQ(newItemDisabled, std::vector<bool>{true});
    EXPECT_FALSE(isEnabled(addButton())) << "no second goal while one is being added";

    // Typing begins the edit: adding is over.
    typeIntoFocused("a");
    // The first typed key ends adding, so `false` follows `true`.
    EXPECT_EQ(newItemDisabled, (std::vector<bool>{true, false}));
    EXPECT_TRUE(isEnabled(addButton()));
    EXPECT_EQ(goal->title(), "") << "stored when editing ends";
}

TEST_F(GoalListTest, ANewGoalGoesPastTheLargestIndexAndShowsLast) {
    addGoal("first", 0);
    addGoal("second", 3);
    show();
    host->tap(addButton());
    settle();
    auto goal = focused();
    ASSERT_NE(goal, nullptr);
    // The index is one past the largest, 3 + 1 = 4.
    EXPECT_EQ(goal->orderIndex(), 4) << "the count (2) would place it before the goal at 3";
    EXPECT_EQ(listed().back(), goal);
    EXPECT_EQ(itemOf(rows().back()), goal);
}

TEST_F(GoalListTest, ReturnAddsWhenNoEditorHasTheFocusAndAClickBelowFirstOnlyEndsTheEdit) {
    addGoal("kept", 0);
    show();
    // Return reaches the host with no editor focused, and the list adds a goal.
    EXPECT_TRUE(host->keyPress(ui::KeyEquivalent::return_, ui::EventModifiers::none));
    settle();
    ASSERT_EQ(listed().size(), 2u);
    auto fresh = focused();
    ASSERT_NE(fresh, nullptr);

    // A goal has the focus: the click below clears it, which deletes the untitled goal.
    clickBelowGoals();
    EXPECT_EQ(focusedItem(), std::nullopt);
    EXPECT_EQ(titles(), std::vector<std::string>{"kept"});
    EXPECT_FALSE(addingItem());
    // Nothing has the focus: the next click adds.
    clickBelowGoals();
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_NE(focused(), nullptr);
}

TEST_F(GoalListTest, TitlesTypedOneAfterAnotherKeepTheirOrder) {
    // Each Return ends the current title and the list focuses a new goal, so the letters land in
    // three goals in the order typed.
    show();
    host->tap(addButton());
    settle();
    typeIntoFocused("a");
    keyIntoFocused(Qt::Key_Return);
    typeIntoFocused("b");
    keyIntoFocused(Qt::Key_Return);
    typeIntoFocused("c");
    clickBelowGoals();
    EXPECT_EQ(titles(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(focusedItem(), std::nullopt);
}

TEST_F(GoalListTest, EmptyTitlesGoAndEscapeKeepsAStoredOne) {
    auto kept = addGoal("kept", 0);
    auto emptied = addGoal("emptied", 1);
    show();

    // Return in an empty new editor ends it, and the goal goes.
    host->tap(addButton());
    settle();
    // Return in the empty new editor ends it and the untitled goal is removed.
    keyIntoFocused(Qt::Key_Return);
    EXPECT_EQ(titles(), (std::vector<std::string>{"kept", "emptied"}));

    // Escape after typing into a new goal: its stored title is still empty.
    host->tap(addButton());
    settle();
    typeIntoFocused("draft");
    keyIntoFocused(Qt::Key_Escape);
    settle();
    // The draft goal no longer appears, so only the two older titles remain.
    EXPECT_EQ(titles(), (std::vector<std::string>{"kept", "emptied"}));

    // Escape in a goal with a title ends the edit and keeps what the editor holds.
    clickTitle(kept);
    EXPECT_EQ(focused(), kept);
    type(editorOf(kept), "s");
    key(editorOf(kept), Qt::Key_Escape);
    settle();
    EXPECT_EQ(focusedItem(), std::nullopt);
    // The typed "s" is appended to "kept" and stored when Escape ends the edit.
    EXPECT_EQ(kept->title(), "kepts");

    // Emptying an existing title and leaving deletes the goal.
    clickTitle(emptied);
    EXPECT_EQ(focused(), emptied);
    // Seven Backspaces, the length of "emptied".
    for (int i = 0; i < 7; ++i)
        key(editorOf(emptied), Qt::Key_Backspace);
    clickBelowGoals();
    EXPECT_EQ(titles(), std::vector<std::string>{"kepts"});
    EXPECT_TRUE(emptied->isDeleted());
}

TEST_F(GoalListTest, TitlesShowByTheirFlagsAndTheRowGrowsWithItsText) {
    auto open = addGoal("open", 0);
    auto going = addGoal("going", 1, false, true);
    auto done = addGoal("done", 2, true);
    show();
    ui::StyleContext dark;
    dark.colorScheme = ui::ColorScheme::dark;
    // A completed title uses the accent colour, which is red.
    EXPECT_EQ(editorOf(done)->textColor(), quoril::Utilities::accentColor());
    EXPECT_EQ(quoril::Utilities::accentColor(), ui::Color::red);
    // An in-progress title uses the primary colour, and an open one uses primary at 70% opacity.
    EXPECT_EQ(editorOf(going)->textColor(), ui::Color::primary);
    EXPECT_EQ(editorOf(open)->textColor(), ui::Color::primary.opacity(0.7));
    EXPECT_EQ(editorOf(open)->colorScheme(), ui::ColorScheme::dark);

    // A new goal's editor shows the placeholder.
    host->tap(addButton());
    settle();
    // One run holds the "New Item" placeholder, in the secondary colour resolved for the dark
    // scheme.
    const auto placeholder = editorOf(focused())->placeholderAttributedString();
    ASSERT_EQ(placeholder.size(), 1u);
    EXPECT_EQ(placeholder[0].text, "New Item");
    EXPECT_EQ(placeholder[0].foregroundColor, ui::Color::secondary.resolve(dark).toQColor());

    // A title too long for one line makes its row taller, and the empty area moves down as much.
    clickTitle(open);
    ASSERT_EQ(focused(), open);
    ASSERT_EQ(rows().size(), 3u) << "the untitled goal went with the focus";
    const double rowHeight = ui::TestHost::frame(rowOf(open)).height();
    const double emptyArea = emptySpaceHeight();
    const double lastRow = ui::TestHost::frame(rows().back()).maxY();
    type(editorOf(open), " and a title that is long enough to need a second line");
    settle();
    // The row's growth in height. The empty area and the bottom of the last row must both move by
    // the same amount, within half a pixel.
    const double grown = ui::TestHost::frame(rowOf(open)).height() - rowHeight;
    EXPECT_GT(grown, 10);
    EXPECT_NEAR(emptySpaceHeight(), emptyArea + grown, 0.5);
    EXPECT_NEAR(ui::TestHost::frame(rows().back()).maxY(), lastRow + grown, 0.5);
}

TEST_F(GoalListTest, RowsBuiltAsMoreComeIntoSightMoveTheEmptyAreaWithoutEvaluatingTheListAgain) {
    // 40 goals are more than the 350-pixel list area shows at once.
    for (int i = 0; i < 40; ++i)
        addGoal("Goal " + std::to_string(i), i);
    show();
    const auto* list = host->findType<quoril::ContentView>();
    const int evaluated = ui::TestHost::evaluationCount(list);
    const double height = emptySpaceHeight();
    // Growing the window by 148 pixels brings more rows into sight. They are built and measured
    // without the ContentView being evaluated again, as evaluationCount shows.
    host->setSize({400, 550});
    settle();
    EXPECT_GT(emptySpaceHeight(), height + 150) << "the rows that came into sight were built and measured";
    EXPECT_EQ(ui::TestHost::evaluationCount(list), evaluated);
}

TEST_F(GoalListTest, TitlesAreOnlyDrawnUntilOneIsClickedWhichEditsWhereTheClickLands) {
    auto goal = addGoal("Goal", 0);
    auto other = addGoal("Other", 1);
    show();
    // Until clicked, a title is only drawn, and its TextView holds no editing widget.
    EXPECT_EQ(editorOf(goal)->editor(), nullptr) << "no editor for a title nobody edits";
    EXPECT_EQ(editorOf(other)->editor(), nullptr);

    // A click between "Go" and "al", and a key at once.
    const auto frame = ui::TestHost::frame(editorElementOf(goal));
    const QFontMetricsF metrics(editorOf(goal)->font());
    // Taps at the left edge plus the width of "Go", so the caret lands at position 2 and the typed
    // "x" makes "Goxal".
    host->tap({frame.minX() + metrics.horizontalAdvance("Go"), frame.midY()});
    settle(0.1);
    ASSERT_EQ(focused(), goal);
    ASSERT_NE(editorOf(goal)->editor(), nullptr);
    EXPECT_EQ(editorOf(goal)->editor()->textCursor().position(), 2);
    type(editorOf(goal), "x");
    clickBelowGoals();
    EXPECT_EQ(goal->title(), "Goxal");
    // Editing one title leaves the other without an editing widget.
    EXPECT_EQ(editorOf(other)->editor(), nullptr);
}
