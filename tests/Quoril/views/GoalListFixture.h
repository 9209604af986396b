// A goal list over an in-memory store, hosted at the window's size with its toolbar, driven
// frame by frame, with the ways a user types into its title editors.
#pragma once

#include "App/CommandManager.h"
#include "App/ModifierKeyManager.h"
#include "App/SharedModelContainer.h"
#include "Model/Item.h"
#include "Model/ItemCollection.h"
#include "Views/ContentView.h"
#include "Views/EmptySpaceHeight.h"
#include "Views/ItemTextField.h"
#include "Views/ItemView.h"

#include "desktop/TextView.h"
#include "foundation/UndoManager.h"
#include "reactive/AnyCancellable.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "store/ui/ModelContainerModifier.h"
#include "ui/Accessibility.h"
#include "ui/EnvironmentKeys.h"
#include "ui/Representable.h"
#include "ui/TestHost.h"
#include "ui/Toolbar.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace goaltest {

// The point at the middle of both axes of `rect`.
inline graphics::CGPoint centre(const graphics::CGRect& rect) {
    return {rect.midX(), rect.midY()};
}

using quoril::Item;
using quoril::ItemCollection;

class GoalListTest : public testing::Test {
protected:
    // The toolbar band is 52 pixels tall. The window is 400 wide and 350 + 52 = 402 tall, which
    // leaves 350 pixels for the list below the toolbar.
    static constexpr double toolbar = 52;
    static constexpr graphics::CGSize windowSize{400, 350 + toolbar};

    // In memory, or in `storeFile`.
    explicit GoalListTest(std::optional<std::filesystem::path> storeFile = std::nullopt) {
        // The store is in memory only when no file is given; the url is set from `storeFile`
        // either way, which is empty in that case.
        store::ModelConfiguration configuration;
        configuration.isStoredInMemoryOnly = !storeFile;
        configuration.url = storeFile;
        container = std::make_shared<store::ModelContainer>(quoril::quorilSchema(), configuration);
        // With autosave off, nothing is saved unless the context is saved explicitly. The undo
        // manager does not open undo groups automatically per event.
        context()->setAutosaveEnabled(false);
        auto undo = std::make_shared<foundation::UndoManager>();
        undo->setGroupsByEvent(false);
        context()->setUndoManager(undo);
        // The collection is inserted first, so addGoal can attach goals to it.
        collection = std::make_shared<ItemCollection>("Quoril");
        context()->insert(collection);
        // Every value the two menu-state publishers send is appended in order, so tests can
        // compare the full history. The cancellables in `subscriptions` keep both sinks alive for
        // the fixture's lifetime.
        subscriptions.push_back(commands->newItemMenuItemDisabled.sink([this](bool v) { newItemDisabled.push_back(v); }));
        subscriptions.push_back(
            commands->burnCompletedItemsMenuItemDisabled.sink([this](bool v) { burnDisabled.push_back(v); }));
    }

    const std::shared_ptr<store::ModelContext>& context() const { return container->mainContext(); }

    std::shared_ptr<Item> addGoal(std::string title, std::int64_t orderIndex, bool completed = false,
                                  bool inProgress = false, std::shared_ptr<ItemCollection> in = nullptr) {
        // The in-progress flag given is `inProgress || completed`. For example, addGoal("done", 2,
        // true) makes a goal that is both completed and in progress.
        auto item = std::make_shared<Item>(foundation::Date::now(), std::move(title), inProgress || completed, completed,
                                           std::nullopt, orderIndex);
        // The goal goes into `in`, or into the fixture's collection when `in` is null.
        item->setCollection(in ? in : collection);
        context()->insert(item);
        return item;
    }

