/*
 * Checks ViewKit's single- and multiple-choice pickers, in their list and bare ForEach forms, and
 * the system font list picker. Fruit is the item type and FruitRow the row the tests hand to the
 * pickers; marked() finds a row by its text and walks up to the enclosing FruitRow to read whether
 * the picker marked it. Selections live either in view state or in shared pointers behind a
 * Binding, so a test can read what a tap wrote without going through the view. Several tests give
 * items a shared id to show that pickers select, mark and remove by id rather than by row.
 */
#include "SchemeRendering.h"
#include "StatefulBinding.h"

#include "ViewKit/ForEachMultiPicker.h"
#include "ViewKit/ForEachPicker.h"
#include "ViewKit/ListMultiPicker.h"
#include "ViewKit/ListPicker.h"
#include "ViewKit/ListPickerItem.h"
#include "ViewKit/SystemFontListPicker.h"
#include "ViewKit/SystemFontPickerFont.h"
#include "ViewKit/SystemFontPickerItem.h"

#include "ui/Stack.h"
#include "ui/State.h"
#include "ui/TestHost.h"
#include "ui/Text.h"
#include "ui/ViewContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using ViewKit::ForEachMultiPicker;
using ViewKit::ForEachPicker;
using ViewKit::ListMultiPicker;
using ViewKit::ListPicker;
using ViewKit::ListPickerSection;

namespace {

struct Fruit {
    int id;
    std::string name;
    bool operator==(const Fruit&) const = default;
};

using viewkit_testing::Stateful;

// A row that is a ListPickerItem: the name and its check mark.
struct FruitRow {
    using Item = int;
    // The id the picker compares with the selection's id.
    int item;
    std::string name;
    bool isSelected;
    ui::View body(ui::ViewContext&) const {
        return ui::HStack({ui::View(ui::Text::verbatim(name)), ViewKit::checkmark(isSelected)});
    }
};
// Compilation fails if FruitRow stops meeting the row requirements the pickers need.
static_assert(ViewKit::ListPickerItem<FruitRow>);

ui::View fruitRow(const Fruit& fruit, bool selected) {
    return ui::View(FruitRow{fruit.id, fruit.name, selected});
}

// Whether the row showing `name` shows its check mark.
bool marked(ui::TestHost& host, const std::string& name) {
    auto* text = host.findByText(name);
    if (!text) return false;
    // Walks from the text up through its ancestors to the first FruitRow; false when the text or a
    // row above it is missing.
    for (const ui::Element* e = text; e; e = e->parent()) {
        if (const auto* row = dynamic_cast<const ui::detail::CustomViewNode<FruitRow>*>(&e->node()))
            return row->value().isSelected;
    }
    return false;
}

std::vector<std::string> names(const std::vector<Fruit>& fruits) {
    std::vector<std::string> out;
    for (const auto& f : fruits)
        out.push_back(f.name);
    return out;
}

// Three fruits with distinct ids 1 to 3, shared by most tests.
const std::vector<Fruit> fruits{{1, "Apple"}, {2, "Pear"}, {3, "Plum"}};

} // namespace

