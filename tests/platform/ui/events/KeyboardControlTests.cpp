// Controls worked with the keyboard alone: the focus order, the ring, and each kind's keys.
#include "Handles.h"
#include "TestBox.h"

#include "ui/Button.h"
#include "ui/ColorScheme.h"
#include "ui/Group.h"
#include "ui/Picker.h"
#include "ui/Stack.h"
#include "ui/Tab.h"
#include "ui/TabView.h"
#include "ui/TestHost.h"
#include "ui/Text.h"
#include "ui/Toggle.h"
#include "ui/ViewContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace uitest;

namespace {

using Log = std::vector<std::string>;

// A settings page: tabs, then a toggle, a picker, a button and a row of three icon buttons,
// the last of which is disabled; the page's own default button presses with Return.
struct Page {
    // Gets one entry per button press, holding the button's title.
    std::shared_ptr<Log> log;
    // Keeps the state handle for "on", so a test can read the toggle without going through the
    // view.
    std::shared_ptr<Handles<bool>> flags;
    // Keeps the handles for "tab" and "choice".
    std::shared_ptr<Handles<int>> numbers;
    // When set, an "OK" button with the default-action shortcut follows the icon row.
    bool withDefault = false;

    ui::View body(ui::ViewContext& ctx) const {
        auto on = ctx.state<bool>("on", false);
        auto tab = ctx.state<int>("tab", 0);
        auto choice = ctx.state<int>("choice", 1);
        flags->keep("on", on);
        numbers->keep("tab", tab);
        numbers->keep("choice", choice);
        // Returns a factory: each call makes an action that logs `what`.
        auto press = [log = log](std::string what) { return [log, what] { log->push_back(what); }; };
        // The ids are what `focused()` reports; "C" is disabled, so the tests expect Tab and the
        // arrows to skip it.
        std::vector<ui::View> icons{ui::View(ui::Button("A", press("A"))).id("A"),
                                    ui::View(ui::Button("B", press("B"))).id("B"),
                                    ui::View(ui::Button("C", press("C"))).disabled(true).id("C")};
        // The page's reading order is toggle, picker, Apply, then the icon row. Tab reaches this
        // order after the tab bar's two tabs.
        std::vector<ui::View> page{
            ui::View(ui::Toggle("Wi-Fi", on.binding())).id("toggle"),
            ui::View(ui::Picker("Size:", choice.binding(),
                                ui::Group({ui::View(ui::Text("Small")).tag(1), ui::View(ui::Text("Large")).tag(2)})))
                .id("picker"),
            ui::View(ui::Button("Apply", press("Apply"))).id("apply"),
            ui::HStack(std::move(icons))};
        if (withDefault)
            page.push_back(ui::View(ui::Button("OK", press("OK"))).keyboardShortcut(ui::KeyboardShortcut::defaultAction));
        // The tab items are tagged 0 and 1, the values the `tab` state takes as tabs are chosen.
        return ui::TabView(tab.binding(), {ui::Tab(ui::Text("One"), "gear", 0, ui::VStack(std::move(page))),
                                           ui::Tab(ui::Text("Two"), "star", 1, ui::Text("Second page"))});
    }
};

// `host` is declared last because members initialise in declaration order, and the `Page` it
// builds reads `log`, `flags` and `numbers`.
struct KeyboardControlTest : ::testing::Test {
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::shared_ptr<Handles<bool>> flags = std::make_shared<Handles<bool>>();
    std::shared_ptr<Handles<int>> numbers = std::make_shared<Handles<int>>();
    ui::TestHost host{Page{log, flags, numbers}, {420, 320}};

