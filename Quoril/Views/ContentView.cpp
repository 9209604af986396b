/*
 * Builds the goal list's window: a scrolling list of the shown goals between two zero-height
 * anchor rows, or an empty state when there are none, plus a clear area below the rows where a
 * click adds a goal, the burn overlay and the toolbar. body first makes the list's actions and
 * burn over the view's states. It then reads the shown goals, their ids, whether any is completed
 * and the query's order once, without observation tracking, and hands them to the list's closure
 * through shared pointers. Rows get their order, actions and scroll proxy from one ItemRowShared
 * slot, which is refreshed each time the list evaluates. The handlers for row sizes, adding,
 * burning, menu commands, failed saves, modifier keys and the alert all call back into
 * GoalListActions or GoalListBurn.
 */
#include "Views/ContentView.h"

#include "Views/GoalListActions.h"
#include "Views/GoalListBurn.h"
#include "Views/ItemRow.h"
#include "Views/ItemRowSizesKey.h"
#include "Views/Utilities.h"

#include "reactive/ObservationRegistrar.h"
#include "ui/Alert.h"
#include "ui/AnyTransition.h"
#include "ui/Button.h"
#include "ui/ColorScheme.h"
#include "ui/ContentUnavailableView.h"
#include "ui/EnvironmentKeys.h"
#include "ui/ForEach.h"
#include "ui/GeometryReader.h"
#include "ui/Label.h"
#include "ui/List.h"
#include "ui/ListStyle.h"
#include "ui/Rectangle.h"
#include "ui/ScrollView.h"
#include "ui/Stack.h"
#include "ui/Toolbar.h"
#include "ui/Visibility.h"

#include <limits>
#include <numeric>
#include <string>
#include <utility>

namespace quoril {

namespace {

using graphics::CGFloat;

// An empty row with no height and no insets that carries the anchor id of the given namespace. The
// list puts one before the goals and one after them.
ui::View anchorRow(ui::NamespaceID ns) {
    return ui::HStack(std::vector<ui::View>{})
        .frame(std::nullopt, 0)
        .listRowInsets(ui::EdgeInsets{})
        .id(anchorID(ns));
}

// A frame that only lets the height grow without bound.
ui::FlexibleFrame unlimitedHeight() {
    ui::FlexibleFrame frame;
    frame.maxHeight = std::numeric_limits<CGFloat>::infinity();
    return frame;
}

// Captures the command manager rather than the actions and sends newItem, so the button takes the
// same path as the menu command, through newItemReceived. It answers Return with no modifiers and
// is disabled while a goal is being added.
ui::View addButton(const GoalListActions& actions, bool adding) {
    auto commands = actions.commandManager;
    return ui::View(ui::Button([commands] { commands->newItem.send(); },
                               ui::Label(ui::Text::verbatim(Utilities::newItemTitle()), "plus")))
        .keyboardShortcut(ui::KeyEquivalent::return_, ui::EventModifiers::none)
        .disabled(adding);
}

// Shown in place of the list when no goal is shown: an unavailable view with empty label and
// description, whose only content is a large add button. It fills unbounded height and fades in
// and out.
ui::View emptyState(const GoalListActions& actions) {
    auto commands = actions.commandManager;
    ui::View button =
        ui::View(ui::Button([commands] { commands->newItem.send(); },
                            ui::View(ui::Label(ui::Text::verbatim(Utilities::newItemTitle()), "plus"))
                                .padding(ui::EdgeSet::horizontal, std::nullopt)))
            .controlSize(ui::ControlSize::large);
    return ui::View(ui::ContentUnavailableView(ui::View(), ui::View(), button))
        .frame(unlimitedHeight())
        .transition(ui::AnyTransition::opacity());
}

// The area below the goals, where a click adds one. A view of its own, so that only it follows
// the rows' height.
struct EmptyArea {
    // A copy of the list's handles. The tap closure copies it again, so the closure acts on the
    // same states after this view is gone.
    GoalListActions actions;

