/*
 * Implements the burn of completed goals. burnCompletedItems saves pending changes in a task,
 * measures the completed rows, sets isBurning, clears the undo history and schedules the deletion
 * after duration on the main queue. The view's change handler on isBurning calls isBurningChanged,
 * which runs burningTime linearly from 0 to 1 over the same duration; the overlay passes size,
 * time and seed to the "burn" shader. When the timer fires, deleteBurnedItems clears isBurning,
 * which resets the time and draws a new seed, deletes the goals that both match the predicate and
 * were in the set taken at the start, and saves again. The alive weak pointer, backed by a slot of
 * the view, makes a late timer do nothing once the view has gone.
 */
#include "Views/GoalListBurn.h"

#include "Views/Utilities.h"

#include "foundation/DispatchQueue.h"
#include "foundation/Task.h"
#include "store/StoreError.h"
#include "ui/AnyShapeStyle.h"
#include "ui/AnyTransition.h"
#include "ui/Button.h"
#include "ui/EnvironmentKeys.h"
#include "ui/HierarchicalShapeStyle.h"
#include "ui/Label.h"
#include "ui/Rectangle.h"
#include "ui/ShaderLibrary.h"
#include "ui/Transaction.h"
#include "ui/VisualEffect.h"

#include <random>
#include <utility>