TEST(ItemPickerTest, SingleChoiceAssignsOnEveryTapAndDismissesTheEnclosingSheetEachTime) {
    struct Screen {
        std::shared_ptr<std::vector<std::string>> picks;
        std::shared_ptr<ui::Binding<bool>> shown;
        ui::View body(ui::ViewContext& ctx) const {
            auto isShown = ctx.state<bool>("shown", true);
            auto fruit = ctx.state<Fruit>("fruit", fruits[0]);
            *shown = isShown.binding();
            // Records every assignment, so a pick of the already selected fruit still appears as a
            // second entry.
            ui::Binding<Fruit> selection([fruit] { return *fruit; },
                                         [fruit, picks = picks](Fruit f) {
                                             picks->push_back(f.name);
                                             fruit.set(f);
                                         });
            // Pear's tap both assigns it and closes this sheet.
            return ui::View(ui::Text("Behind")).sheet(isShown.binding(), [selection] {
                return ui::View(ListPicker<Fruit>(fruits, selection, false, true, fruitRow)).frame(240, 200);
            });
        }
    };
    auto picks = std::make_shared<std::vector<std::string>>();
    auto shown = std::make_shared<ui::Binding<bool>>(ui::Binding<bool>::constant(false));
    ui::TestHost host(ui::View(Screen{picks, shown}));
    host.update();
    ASSERT_TRUE(host.tap(host.findByText("Pear")));
    EXPECT_EQ(*picks, std::vector<std::string>{"Pear"});
    EXPECT_FALSE(shown->get());
    // No presentation remains after the dismissal.
    EXPECT_TRUE(host.presentations().empty());

    shown->set(true);
    host.update();
    EXPECT_TRUE(marked(host, "Pear"));
    ASSERT_TRUE(host.tap(host.findByText("Pear"))); // the selected row: assigned and dismissed again
    EXPECT_EQ(*picks, (std::vector<std::string>{"Pear", "Pear"}));
    EXPECT_FALSE(shown->get());

    // Outside a presentation only the selection changes.
    auto fruit = std::make_shared<Fruit>(fruits[0]);
    ui::TestHost bare(ui::View(Stateful<Fruit>{
        fruit, [](ui::Binding<Fruit> selection) {
            std::vector<Fruit> withTwin = fruits;
            // The twin reuses Plum's id 3, so selecting Plum marks both rows.
            withTwin.push_back({3, "Plum's twin"});
            return ui::VStack({ui::View(ForEachPicker<Fruit>{withTwin, selection, false, true, fruitRow})});
        }}));
    bare.update();
    ASSERT_TRUE(bare.tap(bare.findByText("Plum")));
    EXPECT_EQ(fruit->name, "Plum");
    EXPECT_TRUE(marked(bare, "Plum"));
    EXPECT_TRUE(marked(bare, "Plum's twin")) << "rows of a shared id are both marked";
    EXPECT_FALSE(marked(bare, "Apple"));
}

TEST(ItemPickerTest, ListPickersShowAndMarkEveryItemOfASharedId) {
    // Apple and its twin share id 1; both rows must be listed in the given order.
    const std::vector<Fruit> twins{{1, "Apple"}, {2, "Pear"}, {1, "Apple's twin"}, {3, "Plum"}};
    auto inOrder = [](ui::TestHost& host, const std::vector<std::string>& names) {
        // Rows must appear strictly top to bottom in the listed order; a missing row fails the
        // check.
        double above = -1;
        for (const auto& name : names) {
            const auto* row = host.findByText(name);
            if (!row || ui::TestHost::frame(row).minY() <= above) return false;
            above = ui::TestHost::frame(row).minY();
        }
        return true;
    };

    auto fruit = std::make_shared<Fruit>(twins[0]);
    ui::TestHost single(ui::View(Stateful<Fruit>{fruit,
                                                 [twins](ui::Binding<Fruit> selection) {
                                                     return ui::View(ListPicker<Fruit>(
                                                         twins, selection, false, false, fruitRow));
                                                 }}),
                        {300, 300});
    single.update();
    EXPECT_TRUE(inOrder(single, names(twins)));
    EXPECT_TRUE(marked(single, "Apple"));
    EXPECT_TRUE(marked(single, "Apple's twin"));
    EXPECT_FALSE(marked(single, "Pear"));

    auto chosen = std::make_shared<std::vector<Fruit>>(std::vector<Fruit>{{1, "Apple"}});
    ui::TestHost multiple(ui::View(Stateful<std::vector<Fruit>>{
                              chosen,
                              [twins](ui::Binding<std::vector<Fruit>> selection) {
                                  return ui::View(ListMultiPicker<Fruit>(twins, selection, fruitRow));
                              }}),
                          {300, 300});
    multiple.update();
    EXPECT_TRUE(inOrder(multiple, names(twins)));
    EXPECT_TRUE(marked(multiple, "Apple's twin"));
    // Tapping the twin removes id 1, which also drops the Apple entry that came from another row.
    ASSERT_TRUE(multiple.tap(multiple.findByText("Apple's twin")));
    EXPECT_TRUE(chosen->empty()) << "a tap on either row removes the id";
    EXPECT_FALSE(marked(multiple, "Apple"));

    // Fonts are one font when their names differ only in case.
    auto fontName = std::make_shared<std::string>("DejaVu Sans");
    ui::Binding<std::string> name([fontName] { return *fontName; },
                                  [fontName](std::string s) { *fontName = std::move(s); });
    using Font = ViewKit::SystemFontPickerFont;
    ui::TestHost fonts(ui::View(ViewKit::SystemFontListPicker(
                           name,
                           std::vector<Font>{Font("DejaVu Sans", "Sans"), Font("PT Mono", "Mono"),
                                             Font("dejavu sans", "Sans again")},
                           false, 13)),
                       {300, 300});
    fonts.update();
    EXPECT_TRUE(inOrder(fonts, {"Sans", "Mono", "Sans again"}));
    // Reads isSelected off each font row in display order: both case variants of the bound name
    // are marked, PT Mono is not.
    std::vector<bool> selected;
    for (const auto* e : fonts.findAllType<ViewKit::SystemFontPickerItem>())
        selected.push_back(
            dynamic_cast<const ui::detail::CustomViewNode<ViewKit::SystemFontPickerItem>&>(e->node())
                .value()
                .isSelected);
    EXPECT_EQ(selected, (std::vector<bool>{true, false, true}));
}

