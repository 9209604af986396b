/*
 * Tests List behaviour through TestHost. Dragging a row reports the move through onMove, other
 * rows stand aside during the drag, and a cancelled drag puts everything back. Delete is reported
 * through onDelete only when a row is selected and no editor has the focus. Only the rows in sight
 * are built, and a ScrollViewProxy scrolls to an id with an anchor. Other tests cover section
 * headers, reports of inserted and removed rows, rows that repeat an id, and row chrome such as
 * insets, backgrounds, minimum height and separator guides. Each test sends pointer or key input,
 * or swaps the root with setRoot followed by update, and then reads element frames found by text
 * or pixels from render. At rest, the row boxes stand at 4, 34, 64, 94 and 124.
 */
#include "TestBox.h"

#include "foundation/IndexSet.h"
#include "ui/EnvironmentKeys.h"
#include "ui/ForEach.h"
#include "ui/List.h"
#include "ui/ListRowChanges.h"
#include "ui/ScrollView.h"
#include "ui/Stack.h"
#include "ui/TestHost.h"
#include "ui/Text.h"
#include "ui/ViewContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace uitest;
using graphics::CGPoint;

namespace {

// Rows 22 high: with the default insets (4 above and below) each list row is 30 high.
ui::View row(const std::string& name) {
    return box(100, 22, name);
}

struct Edits {
    // Pairs the source offsets with the destination index, as onMove reports them.
    std::vector<std::pair<foundation::IndexSet, std::size_t>> moves;
    std::vector<foundation::IndexSet> deletions;
};

struct EditableList {
    std::vector<std::string> names;
    std::shared_ptr<Edits> edits;
    std::shared_ptr<std::optional<std::string>> selection; // none: no selection binding
    // When set, row "b" also holds a focusable box labelled "editor".
    bool withEditor = false;