    ui::View content(std::shared_ptr<ItemCollection> shown) const {
        // As in the window: another collection is another view.
        const std::string identity = shown ? shown->id().uuidString() : std::string();
        return ui::toolbarArea(ui::View(quoril::ContentView{std::move(shown)})
                                   .id(identity)
                                   .environmentObject(commands)
                                   .environmentObject(modifiers)) |
               store::modelContainer(container);
    }
    void show() {
        // The window gives the content the appearance it prefers, which is dark.
        ui::EnvironmentValues environment;
        environment.set<ui::ColorSchemeKey>(ui::ColorScheme::dark);
        // The host renders at windowSize. settle() then runs 1.5 × 60 = 90 frames, and settle(0.1)
        // runs 6.
        host = std::make_unique<ui::TestHost>(content(collection), windowSize, environment);
        settle();
    }
    // Long enough for every animation of the list to end.
    void settle(double seconds = 1.5) { host->stepFrames(int(seconds * 60)); }

    // The goals of the collection as the list orders them.
    std::vector<std::shared_ptr<Item>> listed() const {
        std::vector<std::shared_ptr<Item>> mine;
        // Fetched ordered by orderIndex, then timestamp, and kept only if in the fixture's
        // collection. sortedForDisplay then gives the order the list shows.
        for (auto& item : context()->fetch(store::FetchDescriptor<Item>{std::nullopt, {{"orderIndex"}, {"timestamp"}}}))
            if (item->collection() == collection) mine.push_back(item);
        return Item::sortedForDisplay(mine);
    }
    std::vector<std::string> titles() const {
        std::vector<std::string> result;
        for (const auto& item : listed())
            result.push_back(item->title());
        return result;
    }
    std::vector<std::int64_t> indices() const {
        std::vector<std::int64_t> result;
        // A goal without an orderIndex shows as -1.
        for (const auto& item : listed())
            result.push_back(item->orderIndex().value_or(-1));
        return result;
    }

    // The rows shown, top to bottom.
    std::vector<ui::Element*> rows() const { return host->findAllType<quoril::ItemView>(); }
    static std::shared_ptr<Item> itemOf(const ui::Element* row) {
        // The element must be an ItemView row.
        return row->nodeAs<ui::detail::CustomViewNode<quoril::ItemView>>()->value().item;
    }
    ui::Element* rowOf(const std::shared_ptr<Item>& item) const {
        // Null when the goal has no row shown.
        for (auto* row : rows())
            if (itemOf(row) == item) return row;
        return nullptr;
    }
    // The row's two check controls: "Completed", then "In Progress".
    std::vector<ui::Element*> togglesOf(const std::shared_ptr<Item>& item) {
        // Keeps each Toggle whose chain of ancestors includes the row. When the goal has no row,
        // nothing matches and the result is empty.
        std::vector<ui::Element*> found;
        auto* row = rowOf(item);
        for (auto* e : host->findAll([](const ui::Element& e) { return e.node().typeName() == "Toggle"; })) {
            for (auto* up = e; up; up = up->parent())
                if (up == row) found.push_back(e);
        }
        return found;
    }
    // The title editors, top to bottom.
    std::vector<ui::Element*> editors() const {
        // An editor is an element hosting an ItemTextField representable.
        return host->findAll([](const ui::Element& e) {
            return e.nodeAs<ui::detail::RepresentableNode<quoril::ItemTextField>>() != nullptr;
        });
    }
    ui::Element* editorElementOf(const std::shared_ptr<Item>& item) const {
        // Climbs from each editor to an ItemView ancestor showing `item`. Null when no editor
        // shows it.
        for (auto* editor : editors()) {
            for (auto* e = editor; e; e = e->parent())
                if (e->nodeAs<ui::detail::CustomViewNode<quoril::ItemView>>() && itemOf(e) == item) return editor;
        }
        return nullptr;
    }
    desktop::TextView* editorOf(const std::shared_ptr<Item>& item) const {
        // Records a non-fatal failure and still returns null, so callers such as key() stop at
        // their own assertion.
        auto* editor = ui::hostedWidget<quoril::ItemTextField>(editorElementOf(item));
        if (!editor) ADD_FAILURE() << "no title editor shows " << (item ? item->title() : "no goal");
        return editor;
    }
    // A click on a goal's title, as the painted editor shows it.
    void clickTitle(const std::shared_ptr<Item>& item) {
        // Taps the title editor's element, then waits for the list to settle.
        host->tap(editorElementOf(item));
        settle();
    }
    std::optional<foundation::UUID> focusedItem() const {
        // Reads the list's "focusedItem" state slot; nullopt when the slot is not found.
        auto* list = host->findType<quoril::ContentView>();
        auto* box = list->findSlot<ui::detail::StateBox<std::optional<foundation::UUID>>>("focusedItem");
        return box ? box->value : std::nullopt;
    }
    graphics::CGFloat emptySpaceHeight() const {
        auto* height = host->findType<quoril::ContentView>()->findSlot<quoril::EmptySpaceHeight>("emptySpaceHeight");
        // -1 when the "emptySpaceHeight" slot is not found.
        return height ? height->value() : -1;
    }
    bool addingItem() const {
        // False when the "addingItem" slot is not found.
        auto* box = host->findType<quoril::ContentView>()->findSlot<ui::detail::StateBox<bool>>("addingItem");
        return box && box->value;
    }
    // The goal whose title editor has the focus.
    std::shared_ptr<Item> focused() const {
        // The listed goal whose id equals the list's focused id, or null when there is none.
        for (const auto& item : listed())
            if (focusedItem() == item->id()) return item;
        return nullptr;
    }