TEST(ItemPickerTest, AViewThatDependsOnTheSelectionAnimatesOnlyWhenAsked) {
    struct Screen {
        bool animated;
        std::shared_ptr<std::vector<bool>> seen;
        ui::View body(ui::ViewContext& ctx) const {
            auto fruit = ctx.state<Fruit>("fruit", fruits[0]);
            ui::Binding<Fruit> selection([fruit] { return *fruit; }, [fruit](Fruit f) { fruit.set(f); });
            // Records whether each body evaluation ran under an animated transaction.
            seen->push_back(ctx.transaction().animation != nullptr);
            return ui::VStack({ui::View(ForEachPicker<Fruit>{fruits, selection, animated, false, fruitRow}),
                               ui::View(ui::Text::verbatim("Chosen " + fruit->name))});
        }
    };
    for (const bool animated : {false, true}) {
        auto seen = std::make_shared<std::vector<bool>>();
        ui::TestHost host(ui::View(Screen{animated, seen}));
        host.update();
        // Drops the entries from the first build so only the tap's rebuild is seen.
        seen->clear();
        ASSERT_TRUE(host.tap(host.findByText("Plum")));
        ASSERT_FALSE(seen->empty());
        // The last rebuild is animated only when the picker was built with animation turned on.
        EXPECT_EQ(seen->back(), animated);
        EXPECT_NE(host.findByText("Chosen Plum"), nullptr);
    }
}

TEST(ItemPickerTest, MultipleChoiceRemovesEveryCopyAndAppendsAfterAllOthers) {
    // Pear is chosen twice, through two entries with id 2.
    auto chosen =
        std::make_shared<std::vector<Fruit>>(std::vector<Fruit>{{2, "Pear"}, {1, "Apple"}, {2, "Pear too"}});
    ui::Binding<std::vector<Fruit>> selection([chosen] { return *chosen; },
                                              [chosen](std::vector<Fruit> f) { *chosen = std::move(f); });
    ui::TestHost host(ui::View(ListMultiPicker<Fruit>(fruits, selection, fruitRow)));
    host.update();
    EXPECT_TRUE(marked(host, "Pear"));
    EXPECT_TRUE(marked(host, "Apple"));
    EXPECT_FALSE(marked(host, "Plum"));

    // A tap on a chosen row removes every entry with its id, leaving only Apple.
    ASSERT_TRUE(host.tap(host.findByText("Pear")));
    EXPECT_EQ(names(*chosen), std::vector<std::string>{"Apple"});
    ASSERT_TRUE(host.tap(host.findByText("Plum")));
    // Pear comes back at the end, after Apple and Plum, not at its place in the list.
    ASSERT_TRUE(host.tap(host.findByText("Pear")));
    EXPECT_EQ(names(*chosen), (std::vector<std::string>{"Apple", "Plum", "Pear"}));
    EXPECT_TRUE(marked(host, "Pear"));

    // The bare rows do the same.
    chosen->clear();
    ui::TestHost bare(
        ui::View(ui::VStack({ui::View(ForEachMultiPicker<Fruit>{fruits, selection, fruitRow})})));
    bare.update();
    ASSERT_TRUE(bare.tap(bare.findByText("Plum")));
    ASSERT_TRUE(bare.tap(bare.findByText("Apple")));
    EXPECT_EQ(names(*chosen), (std::vector<std::string>{"Plum", "Apple"}));
}