namespace quoril {

namespace {

// The overlay's dark grey, which the burn leaves behind.
const ui::Color& overlayColor() {
    // Allocated once and never freed, so the returned reference stays valid for the life of the
    // process.
    static const auto* color =
        new ui::Color(ui::Color::black.mix(ui::Color::white, 0.2, ui::GradientColorSpace::perceptual));
    return *color;
}

} // namespace

// alive watches a slot owned by the view element, so it expires when the element goes.
GoalListBurn GoalListBurn::make(ui::ViewContext& ctx, GoalListActions list) {
    return GoalListBurn{
        .list = std::move(list),
        .burningTime = ctx.state<float>("burningTime", 0),
        .burnSeed = ctx.state<int>("burnSeed", randomSeed()),
        .isBurning = ctx.state<bool>("isBurning", false),
        .completedItemsHeight = ctx.state<graphics::CGFloat>("completedItemsHeight", 0),
        .undoManager = ctx.environment<ui::UndoManagerKey>(),
        .alive = ctx.element().slot<int>("burnLifetime", [] { return std::make_shared<int>(0); }),
    };
}

int GoalListBurn::randomSeed() {
    // One generator for all calls, seeded once from the system's random device.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 9998)(generator) + 1;
}

// Matches completed goals of the collection, or completed goals with no collection when it is
// null.
store::Predicate<Item> GoalListBurn::burnPredicate(const std::shared_ptr<ItemCollection>& collection) {
    std::optional<store::PersistentIdentifier> identifier;
    if (collection) identifier = collection->persistentModelID();
    return store::Predicate<Item>::relationshipEquals("collection", identifier) &&
           store::Predicate<Item>::equals("completed", true);
}

void GoalListBurn::saveIfChanged(const std::shared_ptr<store::ModelContext>& context) {
    // A failure is logged and shown by the list, which goes on showing what the context holds.
    if (context) context->autosaveNow();
}

// Sizes reported at positions the list no longer has are skipped. For example, with three goals
// shown, sizes at 0 (44, completed), 1 (60, open) and 5 (44) give 44.
graphics::CGFloat GoalListBurn::completedRowsHeight() const {
    const auto shown = list.displayOrder();
    graphics::CGFloat height = 0;
    for (const auto& element : *list.itemSizes) {
        if (element.index < 0 || std::size_t(element.index) >= shown.size()) continue;
        if (shown[std::size_t(element.index)]->completed()) height += element.size.height;
    }
    return height;
}

void GoalListBurn::burnCompletedItems() const {
    // Saves pending changes before the burn starts; the task runs apart from this call.
    foundation::Task([context = list.modelContext] { saveIfChanged(context); });
    completedItemsHeight.set(completedRowsHeight());
    isBurning.set(true);
    if (undoManager) undoManager->removeAllActions();

    // What burns is what the overlay covers now; the predicate is checked again at the end.
    std::set<foundation::UUID> burning;
    // The goals completed now. A goal completed during the burn is not in this set and survives
    // it.
    for (const auto& item : list.items)
        if (item->completed()) burning.insert(item->id());
    auto predicate = burnPredicate(list.selectedCollection);
    // The timer holds a copy of the burn, whose states are handles to the view's storage.
    foundation::DispatchQueue::main().asyncAfter(
        foundation::DispatchTime::now() + duration,
        [burn = *this, predicate = std::move(predicate), burning = std::move(burning)] {
            // The view has gone: its states are no longer shown, so nothing is deleted.
            if (burn.alive.expired()) return;
            burn.burnTimerFired(predicate, burning);
        });
}

void GoalListBurn::isBurningChanged(bool burning) const {
    if (burning) {
        // Linear over the same duration as the timer, so the shader's time reaches 1 as the goals
        // are deleted.
        ui::withAnimation(ui::Animation::linear(duration), [&] { burningTime.set(1.0f); });
    } else {
        // Reset without animation, ready for the next burn, with a fresh seed.
        burningTime.set(0);
        burnSeed.set(randomSeed());
    }
}

void GoalListBurn::burnTimerFired(const store::Predicate<Item>& predicate,
                                  const std::set<foundation::UUID>& burning) const {
    ui::withAnimation([&] { deleteBurnedItems(predicate, burning); });
}

void GoalListBurn::deleteBurnedItems(const store::Predicate<Item>& predicate,
                                     const std::set<foundation::UUID>& burning) const {
    // Cleared first, so the overlay hides and its change handler resets time and seed.
    isBurning.set(false);
    if (const auto& context = list.modelContext) {
        try {
            // The predicate is checked again, so a goal un-completed during the burn is kept. If
            // the fetch fails, nothing is deleted.
            for (const auto& item : context->fetch(store::FetchDescriptor<Item>{predicate}))
                if (burning.contains(item->id())) context->deleteModel(item);
        } catch (const store::StoreError&) {
            // As with a failed save: the list shows what the context holds.
        }
    }
    // Saves the deletions.
    foundation::Task([context = list.modelContext] { saveIfChanged(context); });
}

// Invisible and unclickable when idle. Its height is the completed rows' height measured at the
// start of the burn.
ui::View GoalListBurn::burnOverlay() const {
    const bool burning = *isBurning;
    const float time = *burningTime;
    const int seed = *burnSeed;
    return ui::View(ui::Rectangle().fill(overlayColor()))
        .opacity(burning ? 1.0 : 0.0)
        .allowsHitTesting(false)
        .frame(std::nullopt, *completedItemsHeight)
        .visualEffect([burning, time, seed](ui::VisualEffect content, const ui::GeometryProxy& proxy) {
            using Argument = ui::Shader::Argument;
            const auto size = proxy.size();
            // The shader gets the overlay's size, 0, the burn time and the seed, and is applied
            // only while burning.
            return content.colorEffect(
                ui::ShaderLibrary::default_().shader(
                    "burn", {Argument::float2(float(size.width), float(size.height)), Argument::float_(0.0),
                             Argument::float_(time), Argument::float_(float(seed))}),
                burning);
        })
        .transition(ui::AnyTransition::opacity());
}

ui::View GoalListBurn::burnButton(bool anyCompleted) const {
    auto label =
        ui::View(ui::Label("Burn", "flame"))
            .symbolVariant(ui::SymbolVariant::fill)
            .foregroundStyle(anyCompleted ? ui::AnyShapeStyle(Utilities::accentColor())
                                          : ui::AnyShapeStyle(ui::HierarchicalShapeStyle::secondary));
    // Command-B. Disabled when no listed goal is completed.
    return ui::View(ui::Button([burn = *this] { burn.burnCompletedItems(); }, label))
        .keyboardShortcut(ui::KeyEquivalent(U'b'), ui::EventModifiers::command)
        .disabled(!anyCompleted);
}

} // namespace quoril