    // Keys straight to an editor, as Qt delivers them to the focused widget.
    void key(desktop::TextView* editor, int key, const QString& text = {}) {
        // Press and release are sent straight to the editor, bypassing Qt's focus, and then 6
        // frames pass.
        ASSERT_NE(editor, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(editor, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(editor, &release);
        settle(0.1);
    }
    void type(desktop::TextView* editor, const std::string& text) {
        // The key code is the upper-case character and the text is the character as typed: 'a'
        // sends the key code for 'A' with text "a".
        for (char c : text)
            key(editor, std::toupper(static_cast<unsigned char>(c)), QString(QChar(c)));
    }
    // With no focused goal, editorOf gets null and key() stops the test at its assertion.
    void typeIntoFocused(const std::string& text) { type(editorOf(focused()), text); }
    void keyIntoFocused(int k) { key(editorOf(focused()), k); }

    // The toolbar's add button ("New Goal" in the title area).
    // The toolbar's add button: it shows its icon, and its title names it to accessibility.
    ui::Element* addButton() const {
        // Matches accessibility nodes labelled "New Goal" and keeps one whose middle lies inside
        // the 52-pixel toolbar band. This excludes the empty state's button of the same label,
        // which lies below it.
        for (auto* e : host->findAll([](const ui::Element& e) {
                 const auto* record = e.nodeAs<ui::AccessibilityNode>();
                 return record && record->properties().label && record->properties().label->string({}) == "New Goal";
             }))
            if (ui::TestHost::frame(e).midY() < toolbar) return e;
        return nullptr;
    }
    // Reads the enabled flag from the element's environment.
    bool isEnabled(const ui::Element* e) const { return e->environment().get<ui::IsEnabledKey>(); }
    void clickBelowGoals() {
        // Starts at the toolbar's bottom, so with no rows the tap lands at (200, 72). Otherwise it
        // lands 20 pixels below the lowest row, centred in the 400-wide window.
        double bottom = toolbar;
        for (auto* row : rows())
            bottom = std::max(bottom, ui::TestHost::frame(row).maxY());
        host->tap({200, bottom + 20});
        settle();
    }

    std::shared_ptr<store::ModelContainer> container;
    std::shared_ptr<ItemCollection> collection;
    std::shared_ptr<quoril::CommandManager> commands = std::make_shared<quoril::CommandManager>();
    std::shared_ptr<quoril::ModifierKeyManager> modifiers = std::make_shared<quoril::ModifierKeyManager>();
    // The full history of values sent by the menu publishers, oldest first.
    std::vector<bool> newItemDisabled, burnDisabled;
    std::vector<reactive::AnyCancellable> subscriptions;
    // Created by show(); tests that use the host call show() first.
    std::unique_ptr<ui::TestHost> host;
};

} // namespace goaltest