    // What the focus rests on: the id of the view around it, or the first text inside it.
    std::string focused() const {
        // Returns "nothing" when no element has focus.
        const ui::Element* focus = host.focusedElement();
        if (!focus) return "nothing";
        // First looks upward, so a button wrapped in `.id("A")` reports "A" rather than its own
        // title.
        for (const auto* e = focus; e; e = e->parent())
            if (const auto* id = e->explicitID()) return *id->get<std::string>();
        // Next follows first children downward; this reaches a tab's label text, which carries no
        // id.
        for (const auto* e = focus; e; e = e->children().empty() ? nullptr : e->children().front().get())
            if (auto text = e->node().text()) return *text;
        // Finally searches breadth first for any text; "?" means none was found.
        std::vector<const ui::Element*> todo{focus};
        while (!todo.empty()) {
            const auto* e = todo.front();
            todo.erase(todo.begin());
            if (auto text = e->node().text()) return *text;
            for (const auto& child : e->children())
                todo.push_back(child.get());
        }
        return "?";
    }
    // Presses Tab `steps` times with `modifiers`, recording the focus after each press.
    std::vector<std::string> tabOrder(int steps, ui::EventModifiers modifiers = {}) {
        std::vector<std::string> order;
        for (int i = 0; i < steps; ++i) {
            host.keyPress(ui::KeyEquivalent::tab, modifiers);
            order.push_back(focused());
        }
        return order;
    }
};

TEST_F(KeyboardControlTest, TabVisitsEveryEnabledControlInReadingOrderBothWays) {
    // Seven stops per cycle: two tabs, toggle, picker, Apply, A and B. The eighth press wraps back
    // to "One".
    EXPECT_EQ(tabOrder(8), (std::vector<std::string>{"One", "Two", "toggle", "picker", "apply", "A", "B", "One"}))
        << "the disabled button is passed by, and the order wraps round";
    // From "One", Shift+Tab goes backward through the wrap: B, A, then Apply.
    EXPECT_EQ(tabOrder(3, ui::EventModifiers::shift), (std::vector<std::string>{"B", "A", "apply"}));

    // A click works a control but leaves the focus where it was.
    host.tap(host.find("toggle"));
    EXPECT_TRUE(flags->byName.at("on").value());
    // Focus is still on Apply, where the backward run left it.
    EXPECT_EQ(focused(), "apply");
}

TEST_F(KeyboardControlTest, SpacePressesTogglesAndOpensAndReturnPressesTheDefaultButtonFirst) {
    // Three presses from no focus: One, Two, then the toggle.
    tabOrder(3); // the toggle
    EXPECT_TRUE(host.keyPress(ui::KeyEquivalent::space));
    EXPECT_TRUE(flags->byName.at("on").value());
    // A repeat-phase press is handled but does not flip the toggle again.
    EXPECT_TRUE(host.keyPress(ui::KeyEquivalent::space, {}, ui::KeyPress::Phase::repeat));
    EXPECT_TRUE(flags->byName.at("on").value()) << "holding the key toggles once";
    host.keyPress(ui::KeyEquivalent::space);
    EXPECT_FALSE(flags->byName.at("on").value());
    // `false` here means the key went unhandled.
    EXPECT_FALSE(host.keyPress(ui::KeyEquivalent::return_)) << "Return leaves a toggle alone";

    tabOrder(1); // the picker: Space and Alt+Down open its menu
    EXPECT_TRUE(host.keyPress(ui::KeyEquivalent::space));
    ASSERT_TRUE(host.popups().menu());
    // "Large" carries tag 2, which the binding writes into `choice`.
    EXPECT_TRUE(host.chooseMenuItem("Large"));
    EXPECT_EQ(numbers->byName.at("choice").value(), 2);
    EXPECT_TRUE(host.keyPress(ui::KeyEquivalent::downArrow, ui::EventModifiers::option));
    ASSERT_TRUE(host.popups().menu());
    // The reopened menu checks "Large", following the choice made above.
    EXPECT_TRUE(host.popups().menu()->find("Large")->isChecked);
    host.popups().dismissMenu();

    tabOrder(1); // the button
    host.keyPress(ui::KeyEquivalent::space);
    host.keyPress(ui::KeyEquivalent::return_);
    EXPECT_EQ(*log, (Log{"Apply", "Apply"})) << "without a default button Return presses the focused one";

    // Focus stays on Apply, since the Space press below still reaches it.
    host.setRoot(Page{log, flags, numbers, true});
    host.update();
    log->clear();
    // Return now goes to the default button, although Apply has the focus; Space still presses the
    // focused control.
    host.keyPress(ui::KeyEquivalent::return_);
    host.keyPress(ui::KeyEquivalent::space);
    EXPECT_EQ(*log, (Log{"OK", "Apply"}));
}

TEST_F(KeyboardControlTest, ArrowsMoveAlongTheTabsChoosingThemAndAlongARowOfButtons) {
    tabOrder(1);
    EXPECT_EQ(focused(), "One");
    // At the first tab the key goes unhandled, and the focus stays.
    EXPECT_FALSE(host.keyPress(ui::KeyEquivalent::leftArrow)) << "nothing before the first tab";
    EXPECT_TRUE(host.keyPress(ui::KeyEquivalent::rightArrow));
    EXPECT_EQ(focused(), "Two");
    EXPECT_EQ(numbers->byName.at("tab").value(), 1) << "a tab is chosen as it takes the focus";
    EXPECT_TRUE(host.findByText("Second page"));
    EXPECT_FALSE(host.keyPress(ui::KeyEquivalent::downArrow)) << "tabs move only along the bar";
    // Space on the already chosen tab leaves `tab` at 1.
    host.keyPress(ui::KeyEquivalent::space);
    EXPECT_EQ(numbers->byName.at("tab").value(), 1);
    host.keyPress(ui::KeyEquivalent::leftArrow);
    EXPECT_EQ(numbers->byName.at("tab").value(), 0);
    EXPECT_EQ(focused(), "One");

    // From "One", five presses pass Two, toggle, picker and Apply, and stop on A.
    tabOrder(5);
    ASSERT_EQ(focused(), "A");
    EXPECT_TRUE(host.keyPress(ui::KeyEquivalent::rightArrow));
    EXPECT_EQ(focused(), "B");
    // "C" is disabled, so from "B" there is no next button and the key is unhandled.
    EXPECT_FALSE(host.keyPress(ui::KeyEquivalent::rightArrow)) << "the disabled one is not reached";
    EXPECT_TRUE(host.keyPress(ui::KeyEquivalent::leftArrow));
    EXPECT_EQ(focused(), "A");
    EXPECT_FALSE(host.keyPress(ui::KeyEquivalent::downArrow)) << "across the row there is nothing below";
    EXPECT_EQ(focused(), "A");
    EXPECT_TRUE(log->empty()) << "arrows move the focus without pressing";
}

// The ring's pixels just outside a focused control, whatever the scheme and the density.
TEST(FocusRingTest, AFocusedControlIsRingedInBothSchemesAtBothDensities) {
    for (const auto scheme : {ui::ColorScheme::light, ui::ColorScheme::dark}) {
        // The same colour is the render's background and the colour the sampled pixel must differ
        // from once focused.
        const QColor background = scheme == ui::ColorScheme::dark ? QColor(30, 30, 30) : QColor(Qt::white);
        ui::TestHost host(ui::View(ui::Button("Check", [] {}))
                              .padding(20)
                              .environment<ui::ColorSchemeKey>(scheme),
                          {200, 80});
        auto* button = host.findType<ui::Button>();
        ASSERT_TRUE(button);
        const auto frame = ui::TestHost::frame(button);
        // Each density is checked on the same host, which needs the focus cleared at the end of
        // the loop.
        for (const qreal scale : {1.0, 2.0}) {
            auto ringAt = [&](const QImage& image) {
                // Left of the control's edge, half way down: where the ring runs.
                const QPoint at(int((frame.minX() - 2.5) * scale), int(frame.midY() * scale));
                return image.pixelColor(at);
            };
            EXPECT_EQ(ringAt(host.render(scale, background)), background) << "no ring without the focus";
            host.keyPress(ui::KeyEquivalent::tab);
            const QColor ring = ringAt(host.render(scale, background));
            EXPECT_NE(ring, background);
            // Blue must exceed red by more than 40, which a grey or plain backdrop would not.
            EXPECT_GT(ring.blue(), ring.red() + 40) << "the keyboard focus colour, at scale " << scale;
            host.keyPress(ui::KeyEquivalent::tab); // alone in the order, it keeps the focus
            EXPECT_NE(ringAt(host.render(scale, background)), background);
            // Clears the focus so the next scale starts unringed, as the first check in the loop
            // expects.
            host.events().focus(nullptr);
            host.update();
        }
    }
}

// Menu and Shift+F10 on a focused control open the menu of the row around it.
TEST(ContextMenuKeyTest, TheMenuKeyOpensTheMenuAroundTheFocusedControl) {
    // Set only by choosing "Delete", so the final check proves the menu item ran.
    auto done = std::make_shared<bool>(false);
    ui::TestHost host(ui::View(ui::HStack({ui::Text("Goal"), ui::Toggle("Done", ui::Binding<bool>::constant(false))}))
                          .padding(10)
                          .contextMenu(ui::Button("Delete", [done] { *done = true; })),
                      {300, 80});
    // Before any Tab, the menu key goes unhandled.
    EXPECT_FALSE(host.keyPress(ui::KeyEquivalent::menu)) << "nothing has the focus yet";
    // The toggle is the first focus stop, and the menu found is the one on its enclosing row.
    host.keyPress(ui::KeyEquivalent::tab);
    EXPECT_TRUE(host.keyPress(ui::KeyEquivalent::menu));
    ASSERT_TRUE(host.popups().menu());
    EXPECT_EQ(host.popups().menu()->titles(), std::vector<std::string>{"Delete"});
    host.popups().dismissMenu();
    EXPECT_FALSE(host.keyPress(ui::KeyEquivalent::f10)) << "F10 alone is the menu bar's";
    // With Shift, F10 opens the same row menu as the menu key.
    EXPECT_TRUE(host.keyPress(ui::KeyEquivalent::f10, ui::EventModifiers::shift));
    EXPECT_TRUE(host.chooseMenuItem("Delete"));
    EXPECT_TRUE(*done);
}

} // namespace