    ui::View body(ui::ViewContext&) const {
        auto rows = ui::ForEach(names, [](const std::string& name) { return name; },
                                [editor = withEditor](const std::string& name) {
                                    if (editor && name == "b")
                                        return ui::View(ui::HStack({row(name), box(40, 22, "editor").focusable()}));
                                    return row(name);
                                })
                        .onMove([edits = edits](const foundation::IndexSet& from, std::size_t to) {
                            // Moves are only recorded and never applied to `names`, so after each
                            // drop every row returns to its place and the next drag starts from
                            // the same order.
                            edits->moves.push_back({from, to});
                        })
                        .onDelete([edits = edits](const foundation::IndexSet& at) { edits->deletions.push_back(at); });
        // Without a selection pointer the List gets no selection binding at all, which the delete
        // test uses to show that a click then selects nothing.
        if (!selection) return ui::List({rows});
        ui::Binding<std::optional<std::string>> binding([s = selection] { return *s; },
                                                        [s = selection](std::optional<std::string> v) { *s = v; });
        return ui::List(binding, {rows});
    }
};

CGPoint centreOf(ui::TestHost& host, const std::string& text) {
    const auto frame = host.frame(host.findByText(text));
    return {frame.midX(), frame.midY()};
}

// Moves in six equal steps. For example, dragging from y 15 to y 95 passes through about 28.3,
// 41.7 and so on, rather than jumping straight to the end.
void drag(ui::TestHost& host, CGPoint from, CGPoint to) {
    host.pointerDown(from);
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        host.pointerMove({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    }
    host.pointerUp(to);
}

TEST(ListTest, DraggingARowReportsSourceOffsetsAndADestinationInTheListBeforeTheMove) {
    auto edits = std::make_shared<Edits>();
    ui::TestHost host(EditableList{{"a", "b", "c", "d", "e"}, edits, nullptr}, {300, 300});
    ASSERT_EQ(host.frame(host.findByText("c")).minY(), 64); // 30 a row, content inset by 4

    // Row 0 released between rows 2 and 3 goes before row 3.
    drag(host, centreOf(host, "a"), {50, 95});
    // Row 3 released between rows 0 and 1 goes before row 1.
    drag(host, centreOf(host, "d"), {50, 28});
    // Released below the last row: to the end.
    drag(host, centreOf(host, "b"), {50, 200});
    // The expected moves: row 0 dropped at y 95, just below the top of "d", goes before index 3.
    // Row 3 dropped at y 28, between the boxes of "a" and "b", goes before index 1. Row "b"
    // dropped far below the last row goes to the end, index 5.
    ASSERT_EQ(edits->moves.size(), 3u);
    EXPECT_EQ(edits->moves[0].first, foundation::IndexSet(0));
    EXPECT_EQ(edits->moves[0].second, 3u);
    EXPECT_EQ(edits->moves[1].first, foundation::IndexSet(3));
    EXPECT_EQ(edits->moves[1].second, 1u);
    EXPECT_EQ(edits->moves[2].second, 5u);

    // Released where it started, or just below its own place, it does not move.
    drag(host, centreOf(host, "c"), {50, 80});
    // At y 95, "c" (index 2) would go before index 3, which is its own place, so no move is
    // reported.
    drag(host, centreOf(host, "c"), {50, 95});
    EXPECT_EQ(edits->moves.size(), 3u);
    // The dragged row follows the pointer while the drag lasts.
    host.pointerDown(centreOf(host, "a"));
    host.pointerMove({50, 30});
    host.pointerMove({50, 45});
    // Pressed at the centre of "a" (y 15) and moved to y 45, so the box follows by 30 points, from
    // 4 to 34.
    EXPECT_EQ(host.frame(host.findByText("a")).minY(), 34);
    host.pointerUp({50, 45});
    // After the release it is back at 4, since the move was only recorded.
    EXPECT_EQ(host.frame(host.findByText("a")).minY(), 4);
}

TEST(ListTest, WhileARowIsDraggedTheRowsStandAsideWhereItWouldLand) {
    auto edits = std::make_shared<Edits>();
    ui::TestHost host(EditableList{{"a", "b", "c", "d"}, edits, nullptr}, {300, 300});
    const auto top = [&](const std::string& name) { return host.frame(host.findByText(name)).minY(); };
    const auto settle = [&] { host.stepFrames(30); };
    const double b = top("b"), c = top("c"), d = top("d");

    // "a" past the middle of "c": it would land before "d", so "b" and "c" move up into its place.
    host.pointerDown(centreOf(host, "a"));
    // The pointer steps from y 20 to y 80, ending past the middle of "c" (75), so "a" would land
    // before "d".
    for (double y = 20; y <= c + 16; y += 10)
        host.pointerMove({50, y});
    // Rows stand aside through an animation, so thirty frames are stepped before their places are
    // read.
    settle();
    EXPECT_EQ(top("b"), b - 30);
    EXPECT_EQ(top("c"), c - 30);
    EXPECT_EQ(top("d"), d);
    // Back above its own place: nothing stands aside.
    host.pointerMove({50, 10});
    settle();
    EXPECT_EQ(top("b"), b);
    EXPECT_EQ(top("c"), c);
    host.pointerUp({50, 10});
    EXPECT_TRUE(edits->moves.empty());

    // "d" up past the middle of "b": "b" and "c" move down to open the gap before "b".
    host.pointerDown(centreOf(host, "d"));
    // "d" is dragged up from y 102 in steps of 10, down to y 42, which is past the middle of "b"
    // (45).
    for (double y = d + 8; y >= b + 4; y -= 10)
        host.pointerMove({50, y});
    settle();
    EXPECT_EQ(top("a"), 4);
    EXPECT_EQ(top("b"), b + 30);
    EXPECT_EQ(top("c"), c + 30);
    host.pointerUp({50, b + 4});
    ASSERT_EQ(edits->moves.size(), 1u);
    // It lands before index 1.
    EXPECT_EQ(edits->moves[0].second, 1u);
    // The caller kept its order here: every row is back in its place.
    settle();
    EXPECT_EQ(top("b"), b);
    EXPECT_EQ(top("c"), c);
    EXPECT_EQ(top("d"), d);
}

TEST(ListTest, ARowDragCancelledByEscapeOrTheWindowPutsTheRowBackAndMovesNothing) {
    auto edits = std::make_shared<Edits>();
    ui::TestHost host(EditableList{{"a", "b", "c", "d", "e"}, edits, nullptr}, {300, 300});
    // Runs the same drag twice, once cancelled by Escape and once by the window losing the
    // pointer. The loop relies on each pass leaving the rows where they started.
    for (bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "escape" : "window lost the pointer");
        host.pointerDown(centreOf(host, "a"));
        host.pointerMove({50, 40});
        host.pointerMove({50, 95});
        EXPECT_GT(host.frame(host.findByText("a")).minY(), 4);
        if (escape)
            EXPECT_TRUE(host.keyPress(ui::KeyEquivalent::escape));
        else
            host.events().cancelPointer();
        host.update();
        EXPECT_EQ(host.frame(host.findByText("a")).minY(), 4) << "back in its place";
        // The release after a cancel must not report a move.
        host.pointerUp({50, 95});
        EXPECT_TRUE(edits->moves.empty());
    }
}

TEST(ListTest, DeleteRemovesTheSelectedRowOnlyWithASelectionAndNotFromAFocusedEditor) {
    auto edits = std::make_shared<Edits>();
    auto selection = std::make_shared<std::optional<std::string>>();
    ui::TestHost host(EditableList{{"a", "b", "c"}, edits, selection}, {300, 300});
    // With no row selected, Delete is reported as not handled.
    EXPECT_FALSE(host.keyPress(ui::KeyEquivalent::delete_)); // nothing selected yet
    host.tap(host.findByText("c"));
    EXPECT_EQ(*selection, "c");
    EXPECT_TRUE(host.keyPress(ui::KeyEquivalent::delete_));
    ASSERT_EQ(edits->deletions.size(), 1u);
    // Deletions are only recorded, so the indices refer to the unchanged list: "c" is index 2, and
    // "a" later is index 0.
    EXPECT_EQ(edits->deletions[0], foundation::IndexSet(2));
    host.tap(host.findByText("a"));
    host.keyPress(ui::KeyEquivalent::deleteForward);
    ASSERT_EQ(edits->deletions.size(), 2u);
    EXPECT_EQ(edits->deletions[1], foundation::IndexSet(0));

    // Without a selection binding a click selects nothing and Delete does nothing.
    auto unselectable = std::make_shared<Edits>();
    ui::TestHost plain(EditableList{{"a", "b"}, unselectable, nullptr}, {300, 300});
    plain.tap(plain.findByText("a"));
    EXPECT_FALSE(plain.keyPress(ui::KeyEquivalent::delete_));
    EXPECT_TRUE(unselectable->deletions.empty());

    // A key typed into an editor inside a row stays the editor's.
    auto editing = std::make_shared<Edits>();
    auto chosen = std::make_shared<std::optional<std::string>>();
    ui::TestHost withEditor(EditableList{{"a", "b"}, editing, chosen, true}, {300, 300});
    // Tapping the editor both gives it the focus and selects its row, "b".
    withEditor.tap(withEditor.findByText("editor"));
    ASSERT_NE(withEditor.focusedElement(), nullptr);
    EXPECT_EQ(*chosen, "b");
    // The editor keeps the key, so Delete deletes nothing even though a row is selected.
    withEditor.keyPress(ui::KeyEquivalent::delete_);
    EXPECT_TRUE(editing->deletions.empty());
    // Clicking the row itself gives the list the focus back.
    withEditor.tap(withEditor.findByText("a"));
    withEditor.keyPress(ui::KeyEquivalent::delete_);
    EXPECT_EQ(editing->deletions.size(), 1u);
}

struct LongList {
    int count;
    std::shared_ptr<ui::ScrollViewProxy> proxy;
    ui::View body(ui::ViewContext&) const {
        // Captured by copy. The proxy is stored on every evaluation so the test can scroll from
        // outside.
        return ui::ScrollViewReader([*this](const ui::ScrollViewProxy& p) {
            *proxy = p;
            return ui::View(ui::List({ui::View(ui::Text("top")).id(std::string("top")),
                                      ui::ForEach(0, count, [](int i) { return row("row " + std::to_string(i)); }),
                                      ui::View(ui::Text("bottom")).id(std::string("bottom"))}));
        });
    }
};

TEST(ListTest, BuildsOnlyTheRowsInSightAndScrollsToAnIDWithAnAnchor) {
    auto proxy = std::make_shared<ui::ScrollViewProxy>();
    ui::TestHost host(LongList{1000, proxy}, {300, 300});
    // 1000 rows of 30 points cannot all fit in 300, and at most 14 ListRow elements are expected
    // to exist.
    EXPECT_LE(host.findAll([](const ui::Element& e) { return e.node().typeName() == "ListRow"; }).size(), 14u);
    EXPECT_NE(host.findByText("row 3"), nullptr);
    EXPECT_EQ(host.findByText("row 500"), nullptr);

    // The anchor (0, 0) puts the row's top-left at the list's top-left, so its box is expected at
    // about 4.
    proxy->scrollTo(500, CGPoint{0, 0}); // the row's top at the top of the list
    // Two updates run before the row is read; it is expected to be built and in place after both.
    host.update();
    host.update();
    ASSERT_NE(host.findByText("row 500"), nullptr);
    EXPECT_NEAR(host.frame(host.findByText("row 500")).minY(), 4, 0.5);
    EXPECT_EQ(host.findByText("row 3"), nullptr);

    proxy->scrollTo(std::string("bottom"), CGPoint{0.5, 1}); // never built until now
    host.update();
    host.update();
    ASSERT_NE(host.findByText("bottom"), nullptr);
    const auto bottom = host.frame(host.findByText("bottom"));
    // The anchor (0.5, 1) puts the row's bottom at the list's bottom, so the box's bottom plus its
    // inset of 4 comes to about 300.
    EXPECT_NEAR(bottom.maxY() + 4, 300, 1.0);

    proxy->scrollTo(std::string("top"), CGPoint{0, 0});
    host.update();
    host.update();
    ASSERT_NE(host.findByText("top"), nullptr);
    EXPECT_LT(host.frame(host.findByText("top")).minY(), 10);
}

struct Rows {
    std::shared_ptr<std::vector<int>> ids;
    ui::View body(ui::ViewContext&) const {
        // One titled section whose rows are keyed by their int ids.
        return ui::List({ui::Section(ui::Text("Header"), {ui::ForEach(*ids, [](int i) {
                                                           return row("row " + std::to_string(i));
                                                       })})});
    }
};

TEST(ListTest, SectionsPutTheirHeaderAboveTheirRowsAndChangesOfRowsAreReported) {
    auto ids = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3});
    ui::TestHost host(Rows{ids}, {300, 300});
    EXPECT_LT(host.frame(host.findByText("Header")).maxY(), host.frame(host.findByText("row 1")).minY());
    auto* list = &host.graph().root();
    // The first build reports no changes at all, not three insertions.
    EXPECT_EQ(ui::ListRowChanges::last(*list), nullptr); // the first rows are not insertions

    *ids = {1, 3, 4};
    host.setRoot(Rows{ids});
    host.update();
    const auto* changes = ui::ListRowChanges::last(*list);
    ASSERT_NE(changes, nullptr);
    // From {1, 2, 3} to {1, 3, 4}: id 4 came and id 2 went.
    EXPECT_EQ(changes->inserted, std::vector<foundation::AnyHashable>{foundation::AnyHashable(4)});
    EXPECT_EQ(changes->removed, std::vector<foundation::AnyHashable>{foundation::AnyHashable(2)});

    // Edits far apart in a long list, a row moved from the front to the back and an id
    // repeated (by mistake) report only what really came and went.
    std::vector<int> many;
    for (int i = 1; i <= 40; ++i)
        many.push_back(i);
    *ids = many;
    host.setRoot(Rows{ids});
    host.update();
    // The edits, traced: 2 to 40, then 5 removed, then 100 put before 30, then a second 20 put at
    // offset 8, then 1 added at the back. Only 100 and 5 are expected in the report; the moved 1
    // and the repeated 20 are not.
    std::vector<int> edited(many.begin() + 1, many.end()); // 1 moves to the back
    edited.erase(std::find(edited.begin(), edited.end(), 5));
    edited.insert(std::find(edited.begin(), edited.end(), 30), 100);
    edited.insert(edited.begin() + 8, 20);
    edited.push_back(1);
    *ids = edited;
    host.setRoot(Rows{ids});
    host.update();
    changes = ui::ListRowChanges::last(*list);
    ASSERT_NE(changes, nullptr);
    EXPECT_EQ(changes->inserted, std::vector<foundation::AnyHashable>{foundation::AnyHashable(100)});
    EXPECT_EQ(changes->removed, std::vector<foundation::AnyHashable>{foundation::AnyHashable(5)});
}

