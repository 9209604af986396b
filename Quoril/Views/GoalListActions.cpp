/*
 * Implements the goal list's actions over handles that make builds on each evaluation. States,
 * query results and slots are all reached through these handles, so copies captured in closures
 * act on the same list. Adding takes two steps: newItemReceived or a click on the empty area sets
 * addingItem, and the view's change handler then calls addingItemChanged, which disables the menu
 * item, inserts the goal, and focuses and scrolls to it. Moves and deletions take positions in the
 * shown order, which displayOrder gets from the DisplayOrderCache over the query's results. Store
 * failures, from an insert or from the context's failed-save notifications, go through
 * showStoreFailure into the alert's state.
 */
#include "Views/GoalListActions.h"

#include "App/ModifierKeys.h"

#include "foundation/CollectionMove.h"
#include "foundation/Date.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "reactive/NotificationPublisher.h"
#include "store/Predicate.h"
#include "store/StoreError.h"
#include "store/ui/ModelContextKey.h"
#include "ui/Animation.h"
#include "ui/Transaction.h"

#include <algorithm>

namespace quoril {

// A null collection gives no identifier, so the predicate matches the goals that belong to no
// collection.
store::FetchDescriptor<Item> GoalListActions::itemsDescriptor(const std::shared_ptr<ItemCollection>& collection) {
    std::optional<store::PersistentIdentifier> identifier;
    if (collection) identifier = collection->persistentModelID();
    return {store::Predicate<Item>::relationshipEquals("collection", identifier), {{"orderIndex"}, {"timestamp"}}};
}

ui::Animation GoalListActions::listAnimation() {
    return ui::Animation::spring(0.5, 0.85, 0);
}

// Slots are made once per view element by their factories, and states are kept by name. Later
// evaluations get handles to the same storage.
GoalListActions GoalListActions::make(ui::ViewContext& ctx, std::shared_ptr<ItemCollection> selectedCollection) {
    auto descriptor = itemsDescriptor(selectedCollection);
    return GoalListActions{
        .modelContext = ctx.environment<store::ModelContextKey>(),
        .commandManager = ctx.environmentObject<CommandManager>(),
        .modifierKeyManager = ctx.environmentObject<ModifierKeyManager>(),
        .selectedCollection = std::move(selectedCollection),
        .items = store::query(ctx, "items", std::move(descriptor), listAnimation()),
        .focusedItem = ctx.focusState<std::optional<foundation::UUID>>("focusedItem"),
        .addingItem = ctx.state<bool>("addingItem", false),
        .itemSizes = ctx.element().slot<std::vector<ItemSizeElement>>(
            "itemSizes", [] { return std::make_shared<std::vector<ItemSizeElement>>(); }),
        .emptySpaceHeight = ctx.element().slot<EmptySpaceHeight>(
            "emptySpaceHeight", [] { return std::make_shared<EmptySpaceHeight>(); }),
        .scrollPosition = ctx.state<std::optional<foundation::UUID>>("scrollPosition", std::nullopt),
        .displayOrderCache = ctx.element().slot<DisplayOrderCache>(
            "displayOrder", [] { return std::make_shared<DisplayOrderCache>(); }),
        .storeFailure = ctx.state<std::optional<std::string>>("storeFailure", std::nullopt),
        .failedSaves = ctx.element().slot<reactive::AnyPublisher<foundation::Notification>>(
            "failedSaves",
            [] {
                // Failed saves of every context, from the default center. saveFailed keeps only
                // those of this list's context.
                return std::make_shared<reactive::AnyPublisher<foundation::Notification>>(reactive::publisher(
                    foundation::NotificationCenter::defaultCenter(), store::ModelContext::didFailToSave));
            }),
    };
}

const std::vector<std::shared_ptr<Item>>& GoalListActions::shownGoals() const {
    return displayOrderCache->sorted(items.results());
}

std::shared_ptr<const std::vector<std::shared_ptr<Item>>> GoalListActions::sharedShownGoals() const {
    return displayOrderCache->sharedSorted(items.results());
}

// Only sets the state; the insert follows in addingItemChanged, when the view sees the change.
void GoalListActions::newItemReceived() const {
    ui::withAnimation([&] { addingItem.set(true); });
}

// The menu item's disabled state follows adding in both directions. A goal is inserted only when
// adding turns true.
void GoalListActions::addingItemChanged(bool adding) const {
    commandManager->newItemMenuItemDisabled.send(adding);
    if (adding) ui::withAnimation([&] { addItem(); });
}

void GoalListActions::addItem() const {
    if (!modelContext) return;
    auto item = std::make_shared<Item>(foundation::Date::now(), "", false, false);
    // Last in the list: past every listed index, as gaps left by deletions may exceed the count.
    std::int64_t next = std::int64_t(items.size());
    // Goals without an index leave next unchanged. For example, three goals with indexes 0, 4 and
    // 5 give next = 3, then 6.
    for (const auto& listed : items) {
        if (const auto index = listed->orderIndex()) next = std::max(next, *index + 1);
    }
    item->setOrderIndex(next);
    item->setCollection(selectedCollection);
    try {
        modelContext->insert(item);
    } catch (const store::StoreError& error) {
        // No key could be reserved in the file: no goal, and the user hears why.
        static const foundation::Logger log("quoril", "GoalList");
        log.error("Could not add a goal: {}", error.description());
        // Undoes the link made above before the goal is dropped.
        item->setCollection(nullptr);
        // Ending the add also re-enables the menu item, through addingItemChanged.
        addingItem.set(false);
        showStoreFailure(error.description());
        return;
    }
    // Set only after a successful insert, so the list scrolls to the new goal and focuses it for
    // editing.
    scrollPosition.set(item->id());
    focusedItem.set(item->id());
}

// A click ends an edit in progress: it clears focus and adding. With nothing focused, the click
// starts an add instead, under a quicker spring than the list's.
void GoalListActions::emptyAreaTapped() const {
    ui::withAnimation(ui::Animation::spring(0.1, 0.85, 0), [&] {
        if (focusedItem.value()) {
            focusedItem.set(std::nullopt);
            addingItem.set(false);
        } else {
            addingItem.set(true);
        }
    });
}

// The stored sizes feed the burn's completedRowsHeight. Heights of 44, 44 and 60 sum to 148.
// EmptySpaceHeight ignores an unchanged total, so the area is only re-evaluated when the sum
// moves.
void GoalListActions::rowSizesChanged(const std::vector<ItemSizeElement>& sizes) const {
    *itemSizes = sizes;
    graphics::CGFloat total = 0;
    for (const auto& element : sizes)
        total += element.size.height;
    emptySpaceHeight->set(total);
}

// After the move the goals are re-sorted for display, and each gets its final position as its
// order index: 0, 1, 2 and so on. This also closes gaps left by deletions.
void GoalListActions::moveItems(const foundation::IndexSet& source, std::size_t destination) const {
    // The offsets are positions of the list as shown, so the move is made there.
    auto moved = displayOrder();
    foundation::moveElements(moved, source, destination);
    moved = Item::sortedForDisplay(std::move(moved));
    for (std::size_t i = 0; i < moved.size(); ++i)
        moved[i]->setOrderIndex(std::int64_t(i));
}

// Offsets are resolved against one copy taken before any deletion, so deleting an earlier goal
// does not shift the later ones. Offsets past the end are skipped, and each deletion is animated
// separately.
void GoalListActions::deleteItems(const foundation::IndexSet& offsets) const {
    if (!modelContext) return;
    // Every offset names a goal of the list as it was shown when the call began.
    const auto shown = displayOrder();
    for (const std::size_t offset : offsets) {
        if (offset >= shown.size()) continue;
        ui::withAnimation([&] { modelContext->deleteModel(shown[offset]); });
    }
}

// Ends adding even when there is no context to delete from.
void GoalListActions::rowDeleteAction(const std::shared_ptr<Item>& item) const {
    if (modelContext) ui::withAnimation([&] { modelContext->deleteModel(item); });
    ui::withAnimation([&] { addingItem.set(false); });
}

void GoalListActions::completedEmptyChanged(bool noneCompleted) const {
    commandManager->burnCompletedItemsMenuItemDisabled.send(noneCompleted);
}

void GoalListActions::saveFailed(const foundation::Notification& notification) const {
    // Only this list's context counts. The notification must also carry a string under "error", or
    // it is ignored.
    if (notification.object.get() != static_cast<const void*>(modelContext.get())) return;
    const auto found = notification.userInfo.find("error");
    const std::string* description =
        found == notification.userInfo.end() ? nullptr : found->second.get<std::string>();
    if (description) showStoreFailure(*description);
}

void GoalListActions::showStoreFailure(const std::string& description) const {
    // The first failure is kept until the alert is dismissed; later ones are dropped meanwhile.
    if (!storeFailure.value()) storeFailure.set(description);
}

// Only shift and option are passed on; any other pressed modifier is left out.
void GoalListActions::modifierKeysChanged(ui::EventModifiers pressed) const {
    ModifierKeys keys;
    if (pressed.contains(ui::EventModifiers::shift)) keys.keys |= ModifierKeys::shift;
    if (pressed.contains(ui::EventModifiers::option)) keys.keys |= ModifierKeys::option;
    modifierKeyManager->modifierKeysChanged(keys);
}

} // namespace quoril