TEST(ItemPickerTest, SectionsShareOneSelectionAndHeadersFollowTheirTitles) {
    auto fruit = std::make_shared<Fruit>(Fruit{5, "Lemon"});
    // The blank titles check header handling, and the empty section checks that it adds no rows.
    const std::vector<ListPickerSection<Fruit>> sections{
        ListPickerSection<Fruit>("Pome", {{1, "Apple"}, {2, "Pear"}}),
        ListPickerSection<Fruit>(" \t ", {{3, "Plum"}}), ListPickerSection<Fruit>("\n", {{4, "Cherry"}}),
        ListPickerSection<Fruit>("Citrus", {{5, "Lemon"}}), ListPickerSection<Fruit>("Empty", {})};
    // Each section gets its own id.
    EXPECT_NE(sections[0].id, sections[1].id);
    ui::TestHost host(ui::View(Stateful<Fruit>{fruit,
                                               [sections](ui::Binding<Fruit> selection) {
                                                   return ui::View(ListPicker<Fruit>(sections, selection,
                                                                                     false, false, fruitRow));
                                               }}),
                      {300, 600});
    host.update();
    // A newline title still gets a header, while a title of only spaces and a tab shows no header
    // text.
    EXPECT_NE(host.findByText("Pome"), nullptr);
    EXPECT_NE(host.findByText("\n"), nullptr);
    EXPECT_EQ(host.findAll([](const ui::Element& e) {
                      return e.node().text() == std::optional<std::string>(" \t ");
                  })
                  .size(),
              0u);
    // The selection's id 5 is found in the Citrus section.
    EXPECT_TRUE(marked(host, "Lemon"));

    // All sections share one selection, so picking in one clears the mark in every other.
    ASSERT_TRUE(host.tap(host.findByText("Cherry")));
    EXPECT_EQ(fruit->name, "Cherry");
    EXPECT_TRUE(marked(host, "Cherry"));
    EXPECT_FALSE(marked(host, "Lemon"));
    EXPECT_FALSE(marked(host, "Apple"));

    // Nothing to show: no rows at all.
    const auto selection = ui::Binding<Fruit>::constant(fruits[0]);
    ui::TestHost empty(ui::View(
        ListPicker<Fruit>(std::vector<ListPickerSection<Fruit>>{}, selection, false, false, fruitRow)));
    empty.update();
    // Neither an empty section list nor an empty item list builds any rows.
    EXPECT_TRUE(empty.findAllType<FruitRow>().empty());
    ui::TestHost noItems(
        ui::View(ListPicker<Fruit>(std::vector<Fruit>{}, selection, false, false, fruitRow)));
    noItems.update();
    EXPECT_TRUE(noItems.findAllType<FruitRow>().empty());
}

TEST(ItemPickerTest, TheItemsOnlyListKeepsItsRowsAcrossPicks) {
    // Rows that count their own taps in state: a new section on each pick would reset them.
    struct CountingRow {
        std::string name;
        bool isSelected;
        ui::View body(ui::ViewContext& ctx) const {
            auto seen = ctx.state<int>("seen", 0);
            // Marks the row seen the first time it is built selected and keeps that for as long as
            // the row's state survives.
            if (isSelected && *seen == 0) seen.set(1);
            return ui::View(ui::Text::verbatim(name + (*seen ? " seen" : "")));
        }
    };
    struct Screen {
        ui::View body(ui::ViewContext& ctx) const {
            auto fruit = ctx.state<Fruit>("fruit", fruits[0]);
            ui::Binding<Fruit> selection([fruit] { return *fruit; }, [fruit](Fruit f) { fruit.set(f); });
            // Picks animate here, so a replaced row would leave removal ghosts during the stepped
            // frames.
            return ui::View(
                ListPicker<Fruit>(fruits, selection, true, false, [](const Fruit& f, bool selected) {
                    return ui::View(CountingRow{f.name, selected});
                }));
        }
    };
    ui::TestHost host(ui::View(Screen{}));
    host.update();
    // A second update lets the state written during the first build show in Apple's text.
    host.update();
    ASSERT_NE(host.findByText("Apple seen"), nullptr);
    ASSERT_TRUE(host.tap(host.findByText("Pear")));
    host.update();
    host.stepFrames(5);
    EXPECT_NE(host.findByText("Apple seen"), nullptr) << "the row kept its state";
    EXPECT_NE(host.findByText("Pear seen"), nullptr);
    // No removed rows are animating out, so no row was replaced by the pick.
    EXPECT_TRUE(host.removalGhosts().empty());
}