struct Named {
    int id;
    std::string name;
};

// A list whose items may share ids, with a selection by id.
struct Twins {
    std::shared_ptr<std::vector<Named>> items;
    std::shared_ptr<std::optional<int>> selection;
    ui::View body(ui::ViewContext&) const {
        ui::Binding<std::optional<int>> binding([s = selection] { return *s; },
                                                [s = selection](std::optional<int> v) { *s = v; });
        return ui::List(binding, {ui::ForEach(
                                     *items, [](const Named& n) { return n.id; },
                                     [](const Named& n) { return row(n.name); })});
    }
};

TEST(ListTest, RowsOfOneIdAreEachShownInOrderAndMarkedTogether) {
    auto items = std::make_shared<std::vector<Named>>(
        std::vector<Named>{{1, "a"}, {2, "b"}, {1, "c"}, {3, "d"}, {1, "e"}});
    // Id 1 is selected, which is shared by three rows.
    auto selection = std::make_shared<std::optional<int>>(1);
    // Captures stderr, where the warning about repeated ids is expected.
    testing::internal::CaptureStderr();
    ui::TestHost host(Twins{items, selection}, {300, 300});
    auto shownInOrder = [&](const std::vector<std::string>& names) {
        double above = -1;
        for (const auto& name : names) {
            const auto* shown = host.findByText(name);
            if (!shown) return ::testing::AssertionFailure() << name << " is not shown";
            // Each row must start strictly lower than the one before it.
            if (host.frame(shown).minY() <= above)
                return ::testing::AssertionFailure() << name << " is out of order";
            above = host.frame(shown).minY();
        }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(shownInOrder({"a", "b", "c", "d", "e"}));
    const QImage image = host.render();
    auto tinted = [&](const std::string& name) {
        const auto frame = host.frame(host.findByText(name));
        // A row counts as tinted when the pixel at x 250, halfway down the row, is not white.
        return image.pixelColor(250, int(frame.midY())) != QColor(Qt::white);
    };
    EXPECT_TRUE(tinted("a"));
    EXPECT_FALSE(tinted("b"));
    // Every row with the selected id 1, namely "a", "c" and "e", is expected to be marked.
    EXPECT_TRUE(tinted("c"));
    EXPECT_TRUE(tinted("e"));

    // Rows of one id go by their place among those rows; the others keep theirs.
    *items = {{2, "b"}, {1, "c"}, {3, "d"}, {1, "e"}, {4, "f"}};
    host.setRoot(Twins{items, selection});
    host.update();
    EXPECT_TRUE(shownInOrder({"b", "c", "d", "e", "f"}));
    EXPECT_EQ(host.findByText("a"), nullptr);
    // A second evaluation with the same repeated ids must not log the warning again.
    host.setRoot(Twins{items, selection});
    host.update();
    const std::string log = testing::internal::GetCapturedStderr();
    const auto first = log.find("repeat the ids of earlier rows");
    EXPECT_NE(first, std::string::npos) << log;
    // The first and the last occurrence match only when the warning appears exactly once.
    EXPECT_EQ(first, log.rfind("repeat the ids of earlier rows")) << "logged more than once: " << log;
}

} // namespace