    // Reading emptySpaceHeight here registers only this view as its observer, so a new row height
    // re-evaluates the area and not ContentView. For example, rows of 44 and 60 put the area's top
    // 104 below the list's top.
    ui::View body(ui::ViewContext&) const {
        return ui::View(ui::Rectangle().fill(ui::Color::clear))
            .frame(unlimitedHeight())
            .contentShape(ui::Rectangle())
            .onTapGesture(1, [actions = actions] { actions.emptyAreaTapped(); })
            .offset(0, actions.emptySpaceHeight->value());
    }
};

} // namespace

ui::View ContentView::body(ui::ViewContext& ctx) const {
    const auto actions = GoalListActions::make(ctx, selectedCollection);
    const auto burn = GoalListBurn::make(ctx, actions);
    const auto topView = ctx.namespace_("topView");
    const auto bottomView = ctx.namespace_("bottomView");
    // Made once per view element and kept across evaluations, so rows compare against the order
    // left by the last evaluation.
    const auto rowShared =
        ctx.element().slot<ItemRowShared>("itemRows", [] { return std::make_shared<ItemRowShared>(); });

    // The query re-evaluates this view at any change of a listed goal, so what it reads of
    // them here needs no tracking of its own (for a thousand goals, that is most of the work).
    // Shared with the list's closure rather than copied into it.
    std::shared_ptr<const std::vector<std::shared_ptr<Item>>> shownGoals;
    // The rows' ids, read here once rather than by the list, whose reads would be tracked.
    std::shared_ptr<std::vector<foundation::UUID>> shownIDs = std::make_shared<std::vector<foundation::UUID>>();
    bool anyCompleted = false;
    std::vector<foundation::UUID> queryOrder;
    reactive::withoutObservationTracking([&] {
        shownGoals = actions.sharedShownGoals();
        shownIDs->reserve(shownGoals->size());
        for (const auto& item : *shownGoals)
            shownIDs->push_back(item->id());
        anyCompleted = actions.displayOrderCache->anyCompleted();
        // The query's own order, not the display order. Used as the value of the list's animation,
        // so the spring runs when the query's order or membership changes.
        queryOrder.reserve(actions.items.size());
        for (const auto& item : actions.items)
            queryOrder.push_back(item->id());
    });

    // Captures everything by value: shared pointers to the goals and ids, the actions, the slot
    // and the namespaces. Nothing refers to body's locals once it has returned.
    ui::View content = ui::ScrollViewReader([=](const ui::ScrollViewProxy& proxy) -> ui::View {
        const auto& shown = *shownGoals;
        // With no goals the list is replaced entirely, so its move and delete handlers are not
        // installed.
        if (shown.empty()) return emptyState(actions);
        // Rows are positions in the shared goals: no copy of each goal's pointer per update.
        std::vector<std::size_t> rows(shown.size());
        // One position per shown goal: three goals give {0, 1, 2}.
        std::iota(rows.begin(), rows.end(), std::size_t(0));
        // Rows read the order and the actions from here, so that only rows whose own inputs
        // changed are evaluated again.
        if (*rowShared->order != shown) rowShared->order->assign(shown.begin(), shown.end());
        // Overwritten on every evaluation of the list, so rows always act with the latest actions
        // and proxy. The order above is reassigned only when its contents differ.
        rowShared->actions = actions;
        rowShared->proxy = proxy;
        rowShared->topView = topView;
        rowShared->bottomView = bottomView;
        // Read once and captured by makeRow, so they reach each row as its own inputs.
        const bool burning = *burn.isBurning;
        const auto focused = *actions.focusedItem;
        const auto scrollPosition = actions.scrollPosition.value();
        // Each row gets its goal from the shared vector and its position as the row index.
        auto makeRow = [=](std::size_t row) -> ui::View {
            return ui::View(ItemRow{rowShared, (*shownGoals)[row], std::int64_t(row), focused, scrollPosition,
                                    burning})
                .transition(ui::AnyTransition::move(ui::Edge::top));
        };
        // Rows are identified by goal id through shownIDs, so a goal keeps its row when it moves.
        // Move and delete offsets are positions in the shown order, which the actions read again
        // from displayOrder.
        ui::View goals =
            ui::ForEach(
                std::move(rows), [shownIDs](std::size_t row) { return (*shownIDs)[row]; }, makeRow)
                .onMove([actions](const foundation::IndexSet& source, std::size_t destination) {
                    actions.moveItems(source, destination);
                })
                .onDelete([actions](const foundation::IndexSet& offsets) { actions.deleteItems(offsets); })
                .fixedSize(false, true);
        // A minimum row height of 0 keeps the anchor rows at their zero height. The burn overlay
        // is aligned to the list's top.
        return ui::List({anchorRow(topView), goals, anchorRow(bottomView)})
            .environment<ui::DefaultMinListRowHeightKey>(0)
            .listStyle(ui::ListStyle::plain)
            .scrollContentBackground(ui::Visibility::hidden)
            .animation(GoalListActions::listAnimation(), queryOrder)
            .transition(ui::AnyTransition::move(ui::Edge::top))
            .overlay(burn.burnOverlay(), ui::Alignment::top);
    });

    // Built once and placed either behind or in front of the content, as set below.
    const ui::View emptyArea = EmptyArea{actions};

    // Row size reports go to rowSizesChanged, which stores them for the burn and moves the empty
    // area. The window's frame limits the content to between 350 and 600 wide and between 250 and
    // 550 high.
    return ui::VStack(ui::HorizontalAlignment::center, 0, {content})
        .onPreferenceChange(
            ItemRowSizesKey{},
            [actions](const std::vector<ItemSizeElement>& sizes) { actions.rowSizesChanged(sizes); })
        // Without goals the area lies behind the empty state, so that its button takes clicks.
        .background(shownGoals->empty() ? emptyArea : ui::View(), ui::Alignment::top)
        .overlay(shownGoals->empty() ? ui::View() : emptyArea, ui::Alignment::top)
        .toolbar(
            {ui::ToolbarItem(ui::ToolbarItemPlacement::automatic, burn.burnButton(anyCompleted)),
             ui::ToolbarItem(ui::ToolbarItemPlacement::automatic, addButton(actions, *actions.addingItem))})
        .onChange(*actions.addingItem, [actions](bool adding) { actions.addingItemChanged(adding); })
        .onChange(*burn.isBurning, [burn](bool burning) { burn.isBurningChanged(burning); })
        .onReceive(actions.commandManager->newItem,
                   [actions](const reactive::Void&) { actions.newItemReceived(); })
        .onReceive(actions.commandManager->burnCompletedItems,
                   [burn](const reactive::Void&) { burn.burnCompletedItems(); })
        .onReceive(*actions.failedSaves,
                   [actions](const foundation::Notification& failure) { actions.saveFailed(failure); })
        .alert(ui::Binding<bool>([failure = actions.storeFailure] { return failure.value().has_value(); },
                                 [failure = actions.storeFailure](bool shown) {
                                     // The alert shows while storeFailure holds a description.
                                     // Dismissing it clears the failure, which lets
                                     // showStoreFailure record the next one.
                                     if (!shown) failure.set(std::nullopt);
                                 }),
               [failure = actions.storeFailure] {
                   // The message is the stored description, or an empty string if the failure was
                   // cleared in the meantime.
                   return ui::Alert(ui::Text("Your Changes Could Not Be Saved"),
                                    ui::Text::verbatim(failure.value().value_or(std::string())));
               })
        .onChange(!anyCompleted, true,
                  [actions](bool, bool noneCompleted) { actions.completedEmptyChanged(noneCompleted); })
        .onModifierKeysChanged(
            ui::EventModifiers::shift | ui::EventModifiers::option, true,
            [actions](ui::EventModifiers, ui::EventModifiers now) { actions.modifierKeysChanged(now); })
        .frame(ui::FlexibleFrame{.minWidth = 350,
                                 .idealWidth = 400,
                                 .maxWidth = 600,
                                 .minHeight = 250,
                                 .idealHeight = 350,
                                 .maxHeight = 550,
                                 .alignment = ui::Alignment::center})
        .preferredColorScheme(ui::ColorScheme::dark);
}

} // namespace quoril