TEST(ItemPickerTest, RowsFollowAChangeOfTheItems) {
    // The pickers keep their items' ids between updates: a change of the items must still show.
    auto picked = std::make_shared<Fruit>(fruits[2]);
    ui::Binding<Fruit> selection([picked] { return *picked; }, [picked](Fruit f) { *picked = f; });
    auto chosen = std::make_shared<std::vector<Fruit>>();
    ui::Binding<std::vector<Fruit>> choice([chosen] { return *chosen; },
                                           [chosen](std::vector<Fruit> f) { *chosen = std::move(f); });
    // Filled by each body evaluation with the item list's binding, so the test can swap the items
    // from outside.
    auto setItems =
        std::make_shared<ui::Binding<std::vector<Fruit>>>(ui::Binding<std::vector<Fruit>>::constant({}));
    // Each host keeps its own item list, starting from fruits, and rebuilds the picker from the
    // list's current value.
    const auto hostOf = [&](std::function<ui::View(std::vector<Fruit>)> make) {
        auto items = std::make_shared<std::vector<Fruit>>(fruits);
        return std::make_unique<ui::TestHost>(
            ui::View(Stateful<std::vector<Fruit>>{items,
                                                  [setItems, make](ui::Binding<std::vector<Fruit>> list) {
                                                      *setItems = list;
                                                      return make(list.get());
                                                  }}),
            graphics::CGSize{300, 400});
    };
    // Keeps ids 1 to 3 but renames id 3.
    const std::vector<Fruit> renamed{{1, "Apple"}, {2, "Pear"}, {3, "Damson"}};

    auto single = hostOf([&](std::vector<Fruit> items) {
        return ui::View(ListPicker<Fruit>(
            {ListPickerSection<Fruit>("Fruit", items), ListPickerSection<Fruit>("More", {})}, selection,
            false, false, fruitRow));
    });
    single->update();
    EXPECT_TRUE(marked(*single, "Plum"));
    setItems->set(renamed);
    single->update();
    EXPECT_EQ(single->findByText("Plum"), nullptr);
    EXPECT_TRUE(marked(*single, "Damson")) << "the same id, the new row";
    ASSERT_TRUE(single->tap(single->findByText("Damson")));
    EXPECT_EQ(picked->name, "Damson");
    // A list with none of the old ids leaves exactly one row; the empty More section adds none.
    setItems->set({{4, "Cherry"}});
    single->update();
    EXPECT_EQ(single->findAllType<FruitRow>().size(), 1u);

    auto multi = hostOf([&](std::vector<Fruit> items) {
        return ui::View(ui::VStack({ui::View(ForEachMultiPicker<Fruit>{items, choice, fruitRow})}));
    });
    multi->update();
    setItems->set(renamed);
    multi->update();
    EXPECT_EQ(multi->findByText("Plum"), nullptr);
    // The tap appends the new value under id 3, named Damson.
    ASSERT_TRUE(multi->tap(multi->findByText("Damson")));
    EXPECT_EQ(names(*chosen), std::vector<std::string>{"Damson"});
}

TEST(ItemPickerTest, DrawsSectionsWithCheckMarks) {
    auto fruit = std::make_shared<Fruit>(fruits[1]);
    ui::Binding<Fruit> selection([fruit] { return *fruit; }, [fruit](Fruit f) { *fruit = f; });
    const std::vector<ListPickerSection<Fruit>> sections{
        ListPickerSection<Fruit>("Pome", {{1, "Apple"}, {2, "Pear"}}),
        ListPickerSection<Fruit>("Stone fruit", {{3, "Plum"}, {4, "Cherry"}})};
    // Renders the picker in both colour schemes for a person to look at, with Pear selected.
    viewkit_testing::renderBothSchemes(
        ui::View(ListPicker<Fruit>(sections, selection, false, false, fruitRow)), {240, 200},
        "viewkit-list-picker");
}