namespace {

struct Chrome {
    bool hideBackground = false;
    bool noMinimum = false;
    bool operator==(const Chrome&) const = default;
    ui::View body(ui::ViewContext&) const {
        // Layout: 40 of padding, the 60-wide title with the separator's leading guide at its
        // start, spacing of 16, then the 20-wide marks with the trailing guide at their end. So
        // the line runs from x 40 to x 136.
        auto titled = [](const std::string& name) {
            // The separator starts where the title does and ends after the marks.
            return ui::View(ui::HStack(ui::VerticalAlignment::center, 16,
                                       {ui::View(ui::HStack({box(60, 10, name, Qt::black)}))
                                            .alignmentGuide(ui::HorizontalAlignment::listRowSeparatorLeading,
                                                            [](const ui::ViewDimensions&) { return 0.0; }),
                                        box(20, 10, {}, Qt::darkGray)
                                            .alignmentGuide(ui::HorizontalAlignment::listRowSeparatorTrailing,
                                                            [](const ui::ViewDimensions& d) { return d.width; })}))
                .padding(ui::EdgeSet::horizontal, 40)
                .listRowSeparatorTint(ui::Color::blue)
                .listRowInsets(ui::EdgeInsets{0, 0, 0, 0});
        };
        ui::View list = ui::List({ui::ForEach(std::vector<std::string>{"one", "two"},
                                              [](const std::string& n) { return n; }, titled),
                                  box(50, 10, "tinted").listRowBackground(ui::View(ui::Color::red))});
        // A minimum row height of 0 lets rows shrink to their content.
        if (noMinimum) list = list.environment(ui::DefaultMinListRowHeightKey{}, 0.0);
        if (hideBackground) list = list.scrollContentBackground(ui::Visibility::hidden);
        return list;
    }
};

TEST(ListTest, RowsTakeTheirInsetsBackgroundsMinimumHeightAndSeparatorGuides) {
    ui::TestHost host(Chrome{}, {300, 200});
    auto rowOf = [&](const std::string& text) {
        ui::Element* e = host.findByText(text);
        while (e && e->node().typeName() != "ListRow")
            e = e->parent();
        return host.frame(e);
    };
    // The 10-high content is raised to 24 by the default minimum.
    EXPECT_EQ(rowOf("one").height(), 24); // the default least height
    EXPECT_EQ(host.frame(host.findByText("one")).minX(), 40);
    EXPECT_EQ(host.frame(host.findByText("tinted")).minX(), 8); // the default insets
    EXPECT_EQ(rowOf("tinted").height(), 24);

    const QImage image = host.render(1, Qt::yellow);
    const int line = int(rowOf("one").maxY()) - 1;
    // x 30 lies before the title's start at x 40, so no line is drawn there.
    EXPECT_EQ(image.pixelColor(30, line), QColor(Qt::white)); // before the title: no line
    const QColor tint = image.pixelColor(60, line);
    EXPECT_GT(tint.blue(), 200);
    EXPECT_LT(tint.red(), 100);
    // x 200 lies past the line's end at x 136.
    EXPECT_EQ(image.pixelColor(200, line), QColor(Qt::white)); // past the marks' trailing edge
    const auto tinted = rowOf("tinted");
    const QColor background = image.pixelColor(200, int(tinted.midY()));
    EXPECT_GT(background.red(), 200);
    EXPECT_LT(background.green(), 100);
    // The host is rendered over yellow, so white below the rows shows that the list paints its own
    // background.
    EXPECT_EQ(image.pixelColor(200, 150), QColor(Qt::white)); // the list's own background

    ui::TestHost bare(Chrome{true, true}, {300, 200});
    EXPECT_EQ(bare.frame(bare.findByText("one")).height(), 10);
    ui::Element* row = bare.findByText("one");
    while (row->node().typeName() != "ListRow")
        row = row->parent();
    // The row is as high as its 10-point content, because the minimum is 0 and the insets are
    // zero.
    EXPECT_EQ(bare.frame(row).height(), 10); // no least height, no insets
    // With the background hidden, the host's yellow shows through.
    EXPECT_EQ(bare.render(1, Qt::yellow).pixelColor(200, 150), QColor(Qt::yellow));
}

TEST(ListTest, OnlyAListThatDrawsItsBackgroundIsEvaluatedAgainWhenTheColourSchemeChanges) {
    const auto in = [](bool hidden, ui::ColorScheme scheme) {
        return ui::View(Chrome{hidden}).environment(ui::ColorSchemeKey{}, scheme);
    };
    // Finds the first element whose type name contains "ListBody", or gives null when there is
    // none.
    const auto listOf = [](ui::TestHost& host) {
        auto all = host.findAll([](const ui::Element& e) {
            return e.node().typeName().find("ListBody") != std::string_view::npos;
        });
        return all.empty() ? nullptr : all.front();
    };
    ui::TestHost drawn(in(false, ui::ColorScheme::light), {300, 200});
    drawn.setRoot(in(false, ui::ColorScheme::dark));
    drawn.update();
    // In the dark scheme the drawn background is expected to be (31, 31, 31).
    EXPECT_EQ(drawn.render(1, Qt::yellow).pixelColor(200, 150), QColor(31, 31, 31));

    ui::TestHost bare(in(true, ui::ColorScheme::light), {300, 200});
    const int evaluated = ui::TestHost::evaluationCount(listOf(bare));
    ASSERT_GT(evaluated, 0);
    bare.setRoot(in(true, ui::ColorScheme::dark));
    bare.update();
    // A list with a hidden background is not evaluated again when only the colour scheme changes.
    EXPECT_EQ(ui::TestHost::evaluationCount(listOf(bare)), evaluated);
    EXPECT_EQ(bare.render(1, Qt::yellow).pixelColor(200, 150), QColor(Qt::yellow));
}

// A row whose title stands after an indent and sets the separator's leading guide, or not.
struct GuidedRows {
    CGFloat indent = 20;
    bool guided = true;
    ui::View body(ui::ViewContext&) const {
        auto titled = [*this](const std::string& name) {
            ui::View title = box(60, 10, name, Qt::black);
            if (guided)
                title = title.alignmentGuide(ui::HorizontalAlignment::listRowSeparatorLeading,
                                             [](const ui::ViewDimensions&) { return 0.0; });
            // The title stands after a grey box of `indent` width, with no spacing, so the title
            // starts at x equal to `indent`.
            return ui::View(ui::HStack(ui::VerticalAlignment::center, 0, {box(indent, 10, {}, Qt::darkGray), title}))
                .listRowSeparatorTint(ui::Color::blue)
                .listRowInsets(ui::EdgeInsets{0, 0, 0, 0});
        };
        return ui::List({ui::ForEach(std::vector<std::string>{"one", "two"}, [](const std::string& n) { return n; },
                                     titled)});
    }
};

TEST(ListTest, TheSeparatorFollowsTheViewThatSetsItsGuideAsTheRowChanges) {
    ui::TestHost host(GuidedRows{}, {300, 200});
    // Scans the bottom pixel row of row "one" for the first blue pixel, and returns -1 when no
    // line is found.
    auto lineStart = [&] {
        ui::Element* row = host.findByText("one");
        while (row->node().typeName() != "ListRow")
            row = row->parent();
        const QImage image = host.render();
        const int y = int(host.frame(row).maxY()) - 1;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y).blue() > 200 && image.pixelColor(x, y).red() < 100) return x;
        }
        return -1;
    };
    EXPECT_EQ(lineStart(), 20);
    host.setRoot(GuidedRows{80, true}); // the same title, moved by its row's layout
    host.update();
    EXPECT_EQ(lineStart(), 80);
    host.setRoot(GuidedRows{80, false}); // no view sets the guide: the row's inset
    host.update();
    // With no guide set, the line starts at the row's inset, which is zero here.
    EXPECT_EQ(lineStart(), 0);
    host.setRoot(GuidedRows{50, true}); // set again, by a new view
    host.update();
    EXPECT_EQ(lineStart(), 50);
}

} // namespace
